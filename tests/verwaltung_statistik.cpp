// The statistics window: seven lines, counted anew at every showing.
#include "verwaltung_hilfen.h"

#include "store/uVokabelDatenbank.h"
#include "trainer/uStatistik.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

class StatistikTest : public FensterTest {
protected:
    std::vector<std::string> Zeilen(TfrmStatistik& fenster) {
        std::vector<std::string> zeilen;
        for (int i = 0; i < fenster.lstStatistik->count(); ++i)
            zeilen.push_back(fenster.lstStatistik->item(i)->text().toStdString());
        return zeilen;
    }
};

TEST_F(StatistikTest, OhneEintraegeSechsNullen) {
    TfrmStatistik fenster;
    fenster.show();
    EXPECT_EQ(Zeilen(fenster),
              (std::vector<std::string>{" === Vokabeln pro Kartei === ", "  Kartei Nr.1: 0",
                                        "  Kartei Nr.2: 0", "  Kartei Nr.3: 0", "  Kartei Nr.4: 0",
                                        "  Kartei Nr.5: 0", "  Kartei Nr.6: 0"}));
}

TEST_F(StatistikTest, ZaehltJedeKarteiUnabhaengigVomAbfragedatumUndNeuBeiJedemZeigen) {
    const int verteilung[][2] = {{1, 0}, {1, 5},    {1, -3}, {2, 400}, {3, 0},
                                 {6, 0}, {6, 9000}, {9, 0},  {0, 0}};
    for (const auto& [kartei, tage] : verteilung)
        Hinzufuegen("Fach", "Kategorie", "bekannt", "fremd", kartei, TestHeute + tage);
    TfrmStatistik fenster;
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
    alle[0]->SetKartei(2);
    DB->VokabelSpeichern(*alle[0]);
    fenster.show();
    EXPECT_EQ(Zeilen(fenster)[1], "  Kartei Nr.1: 2");
    EXPECT_EQ(Zeilen(fenster)[2], "  Kartei Nr.2: 2");
    EXPECT_EQ(fenster.lstStatistik->count(), 7);
}

TEST_F(StatistikTest, ReturnDruecktDenKnopfMitDemFokus) {
    TfrmStatistik fenster;
    fenster.show();
    QApplication::setActiveWindow(&fenster);
    fenster.btnZuruck->setFocus();
    ASSERT_TRUE(fenster.isVisible());
    QTest::keyClick(fenster.btnZuruck, Qt::Key_Return);
    EXPECT_FALSE(fenster.isVisible());
}

} // namespace
