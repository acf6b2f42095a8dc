// SPDX-License-Identifier: GPL-3.0-or-later
// The management window against a small collection: order, search, marked rows, the four bulk buttons,
// a bulk change that fails, and the edit window for one row. That the grid's rows, lists and bulk
// changes equal the full query in every order is the view's test.
#include "verwaltung_hilfen.h"

#include "store/uProtokoll.h"
#include "store/uSystem.h"
#include "store/uVokabelDatenbank.h"
#include "toolkit/uDatumFeld.h"
#include "trainer/uMain.h"
#include "trainer/uVerwaltung.h"
#include "trainer/uVerwaltungModell.h"
#include "trainer/uVokabelBearbeiten.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <map>

namespace {

// Drives the management window through its own widgets against eleven stored entries whose VokNr
// follow the order of the table below. The fixture stores them, creates the edit and the
// management window, and gives the tests helpers that wait for the background reader before they
// look at the grid's model. After a bulk change a test calls SicherungenAbwarten and then compares
// the grid with the stored rows, in several tests through a second connection whose triggers count
// or refuse updates. Messages, error reports and modal windows are recorded by Skript, so the
// tests can check them without a user.
struct TEintrag {
    const char *Fach, *Kategorie, *Bekannt, *Fremd;
    int Kartei;
    double Abfragedatum;
};

// VokNr 1 to 11 in this order.
const TEintrag Sammlung[] = {
    {"Englisch", "Verben", "gehen", "to go", 1, TestHeute + 0.5},
    {"Englisch", "Nomen", "das Haus", "house", 2, TestHeute},
    {"Englisch", "Nomen", "it's", "es ist", 3, TestHeute + 3},
    {"Latein", "Nomen", "der \"Baum\"", "arbor", 1, TestHeute},
    {"Latein", "Adjektive", "groß", "magnus", 6, TestHeute + 100},
    {"Ökonomie", "Begriffe", "Bär", "bear", 4, TestHeute},
    {"Englisch", "Verben", "100% sicher", "sure", 5, TestHeute},
    {"Französisch", "Nomen", "a_b; --x", "ab", 1, TestHeute},
    {"Latein", "Nomen", "<datumStr> Platzhalter", "signum", 2, TestHeute},
    {"Latein", "Nomen", "Tag 45292", "dies", 2, TestHeute},
    {"englisch", "Verben", "laufen", "to run", 1, TestHeute - 1},
};
// The row count of the unfiltered grid, 11; the last row is therefore Anzahl - 1.
constexpr int Anzahl = static_cast<int>(std::size(Sammlung));

class VerwaltungTest : public FensterTest {
protected:
    // The base class comes first, because Hinzufuegen writes into the store it sets up. Every
    // entry gets the same creation date, ten days before TestHeute, which is the 22.12.2023
    // expected in the last column.
    void SetUp() override {
        FensterTest::SetUp();
        for (const TEintrag& e : Sammlung)
            Hinzufuegen(e.Fach, e.Kategorie, e.Bekannt, e.Fremd, e.Kartei, e.Abfragedatum, TestHeute - 10);
        frmVokabelBearbeiten = Machen(&TFensterVerzeichnis::frmVokabelBearbeiten);
        Fenster = Machen(&TFensterVerzeichnis::frmVerwaltung);
    }
    void TearDown() override {
        // Some tests set a log target that captures a local vector by reference. That vector is
        // gone once the test body has ended, so the target is taken away before the base class
        // does anything that might still log.
        uProtokoll::SetZiel({});
        FensterTest::TearDown();
    }

    // Both owned by the program, which lets them go once the backups asked for have ended.
    TfrmVerwaltung* Fenster = nullptr;
    TfrmVokabelBearbeiten* frmVokabelBearbeiten = nullptr;

