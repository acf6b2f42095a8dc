// SPDX-License-Identifier: GPL-3.0-or-later
// Asking the other way round and accepting alternatives as the learner does it: the choices in the set-up
// windows kept in the settings, a review the other way round with its near-miss line, its marks against the
// nearest alternative and the history's record, an alternative judged right at once, "Vorlesen" of the
// foreign question, and a review at the defaults that writes as before.
#include "lernen_umgebung.h"

#include "store/uSqlite.h"
#include "store/uUtils.h"
#include "tests/support/uSprecherAttrappe.h"
#include "trainer/uLernHilfen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>
#include <string>
#include <vector>

namespace {

class RichtungFensterTest : public LernFensterTest {
protected:
    // Opens the review from the set-up window as "Weiter =>" does and runs the steps in it.
    void AusVorAbfrage(const std::function<void()>& schritte) {
        Skript->BeiModal = [this, schritte](QDialog& fenster) {
            EXPECT_EQ(&fenster, frmAbfrage);
            Zeigen(*frmAbfrage);
            schritte();
            frmAbfrage->hide();
            return 0;
        };
        QTest::mouseClick(frmVorAbfrage->Button2, Qt::LeftButton);
        EXPECT_EQ(Skript->ModalGeoeffnet.size(), 1u);
    }

    void Antworten(const QString& antwort) {
        frmAbfrage->mmoAntwort->setFocus();
        Tippen(antwort);
        Taste(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), frmAbfrage->mmoRichtig);
        Taste(Qt::Key_Return);
    }

    std::string Verlauf(const std::string& sql) {
        uSqlite::TVerbindung andere(DB->Datenbankpfad);
        uSqlite::TAnweisung abfrage(andere, sql);
        return abfrage.Schritt() ? abfrage.Text(0) : std::string("-");
    }

    // The head over the question, without the access key the window may give it.
    QString Kopf() const { return frmAbfrage->Label1->text().remove(QLatin1Char('&')); }

    QString Fehlart() const {
        return frmAbfrage->lblFehlart->isVisible() ? frmAbfrage->lblFehlart->text() : QString();
    }
};

TEST_F(RichtungFensterTest, FremdBekanntMitFastRichtigUndVerlauf) {
    Hinzufuegen("Englisch", "", "lebendig, lebhaft", "lively", 2);
    TSprecherAttrappe& sprecher = TestSprecher();
    sprecher.Setzen(true);
    sprecher.Gesprochen.clear();
    Zeigen(*frmVorAbfrage);
    // The defaults: asked as ever, one answer.
    EXPECT_EQ(frmVorAbfrage->Wahl.cbbRichtung->currentText(), QStringLiteral("Bekannt → Fremd"));
    EXPECT_FALSE(frmVorAbfrage->Wahl.ckbTeilantworten->isChecked());
    frmVorAbfrage->Wahl.cbbRichtung->setCurrentIndex(1);
    AusVorAbfrage([&] {
        EXPECT_EQ(Kopf(), QStringLiteral("Das Fremde:"));
        EXPECT_EQ(MemoText(*frmAbfrage->mmoFrage), "lively");
        // The foreign text is shown: it may be heard before anything is revealed.
        EXPECT_TRUE(frmAbfrage->btnVorlesen->isEnabled());
        QTest::mouseClick(frmAbfrage->btnVorlesen, Qt::LeftButton);
        EXPECT_EQ(sprecher.Gesprochen.size(), 1u);
        Antworten(QStringLiteral("Lebhaft"));
        EXPECT_EQ(MemoText(*frmAbfrage->mmoRichtig), "lebendig, lebhaft");
        EXPECT_TRUE(frmAbfrage->btnJa->isEnabled());
        EXPECT_EQ(Fehlart(), QStringLiteral("Nur Groß- und Kleinschreibung anders."));
        // Marked against the nearest alternative: only its first letter, where it stands in the whole text.
        const auto marken = frmAbfrage->mmoRichtig->extraSelections();
        ASSERT_EQ(marken.size(), 1);
        EXPECT_EQ(marken[0].cursor.selectionStart(), 10);
        EXPECT_EQ(marken[0].cursor.selectionEnd(), 11);
        QTest::mouseClick(frmAbfrage->btnJa, Qt::LeftButton);
    });
    EXPECT_EQ(DB->Einstellungen->Richtung, TRichtung::FremdBekannt);
    EXPECT_EQ(Gespeichert("lebendig, lebhaft")->Kartei, 3);
    EXPECT_EQ(Verlauf("SELECT Richtig || KarteiVorher || KarteiNachher || r.Richtung FROM Verlauf v JOIN "
                      "VerlaufRichtung r ON r.ID = v.ID"),
              "1231");
    // The vocabulary test offers what was chosen, and keeps what is chosen there.
    Zeigen(*frmVorVokabeltest);
    EXPECT_EQ(frmVorVokabeltest->Wahl.cbbRichtung->currentIndex(), 1);
    frmVorVokabeltest->Wahl.cbbRichtung->setCurrentIndex(2);
    QTest::mouseClick(frmVorVokabeltest->ckbFach, Qt::LeftButton);
    frmVorVokabeltest->cbbFach->setCurrentIndex(0);
    Skript->BeiModal = [](QDialog&) { return 0; };
    QTest::mouseClick(frmVorVokabeltest->btnWeiter, Qt::LeftButton);
    EXPECT_EQ(DB->Einstellungen->Richtung, TRichtung::Gemischt);
}

