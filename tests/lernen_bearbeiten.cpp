// SPDX-License-Identifier: GPL-3.0-or-later
// The edit window: what it shows, the order in which saving takes the fields over, and leaving unsaved.
#include "lernen_umgebung.h"

#include "toolkit/uDatumFeld.h"
#include "trainer/uLernHilfen.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <functional>

namespace {

// Drives the edit window with real clicks and compares what it leaves in memory with what it
// leaves in the database. The fixture stores two entries and reads "Haus" back into an object it
// owns; the window gets only a raw pointer to it and fills its fields from it at each showing.
// Saving changes that object first and the stored row after it, so the tests look at both: the
// object directly, the row by reading the database again. The pointer has to be set before the
// window is shown, and the object has to live as long as the window uses it.
class BearbeitenTest : public LernFensterTest {
protected:
    void SetUp() override {
        LernFensterTest::SetUp();
        Hinzufuegen("Englisch", "Nomen", "Haus", "house", 3, TestHeute + 7, TestHeute - 30);
        Hinzufuegen("Latein", "Verben", "gehen", "ire", 2);
        Vokabel = Gespeichert("Haus");
    }

    void Bearbeiten() {
        frmVokabelBearbeiten->Vokabel = Vokabel.get();
        Zeigen(*frmVokabelBearbeiten);
    }