    void Oeffnen() {
        Fenster->show();
        // What the showing has queued is worked off first; after that the reader is waited for, so
        // the rows are there when this returns.
        EreignisseAbarbeiten();
        Fenster->Leser->Abwarten();
    }
    // A search text as if typed and then the pause waited for.
    void Suchen(const QString& text) {
        Fenster->edtSuche->setText(text);
        // Runs the waiting search at once, so that the tests need not sit through the typing
        // pause.
        Fenster->SucheAusfuehren();
        Fenster->Leser->Abwarten();
    }
    // The grid as it stands once what it reads in the background is there.
    int Zeilen() const {
        Fenster->Leser->Abwarten();
        return Fenster->strgrdListe->model()->rowCount();
    }
    // Asks the model instead of the view, so a row can be checked whether or not it is scrolled
    // into sight.
    std::string Zelle(int zeile, int spalte) const {
        Fenster->Leser->Abwarten();
        const QAbstractItemModel* modell = Fenster->strgrdListe->model();
        return modell->data(modell->index(zeile, spalte)).toString().toStdString();
    }
    std::vector<std::string> Spalte(int spalte) const {
        std::vector<std::string> werte;
        for (int zeile = 0; zeile < Zeilen(); ++zeile)
            werte.push_back(Zelle(zeile, spalte));
        return werte;
    }
    std::vector<std::string> FachUndKategorie() const {
        std::vector<std::string> werte;
        for (int zeile = 0; zeile < Zeilen(); ++zeile)
            werte.push_back(Zelle(zeile, 0) + "|" + Zelle(zeile, 1));
        return werte;
    }
    // For checks in which the order of the grid does not matter. The expected list has to be
    // sorted in the same way, by bytes.
    std::vector<std::string> BekanntSortiert() const {
        std::vector<std::string> werte = Spalte(2);
        std::sort(werte.begin(), werte.end());
        return werte;
    }
    // Both rows are included, so (3, 5) marks three rows. The new range replaces the earlier
    // marking, and the Rows flag extends it to whole rows.
    void Markieren(int von, int bis) {
        Fenster->Leser->Abwarten();
        const QAbstractItemModel* modell = Fenster->strgrdListe->model();
        Fenster->strgrdListe->selectionModel()->select(
            QItemSelection(modell->index(von, 0), modell->index(bis, 6)),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // The point is in the coordinates of the viewport, so mouse events using it must be sent to
    // the viewport and not to the table itself.
    QPoint Mitte(int zeile) const {
        Fenster->Leser->Abwarten();
        const QAbstractItemModel* modell = Fenster->strgrdListe->model();
        return Fenster->strgrdListe->visualRect(modell->index(zeile, 2)).center();
    }
    // The numbers come in the order of the grid, not sorted: rows 0 to 3 under EindeutigSortieren
    // give 7, 2, 1, 3.
    std::vector<int32_t> Markiert() const {
        std::vector<int32_t> nummern;
        for (const auto& v : Fenster->GibMarkierteVokabeln())
            nummern.push_back(v->VokNr);
        return nummern;
    }
    // The stored entries by VokNr.
    std::map<int32_t, TVokabel> Gespeichert() {
        std::map<int32_t, TVokabel> alle;
        for (const auto& v : DB->GibAlleVokabeln())
            alle.emplace(v->VokNr, *v);
        return alle;
    }
    // Sorts by subject, then by the known text, so that every row has one place.
    void EindeutigSortieren() {
        // With the subject as first key the rows are then, by VokNr: 7, 2, 1, 3, 8, 9, 10, 4, 5,
        // 11, 6. The row numbers in the tests that call this rest on that order, so a new entry in
        // Sammlung can shift them.
        Fenster->cbbSortieren2->setCurrentIndex(2);
        Fenster->Leser->Abwarten();
    }
};

TEST_F(VerwaltungTest, ErsteOeffnungSortiertNachFachDannKategorieInByteFolge) {
    Oeffnen();
    EXPECT_EQ(Fenster->SortierKlausel, "ORDER BY Fach ASC, Kategorie ASC");
    EXPECT_EQ(Fenster->SuchKlausel, "");
    // The template's own blank and the separating one: two before the sort clause.
    EXPECT_EQ(Fenster->Abfrage(), "SELECT * FROM <benutzer>  ORDER BY Fach ASC, Kategorie ASC");
    // Compared byte by byte, capital letters come before small ones, so "englisch" follows
    // "Latein". The "Ö" starts with a UTF-8 byte above all ASCII letters, which puts "Ökonomie"
    // last.
    const std::vector<std::string> erwartet = {"Englisch|Nomen",  "Englisch|Nomen",    "Englisch|Verben",
                                               "Englisch|Verben", "Französisch|Nomen", "Latein|Adjektive",
                                               "Latein|Nomen",    "Latein|Nomen",      "Latein|Nomen",
                                               "englisch|Verben", "Ökonomie|Begriffe"};
    EXPECT_EQ(FachUndKategorie(), erwartet);
    // Subject and category lists come from the rows shown, in their order.
    EXPECT_EQ(Fenster->cbbFach->count(), 5);
    // The five subjects are Englisch, Französisch, Latein, englisch and Ökonomie; the two
    // spellings of Englisch count separately. The first of each list is preselected.
    EXPECT_EQ(Fenster->cbbFach->currentText().toStdString(), "Englisch");
    EXPECT_EQ(Fenster->cbbKategorie->currentText().toStdString(), "Nomen");
    EXPECT_EQ(Fenster->dtedtAbfrage->Text().toStdString(), "01.01.2024");
}

TEST_F(VerwaltungTest, AbsteigendAmErstenSchluesselDrehtNurDieFaecher) {
    Oeffnen();
    Fenster->ckbSortieren1->setChecked(true);
    EXPECT_EQ(Fenster->SortierKlausel, "ORDER BY Fach DESC, Kategorie ASC");
    // Only the subjects run backwards. Within Latein "Adjektive" still stands before "Nomen",
    // because the second key keeps its own direction.
    const std::vector<std::string> erwartet = {"Ökonomie|Begriffe", "englisch|Verben", "Latein|Adjektive",
                                               "Latein|Nomen",      "Latein|Nomen",    "Latein|Nomen",
                                               "Französisch|Nomen", "Englisch|Nomen",  "Englisch|Nomen",
                                               "Englisch|Verben",   "Englisch|Verben"};
    EXPECT_EQ(FachUndKategorie(), erwartet);
}

TEST_F(VerwaltungTest, SortierschluesselAusBeidenListen) {
    struct TFall {
        int Erster;
        bool Absteigend1;
        int Zweiter;
        bool Absteigend2;
        const char* Klausel;
    };
    // The list index equals the grid column: 3 is Fremd, 4 Kartei, 5 Abfragedatum and 6
    // Erstellungsdatum. The last case picks the same column twice, which must still give a query
    // that runs.
    const TFall faelle[] = {
        {4, true, 3, false, "ORDER BY Kartei DESC, Fremd ASC"},
        {5, false, 6, true, "ORDER BY Abfragedatum ASC, Erstellungsdatum DESC"},
        {3, false, 3, false, "ORDER BY Fremd ASC, Fremd ASC"},
    };
    Oeffnen();
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Klausel);
        Fenster->cbbSortieren1->setCurrentIndex(fall.Erster);
        Fenster->ckbSortieren1->setChecked(fall.Absteigend1);
        Fenster->cbbSortieren2->setCurrentIndex(fall.Zweiter);
        Fenster->ckbSortieren2->setChecked(fall.Absteigend2);
        // The four settings are changed one after the other, so only the clause after the last of
        // them is compared. The row count then shows that the query with it returns the whole
        // collection.
        EXPECT_EQ(Fenster->SortierKlausel, fall.Klausel);
        ASSERT_EQ(Zeilen(), Anzahl);
    }
    // Boxes numerically and dates by their day number.
    Fenster->cbbSortieren1->setCurrentIndex(4);
    Fenster->ckbSortieren1->setChecked(true);
    EXPECT_EQ(Zelle(0, 4), "6");
    EXPECT_EQ(Zelle(Anzahl - 1, 4), "1");
    Fenster->cbbSortieren1->setCurrentIndex(5);
    Fenster->ckbSortieren1->setChecked(false);
    // "laufen" is dated 31.12.2023. Sorted as displayed text it would come after all dates
    // beginning with "01."; by day number it is first, and "groß", 100 days ahead on 10.04.2024,
    // is last.
    EXPECT_EQ(Zelle(0, 2), "laufen");
    EXPECT_EQ(Zelle(Anzahl - 1, 2), "groß");
}

TEST_F(VerwaltungTest, ZeilenZeigenDieSiebenSpaltenMitDatumUndUhrzeit) {
    Oeffnen();
    const QAbstractItemModel* modell = Fenster->strgrdListe->model();
    const char* titel[] = {"Fach",   "Kategorie",    "Bekannt",         "Unbekannt",
                           "Kartei", "Abfragedatum", "Erstellungsdatum"};
    const int breiten[] = {100, 100, 200, 200, 50, 120, 120};
    ASSERT_EQ(modell->columnCount(), 7);
    for (int spalte = 0; spalte < 7; ++spalte) {
        EXPECT_EQ(modell->headerData(spalte, Qt::Horizontal).toString().toStdString(), titel[spalte]);
        EXPECT_EQ(Fenster->strgrdListe->columnWidth(spalte), breiten[spalte]);
    }
    const auto bekannt = Spalte(2);
    // The row is looked up by its text, because "gehen" and "100% sicher" share subject and
    // category and the sort keys leave their order open. If it is not found the result equals the
    // row count, and the next check stops the test.
    const int zeile = static_cast<int>(std::find(bekannt.begin(), bekannt.end(), "gehen") - bekannt.begin());
    ASSERT_LT(zeile, Anzahl);
    std::string text;
    for (int spalte = 0; spalte < 7; ++spalte)
        text += Zelle(zeile, spalte) + "|";
    // The half day in TestHeute + 0.5 appears as 12:00:00, while the creation date, a whole day
    // number, appears without a time.
    EXPECT_EQ(text, "Englisch|Verben|gehen|to go|1|01.01.2024 12:00:00|22.12.2023|");
    EXPECT_EQ(Fenster->strgrdListe->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(Fenster->strgrdListe->selectionBehavior(), QAbstractItemView::SelectRows);
}

TEST_F(VerwaltungTest, SucheMitSonderzeichenFindetOhneFehler) {
    struct TFall {
        int Spalte;
        const char* Text;
        std::vector<std::string> Bekannt;
    };
    std::vector<std::string> alle;
    for (const TEintrag& e : Sammlung)
        alle.push_back(e.Bekannt);
    std::sort(alle.begin(), alle.end());
    // Percent and underscore act as LIKE wildcards, so each of them finds all entries and not just
    // those containing the sign. LIKE ignores case for ASCII letters alone: "HAUS" finds "das
    // Haus", but "Ä" does not find "Bär", and "ö" and "Ö" lead to different subjects. Quotes,
    // semicolons and "--" are plain text to be found, also in the entry that looks like a DROP
    // TABLE statement.
    const TFall faelle[] = {
        {2, "HAUS", {"das Haus"}},
        {2, "it'", {"it's"}},
        {2, "\"", {"der \"Baum\""}},
        {2, "%", alle},
        {2, "_", alle},
        {2, "; --", {"a_b; --x"}},
        {2, "--", {"a_b; --x"}},
        {2, "ä", {"Bär"}},
        {2, "Ä", {}},
        {2, "ROSS", {}},
        {2, "<datumStr>", {"<datumStr> Platzhalter"}},
        {2, "xyz", {}},
        {2, "'; DROP TABLE \"vok_Anna\"; --", {}},
        {3, "TO ", {"gehen", "laufen"}},
        {0, "ö", {"a_b; --x"}},
        {0, "Ö", {"Bär"}},
        {1, "nomen", {"<datumStr> Platzhalter", "Tag 45292", "a_b; --x", "das Haus", "der \"Baum\"", "it's"}},
    };
    Oeffnen();
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Text);
        Fenster->cbbSuche->setCurrentIndex(fall.Spalte);
        Suchen(QString::fromUtf8(fall.Text));
        std::vector<std::string> erwartet = fall.Bekannt;
        std::sort(erwartet.begin(), erwartet.end());
        EXPECT_EQ(BekanntSortiert(), erwartet);
    }
    // Several cases expect no rows, and a query that failed could look just the same. The empty
    // list of error reports tells the two apart.
    EXPECT_TRUE(Skript->Fehlerberichte.empty())
        << (Skript->Fehlerberichte.empty() ? std::string() : Skript->Fehlerberichte[0].toStdString());
    Suchen(QString());
    EXPECT_EQ(Fenster->SuchKlausel, "");
    EXPECT_EQ(Zeilen(), Anzahl);
}

