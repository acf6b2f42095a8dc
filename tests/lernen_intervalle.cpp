// SPDX-License-Identifier: GPL-3.0-or-later
// "Intervalle prüfen" and the hard words of the progress window, offscreen, over a history planted in the
// file: what the windows show, what "Übernehmen" writes and "<= Zurück" leaves, and the vocabulary test of
// exactly the listed entries.
#include "store/uBenutzer.h"
#include "store/uLernverlauf.h"
#include "store/uSqlite.h"
#include "store/uSystem.h"
#include "store/uUtils.h"
#include "store/uVokabelDatenbank.h"
#include "tests/support/uFensterTest.h"
#include "toolkit/uBalkendiagramm.h"
#include "trainer/uAbfrage.h"
#include "trainer/uIntervalle.h"
#include "trainer/uLernverlauf.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <string>
#include <vector>

namespace {

// Plants a history of judgements, lets the windows evaluate it in the background, and checks the
// tables, questions and settings that come of it. The first fixture writes rows by SQL over a
// second connection, which gives full control of box, time and result; the second stores its
// judgements through the program's own database object with the clock set back. A window shows no
// results until its reader has finished, so the tests call show(), then Leser->Abwarten(), and
// only then look at the evaluated cells. After each new showing the wait is needed again.
class IntervalleTest : public FensterTest {
protected:
    void SetUp() override {
        FensterTest::SetUp();
        // The path comes from the database the base class has set up, so its SetUp has to run
        // first.
        Andere = std::make_unique<uSqlite::TVerbindung>(DB->Datenbankpfad);
        // Pflanzen inserts straight into the history, so its table has to exist before the first
        // insert.
        uLernverlauf::VerlaufAnlegen(*Andere);
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the extra connection closes before the base class
        // clears up.
        Andere.reset();
        FensterTest::TearDown();
    }

    // Judgements written straight into the file, as many review answers from box `kartei`, each `tage` after
    // its entry's previous judgement, the first `richtige` right; the entries' keys start at `erste`.
    void Pflanzen(int kartei, int anzahl, double tage, int richtige, int erste) {
        const int64_t benutzer = DB->Benutzerdatenbank().BenutzerID("Anna");
        // One transaction for all rows: a reader on another connection sees none of them before
        // the COMMIT.
        Andere->Ausfuehren("BEGIN");
        uSqlite::TAnweisung einfuegen(*Andere,
                                      "INSERT INTO Verlauf (Benutzer, VokNr, Zeitpunkt, Richtig, "
                                      "KarteiVorher, KarteiNachher, Modus) VALUES (?, ?, ?, ?, ?, ?, 0)");
        // Binds and runs the one prepared statement again for every row, so all six parameters are
        // set anew each time.
        auto zeile = [&](int vokNr, double zeit, bool richtig, int vorher) {
            einfuegen.Binden(1, benutzer);
            einfuegen.Binden(2, int64_t{vokNr});
            einfuegen.Binden(3, zeit);
            einfuegen.Binden(4, int64_t{richtig ? 1 : 0});
            einfuegen.Binden(5, int64_t{vorher});
            // A right answer moves one box up, a wrong one back to box 1: from box 3 the row says
            // 4 or 1.
            einfuegen.Binden(6, int64_t{richtig ? vorher + 1 : 1});
            einfuegen.Ausfuehren();
        };
        for (int i = 0; i < anzahl; ++i) {
            // Each entry gets two rows, because an interval needs an earlier judgement to be
            // measured from. This first one, 40 days back, only supplies that start: planting 29
            // entries for box 3 also writes 29 answers from box 2, yet the window still counts 40
            // for box 2, not 69.
            zeile(erste + i, TestHeute - 40, true, std::max(1, kartei - 1));
            zeile(erste + i, TestHeute - 40 + tage, i < richtige, kartei);
        }
        Andere->Ausfuehren("COMMIT");
    }

    // The texts of one table row; a cell without an item counts as empty, so a row can be compared
    // before its results are in.
    std::vector<std::string> Zeile(QTableWidget& tabelle, int zeile) {
        std::vector<std::string> zellen;
        for (int spalte = 0; spalte < tabelle.columnCount(); ++spalte)
            zellen.push_back(tabelle.item(zeile, spalte) ? tabelle.item(zeile, spalte)->text().toStdString()
                                                         : "");
        return zellen;
    }

