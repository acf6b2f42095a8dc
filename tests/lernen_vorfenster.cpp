// SPDX-License-Identifier: GPL-3.0-or-later
// The two set-up windows: what they offer, the templates they build, and how they hand over to the review.
#include "lernen_umgebung.h"

#include "toolkit/uDatumFeld.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <set>

namespace {

// Each test fills the fixture's database through Hinzufuegen, shows one of the two set-up windows,
// sets its controls and then checks the template it builds. A template is judged in two ways: by
// its exact text, and by running it through Abgefragt to see which entries it selects. The
// hand-over is checked by a hook in Skript->BeiModal, which runs in place of the modal review and
// reads the query and the mode from the session. The hook must be installed before the button is
// clicked, because the review opens during that click.
class VorFensterTest : public LernFensterTest {
protected:
    // What the review window would ask with the template as it stands.
    std::set<std::string> Abgefragt(const std::string& vorlage) {
        // A set drops order and duplicates, so tests compare which words are selected and not
        // their sequence. Two entries with the same Bekannt would count once, which is why the
        // tests give entries they want to tell apart different words.
        std::set<std::string> bekannt;
        for (const auto& vokabel : DB->GibVokabeln(vorlage))
            bekannt.insert(vokabel->Bekannt);
        return bekannt;
    }

    // Records the review window's inputs when it is opened.
    void ReviewAufzeichnen() {
        // The hook reads the session at the moment the review would open, so it sees only what the
        // set-up window stored beforehand. It returns 0 without showing the window, so no entry is
        // asked or judged.
        Skript->BeiModal = [this](QDialog& fenster) {
            EXPECT_EQ(&fenster, frmAbfrage);
            GesehenSQL = Sitzung().AbfrageSQL;
            GesehenTest = Sitzung().Modus == TModus::Vokabeltest;
            return 0;
        };
    }