// The grid is read off the windows' thread: the window answers while it reads, and of two searches typed
// one after the other only the newer one's rows arrive.
TEST_F(VerwaltungTest, RasterWirdImHintergrundGelesenUndDieNeuereSucheGilt) {
    Oeffnen();
    Fenster->edtSuche->setText(QStringLiteral("e"));
    Fenster->SucheAusfuehren();
    // Nothing has waited or processed events since the search began, so the reader must still be
    // at work here.
    EXPECT_TRUE(Fenster->Leser->Beschaeftigt());
    EXPECT_EQ(Fenster->strgrdListe->model()->rowCount(), 0) << "no rows of the old grid while it is read";
    Fenster->edtSuche->setText(QStringLiteral("Haus"));
    Fenster->SucheAusfuehren();
    EXPECT_EQ(Spalte(2), std::vector<std::string>{"das Haus"});
    // Works off what is still queued. Rows of the first search would show up here: "e" is found in
    // five of the known texts, "Haus" in one.
    EreignisseAbarbeiten();
    EXPECT_EQ(Spalte(2), std::vector<std::string>{"das Haus"}) << "the older search never arrives";
}

TEST_F(VerwaltungTest, SuchklauselIstEinLiteralUndEinWortEineAbfrage) {
    std::vector<std::string> protokoll;
    uProtokoll::SetZiel([&](const std::string& zeile) { protokoll.push_back(zeile); });
    Oeffnen();
    // Counts the searches by the log, taking each line with " LIKE " for one query. The opening
    // query has no search clause and so does not count.
    auto suchabfragen = [&] {
        return std::count_if(protokoll.begin(), protokoll.end(),
                             [](const std::string& z) { return z.find(" LIKE ") != std::string::npos; });
    };
    // While the typing goes on nothing is asked; once it pauses, one search.
    QTest::keyClicks(Fenster->edtSuche, "it'");
    EXPECT_EQ(Fenster->SuchKlausel, "");
    EXPECT_EQ(suchabfragen(), 0);
    EXPECT_EQ(Zeilen(), Anzahl);
    Fenster->SucheAusfuehren();
    // The quote in the typed text is doubled inside the SQL literal, so "it'" becomes '%it''%'.
    EXPECT_EQ(Fenster->SuchKlausel, "WHERE Bekannt LIKE '%it''%'");
    EXPECT_EQ(Spalte(2), std::vector<std::string>{"it's"});
    // One search may log more than one such line, so the number is kept and compared instead of
    // being fixed at 1.
    const auto nachEinemWort = suchabfragen();
    EXPECT_GE(nachEinemWort, 1);
    Fenster->SucheAusfuehren(); // nothing waits: nothing runs
    EXPECT_EQ(suchabfragen(), nachEinemWort);
    QTest::keyClick(Fenster->edtSuche, Qt::Key_Backspace);
    Fenster->SucheAusfuehren();
    EXPECT_EQ(Fenster->SuchKlausel, "WHERE Bekannt LIKE '%it%'");
    EXPECT_EQ(Zeilen(), 1);
    // Two more steps back empty the field, and an empty text lifts the filter.
    QTest::keyClick(Fenster->edtSuche, Qt::Key_Backspace);
    QTest::keyClick(Fenster->edtSuche, Qt::Key_Backspace);
    Fenster->SucheAusfuehren();
    EXPECT_EQ(Zeilen(), Anzahl);
    // An umlaut typed as a key of its own, and the pause waited for as the user does.
    QTest::sendKeyEvent(QTest::Click, Fenster->edtSuche, Qt::Key_unknown, QString::fromUtf8("ä"),
                        Qt::NoModifier);
    // The pause is still running, so the grid shows the whole collection although the field
    // already holds "ä".
    EXPECT_EQ(Zeilen(), Anzahl);
    // The 100 ms on top let the timer run out with some room before the rows are checked.
    QTest::qWait(TfrmVerwaltung::SuchPauseMs + 100);
    EXPECT_EQ(Spalte(2), std::vector<std::string>{"Bär"});
    // A change of the search column searches at once, with the text as it stands.
    QTest::sendKeyEvent(QTest::Click, Fenster->edtSuche, Qt::Key_unknown, QString::fromUtf8("r"),
                        Qt::NoModifier);
    Fenster->cbbSuche->setCurrentIndex(3);
    // The "r" typed just before had not been searched for yet, but the text is taken as it stands
    // in the field. No foreign text contains "är", whereas the known text "Bär" does.
    EXPECT_EQ(Fenster->SuchKlausel, "WHERE Fremd LIKE '%är%'");
    EXPECT_EQ(Zeilen(), 0);
}

