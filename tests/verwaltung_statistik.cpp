// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics window: seven lines, counted anew at every showing; and the progress window it opens.
#include "verwaltung_hilfen.h"

#include "store/uSystem.h"
#include "store/uVokabelDatenbank.h"
#include "toolkit/uBalkendiagramm.h"
#include "trainer/uHintergrund.h"
#include "trainer/uLernverlauf.h"
#include "trainer/uStatistik.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace {

// Checks the statistics window and the progress window against entries and verdicts the tests
// store themselves. Both windows read their figures through a background reader, Leser, so a test
// shows the window, waits with Abwarten and then compares lists, bars and descriptions with fixed
// expectations. The tests move the clock through uSystem to place verdicts on certain days and to
// let days pass between two showings. Closing and showing the same window again is part of the
// checks, because the figures must be read afresh each time.
class StatistikTest : public FensterTest {
protected:
    std::vector<std::string> Zeilen(TfrmStatistik& fenster) {
        // The list is filled from the background, so its items count as complete just after this
        // wait.
        fenster.Leser->Abwarten();
        std::vector<std::string> zeilen;
        for (int i = 0; i < fenster.lstStatistik->count(); ++i)
            zeilen.push_back(fenster.lstStatistik->item(i)->text().toStdString());
        return zeilen;
    }
};

TEST_F(StatistikTest, OhneEintraegeSechsNullen) {
    TfrmStatistik fenster(Sitzung());
    fenster.show();
    EXPECT_EQ(Zeilen(fenster),
              (std::vector<std::string>{" === Vokabeln pro Kartei === ", "  Kartei Nr.1: 0",
                                        "  Kartei Nr.2: 0", "  Kartei Nr.3: 0", "  Kartei Nr.4: 0",
                                        "  Kartei Nr.5: 0", "  Kartei Nr.6: 0"}));
}

TEST_F(StatistikTest, ZaehltJedeKarteiUnabhaengigVomAbfragedatumUndNeuBeiJedemZeigen) {
    // Pairs of box and days from TestHeute. Box 1 gets three entries with dates 0, 5 and -3 days
    // away, and all three count. Boxes 9 and 0 lie outside the six lines, so their entries appear
    // in no count.
    const int verteilung[][2] = {{1, 0}, {1, 5},    {1, -3}, {2, 400}, {3, 0},
                                 {6, 0}, {6, 9000}, {9, 0},  {0, 0}};
    for (const auto& [kartei, tage] : verteilung)
        Hinzufuegen("Fach", "Kategorie", "bekannt", "fremd", kartei, TestHeute + tage);
    TfrmStatistik fenster(Sitzung());
    fenster.show();
    const std::vector<std::string> erwartet = {" === Vokabeln pro Kartei === ",
                                               "  Kartei Nr.1: 3",
                                               "  Kartei Nr.2: 1",
                                               "  Kartei Nr.3: 1",
                                               "  Kartei Nr.4: 0",
                                               "  Kartei Nr.5: 0",
                                               "  Kartei Nr.6: 2"};
    EXPECT_EQ(Zeilen(fenster), erwartet);
    // The same numbers as the rows each box's template selects.
    for (int kartei = 1; kartei <= 6; ++kartei)
        EXPECT_EQ(erwartet[kartei],
                  "  Kartei Nr." + std::to_string(kartei) + ": " +
                      std::to_string(
                          DB->GibVokabeln("SELECT * FROM <benutzer> WHERE Kartei = " + std::to_string(kartei))
                              .size()));

    fenster.btnZuruck->click();
    EXPECT_FALSE(fenster.isVisible());
    auto alle = DB->GibAlleVokabeln();
    // The first entry is one of the three in box 1. Moving it to box 2 turns the counts 3 and 1
    // into 2 and 2, which the second showing must find without a new window being built.
    alle[0]->SetKartei(2);
    DB->VokabelSpeichern(*alle[0]);
    fenster.show();
    EXPECT_EQ(Zeilen(fenster)[1], "  Kartei Nr.1: 2");
    EXPECT_EQ(Zeilen(fenster)[2], "  Kartei Nr.2: 2");
    EXPECT_EQ(fenster.lstStatistik->count(), 7);
}

TEST_F(StatistikTest, ReturnDruecktDenKnopfMitDemFokus) {
    TfrmStatistik fenster(Sitzung());
    fenster.show();
    // A widget gets the keyboard focus only while its window is the active one, so this comes
    // before setFocus.
    QApplication::setActiveWindow(&fenster);
    fenster.btnZuruck->setFocus();
    ASSERT_TRUE(fenster.isVisible());
    QTest::keyClick(fenster.btnZuruck, Qt::Key_Return);
    EXPECT_FALSE(fenster.isVisible());
}