    // Stays empty until a review opens. A test that runs several cases has to clear it between
    // them, or the query of an earlier case could pass for the current one.
    std::string GesehenSQL;
    bool GesehenTest = false;
};

// Returns the items in list order, so a comparison with it checks the order and any repeated items
// as well as the contents.
QStringList Liste(const QComboBox& box) {
    QStringList texte;
    for (int i = 0; i < box.count(); ++i)
        texte << box.itemText(i);
    return texte;
}

// Only Englisch qualifies: Latein is overdue but in Kartei 6, and Spanisch is due tomorrow. The
// two English entries yield one list item. With a single subject left, the window starts on the
// one-subject choice with that subject already selected.
TEST_F(VorFensterTest, AbfrageNurEinFach) {
    Hinzufuegen("Englisch", "Nomen", "Haus", "house");
    Hinzufuegen("Englisch", "Nomen", "Baum", "tree", 2, TestHeute - 5);
    Hinzufuegen("Latein", "Nomen", "Stadt", "urbs", 6, TestHeute - 5);
    Hinzufuegen("Spanisch", "Nomen", "Katze", "gato", 1, TestHeute + 1);
    Zeigen(*frmVorAbfrage);
    EXPECT_TRUE(frmVorAbfrage->rbEinFach->isChecked());
    EXPECT_TRUE(frmVorAbfrage->ComboBox1->isEnabled());
    EXPECT_TRUE(frmVorAbfrage->Label1->isEnabled());
    EXPECT_EQ(Liste(*frmVorAbfrage->ComboBox1), QStringList({"Englisch"}));
    EXPECT_EQ(frmVorAbfrage->ComboBox1->currentIndex(), 0);
}

// The subjects appear in the order in which their first entry was added, so Latein comes before
// Englisch although the alphabet would turn them round. The second Latin entry adds no further
// item.
TEST_F(VorFensterTest, AbfrageZweiFaecherInIhrerReihenfolge) {
    Hinzufuegen("Latein", "Nomen", "Stadt", "urbs");
    Hinzufuegen("Englisch", "Nomen", "Haus", "house");
    Hinzufuegen("Latein", "Nomen", "Weg", "via");
    Zeigen(*frmVorAbfrage);
    EXPECT_TRUE(frmVorAbfrage->rbAlleFaecher->isChecked());
    EXPECT_FALSE(frmVorAbfrage->ComboBox1->isEnabled());
    EXPECT_FALSE(frmVorAbfrage->Label1->isEnabled());
    EXPECT_EQ(Liste(*frmVorAbfrage->ComboBox1), QStringList({"Latein", "Englisch"}));
    EXPECT_EQ(frmVorAbfrage->ComboBox1->currentText(), QStringLiteral("Latein"));
    // The combo box already shows Latein here, but it is disabled. The template must ignore it and
    // equal the plain due query for all subjects.
    EXPECT_EQ(frmVorAbfrage->Vorlage(), FaelligVorlage);

    // Switching the radio button changes neither the list nor the selection, so Latein, selected
    // since the showing, is the subject that ends up in the query below.
    QTest::mouseClick(frmVorAbfrage->rbEinFach, Qt::LeftButton);
    EXPECT_TRUE(frmVorAbfrage->ComboBox1->isEnabled());
    EXPECT_TRUE(frmVorAbfrage->Label1->isEnabled());

    ReviewAufzeichnen();
    QTest::mouseClick(frmVorAbfrage->Button2, Qt::LeftButton);
    ASSERT_EQ(Skript->ModalGeoeffnet.size(), 1u);
    // The user and the date are still placeholders at the hand-over, so the set-up window passes
    // on a template and not a finished statement. The limit Kartei < 6 stays in force beside the
    // subject.
    EXPECT_EQ(GesehenSQL,
              "SELECT * FROM <benutzer> WHERE Abfragedatum <= <datumStr> AND Fach LIKE 'Latein' AND "
              "Kartei < 6");
    EXPECT_FALSE(GesehenTest);
    EXPECT_FALSE(frmVorAbfrage->isVisible());
}

// The only entry is due tomorrow, so there is nothing to ask. The window is shown directly because
// it is expected to disappear again.
TEST_F(VorFensterTest, AbfrageOhneFaelligeSchliesstSich) {
    Hinzufuegen("Englisch", "Nomen", "Haus", "house", 2, TestHeute + 1);
    frmVorAbfrage->show();
    ASSERT_EQ(Skript->Meldungen.size(), 1u);
    EXPECT_EQ(Skript->Meldungen[0].Text, QStringLiteral("Heute sind keine Vokabeln fällig!"));
    EXPECT_EQ(Skript->Meldungen[0].Titel, QStringLiteral("Keine Vokabeln"));
    EXPECT_EQ(Skript->Meldungen[0].Symbol, TSymbol::Warnung);
    EXPECT_EQ(Skript->Meldungen[0].Knoepfe, TKnoepfe::OK);
    // The message is recorded during show() itself, but the window may still be closing. Pending
    // events have to run before its visibility says anything.
    EreignisseAbarbeiten();
    EXPECT_FALSE(frmVorAbfrage->isVisible());
    EXPECT_TRUE(Skript->ModalGeoeffnet.empty());
}

// The chosen subject is placed in the query as a quoted literal, but it is compared with LIKE.
// Quotes in it are therefore plain data, while LIKE's own rules still apply: ASCII case is
// ignored, _ stands for one character and % for any run of characters. So 'A_C' also selects ABC,
// and '10%' also selects "10 Stück".
TEST_F(VorFensterTest, AbfrageFachAlsLiteralMitLike) {
    struct TFall {
        const char* Fach;
        std::set<std::string> Erwartet;
    };
    Hinzufuegen("Fach's", "K", "apostroph", "x");
    Hinzufuegen("Englisch", "K", "gross", "x");
    Hinzufuegen("englisch", "K", "klein", "x");
    Hinzufuegen("A_C", "K", "unterstrich", "x");
    Hinzufuegen("ABC", "K", "buchstabe", "x");
    Hinzufuegen("10%", "K", "prozent", "x");
    Hinzufuegen("10 Stück", "K", "stueck", "x");
    Hinzufuegen("", "K", "ohne", "x");
    // Same subject as "gross" and overdue, but in Kartei 6. It must be missing from the result for
    // Englisch, which shows that the due condition still holds next to the subject.
    Hinzufuegen("Englisch", "K", "erledigt", "x", 6, TestHeute - 1);
    Hinzufuegen("\"; DROP TABLE x; --", "K", "quote", "x");
    const std::vector<TFall> faelle = {
        {"Fach's", {"apostroph"}},
        {"Englisch", {"gross", "klein"}},
        {"A_C", {"unterstrich", "buchstabe"}},
        {"10%", {"prozent", "stueck"}},
        {"", {"ohne"}},
        {"\"; DROP TABLE x; --", {"quote"}},
    };
    Zeigen(*frmVorAbfrage);
    // With several subjects due the window starts on all subjects, and the combo box would not
    // count. This click makes the selection in the loop effective.
    QTest::mouseClick(frmVorAbfrage->rbEinFach, Qt::LeftButton);
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Fach);
        // The subject is looked up by its text because the test makes no assumption about the list
        // order. findText returns -1 for a missing item, which the assertion turns into a clear
        // failure before an index is set.
        const int index = frmVorAbfrage->ComboBox1->findText(QString::fromUtf8(fall.Fach), Qt::MatchExactly);
        ASSERT_GE(index, 0);
        frmVorAbfrage->ComboBox1->setCurrentIndex(index);
        EXPECT_EQ(Abgefragt(frmVorAbfrage->Vorlage()), fall.Erwartet);
        // Building a std::string compares the characters; two char pointers would be compared by
        // address. The search text includes the blank after the closing quote, so it also shows
        // that the literal ends there and a further condition follows.
        if (fall.Fach == std::string("Fach's")) {
            EXPECT_NE(frmVorAbfrage->Vorlage().find(" Fach LIKE 'Fach''s' "), std::string::npos);
        }
    }
}