TEST_F(VerwaltungTest, WiederOeffnenZeigtAllesObwohlDerSuchtextBleibt) {
    Oeffnen();
    // The descending order is set as a counterpart to the search: it must outlast closing the
    // window, while the filter must not.
    Fenster->ckbSortieren1->setChecked(true);
    Fenster->cbbSuche->setCurrentIndex(2);
    QTest::keyClicks(Fenster->edtSuche, "hau");
    Fenster->SucheAusfuehren();
    EXPECT_EQ(Zeilen(), 1);
    Fenster->btnZurueck->click();
    EXPECT_FALSE(Fenster->isVisible());
    Oeffnen();
    // The field keeps its text, but the clause is empty. Field and filter therefore differ until
    // the next typing.
    EXPECT_EQ(Fenster->edtSuche->text().toStdString(), "hau");
    EXPECT_EQ(Fenster->SuchKlausel, "");
    EXPECT_EQ(Zeilen(), Anzahl);
    EXPECT_TRUE(Fenster->ckbSortieren1->isChecked());
    EXPECT_EQ(Zelle(0, 0), "Ökonomie");
    // One more letter completes the old text to "haus", and the search takes the whole field, not
    // just the new letter.
    QTest::keyClicks(Fenster->edtSuche, "s");
    Fenster->SucheAusfuehren();
    EXPECT_EQ(Spalte(2), std::vector<std::string>{"das Haus"});
    // Nor does a search typed just before closing come after the next opening.
    QTest::keyClick(Fenster->edtSuche, Qt::Key_Backspace);
    Fenster->btnZurueck->click();
    Oeffnen();
    // Waits longer than the typing pause, so a search left over from before the closing would have
    // run by now and filtered the grid by "hau".
    QTest::qWait(TfrmVerwaltung::SuchPauseMs + 100);
    EXPECT_EQ(Fenster->SuchKlausel, "");
    EXPECT_EQ(Zeilen(), Anzahl);
}

