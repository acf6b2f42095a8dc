// SPDX-License-Identifier: GPL-3.0-or-later
// "Vorlesen" in the review and entry windows, with the fake engine: the button's state, Ctrl+L and the
// button speaking the foreign text in the subject's language, nothing spoken before the answer is
// revealed, and a window without an engine that behaves as before.
#include "lernen_umgebung.h"

#include "store/uUtils.h"
#include "tests/support/uSprecherAttrappe.h"
#include "trainer/uLernHilfen.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <filesystem>
#include <vector>

namespace {

using TAufruf = TSprecherAttrappe::TAufruf;

const QString AbfrageHinweis =
    QStringLiteral("Die richtige Antwort vorlesen, sobald sie aufgedeckt ist (Strg+L)");
const QString EingabeHinweis = QStringLiteral("Das Fremde vorlesen (Strg+L)");
const QString KeinDienst =
    QStringLiteral("Vorlesen ist nicht möglich: Der Sprachdienst ist nicht erreichbar.");

class VorlesenTest : public LernFensterTest {
protected:
    TSprecherAttrappe& Sprecher = TestSprecher();

    void SetUp() override {
        LernFensterTest::SetUp();
        Sprecher.Setzen(true);
        Sprecher.Gesprochen.clear();
    }
    void TearDown() override {
        Sprecher.Setzen(true);
        Sprecher.Gesprochen.clear();
        LernFensterTest::TearDown();
    }

    void SprachenSetzen(const std::string& zeilen) {
        const std::filesystem::path datei = DB->Einstellungen->Speicherpfad + EinstellungsDateiName;
        DateiSchreiben(datei, DateiLesen(datei) + "[Sprachen]\n" + zeilen);
    }

    static void StrgL() { Taste(Qt::Key_L, Qt::ControlModifier); }

    // The review's answer typed and revealed with Return in the right-answer box.
    void Aufdecken(const QString& antwort) {
        frmAbfrage->mmoAntwort->setPlainText(antwort);
        frmAbfrage->mmoRichtig->setFocus();
        Taste(Qt::Key_Return);
    }