// One entry is in Kartei 6 and the other is not due for 20 days, yet both subjects and both
// categories are offered. Unlike the review set-up, this window does not limit its lists to due
// entries.
TEST_F(VorFensterTest, VokabeltestStartetGesperrt) {
    Hinzufuegen("Englisch", "Nomen", "Haus", "house", 6);
    Hinzufuegen("Latein", "Verben", "gehen", "ire", 2, TestHeute + 20);
    Zeigen(*frmVorVokabeltest);
    TfrmVorVokabeltest& f = *frmVorVokabeltest;
    // The window is changed, hidden and shown again, so the checks below test the reset on showing
    // and not merely the state after construction.
    f.ckbFach->setChecked(true);
    f.ckbDatum->setChecked(true);
    f.dtedtVon->SetText(QStringLiteral("01.12.2023"));
    f.hide();
    Zeigen(f);
    for (QCheckBox* box : {f.ckbFach, f.ckbKategorie, f.ckbDatum})
        EXPECT_FALSE(box->isChecked());
    for (QWidget* control : {static_cast<QWidget*>(f.cbbFach), static_cast<QWidget*>(f.cbbKategorie),
                             static_cast<QWidget*>(f.dtedtVon), static_cast<QWidget*>(f.dtedtBis),
                             static_cast<QWidget*>(f.Label1), static_cast<QWidget*>(f.Label2),
                             static_cast<QWidget*>(f.btnWeiter)})
        EXPECT_FALSE(control->isEnabled()) << control->metaObject()->className();
    EXPECT_EQ(Liste(*f.cbbFach), QStringList({"Englisch", "Latein"}));
    EXPECT_EQ(Liste(*f.cbbKategorie), QStringList({"Nomen", "Verben"}));
    // Index -1 means that nothing is selected, although the list has items. Ticking the box alone
    // therefore does not yet give a filter.
    EXPECT_EQ(f.cbbFach->currentIndex(), -1);
    EXPECT_EQ(f.dtedtVon->Text(), QStringLiteral("01.12.2023")); // dates survive a showing

    f.ckbKategorie->setChecked(true);
    EXPECT_TRUE(f.cbbKategorie->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), f.cbbKategorie);
    EXPECT_TRUE(f.btnWeiter->isEnabled());
    f.ckbDatum->setChecked(true);
    EXPECT_TRUE(f.dtedtBis->isEnabled());
    EXPECT_TRUE(f.Label1->isEnabled());
    // The date field is made of several widgets, and the focus goes to one inside it. The parent
    // of the focused widget is compared for that reason.
    EXPECT_EQ(QApplication::focusWidget()->parentWidget(), f.dtedtVon);
    // The button follows the boxes together: it stays enabled while the period is still ticked and
    // is locked only when the last ticked box is cleared.
    f.ckbKategorie->setChecked(false);
    EXPECT_FALSE(f.cbbKategorie->isEnabled());
    EXPECT_TRUE(f.btnWeiter->isEnabled());
    f.ckbDatum->setChecked(false);
    EXPECT_FALSE(f.btnWeiter->isEnabled());
}