TEST_F(VerwaltungTest, FachSetzenSchreibtNurAbweichendeEintraege) {
    TZweiteVerbindung zweite(DB->Datenbankpfad);
    // The trigger is set before the change, so the table Geschrieben holds what the bulk change
    // writes and nothing else.
    zweite.SchreibenZaehlen();
    Oeffnen();
    EindeutigSortieren();
    // Rows 3 to 5: "it's" (3), "a_b; --x" (8), "<datumStr> Platzhalter" (9, already Latein).
    Markieren(3, 5);
    ASSERT_EQ(Markiert(), (std::vector<int32_t>{3, 8, 9}));
    Fenster->cbbFach->setEditText(QStringLiteral("Latein"));
    Fenster->btnFach->click();
    SicherungenAbwarten();
    // The trigger fires for every row an UPDATE touches, even if the value stays the same. That 9
    // is missing means the statement itself left that row out.
    EXPECT_EQ(zweite.Geschrieben(), (std::vector<std::string>{"3", "8"}));
    auto alle = Gespeichert();
    EXPECT_EQ(alle.at(3).Fach, "Latein");
    EXPECT_EQ(alle.at(8).Fach, "Latein");
    EXPECT_EQ(alle.at(2).Fach, "Englisch");
    // Reloaded, and the lists rebuilt from what is shown now.
    EXPECT_EQ(Fenster->cbbFach->count(), 4);
    // Französisch is gone from the list, since its one entry now belongs to Latein; Englisch,
    // Latein, englisch and Ökonomie remain.
    EXPECT_EQ(Fenster->cbbFach->currentText().toStdString(), "Englisch");
    // Englisch has shrunk to rows 0 to 2, so Latein starts at row 3, and "<" sorts before all
    // other beginnings in it.
    EXPECT_EQ(Zelle(3, 2), "<datumStr> Platzhalter");
}

TEST_F(VerwaltungTest, LeeresFachUndLeereKategorieWerdenGesetzt) {
    Oeffnen();
    EindeutigSortieren();
    Markieren(0, 1); // "100% sicher" (7), "das Haus" (2)
    Fenster->cbbFach->setEditText(QString());
    Fenster->btnFach->click();
    SicherungenAbwarten();
    auto alle = Gespeichert();
    EXPECT_EQ(alle.at(7).Fach, "");
    EXPECT_EQ(alle.at(2).Fach, "");
    // The empty subject sorts before all others, so the two changed entries stay at the top after
    // the reload.
    EXPECT_EQ(Zelle(0, 0), "");
    EXPECT_EQ(Fenster->cbbFach->currentText().toStdString(), "");
    // Row 0 is still entry 7, since "100% sicher" comes before "das Haus" within the empty
    // subject.
    Markieren(0, 0);
    Fenster->cbbKategorie->setEditText(QString());
    Fenster->btnKategorie->click();
    SicherungenAbwarten();
    EXPECT_EQ(Gespeichert().at(7).Kategorie, "");
}

TEST_F(VerwaltungTest, KarteiSetzenBehaeltDasAbfragedatum) {
    TZweiteVerbindung zweite(DB->Datenbankpfad);
    zweite.SchreibenZaehlen();
    Oeffnen();
    Fenster->cbbSortieren1->setCurrentIndex(4); // by box: 1 1 1 1 2 2 2 3 4 5 6
    Markieren(6, 10);
    // Rows 6 to 10 hold the boxes 2, 3, 4, 5 and 6. Which of the entries in box 2 stands in row 6
    // is left open by the sort keys, so the numbers are read here and not written into the test.
    // This has to happen before the click, because the reload sorts the rows anew.
    const std::vector<int32_t> markiert = Markiert();
    const auto vorher = Gespeichert();
    Fenster->spnKartei->setValue(6);
    Fenster->btnKartei->click();
    SicherungenAbwarten();
    EXPECT_EQ(zweite.Geschrieben().size(), 4u); // the entry already in box 6 is not written
    for (const auto& [nr, v] : Gespeichert()) {
        SCOPED_TRACE(v.Bekannt);
        EXPECT_EQ(v.Abfragedatum, vorher.at(nr).Abfragedatum);
        const bool gesetzt = std::find(markiert.begin(), markiert.end(), nr) != markiert.end();
        // Both directions are checked: each marked entry is in box 6 now, and each other one is
        // where it was.
        EXPECT_EQ(v.Kartei, gesetzt ? 6 : vorher.at(nr).Kartei);
    }
}