    // The button lies where no other control of the window is, inside the window.
    static void ErwarteFreienPlatz(QWidget& fenster, QPushButton& knopf) {
        EXPECT_TRUE(fenster.rect().contains(knopf.geometry()));
        for (QWidget* control : fenster.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (control == &knopf || control->isWindow())
                continue;
            SCOPED_TRACE(control->objectName().toStdString() + " " + control->metaObject()->className());
            EXPECT_FALSE(control->geometry().intersects(knopf.geometry()));
        }
        EXPECT_EQ(knopf.focusPolicy(), Qt::NoFocus); // the tab order stays as it was
    }
};

TEST_F(VorlesenTest, AbfrageSprichtErstNachDemAufdecken) {
    Hinzufuegen("Französisch", "Nomen", "Haus", "la maison\r\nle foyer", 2);
    Sitzung().AbfrageSQL = FaelligVorlage;
    Zeigen(*frmAbfrage);
    QPushButton& knopf = *frmAbfrage->btnVorlesen;
    EXPECT_TRUE(knopf.isVisible());
    EXPECT_FALSE(knopf.isEnabled());
    EXPECT_EQ(knopf.toolTip(), AbfrageHinweis);
    StrgL(); // in the answer box
    frmAbfrage->mmoAntwort->setPlainText(QStringLiteral("la maison"));
    frmAbfrage->mmoRichtig->setFocus();
    StrgL(); // in the right-answer box, not yet revealed
    QTest::mouseClick(&knopf, Qt::LeftButton);
    EXPECT_TRUE(Sprecher.Gesprochen.empty());
    EXPECT_TRUE(frmAbfrage->mmoRichtig->toPlainText().isEmpty());

    Taste(Qt::Key_Return);
    EXPECT_TRUE(knopf.isEnabled());
    ASSERT_EQ(QApplication::focusWidget(), frmAbfrage->btnJa);
    StrgL();
    QTest::mouseClick(&knopf, Qt::LeftButton);
    const TAufruf erwartet{QStringLiteral("la maison\nle foyer"), "fr"};
    EXPECT_EQ(Sprecher.Gesprochen, (std::vector<TAufruf>{erwartet, erwartet}));
    EXPECT_EQ(QApplication::focusWidget(), frmAbfrage->btnJa); // the button takes no focus
    EXPECT_EQ(Gespeichert("Haus")->Kartei, 2);                 // and judges nothing

    // Judged, the answer is still shown and may still be heard; the next entry hides it again.
    Taste(Qt::Key_Tab);
    Taste(Qt::Key_Return); // "Nein"
    EXPECT_TRUE(knopf.isEnabled());
    StrgL();
    EXPECT_EQ(Sprecher.Gesprochen.size(), 3u);
    Taste(Qt::Key_Return); // "Weiter =>": the repeat pass asks it again
    ASSERT_EQ(MemoText(*frmAbfrage->mmoFrage), "Haus");
    EXPECT_FALSE(knopf.isEnabled());
    StrgL();
    EXPECT_EQ(Sprecher.Gesprochen.size(), 3u);

    Aufdecken(QStringLiteral("la maison\nle foyer")); // exact: judged at once
    EXPECT_TRUE(knopf.isEnabled());
    Taste(Qt::Key_Return); // "Weiter =>": the review is over
    EXPECT_EQ(frmAbfrage->lblZaehler->text(), QStringLiteral("Keine Vokabeln mehr!"));
    EXPECT_FALSE(knopf.isEnabled());
    StrgL();
    EXPECT_EQ(Sprecher.Gesprochen.size(), 3u);
}

// The subject decides the language: the defaults without the section, its lines once it is there.
TEST_F(VorlesenTest, AbfrageInDerSpracheDesFachs) {
    struct TFall {
        const char* Fach;
        const char* Sprache;
    };
    const std::vector<TFall> ohneAbschnitt{{"Englisch", "en"}, {"Latein", "la"}, {"Deutsch", ""}};
    const std::vector<TFall> mitAbschnitt{{"Englisch", ""}, {"Russisch", "ru"}, {"Latein", ""}};
    for (const auto* faelle : {&ohneAbschnitt, &mitAbschnitt}) {
        if (faelle == &mitAbschnitt)
            SprachenSetzen("Russisch=ru\nLatein=\n");
        for (const TFall& fall : *faelle) {
            SCOPED_TRACE(fall.Fach);
            const std::string frage = std::string("Frage ") + fall.Fach;
            Hinzufuegen(fall.Fach, "Kat", frage, "Wort", 2);
            Sitzung().AbfrageSQL = "SELECT * FROM <benutzer> WHERE Bekannt = " + SqlText(frage);
            Zeigen(*frmAbfrage);
            Aufdecken(QStringLiteral("falsch"));
            Sprecher.Gesprochen.clear();
            StrgL();
            EXPECT_EQ(Sprecher.Gesprochen, (std::vector<TAufruf>{{QStringLiteral("Wort"), fall.Sprache}}));
            frmAbfrage->hide();
        }
    }
}

// Without an engine the button stays disabled and says why; the review goes on as always. An engine that
// comes up later enables it.
TEST_F(VorlesenTest, AbfrageOhneSprachausgabe) {
    Sprecher.Setzen(false, KeinDienst);
    Hinzufuegen("Englisch", "Nomen", "Haus", "house", 2);
    Sitzung().AbfrageSQL = FaelligVorlage;
    Zeigen(*frmAbfrage);
    QPushButton& knopf = *frmAbfrage->btnVorlesen;
    EXPECT_EQ(knopf.toolTip(), KeinDienst);
    Aufdecken(QStringLiteral("haus"));
    EXPECT_FALSE(knopf.isEnabled());
    EXPECT_EQ(knopf.toolTip(), KeinDienst);
    EXPECT_TRUE(frmAbfrage->btnJa->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), frmAbfrage->btnJa);
    StrgL();
    EXPECT_TRUE(Sprecher.Gesprochen.empty());

    Sprecher.Setzen(true);
    EXPECT_TRUE(knopf.isEnabled());
    EXPECT_EQ(knopf.toolTip(), AbfrageHinweis);
    StrgL();
    EXPECT_EQ(Sprecher.Gesprochen, (std::vector<TAufruf>{{QStringLiteral("house"), "en"}}));
}