TEST_F(StatistikTest, LernverlaufImFreienPlatzOeffnetDasFenster) {
    TfrmStatistik fenster(Sitzung());
    TfrmLernverlauf* lernverlauf = Machen(&TFensterVerzeichnis::frmLernverlauf);
    fenster.show();
    // Beside "<= Zurück", which keeps its place, and after it in the tab order.
    EXPECT_EQ(fenster.btnLernverlauf->geometry(), QRect(8, 288, 192, 40));
    EXPECT_EQ(fenster.btnZuruck->geometry(), QRect(208, 288, 200, 40));
    const std::vector<QWidget*> tab = {fenster.lstStatistik, fenster.btnZuruck, fenster.btnLernverlauf};
    std::vector<QWidget*> folge{tab.front()};
    // The focus chain is a ring, so the walk ends on reaching the list again. Widgets not in tab
    // are skipped; what counts is the relative order of the three.
    for (QWidget* w = tab.front()->nextInFocusChain(); w != tab.front(); w = w->nextInFocusChain())
        if (std::find(tab.begin(), tab.end(), w) != tab.end())
            folge.push_back(w);
    EXPECT_EQ(folge, tab);
    EXPECT_EQ(fenster.btnLernverlauf->text(), QStringLiteral("&Lernverlauf"));
    fenster.btnLernverlauf->click();
    ASSERT_EQ(Skript->ModalGeoeffnet.size(), 1u);
    EXPECT_EQ(Skript->ModalGeoeffnet[0], lernverlauf);
}

// The bars of a chart as "label:parts" for the labelled ones, and every bar's text.
std::vector<std::string> Beschriftete(const TBalkendiagramm& diagramm) {
    std::vector<std::string> balken;
    for (const TBalken& b : diagramm.Balken()) {
        // Bars without a label are left out, so the position in the result is not the position in
        // the chart.
        if (b.Unten.isEmpty())
            continue;
        // The parts of a bar are cut to whole numbers and joined with a plus sign: 1 and 0 become
        // "1+0", a single part 2 becomes "2".
        std::string teile;
        for (double teil : b.Teile)
            teile += (teile.empty() ? "" : "+") + std::to_string(static_cast<long long>(teil));
        balken.push_back(b.Unten.toStdString() + ":" + teile);
    }
    return balken;
}