TEST_F(VerwaltungTest, StrgAMarkiertAlleZeilenDerSuche) {
    TZweiteVerbindung zweite(DB->Datenbankpfad);
    zweite.SchreibenZaehlen();
    Oeffnen();
    Fenster->cbbSuche->setCurrentIndex(0);
    Suchen(QStringLiteral("Latein")); // 4, 5, 9, 10
    ASSERT_EQ(Zeilen(), 4);
    Fenster->strgrdListe->setFocus();
    QTest::keyClick(Fenster->strgrdListe, Qt::Key_A, Qt::ControlModifier);
    // The shortcut marks the four rows found and not the eleven stored ones.
    EXPECT_EQ(Markiert().size(), 4u);
    Fenster->spnKartei->setValue(2);
    Fenster->btnKartei->click();
    SicherungenAbwarten();
    // Box 2 already (9, 10) is not written; nothing outside the search is.
    EXPECT_EQ(zweite.Geschrieben(), (std::vector<std::string>{"4", "5"}));
    // The filter still holds after the change: four rows are shown, each with the new box.
    EXPECT_EQ(Spalte(4), std::vector<std::string>(4, "2"));
}

TEST_F(VerwaltungTest, SammelaendernSchreibtNurSeineSpalte) {
    Oeffnen();
    EindeutigSortieren();
    Markieren(0, 1); // "100% sicher" (7), "das Haus" (2)
    // Another window changes the known text of one of them after the grid has shown it.
    TZweiteVerbindung zweite(DB->Datenbankpfad);
    // The grid still holds "das Haus" for this entry. If the bulk change wrote whole entries back
    // instead of the one column, it would undo this update.
    zweite.Ausfuehren("UPDATE \"vok_Anna\" SET Bekannt = 'das Häuschen' WHERE VokNr = 2");
    Fenster->cbbFach->setEditText(QStringLiteral("Wohnen"));
    Fenster->btnFach->click();
    SicherungenAbwarten();
    const auto alle = Gespeichert();
    EXPECT_EQ(alle.at(2).Fach, "Wohnen");
    EXPECT_EQ(alle.at(2).Bekannt, "das Häuschen");
    EXPECT_EQ(alle.at(7).Fach, "Wohnen");
}

TEST_F(VerwaltungTest, AbfragedatumSetzenLeerOderUnlesbarGibtHeute) {
    struct TFall {
        const char* Text;
        double Datum;
    };
    // An empty text and one that is no date both stand for today; a readable date is taken as it
    // is.
    const TFall faelle[] = {
        {"", TestHeute},
        {"kein Datum", TestHeute},
        {"15.03.2024", uSystem::TagesNummer(2024, 3, 15)},
    };
    Oeffnen();
    EindeutigSortieren();
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Text);
        // The date is no sort key here, so after each reload the same four entries are at the top.
        Markieren(0, 3); // the four Englisch entries 7, 2, 1, 3
        Fenster->dtedtAbfrage->SetText(QString::fromUtf8(fall.Text));
        Fenster->btnAbfrage->click();
        SicherungenAbwarten();
        const auto alle = Gespeichert();
        for (int32_t nr : {7, 2, 1, 3})
            EXPECT_EQ(alle.at(nr).Abfragedatum, fall.Datum);
        // Entry 4 lies outside the marked rows and must keep its date, also in the case that sets
        // March.
        EXPECT_EQ(alle.at(4).Abfragedatum, TestHeute);
    }
}

TEST_F(VerwaltungTest, AbfragedatumWirdAlsZahlVerglichen) {
    TZweiteVerbindung zweite(DB->Datenbankpfad);
    zweite.SchreibenZaehlen();
    Oeffnen();
    EindeutigSortieren();
    Markieren(0, 2); // 7 (today), 2 (today), 1 (today at noon)
    Fenster->dtedtAbfrage->SetDatum(TestHeute);
    Fenster->btnAbfrage->click();
    SicherungenAbwarten();
    // Entries 7 and 2 already hold exactly this day number and are left out. Entry 1 holds the
    // same day plus 0.5, so as a number it differs and is written, although the calendar day is
    // the same.
    EXPECT_EQ(zweite.Geschrieben(), std::vector<std::string>{"1"});
}

TEST_F(VerwaltungTest, LeeresSuchergebnisZeigtNurDieTitelzeileUndAendertNichts) {
    TZweiteVerbindung zweite(DB->Datenbankpfad);
    zweite.SchreibenZaehlen();
    Oeffnen();
    Suchen(QStringLiteral("nirgends"));
    EXPECT_EQ(Zeilen(), 0);
    EXPECT_TRUE(Fenster->GibMarkierteVokabeln().empty());
    // All four buttons are pressed with nothing marked; the wait after them lets a write that was
    // started anyway reach the table Geschrieben before it is read.
    for (QPushButton* knopf :
         {Fenster->btnFach, Fenster->btnKategorie, Fenster->btnKartei, Fenster->btnAbfrage})
        knopf->click();
    SicherungenAbwarten();
    EXPECT_TRUE(zweite.Geschrieben().empty());
    EXPECT_EQ(Fenster->cbbFach->count(), 0); // refilled from the empty list
}