TEST_F(VorlesenTest, EingabeSprichtDasFremde) {
    Zeigen(*frmEingabe);
    QPushButton& knopf = *frmEingabe->btnVorlesen;
    EXPECT_TRUE(knopf.isVisible());
    EXPECT_FALSE(knopf.isEnabled()); // locked
    EXPECT_EQ(knopf.toolTip(), EingabeHinweis);
    Tippen(QStringLiteral("Englisch"));
    Taste(Qt::Key_Tab);
    Tippen(QStringLiteral("Nomen"));
    Taste(Qt::Key_Tab);
    Tippen(QStringLiteral("Haus"));
    Taste(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), frmEingabe->mmoFremd);
    EXPECT_FALSE(knopf.isEnabled()); // nothing to read yet
    StrgL();
    Tippen(QStringLiteral(" "));
    EXPECT_FALSE(knopf.isEnabled()); // blanks are nothing to read
    StrgL();
    EXPECT_TRUE(Sprecher.Gesprochen.empty());

    Tippen(QStringLiteral("hoüse"));
    EXPECT_TRUE(knopf.isEnabled());
    StrgL();
    EXPECT_EQ(Sprecher.Gesprochen, (std::vector<TAufruf>{{QStringLiteral(" hoüse"), "en"}}));
    EXPECT_EQ(frmEingabe->mmoFremd->toPlainText(), QStringLiteral(" hoüse")); // Ctrl+L types nothing
    EXPECT_EQ(QApplication::focusWidget(), frmEingabe->mmoFremd);
    frmEingabe->mmoBekannt->setFocus();
    QTest::mouseClick(&knopf, Qt::LeftButton);
    EXPECT_EQ(Sprecher.Gesprochen.size(), 2u);
    EXPECT_EQ(QApplication::focusWidget(), frmEingabe->mmoBekannt);

    // An empty subject locks the texts, and the button with them; their contents stay.
    frmEingabe->cbbFach->setEditText(QString());
    EXPECT_FALSE(knopf.isEnabled());
    StrgL();
    EXPECT_EQ(Sprecher.Gesprochen.size(), 2u);
    frmEingabe->cbbFach->setEditText(QStringLiteral("Russisch"));
    EXPECT_TRUE(knopf.isEnabled());
    StrgL();
    EXPECT_EQ(Sprecher.Gesprochen.back(), (TAufruf{QStringLiteral(" hoüse"), ""}));
    SprachenSetzen("Russisch=ru\n");
    StrgL();
    EXPECT_EQ(Sprecher.Gesprochen.back(), (TAufruf{QStringLiteral(" hoüse"), "ru"}));

    // A save empties the texts.
    QTest::mouseClick(frmEingabe->btnSpeichern, Qt::LeftButton);
    ASSERT_EQ(frmEingabe->lblZaehler->text(), QStringLiteral("(1)"));
    EXPECT_FALSE(knopf.isEnabled());
}

TEST_F(VorlesenTest, EingabeOhneSprachausgabe) {
    Sprecher.Setzen(false, KeinDienst);
    Zeigen(*frmEingabe);
    frmEingabe->cbbFach->setEditText(QStringLiteral("Englisch"));
    frmEingabe->mmoFremd->setPlainText(QStringLiteral("house"));
    QPushButton& knopf = *frmEingabe->btnVorlesen;
    EXPECT_FALSE(knopf.isEnabled());
    EXPECT_EQ(knopf.toolTip(), KeinDienst);
    frmEingabe->mmoFremd->setFocus();
    StrgL();
    EXPECT_TRUE(Sprecher.Gesprochen.empty());
    EXPECT_TRUE(frmEingabe->btnSpeichern->isEnabled());
}

TEST_F(VorlesenTest, KnopfImFreienPlatz) {
    Hinzufuegen("Französisch mit einem langen Namen", "Nomen", "Haus", "la maison", 2);
    Sitzung().AbfrageSQL = FaelligVorlage;
    Zeigen(*frmAbfrage);
    Aufdecken(QStringLiteral("falsch")); // every control of the review is shown now
    ErwarteFreienPlatz(*frmAbfrage, *frmAbfrage->btnVorlesen);
    Zeigen(*frmEingabe);
    ErwarteFreienPlatz(*frmEingabe, *frmEingabe->btnVorlesen);
}

} // namespace