// One combination of ticked boxes, with the part of the query expected after WHERE.
struct TVorlagenFall {
    bool Fach, Kategorie, Zeitraum;
    const char* Vorlage;
};

// Three boxes give eight combinations, and the seven with at least one tick are run here.
// Conditions come in the fixed order subject, category, period, joined by AND. The apostrophe in
// Mac's is doubled in the literal, and the dates become day numbers: 01.12.2023 is 45261 and
// 31.12.2023, thirty days later, is 45291.
TEST_F(VorFensterTest, VokabeltestSiebenVorlagen) {
    Hinzufuegen("Mac's", "Mac's", "a", "x");
    const std::string anfang = "SELECT * FROM <benutzer> WHERE";
    const std::vector<TVorlagenFall> faelle = {
        {true, false, false, " Fach LIKE 'Mac''s'"},
        {false, true, false, " Kategorie LIKE 'Mac''s'"},
        {false, false, true, " Erstellungsdatum >= 45261 AND Erstellungsdatum <= 45291"},
        {true, true, false, " Fach LIKE 'Mac''s' AND Kategorie LIKE 'Mac''s'"},
        {true, false, true,
         " Fach LIKE 'Mac''s' AND Erstellungsdatum >= 45261 AND Erstellungsdatum <= 45291"},
        {false, true, true,
         " Kategorie LIKE 'Mac''s' AND Erstellungsdatum >= 45261 AND Erstellungsdatum <= 45291"},
        {true, true, true,
         " Fach LIKE 'Mac''s' AND Kategorie LIKE 'Mac''s' AND Erstellungsdatum >= 45261 AND Erstellungsdatum "
         "<= 45291"},
    };
    ReviewAufzeichnen();
    for (const TVorlagenFall& fall : faelle) {
        SCOPED_TRACE(fall.Vorlage);
        Zeigen(*frmVorVokabeltest);
        TfrmVorVokabeltest& f = *frmVorVokabeltest;
        f.ckbFach->setChecked(fall.Fach);
        // Both combo boxes and both dates are filled in every case, even where their box is not
        // ticked. The expected templates thus also show that a value without its tick is left out.
        f.cbbFach->setCurrentIndex(0);
        f.ckbKategorie->setChecked(fall.Kategorie);
        f.cbbKategorie->setCurrentIndex(0);
        f.ckbDatum->setChecked(fall.Zeitraum);
        f.dtedtVon->SetText(QStringLiteral("01.12.2023"));
        f.dtedtBis->SetText(QStringLiteral("31.12.2023"));
        GesehenSQL.clear();
        QTest::mouseClick(f.btnWeiter, Qt::LeftButton);
        EXPECT_EQ(GesehenSQL, anfang + fall.Vorlage);
        EXPECT_TRUE(GesehenTest);
        EXPECT_FALSE(f.isVisible());
        // The one entry matches subject and category, so those cases select it. It was not created
        // in December 2023, so every case with a period selects nothing.
        EXPECT_EQ(Abgefragt(GesehenSQL).size(), fall.Zeitraum ? 0u : 1u);
    }
}