TEST_F(VerwaltungTest, FehlerImSammelaendernSchreibtNichtsUndLaedtNichtNeu) {
    TZweiteVerbindung zweite(DB->Datenbankpfad);
    zweite.SchreibenSperren(1);
    Oeffnen();
    EindeutigSortieren();
    Markieren(0, 3); // 7, 2, 1 (refused), 3
    // Remembers the view object the grid rests on. Finding the same one after the failed change
    // shows that it was not replaced by a reload.
    const TVokabelAnsicht* vorher = Fenster->Ansicht.get();
    Fenster->cbbFach->setEditText(QStringLiteral("Spanisch"));
    // A mouse event runs the button's slot within Qt's event delivery, whereas click() would call
    // it straight from the test. An exception thrown in the slot thus takes the way it takes for a
    // user.
    QTest::mouseClick(Fenster->btnFach, Qt::LeftButton);
    SicherungenAbwarten();
    ASSERT_EQ(Skript->Fehlerberichte.size(), 1u);
    EXPECT_TRUE(Skript->Fehlerberichte[0].contains(QStringLiteral("gesperrt")));
    // One statement: refused for one row, it stores nothing.
    EXPECT_EQ(zweite.Spalte("SELECT Fach FROM \"vok_Anna\" WHERE VokNr IN (1, 2, 3, 7) ORDER BY VokNr"),
              (std::vector<std::string>(4, "Englisch")));
    // Not reloaded: the grid shows what it showed, which is what the store holds.
    EXPECT_EQ(Fenster->Ansicht.get(), vorher);
    // The grid must not show "Spanisch" for rows the store has refused.
    EXPECT_EQ(Spalte(0)[0], "Englisch");
    EXPECT_EQ(Markiert(), (std::vector<int32_t>{7, 2, 1, 3}));
    // The next bulk change writes again, and the grid follows.
    zweite.Ausfuehren("DROP TRIGGER Sperren");
    // These are the entries 1 and 3, the first being the one refused before. The subject field
    // still holds "Spanisch", because without a reload it was not refilled.
    Markieren(2, 3);
    QTest::mouseClick(Fenster->btnFach, Qt::LeftButton);
    SicherungenAbwarten();
    EXPECT_EQ(Gespeichert().at(1).Fach, "Spanisch");
    // Still the one report from the first attempt; the second change adds none.
    EXPECT_EQ(Skript->Fehlerberichte.size(), 1u);
}

TEST_F(VerwaltungTest, FehlerBeimLesenEinerSpaeterenSeiteWirdEinmalGemeldet) {
    // Makes the collection longer than one page, so that opening the window leaves rows unread.
    // Without these entries the failure below would have nothing to hit.
    for (int i = 0; i < 200; ++i)
        Hinzufuegen("Zoologie", "Tiere", "Tier " + std::to_string(i), "animal", 1);
    Oeffnen();
    ASSERT_EQ(Zeilen(), Anzahl + 200);
    // The rows below the first page are read when they are shown; the table is gone by then.
    TZweiteVerbindung zweite(DB->Datenbankpfad);
    zweite.Ausfuehren("ALTER TABLE \"vok_Anna\" RENAME TO \"weg\"");
    Fenster->strgrdListe->scrollToBottom();
    // Rows that cannot be read appear empty. Two of them are asked for, so that a report per row
    // or per cell would be noticed in the count below.
    EXPECT_EQ(Zelle(Zeilen() - 1, 0), "");
    EXPECT_EQ(Zelle(Zeilen() - 2, 0), "");
    // The report is expected once the events have been worked off, so they run before it is
    // counted.
    EreignisseAbarbeiten();
    ASSERT_EQ(Skript->Fehlerberichte.size(), 1u);
    EXPECT_TRUE(Skript->Fehlerberichte[0].contains(QStringLiteral("no such table")));
    // Gives the table its name back, so that whatever still uses the store at the end of the test
    // finds it.
    zweite.Ausfuehren("ALTER TABLE \"weg\" RENAME TO \"vok_Anna\"");
}