    std::unique_ptr<uSqlite::TVerbindung> Andere; // another program's connection to the file
};

TEST_F(IntervalleTest, ZeigtJedeKarteiUndSchlaegtVor) {
    Pflanzen(1, 50, 1, 25, 1000);  // half of them forgotten after a day: the shortest interval
    Pflanzen(2, 40, 3, 36, 2000);  // 90 % after 3 days: as today
    Pflanzen(3, 29, 10, 29, 3000); // too few
    TfrmIntervalle* fenster = Machen(&TFensterVerzeichnis::frmIntervalle);
    fenster->show();
    EXPECT_EQ(fenster->lblHinweis->text(), QStringLiteral("Die Antworten werden gelesen …"));
    EXPECT_FALSE(fenster->btnUebernehmen->isEnabled());
    // Box and current interval come from the settings and are there at once; the other four cells
    // wait for the reader.
    EXPECT_EQ(Zeile(*fenster->strgrdKarteien, 1),
              (std::vector<std::string>{"Kartei 2", "3 Tage", "", "", "", ""}));
    fenster->Leser->Abwarten();

    EXPECT_EQ(fenster->spnZiel->value(), 90);
    EXPECT_EQ(fenster->spnZiel->minimum(), 80);
    EXPECT_EQ(fenster->spnZiel->maximum(), 95);
    // 25 of 50 right is far below the wanted 90 %, and one day is the least that is proposed, even
    // though today's setting is 0.
    EXPECT_EQ(Zeile(*fenster->strgrdKarteien, 0),
              (std::vector<std::string>{"Kartei 1", "0 Tage", "50", "50 %", "1,0 Tage", "1 Tag"}));
    // 36 of 40 is exactly the wanted 90 %, so the interval seen, 3 days, is also the one proposed.
    EXPECT_EQ(Zeile(*fenster->strgrdKarteien, 1),
              (std::vector<std::string>{"Kartei 2", "3 Tage", "40", "90 %", "3,0 Tage", "3 Tage"}));
    // 29 answers do not suffice for a proposal even when all are right, but the share and the mean
    // interval are still shown.
    EXPECT_EQ(
        Zeile(*fenster->strgrdKarteien, 2),
        (std::vector<std::string>{"Kartei 3", "10 Tage", "29", "100 %", "10,0 Tage", "zu wenige Antworten"}));
    EXPECT_EQ(Zeile(*fenster->strgrdKarteien, 3),
              (std::vector<std::string>{"Kartei 4", "30 Tage", "0", "–", "–", "zu wenige Antworten"}));
    EXPECT_TRUE(fenster->strgrdKarteien->item(0, 5)->font().bold()); // another interval than today's
    EXPECT_FALSE(fenster->strgrdKarteien->item(1, 5)->font().bold());
    EXPECT_TRUE(fenster->btnUebernehmen->isEnabled());

    // Another share only redraws: a lower one allows a longer interval, up to twice what the box saw.
    fenster->spnZiel->setValue(80);
    // The new share is worked out from the answers already read; no reader starts, so the cell can
    // be checked without waiting.
    EXPECT_FALSE(fenster->Leser->Beschaeftigt());
    EXPECT_EQ(fenster->strgrdKarteien->item(1, 5)->text(), QStringLiteral("6 Tage"));
    // The spin box holds the value at its maximum of 95.
    fenster->spnZiel->setValue(99);
    EXPECT_EQ(fenster->spnZiel->value(), 95);
}

TEST_F(IntervalleTest, UebernehmenFragtUndSchreibtDieEinstellungen) {
    Pflanzen(1, 50, 1, 25, 1000);
    Pflanzen(2, 40, 3, 36, 2000);
    TfrmIntervalle* fenster = Machen(&TFensterVerzeichnis::frmIntervalle);
    fenster->show();
    fenster->Leser->Abwarten();
    fenster->spnZiel->setValue(80);
    // A copy, not a reference, so it keeps the old intervals when the session's settings change
    // below.
    const std::array<int32_t, KarteiAnzahl> vorher = Sitzung().Einstellungen.KarteiAbstaende;

    // "Nein" leaves everything, and so does "<= Zurück".
    Skript->Antworten = {TAntwort::Nein};
    fenster->btnUebernehmen->click();
    ASSERT_EQ(Skript->Meldungen.size(), 1u);
    // The question lists only the boxes whose interval would change; those with too few answers
    // are left out.
    EXPECT_EQ(Skript->Meldungen[0].Text,
              QStringLiteral("Sollen die vorgeschlagenen Abstände in die Einstellungen übernommen werden?\n\n"
                             "Kartei 1: 1 Tag statt 0 Tage\nKartei 2: 6 Tage statt 3 Tage"));
    EXPECT_TRUE(fenster->isVisible());
    EXPECT_EQ(Sitzung().Einstellungen.KarteiAbstaende, vorher);
    fenster->btnZuruck->click();
    EXPECT_FALSE(fenster->isVisible());
    EXPECT_EQ(Sitzung().Einstellungen.KarteiAbstaende, vorher);
    EXPECT_EQ(Umgebung->NeueEinstellungen()->KarteiAbstaende, vorher);

    // "Ja": the running program's intervals, which every review date is computed with, and the file the
    // reminder reads.
    fenster->show();
    fenster->Leser->Abwarten();
    // The chosen share outlives closing the window, so the proposal for box 2 is again 6 days and
    // not 3.
    EXPECT_EQ(fenster->spnZiel->value(), 80);
    Skript->Antworten = {TAntwort::Ja};
    fenster->btnUebernehmen->click();
    EXPECT_FALSE(fenster->isVisible());
    // Only boxes 1 and 2 had answers: 0 becomes 1 and 3 becomes 6, the rest keep their intervals.
    const std::array<int32_t, KarteiAnzahl> neu = {1, 6, 10, 30, 90, 0};
    EXPECT_EQ(Sitzung().Einstellungen.KarteiAbstaende, neu);
    EXPECT_EQ(Umgebung->NeueEinstellungen()->KarteiAbstaende, neu);
    auto vokabel =
        std::make_unique<TVokabel>(0, "", "", "a", "b", 1, TestHeute, TestHeute, &Sitzung().Einstellungen);
    // The entry was given the session's settings, so moving it to box 2 reckons with the new 6
    // days.
    vokabel->SetKartei(2);
    EXPECT_EQ(vokabel->Abfragedatum, TestHeute + 6);
}

// Makes entries hard by answering them wrongly in the recent past, through the same call that
// stores a judgement together with its entry.
class SchwierigeTest : public FensterTest {
protected:
    void Falsch(TVokabel& vokabel, int mal) {
        for (int i = 0; i < mal; ++i) {
            // Starts three days back and moves on by 0.01 day, about 14 minutes, so that no two
            // judgements of an entry share a moment. The clock stays at the last value until
            // TearDown.
            uSystem::SetJetzt(TestHeute - 3 + 0.01 * i);
            // Takes the box before SetKartei changes it: the first wrong answer of an entry in box
            // 4 is recorded from 4, the following ones from 1.
            const TUrteil urteil{false, vokabel.Kartei, TModus::Abfrage};
            vokabel.SetKartei(1);
            DB->UrteilSpeichern(vokabel, urteil);
        }
    }
    void TearDown() override {
        // The set time is not part of the fixture object and would otherwise reach into later
        // tests.
        uSystem::SetJetzt(std::nullopt);
        FensterTest::TearDown();
    }
};

TEST_F(SchwierigeTest, ListeImNeuenPlatzUndDieseAbfragen) {
    for (const char* wort : {"Haus", "Baum", "Maus", "Zug"})
        Hinzufuegen("Englisch", "", wort, std::string(wort) + "-en", 4);
    TVokabelListe alle = DB->GibAlleVokabeln();
    // Haus with 3 and Maus with 5 wrong answers reach the limit of 3; Baum with 2 and Zug with
    // none stay off the list.
    Falsch(*alle[0], 3);
    Falsch(*alle[1], 2);
    Falsch(*alle[2], 5);
    TfrmLernverlauf* fenster = Machen(&TFensterVerzeichnis::frmLernverlauf);
    TfrmAbfrage* abfrage = Machen(&TFensterVerzeichnis::frmAbfrage);
    // Created now because the click on btnIntervalle at the end opens it.
    Machen(&TFensterVerzeichnis::frmIntervalle);
    fenster->show();
    EXPECT_FALSE(fenster->btnAbfragen->isEnabled());
    fenster->Leser->Abwarten();

    // The charts and "<= Zurück" keep the window's first 820 pixels; the list has a column of its own. (The
    // offscreen screen is smaller than the window, which shrank to fit it.)
    fenster->resize(1168, 700);
    // Lets the layout take up the new size before positions are measured.
    EreignisseAbarbeiten();
    EXPECT_EQ(fenster->btnZuruck->geometry(), QRect(612, 652, 200, 40));
    for (QWidget* w :
         std::initializer_list<QWidget*>{fenster->dgrKarteien, fenster->dgrQuote, fenster->dgrFaellig,
                                         fenster->dgrAntworten, fenster->btnIntervalle})
        EXPECT_LE(w->geometry().right(), 812) << w->objectName().toStdString();
    EXPECT_EQ(fenster->dgrKarteien->geometry().left(), 8);
    EXPECT_GE(fenster->strgrdSchwierige->geometry().left(), 820);
    EXPECT_EQ(fenster->btnAbfragen->geometry().bottom(), fenster->btnZuruck->geometry().bottom());

    QTableWidget& liste = *fenster->strgrdSchwierige;
    ASSERT_EQ(liste.rowCount(), 2);
    // The most often wrong comes first: Maus with 5 before Haus with 3, against the order in which
    // they were entered.
    EXPECT_EQ(liste.item(0, 0)->text(), QStringLiteral("Maus"));
    EXPECT_EQ(liste.item(0, 1)->text(), QStringLiteral("Maus-en"));
    EXPECT_EQ(liste.item(0, 2)->text(), QStringLiteral("5"));
    EXPECT_EQ(liste.item(0, 3)->text(), QStringLiteral("0"));
    EXPECT_EQ(liste.item(0, 4)->text(), QStringLiteral("1"));
    EXPECT_EQ(liste.item(1, 0)->text(), QStringLiteral("Haus"));
    EXPECT_TRUE(fenster->btnAbfragen->isEnabled());

    // A vocabulary test of exactly those two, with its rules; afterwards the list is read anew.
    std::vector<std::string> gefragt;
    // Runs in place of the modal window, during the click below, and collects what the session's
    // query would ask.
    Skript->BeiModal = [&](QDialog& dialog) {
        EXPECT_EQ(&dialog, abfrage);
        EXPECT_EQ(Sitzung().Modus, TModus::Vokabeltest);
        for (const auto& v : DB->GibVokabeln(Sitzung().AbfrageSQL))
            gefragt.push_back(v->Bekannt);
        return 0;
    };
    fenster->btnAbfragen->click();
    // The test asks in another order than the list shows: Haus before Maus.
    EXPECT_EQ(gefragt, (std::vector<std::string>{"Haus", "Maus"}));
    EXPECT_TRUE(fenster->Leser->Beschaeftigt());
    fenster->Leser->Abwarten();
    EXPECT_EQ(liste.rowCount(), 2);

    // Takes the handler away, since its checks are meant for the review window and would fail for
    // the next one.
    Skript->BeiModal = {};
    fenster->btnIntervalle->click();
    ASSERT_EQ(Skript->ModalGeoeffnet.size(), 2u);
    EXPECT_EQ(Skript->ModalGeoeffnet[1], Fenster().frmIntervalle);
}

TEST_F(SchwierigeTest, OhneSchwierigeKeinTest) {
    Hinzufuegen("Englisch", "", "Haus", "house");
    // The temporary list lives to the end of this statement, long enough for the reference into
    // it. Two wrong answers are one short of the limit.
    Falsch(*DB->GibAlleVokabeln().at(0), 2);
    TfrmLernverlauf* fenster = Machen(&TFensterVerzeichnis::frmLernverlauf);
    fenster->show();
    fenster->Leser->Abwarten();
    EXPECT_EQ(fenster->strgrdSchwierige->rowCount(), 0);
    EXPECT_TRUE(fenster->lblKeineSchwierigen->isVisible());
    EXPECT_EQ(fenster->lblKeineSchwierigen->text(),
              QStringLiteral("Keine Vokabel war in den letzten 90 Tagen 3-mal falsch."));
    EXPECT_FALSE(fenster->btnAbfragen->isEnabled());
}

} // namespace