    std::unique_ptr<TVokabel> Vokabel;
};

TEST_F(BearbeitenTest, ZeigtDenEintragUndAlleFaecher) {
    Bearbeiten();
    TfrmVokabelBearbeiten& f = *frmVokabelBearbeiten;
    EXPECT_EQ(f.cbbFach->currentText(), QStringLiteral("Englisch"));
    EXPECT_EQ(f.cbbKategorie->currentText(), QStringLiteral("Nomen"));
    // Both stored subjects are offered, although the edited entry uses only the first. The count
    // is asserted because the next check reads the second item.
    ASSERT_EQ(f.cbbFach->count(), 2);
    EXPECT_EQ(f.cbbFach->itemText(1), QStringLiteral("Latein"));
    EXPECT_EQ(f.cbbKategorie->itemText(1), QStringLiteral("Verben"));
    EXPECT_EQ(f.spnKartei->value(), 3);
    // The entry is due at TestHeute + 7; shown as 8 January 2024, that makes TestHeute 1 January
    // 2024.
    EXPECT_EQ(f.dtedtAbfrage->Text(), QStringLiteral("08.01.2024"));
    EXPECT_EQ(f.mmoBekannt->toPlainText(), QStringLiteral("Haus"));
    EXPECT_EQ(f.mmoFremd->toPlainText(), QStringLiteral("house"));
    // In a Qt button text "&S" marks the access key, and "&&" shows a single ampersand.
    EXPECT_EQ(f.btnSpeichern->text(), QStringLiteral("&Speichern && Zurück"));
    EXPECT_EQ(f.size(), QSize(582, 361));
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
}

// One case of the save test: the same change made twice, once in the window's fields and once on a
// copy of the old entry. Whatever Erwartet does not touch is thereby checked to have stayed as it
// was.
struct TBearbeitung {
    const char* Name;
    std::function<void(TfrmVokabelBearbeiten&)> Aendern;
    std::function<void(TVokabel&)> Erwartet; // applied to the entry as it was stored before
};

TEST_F(BearbeitenTest, SpeichernUebernimmtDieFelder) {
    // In the box case only Kartei goes from 3 to 5: the date field still reads 08.01.2024, so the
    // due day stays TestHeute + 7 and does not follow the new box. An empty or unreadable date is
    // stored as day 0 and raises no error report.
    const std::vector<TBearbeitung> faelle = {
        {"unchanged", [](TfrmVokabelBearbeiten&) {}, [](TVokabel&) {}},
        {"only the box: the date field wins", [](TfrmVokabelBearbeiten& f) { f.spnKartei->setValue(5); },
         [](TVokabel& v) { v.Kartei = 5; }},
        {"date cleared gives day 0", [](TfrmVokabelBearbeiten& f) { f.dtedtAbfrage->SetText(QString()); },
         [](TVokabel& v) { v.Abfragedatum = 0; }},
        {"unreadable date gives day 0",
         [](TfrmVokabelBearbeiten& f) { f.dtedtAbfrage->SetText(QStringLiteral("32.13.2024")); },
         [](TVokabel& v) { v.Abfragedatum = 0; }},
        {"date typed with blanks",
         [](TfrmVokabelBearbeiten& f) { f.dtedtAbfrage->SetText(QStringLiteral(" 02.01.2024 ")); },
         [](TVokabel& v) { v.Abfragedatum = TestHeute + 1; }},
        {"several lines joined with CR LF",
         [](TfrmVokabelBearbeiten& f) { f.mmoFremd->setPlainText(QStringLiteral("house\nhome\n")); },
         [](TVokabel& v) { v.Fremd = "house\r\nhome\r\n"; }},
        {"new subject and empty category, not trimmed",
         [](TfrmVokabelBearbeiten& f) {
             f.cbbFach->setEditText(QStringLiteral(" Spanisch "));
             f.cbbKategorie->setEditText(QString());
             f.mmoBekannt->setPlainText(QString());
         },
         [](TVokabel& v) {
             v.Fach = " Spanisch ";
             v.Kategorie = "";
             v.Bekannt = "";
         }},
    };
    // Read once before the loop as an object of its own, so the saves of the cases cannot change
    // the reference.
    const auto vorher = Gespeichert("Haus");
    for (const TBearbeitung& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        // The copy keeps the entry's VokNr, so the save below resets the same row. The previous
        // object dies here; Bearbeiten() then gives the window the new pointer before it is used
        // again.
        Vokabel = std::make_unique<TVokabel>(*vorher);
        DB->VokabelSpeichern(*Vokabel); // each case starts from the entry as it was
        Bearbeiten();
        fall.Aendern(*frmVokabelBearbeiten);
        QTest::mouseClick(frmVokabelBearbeiten->btnSpeichern, Qt::LeftButton);
        EXPECT_FALSE(frmVokabelBearbeiten->isVisible());
        TVokabel erwartet = *vorher;
        fall.Erwartet(erwartet);
        // The list owns its entries and must stay in scope while `gespeichert` points into it. The
        // search goes by VokNr because the last case empties Bekannt, and a search for "Haus"
        // would then find nothing.
        TVokabelListe alle = DB->GibAlleVokabeln();
        const TVokabel* gespeichert = nullptr;
        for (const auto& v : alle)
            if (v->VokNr == vorher->VokNr)
                gespeichert = v.get();
        ASSERT_NE(gespeichert, nullptr);
        // The object in memory and the row read back must agree with the expectation. The cast
        // gives both list elements one type, which the braced list needs.
        for (const TVokabel* v : {static_cast<const TVokabel*>(Vokabel.get()), gespeichert}) {
            EXPECT_EQ(v->Fach, erwartet.Fach);
            EXPECT_EQ(v->Kategorie, erwartet.Kategorie);
            EXPECT_EQ(v->Bekannt, erwartet.Bekannt);
            EXPECT_EQ(v->Fremd, erwartet.Fremd);
            EXPECT_EQ(v->Kartei, erwartet.Kartei);
            EXPECT_EQ(v->Abfragedatum, erwartet.Abfragedatum);
            EXPECT_EQ(v->Erstellungsdatum, erwartet.Erstellungsdatum);
        }
    }
    EXPECT_TRUE(Skript->Fehlerberichte.empty());
}

TEST_F(BearbeitenTest, MehrereZeilenKommenUnveraendertWieder) {
    Vokabel->Fremd = "house\r\nhome";
    DB->VokabelSpeichern(*Vokabel);
    Bearbeiten();
    // CR LF counts as one line break: two blocks, no blank line between them. Saving untouched
    // text must not add a break at the end either.
    EXPECT_EQ(frmVokabelBearbeiten->mmoFremd->blockCount(), 2);
    QTest::mouseClick(frmVokabelBearbeiten->btnSpeichern, Qt::LeftButton);
    EXPECT_EQ(Gespeichert("Haus")->Fremd, "house\r\nhome");
}

TEST_F(BearbeitenTest, KarteiAusserhalbWirdGemeldet) {
    // The values just outside the accepted boxes, one on each side.
    for (int kartei : {0, 7}) {
        SCOPED_TRACE(kartei);
        // Each pass expects exactly one report, so the one from the pass before has to go.
        Skript->Fehlerberichte.clear();
        Bearbeiten();
        frmVokabelBearbeiten->cbbFach->setEditText(QStringLiteral("Neu"));
        frmVokabelBearbeiten->spnKartei->setValue(kartei);
        frmVokabelBearbeiten->mmoFremd->setPlainText(QStringLiteral("anders"));
        QTest::mouseClick(frmVokabelBearbeiten->btnSpeichern, Qt::LeftButton);
        ASSERT_EQ(Skript->Fehlerberichte.size(), 1u);
        EXPECT_TRUE(Skript->Fehlerberichte[0].startsWith(QStringLiteral("Falscher Wertebereich")));
        EXPECT_TRUE(frmVokabelBearbeiten->isVisible());
        // Subject and category were already taken over; nothing reached the store.
        EXPECT_EQ(Vokabel->Fach, "Neu");
        // Saving stops at the box: the subject, taken before it, is already "Neu", while the box
        // and the foreign text, which comes after it, keep their old values.
        EXPECT_EQ(Vokabel->Kartei, 3);
        EXPECT_EQ(Vokabel->Fremd, "house");
        auto gespeichert = Gespeichert("Haus");
        EXPECT_EQ(gespeichert->Fach, "Englisch");
        EXPECT_EQ(gespeichert->Kartei, 3);
        QTest::mouseClick(frmVokabelBearbeiten->btnZurueck, Qt::LeftButton);
        EXPECT_FALSE(frmVokabelBearbeiten->isVisible());
        // Both passes share this object. Without the reset the second would start with "Neu" and
        // its check of the subject would prove nothing.
        Vokabel->Fach = "Englisch";
    }
}

TEST_F(BearbeitenTest, ZurueckSchreibtNichts) {
    Bearbeiten();
    frmVokabelBearbeiten->cbbFach->setEditText(QStringLiteral("Anders"));
    frmVokabelBearbeiten->mmoBekannt->setPlainText(QStringLiteral("Hütte"));
    frmVokabelBearbeiten->close();
    EXPECT_EQ(Vokabel->Fach, "Englisch");
    EXPECT_EQ(Gespeichert("Haus")->Fach, "Englisch");
    // The next showing starts from the entry again, and a subject saved before is in the list.
    Bearbeiten();
    EXPECT_EQ(frmVokabelBearbeiten->cbbFach->currentText(), QStringLiteral("Englisch"));
    EXPECT_EQ(frmVokabelBearbeiten->mmoBekannt->toPlainText(), QStringLiteral("Haus"));
    frmVokabelBearbeiten->cbbFach->setEditText(QStringLiteral("Spanisch"));
    QTest::mouseClick(frmVokabelBearbeiten->btnSpeichern, Qt::LeftButton);
    Bearbeiten();
    // findText gives -1 for a missing text, so 0 or more means that the list was filled again with
    // the new subject.
    EXPECT_GE(frmVokabelBearbeiten->cbbFach->findText(QStringLiteral("Spanisch")), 0);
}

TEST_F(BearbeitenTest, OhneEintragSchliesstEsSich) {
    frmVokabelBearbeiten->Vokabel = nullptr;
    // exec() returns only once the dialog is closed, so without an entry the window has to end
    // itself or the test would hang here.
    frmVokabelBearbeiten->exec();
    EXPECT_FALSE(frmVokabelBearbeiten->isVisible());
    EXPECT_EQ(Gespeichert("Haus")->Fach, "Englisch");
}

} // namespace