TEST_F(RichtungFensterTest, TeilantwortGleichRichtig) {
    Hinzufuegen("Englisch", "", "fotografieren", "to take (a photo)", 2);
    Zeigen(*frmVorAbfrage);
    frmVorAbfrage->Wahl.ckbTeilantworten->setChecked(true);
    AusVorAbfrage([&] {
        Antworten(QStringLiteral("to take"));
        EXPECT_FALSE(frmAbfrage->btnJa->isEnabled());
        EXPECT_TRUE(frmAbfrage->btnWeiter->isEnabled());
        EXPECT_EQ(Fehlart(), QString());
    });
    EXPECT_TRUE(DB->Einstellungen->Teilantworten);
    EXPECT_EQ(Gespeichert("fotografieren")->Kartei, 3);
}

// At the defaults the judgement is the one it always was; the line only tells what kind of miss it was,
// and the marks compare in NFC.
TEST_F(RichtungFensterTest, FehlartenBeiDenVorgaben) {
    struct TFall {
        std::string Fremd;
        QString Getippt;
        QString Zeile;
        bool Marken;
    };
    const std::vector<TFall> faelle = {
        {"lebendig, lebhaft", QStringLiteral("lebhaft"), QStringLiteral("Eine der Teilantworten."), false},
        {"Haus", QStringLiteral("haus"), QStringLiteral("Nur Groß- und Kleinschreibung anders."), true},
        {"école", QStringLiteral("ecole"), QStringLiteral("Nur Akzente anders."), true},
        {"école", QStringLiteral("Ecole"),
         QStringLiteral("Nur Akzente und Groß- und Kleinschreibung anders."), true},
        {"Haus", QStringLiteral("Hasu"), QStringLiteral("Fast richtig: ein Buchstabe anders."), true},
        {"caf\xc3\xa9", QStringLiteral("cafe\u0301"), QStringLiteral("Gleicher Text, nur anders kodiert."),
         false},
        {"Haus", QStringLiteral("Baum"), QString(), true},
    };
    int nummer = 0;
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Fremd + " / " + fall.Getippt.toStdString());
        const std::string bekannt = "Wort" + std::to_string(++nummer);
        Hinzufuegen("Englisch", "", bekannt, fall.Fremd, 2);
        Sitzung().AbfrageSQL = "SELECT * FROM <benutzer> WHERE Bekannt = '" + bekannt + "'";
        Zeigen(*frmAbfrage);
        EXPECT_EQ(Kopf(), QStringLiteral("Das Bekannte:"));
        Antworten(fall.Getippt);
        EXPECT_TRUE(frmAbfrage->btnJa->isEnabled());
        EXPECT_EQ(Fehlart(), fall.Zeile);
        EXPECT_EQ(!frmAbfrage->mmoRichtig->extraSelections().isEmpty(), fall.Marken);
        QTest::mouseClick(frmAbfrage->btnNein, Qt::LeftButton);
        frmAbfrage->hide();
    }
    // Written as before: the history without the new column, the settings without the new section.
    EXPECT_EQ(Verlauf("SELECT COUNT(*) FROM pragma_table_info('Verlauf')"), "8");
    DB->Einstellungen->Speichern();
    EXPECT_EQ(DateiLesen(DB->Einstellungen->Speicherpfad + EinstellungsDateiName).find("[Abfrage]"),
              std::string::npos);
}

} // namespace