TEST_F(VerwaltungTest, MarkiertIstImmerEinZusammenhaengenderBlock) {
    Oeffnen();
    EindeutigSortieren();
    auto* sicht = Fenster->strgrdListe->viewport();
    // Real mouse events are needed here, since Markieren sets the selection by program and would
    // bypass the view's own selection mode.
    QTest::mouseClick(sicht, Qt::LeftButton, {}, Mitte(1));
    EXPECT_EQ(Markiert(), std::vector<int32_t>{2});
    QTest::mouseClick(sicht, Qt::LeftButton, Qt::ShiftModifier, Mitte(3));
    EXPECT_EQ(Markiert(), (std::vector<int32_t>{2, 1, 3}));
    // Control does not add a second block.
    QTest::mouseClick(sicht, Qt::LeftButton, Qt::ControlModifier, Mitte(6));
    // The test leaves open how large the block is after the Control click; it must contain row 6
    // and have no gaps.
    const QModelIndexList zeilen = Fenster->strgrdListe->selectionModel()->selectedRows();
    // The start values make an empty selection fail as well: -1 - 11 + 1 is -11 and not 0.
    int oben = Anzahl, unten = -1;
    for (const QModelIndex& index : zeilen) {
        oben = std::min(oben, index.row());
        unten = std::max(unten, index.row());
    }
    EXPECT_TRUE(Fenster->strgrdListe->selectionModel()->isRowSelected(6));
    // Without gaps, the span equals the number of rows. Rows 1 to 3 together with row 6 would span
    // 6 rows but count 4.
    EXPECT_EQ(unten - oben + 1, zeilen.size());
    QTest::mouseClick(sicht, Qt::LeftButton, {}, Mitte(0));
    // Shift with the arrow key extends the block from the row clicked last, here from row 0 down
    // to row 2.
    QTest::keyClick(Fenster->strgrdListe, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(Fenster->strgrdListe, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Markiert(), (std::vector<int32_t>{7, 2, 1}));
}

TEST_F(VerwaltungTest, BearbeitenVerlangtGenauEineMarkierteZeile) {
    Oeffnen();
    // Expects exactly one message and no opened window, then clears the messages so that the next
    // case starts from none again.
    auto pruefen = [&](const char* fall) {
        SCOPED_TRACE(fall);
        ASSERT_EQ(Skript->Meldungen.size(), 1u);
        const TMeldungsAufruf& m = Skript->Meldungen[0];
        EXPECT_EQ(m.Text.toStdString(),
                  "Sie können nur eine Vokabel ändern. Dazu muss genau eine Zeile markiert werden.");
        EXPECT_EQ(m.Titel.toStdString(), "Fehler beim Bearbeiten");
        EXPECT_EQ(m.Symbol, TSymbol::Fehler);
        EXPECT_EQ(m.Knoepfe, TKnoepfe::OK);
        EXPECT_TRUE(Skript->ModalGeoeffnet.empty());
        Skript->Meldungen.clear();
    };
    // Opening the window might leave a row marked, so the case without any is set up explicitly.
    Fenster->strgrdListe->clearSelection();
    Fenster->btnVokabelAendern->click();
    pruefen("keine");
    Markieren(2, 3);
    Fenster->btnVokabelAendern->click();
    pruefen("zwei");
    Suchen(QStringLiteral("nirgends"));
    Fenster->btnVokabelAendern->click();
    pruefen("leere Liste");
}

TEST_F(VerwaltungTest, BearbeitenOeffnetDieZeileUndLaedtDanachNeu) {
    std::vector<std::string> protokoll;
    uProtokoll::SetZiel([&](const std::string& zeile) { protokoll.push_back(zeile); });
    Oeffnen();
    EindeutigSortieren();
    // Stands in for the user while the modal window is open: it compares the entry handed over
    // with the row, then changes and stores it as the edit window would.
    Skript->BeiModal = [&](QDialog& fenster) {
        EXPECT_EQ(&fenster, frmVokabelBearbeiten);
        // The entry of the row, with every field as the grid shows it.
        TVokabel* gezeigt = frmVokabelBearbeiten->Vokabel;
        EXPECT_EQ(gezeigt->VokNr, 2);
        // The grid has not been reloaded yet, so its cells still show the state the entry was
        // opened with.
        for (int spalte = 0; spalte < 7; ++spalte)
            EXPECT_EQ(TVerwaltungModell::Zelltext(*gezeigt, spalte).toStdString(), Zelle(1, spalte));
        gezeigt->Fach = "Wohnen";
        DB->VokabelSpeichern(*gezeigt);
        return 0;
    };
    Markieren(1, 1);
    Fenster->btnVokabelAendern->click();
    ASSERT_EQ(Skript->ModalGeoeffnet.size(), 1u);
    EXPECT_NE(std::find(protokoll.begin(), protokoll.end(), "Folgende Vokabel ist markiert:2"),
              protokoll.end());
    // The changed entry leaves Englisch and moves from row 1 to row 8, which is 11 - 3. Only a
    // reload after the closing can bring it there.
    EXPECT_EQ(Zelle(Anzahl - 3, 0), "Wohnen"); // after "Latein", before "englisch"
    EXPECT_NE(Fenster->cbbFach->findText(QStringLiteral("Wohnen")), -1);
}

TEST_F(VerwaltungTest, DoppelklickMarkiertDieZeileUndOeffnetSie) {
    Oeffnen();
    EindeutigSortieren();
    int32_t bearbeitet = 0;
    Skript->BeiModal = [&](QDialog&) {
        bearbeitet = frmVokabelBearbeiten->Vokabel->VokNr;
        return 0;
    };
    // A plain click on the row comes before the double click, and the pair must open the window
    // once, not twice.
    QTest::mouseClick(Fenster->strgrdListe->viewport(), Qt::LeftButton, {}, Mitte(4));
    QTest::mouseDClick(Fenster->strgrdListe->viewport(), Qt::LeftButton, {}, Mitte(4));
    ASSERT_EQ(Skript->ModalGeoeffnet.size(), 1u);
    // Row 4 follows the four entries of Englisch and is the single one of Französisch.
    EXPECT_EQ(bearbeitet, 8); // "a_b; --x"
    EXPECT_TRUE(Skript->Meldungen.empty());
}

TEST_F(VerwaltungTest, DoppelklickNebenDieZeilenWieVokabelBearbeiten) {
    Oeffnen();
    QWidget* sicht = Fenster->strgrdListe->viewport();
    // A point three pixels above the lower edge, which is free of rows as long as the grid is
    // short.
    const QPoint unten(sicht->width() / 2, sicht->height() - 3);
    // One search leaves a single row, the other none. Even with a single row found, the double
    // click beside it must not open that row.
    for (const char* suche : {"Haus", "nirgends"}) {
        SCOPED_TRACE(suche);
        Suchen(QString::fromUtf8(suche));
        // rowAt gives -1 where there is no row. If the point did meet a row, the case would test
        // something else, so the test stops here.
        ASSERT_LT(Fenster->strgrdListe->rowAt(unten.y()), 0);
        QTest::mouseDClick(sicht, Qt::LeftButton, {}, unten);
        ASSERT_EQ(Skript->Meldungen.size(), 1u);
        EXPECT_EQ(Skript->Meldungen[0].Titel.toStdString(), "Fehler beim Bearbeiten");
        EXPECT_TRUE(Skript->ModalGeoeffnet.empty());
        Skript->Meldungen.clear();
    }
}

TEST_F(VerwaltungTest, TabVerlaesstDasRaster) {
    Oeffnen();
    QApplication::setActiveWindow(Fenster);
    // Focus changes reach the widgets only in an active window, so the test waits for the
    // activation before it sends keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Fenster));
    Markieren(0, 0);
    Fenster->strgrdListe->setFocus();
    // A table view in Qt by default takes Tab to move from cell to cell. Here the key has to leave
    // the grid for the first sort list, or a keyboard user would have to pass through every cell.
    QTest::keyClick(Fenster->strgrdListe, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Fenster->cbbSortieren1);
    // Shift with Tab leads the same way back into the grid.
    QTest::keyClick(Fenster->cbbSortieren1, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), Fenster->strgrdListe);
}

} // namespace