// A ticked box without a usable value is no filter. The button is enabled by the tick alone, so
// the refusal happens on the click: the window stays open, no review starts and no message
// appears.
TEST_F(VorFensterTest, VokabeltestOhneWirksamenFilterBleibt) {
    Hinzufuegen("Englisch", "Nomen", "Haus", "house");
    ReviewAufzeichnen();
    struct TFall {
        const char* Name;
        bool Fach, Kategorie, Zeitraum;
        const char* Von;
        const char* Bis;
    };
    const std::vector<TFall> faelle = {
        {"subject ticked, nothing chosen", true, false, false, "", ""},
        {"both boxes ticked, nothing chosen", true, true, false, "", ""},
        {"period without its end", false, false, true, "01.12.2023", ""},
        {"period of blanks", false, false, true, "  ", "31.12.2023"},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        Zeigen(*frmVorVokabeltest);
        TfrmVorVokabeltest& f = *frmVorVokabeltest;
        f.ckbFach->setChecked(fall.Fach);
        f.ckbKategorie->setChecked(fall.Kategorie);
        f.ckbDatum->setChecked(fall.Zeitraum);
        f.dtedtVon->SetText(QString::fromUtf8(fall.Von));
        f.dtedtBis->SetText(QString::fromUtf8(fall.Bis));
        EXPECT_TRUE(f.btnWeiter->isEnabled());
        QTest::mouseClick(f.btnWeiter, Qt::LeftButton);
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(Skript->ModalGeoeffnet.empty());
        EXPECT_TRUE(Skript->Meldungen.empty());
        // Hiding the window lets the next case start with a real showing, which unticks the boxes
        // and clears the selection.
        f.hide();
    }
}

// The entries sit on and just outside the limits: 45260 and 45292 fall out, while 45261 and 45291
// belong to the period. "erster" is in Kartei 6 and due only in 30 days but is still selected, as
// neither value matters for this test.
TEST_F(VorFensterTest, VokabeltestZeitraumUndFilter) {
    Hinzufuegen("Englisch", "Nomen", "vorher", "x", 1, TestHeute, 45260);
    Hinzufuegen("Englisch", "Nomen", "erster", "x", 6, TestHeute + 30, 45261);
    Hinzufuegen("Englisch", "Nomen", "letzter", "x", 3, TestHeute, 45291);
    Hinzufuegen("englisch", "Mac's", "klein", "x", 2, TestHeute, 45270);
    Hinzufuegen("Englisch", "Mac", "ohne", "x", 2, TestHeute, 45270);
    Hinzufuegen("Englisch", "Nomen", "danach", "x", 1, TestHeute, 45292);
    Zeigen(*frmVorVokabeltest);
    TfrmVorVokabeltest& f = *frmVorVokabeltest;
    f.ckbDatum->setChecked(true);
    f.dtedtVon->SetText(QStringLiteral("01.12.2023"));
    f.dtedtBis->SetText(QStringLiteral("31.12.2023"));
    EXPECT_EQ(Abgefragt(f.Vorlage()), std::set<std::string>({"erster", "letzter", "klein", "ohne"}));
    // Subject and category now narrow the period. LIKE lets Englisch match the lower-case
    // "englisch", while the category Mac's does not match Mac, so only "klein" satisfies all three
    // conditions.
    f.ckbFach->setChecked(true);
    f.cbbFach->setCurrentIndex(f.cbbFach->findText(QStringLiteral("Englisch")));
    f.ckbKategorie->setChecked(true);
    f.cbbKategorie->setCurrentIndex(f.cbbKategorie->findText(QStringLiteral("Mac's")));
    EXPECT_EQ(Abgefragt(f.Vorlage()), std::set<std::string>({"klein"}));
    f.ckbFach->setChecked(false);
    f.ckbDatum->setChecked(false);
    EXPECT_EQ(Abgefragt(f.Vorlage()), std::set<std::string>({"klein"}));
    // A period that ends before it starts selects nothing.
    f.ckbKategorie->setChecked(false);
    f.ckbDatum->setChecked(true);
    // The limits are swapped, so an entry would need a creation date of at least 45291 and at most
    // 45261. The template is still built and simply selects nothing.
    f.dtedtVon->SetText(QStringLiteral("31.12.2023"));
    f.dtedtBis->SetText(QStringLiteral("01.12.2023"));
    EXPECT_TRUE(Abgefragt(f.Vorlage()).empty());
}