TEST_F(StatistikTest, LernverlaufZeigtDieZahlenAuchAlsText) {
    // Pairs of box and days from TestHeute, which is 01.01.2024. The dates -3 and 0 both fall to
    // today's bar, 7 to 08.01. and 9 to 10.01. The entry in box 6 is dated today as well but is
    // expected in no due figure, so the sum is 4, not 5.
    for (const auto& [kartei, tage] :
         std::vector<std::pair<int, double>>{{1, -3}, {1, 0}, {2, 7}, {3, 9}, {6, 0}})
        Hinzufuegen("Englisch", "", "Wort", "word", kartei, TestHeute + tage);
    auto vokabel = std::move(DB->GibAlleVokabeln().at(0));
    // Judged yesterday twice (one wrong) and today once, from box 1.
    for (const auto& [zeitpunkt, richtig] : std::vector<std::pair<double, bool>>{
             {TestHeute - 0.5, true}, {TestHeute - 0.25, false}, {TestHeute + 0.5, true}}) {
        // The verdicts are dated by this clock: -0.5 is noon yesterday, -0.25 is 18:00 yesterday
        // and 0.5 is noon today.
        uSystem::SetJetzt(zeitpunkt);
        vokabel->Kartei = 1;
        DB->UrteilSpeichern(*vokabel, {richtig, 1, TModus::Abfrage});
    }
    TfrmLernverlauf fenster(Sitzung());
    fenster.show();
    // Shown at once; the figures are read off the windows' thread and come with its event loop.
    const std::vector<TBalkendiagramm*> diagramme = {fenster.dgrKarteien, fenster.dgrQuote,
                                                     fenster.dgrFaellig, fenster.dgrAntworten};
    // Describes the window between showing and the arrival of the figures. It has to be called
    // before anything waits or processes events, or the figures could already be there.
    auto liestNoch = [&] {
        SCOPED_TRACE("reading");
        EXPECT_TRUE(fenster.Leser->Beschaeftigt());
        EXPECT_EQ(fenster.lblSerie->text(), QString());
        for (const TBalkendiagramm* diagramm : diagramme) {
            EXPECT_TRUE(diagramm->Balken().empty());
            EXPECT_EQ(diagramm->accessibleDescription(), QStringLiteral("Die Zahlen werden gelesen …"));
        }
    };
    liestNoch();
    fenster.Leser->Abwarten();
    // One day with answers is yesterday, the other today; two verdicts on the same day count as
    // one day.
    EXPECT_EQ(fenster.lblSerie->text(), QStringLiteral("Tage in Folge gelernt: 2"));
    EXPECT_EQ(Beschriftete(*fenster.dgrKarteien),
              (std::vector<std::string>{"1:2", "2:1", "3:1", "4:0", "5:0", "6:1"}));
    EXPECT_EQ(fenster.dgrKarteien->accessibleName(), QStringLiteral("Vokabeln pro Kartei"));
    EXPECT_TRUE(fenster.dgrKarteien->accessibleDescription().startsWith(
        QStringLiteral("Kartei 1: 2 Vokabeln; Kartei 2: 1 Vokabeln;")));
    // Today's bar with the overdue one; dates in the short date format under every seventh day.
    EXPECT_EQ(Beschriftete(*fenster.dgrFaellig),
              (std::vector<std::string>{"heute:2", "08.01.2024:1", "15.01.2024:0", "22.01.2024:0",
                                        "29.01.2024:0"}));
    // The text names just the days on which something is due. 10.01.2024 stands here although its
    // bar has no label, and 2 + 1 + 1 gives the 4 of the sum.
    EXPECT_EQ(
        fenster.dgrFaellig->accessibleDescription(),
        QStringLiteral("Zusammen 4 in 30 Tagen. heute mit den überfälligen: 2 fällig; 08.01.2024: 1 fällig; "
                       "10.01.2024: 1 fällig"));
    EXPECT_EQ(fenster.dgrAntworten->Balken().size(), 90u);
    // The last bar is today, with right answers first and wrong ones second.
    EXPECT_EQ(Beschriftete(*fenster.dgrAntworten).back(), "heute:1+0");
    EXPECT_EQ(
        fenster.dgrAntworten->accessibleDescription(),
        QStringLiteral(
            "Zusammen 2 richtig, 1 falsch. 31.12.2023: 1 richtig, 1 falsch; heute: 1 richtig, 0 falsch"));
    // Two of three right is 66.7 %, rounded to 67. A box without answers is worded as such instead
    // of showing a rate of 0 %.
    EXPECT_EQ(fenster.dgrQuote->accessibleDescription(),
              QStringLiteral(
                  "Kartei 1: 67 % richtig (2 von 3); Kartei 2: keine Antworten; Kartei 3: keine Antworten; "
                  "Kartei 4: keine Antworten; Kartei 5: keine Antworten; Kartei 6: keine Antworten"));
    // Every chart is reached by Tab, so that a screen reader reads it.
    EXPECT_EQ(fenster.dgrKarteien->focusPolicy(), Qt::TabFocus);

    // Shown again, it reads anew, and what it showed before is gone meanwhile.
    fenster.btnZuruck->click();
    EXPECT_FALSE(fenster.isVisible());
    // A day later nothing is answered yet, but the streak up to yesterday, 31.12. and 01.01.,
    // still stands at 2.
    uSystem::SetHeute(TestHeute + 1);
    fenster.show();
    liestNoch();
    fenster.Leser->Abwarten();
    EXPECT_EQ(fenster.lblSerie->text(),
              QStringLiteral("Tage in Folge gelernt: 2 (heute noch keine Abfrage)"));
    // Closed before its figures came, it stops reading and gets none.
    uSystem::SetHeute(TestHeute + 3);
    // The window is still visible from before; hiding it first makes the next show a new showing
    // that starts a new reading.
    fenster.hide();
    fenster.show();
    fenster.btnZuruck->click();
    EXPECT_FALSE(fenster.Leser->Beschaeftigt());
    // Gives a result that might still be queued the chance to arrive; the empty label afterwards
    // shows that none did.
    QApplication::processEvents();
    EXPECT_EQ(fenster.lblSerie->text(), QString());
    fenster.show();
    fenster.Leser->Abwarten();
    // On 04.01. neither that day nor the day before has an answer, so the streak is broken.
    EXPECT_EQ(fenster.lblSerie->text(), QStringLiteral("Tage in Folge gelernt: 0"));
}

} // namespace