// Runs the hand-over into a real review to show which rule judges the answers. A right answer
// leaves Haus in Kartei 4 and due today; a wrong one sends Baum from Kartei 6 back to 1, with the
// due date that belongs to Kartei 1.
TEST_F(VorFensterTest, VokabeltestBeurteiltNachTestregel) {
    Hinzufuegen("Englisch", "Nomen", "Haus", "house", 4);
    Hinzufuegen("Englisch", "Nomen", "Baum", "tree", 6);
    Skript->BeiModal = [this](QDialog& fenster) {
        Zeigen(fenster);
        for (int i = 0; i < 2; ++i) {
            // The answer is chosen by the entry on display, so the test does not depend on the
            // order in which the review asks the two.
            TVokabel* vokabel = frmAbfrage->AktuelleVokabel();
            frmAbfrage->mmoAntwort->setPlainText(
                QString::fromStdString(vokabel->Bekannt == "Haus" ? "house" : "?"));
            frmAbfrage->mmoRichtig->setFocus();
            Taste(Qt::Key_Return);
            // An exact answer is judged as soon as it is revealed, which leaves "Nein" disabled.
            // Only the wrong answer for Baum needs the click before the review can go on.
            if (frmAbfrage->btnNein->isEnabled())
                QTest::mouseClick(frmAbfrage->btnNein, Qt::LeftButton);
            QTest::mouseClick(frmAbfrage->btnWeiter, Qt::LeftButton);
        }
        fenster.hide();
        return 0;
    };
    Zeigen(*frmVorVokabeltest);
    frmVorVokabeltest->ckbFach->setChecked(true);
    frmVorVokabeltest->cbbFach->setCurrentIndex(0);
    QTest::mouseClick(frmVorVokabeltest->btnWeiter, Qt::LeftButton);
    EXPECT_EQ(Gespeichert("Haus")->Kartei, 4);
    EXPECT_EQ(Gespeichert("Haus")->Abfragedatum, TestHeute);
    EXPECT_EQ(Gespeichert("Baum")->Kartei, 1);
    EXPECT_EQ(Gespeichert("Baum")->Abfragedatum, Faellig(1));
    EXPECT_FALSE(frmVorVokabeltest->isVisible());
}

// Compares the real size of each label and button with the size its text asks for. A longer text
// or a narrower control then fails here, with the window title and the text in the trace.
TEST_F(VorFensterTest, KeinTextWirdAbgeschnitten) {
    for (QWidget* fenster : {static_cast<QWidget*>(frmVorAbfrage), static_cast<QWidget*>(frmAbfrage),
                             static_cast<QWidget*>(frmEingabe), static_cast<QWidget*>(frmVorVokabeltest),
                             static_cast<QWidget*>(frmVokabelBearbeiten)}) {
        for (QWidget* control : fenster->findChildren<QWidget*>()) {
            // Only labels and buttons are measured; check boxes and radio buttons count as buttons
            // through QAbstractButton. Other widgets, such as edit fields, can scroll their
            // contents and need not fit them.
            if (!qobject_cast<QLabel*>(control) && !qobject_cast<QAbstractButton*>(control))
                continue;
            SCOPED_TRACE(fenster->windowTitle().toStdString() + ": " +
                         control->property("text").toString().toStdString());
            EXPECT_GE(control->width(), control->sizeHint().width());
            EXPECT_GE(control->height(), control->sizeHint().height());
        }
    }
}

} // namespace
