// SPDX-License-Identifier: GPL-3.0-or-later
// A search's first page before its count: the view that shows it, what it may change meanwhile, how it is
// completed by a view read whole elsewhere, and a read in parts that a newer job stops.
#include "store_sammlung.h"

#include "store/uTeilLesen.h"
#include "store/uVokabelAnsicht.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

class ErsteSeiteTest : public SammlungTest {
protected:
    void SetUp() override {
        SammlungTest::SetUp();
        // Far more matches of "b" than a page, in few subjects and categories: every page has ties.
        {
            uSqlite::TVerbindung verbindung(DB->Datenbankpfad);
            verbindung.Ausfuehren("BEGIN");
            for (int i = 0; i < 400; ++i)
                verbindung.Ausfuehren(
                    "INSERT INTO \"vok_Anna\" (Fach, Kategorie, Bekannt, Fremd, Kartei, Erstellungsdatum, "
                    "Abfragedatum) VALUES ('F" +
                    std::to_string(i % 3) + "', 'K" + std::to_string(i % 5) + "', 'b" + std::to_string(i) +
                    "', 'f', 1, 45000, 45280)");
            verbindung.Ausfuehren("COMMIT");
        }
        ReferenzVerwerfen();
        TVokabelAnsicht::Suchzeit = std::chrono::milliseconds(5000);
    }
    void TearDown() override {
        TVokabelAnsicht::Suchzeit = TVokabelAnsicht::StandardSuchzeit;
        uTeilLesen::AbSchluesseln = uTeilLesen::StandardAbSchluesseln;
        SammlungTest::TearDown();
    }
    std::vector<std::string> ReferenzZeilen(const std::string& suche, const TSortierung& sortierung) {
        std::vector<std::string> zeilen;
        for (const auto& vokabel :
             Referenz().GibVokabeln("SELECT * FROM <benutzer> " + suche + " " + sortierung.Klausel()))
            zeilen.push_back(ZeilenText(*vokabel));
        return zeilen;
    }
    static std::vector<std::string> Gezeigt(TVokabelAnsicht& ansicht) {
        std::vector<std::string> zeilen;
        for (int64_t i = 0; i < ansicht.Bekannt(); ++i)
            zeilen.push_back(ZeilenText(ansicht.Zeile(i)));
        return zeilen;
    }
};

const std::string Suche = "WHERE Bekannt LIKE '%b%'";

TEST_F(ErsteSeiteTest, ErsteSeiteZuerstDannDasGanzeWieDieVolleAbfrage) {
    for (const TSortierung sortierung : {TSortierung{}, TSortierung{{feFach, true}, {feKategorie, false}},
                                         TSortierung{{feFach, true}, {feKategorie, true}}}) {
        // Read whole in parts and in one piece alike.
        for (const int64_t ab : {int64_t{1}, int64_t{1} << 30}) {
            uTeilLesen::AbSchluesseln = ab;
            SCOPED_TRACE(sortierung.Klausel() + (ab == 1 ? " in parts" : " in one piece"));
            const std::vector<std::string> erwartet = ReferenzZeilen(Suche, sortierung);
            ASSERT_GT(erwartet.size(), static_cast<std::size_t>(TVokabelAnsicht::Seitenlaenge));
            TVokabelAnsicht ansicht(*DB, Suche, sortierung);
            ASSERT_TRUE(ansicht.ErsteSeiteLesen());
            EXPECT_TRUE(ansicht.Vorlaeufig());
            ASSERT_EQ(ansicht.Bekannt(), TVokabelAnsicht::Seitenlaenge);
            EXPECT_EQ(Gezeigt(ansicht), std::vector<std::string>(erwartet.begin(), erwartet.begin() + 64));
            // A row past the page is none yet, and copies stop at the page.
            EXPECT_EQ(ansicht.Zeile(64).VokNr, 0);
            EXPECT_EQ(ansicht.Zeilen(60, 70).size(), 4u);

            TVokabelAnsicht ganz(*DB, Suche, sortierung);
            ASSERT_EQ(ganz.Anzahl(), static_cast<int64_t>(erwartet.size()));
            ansicht.Ergaenzen(ganz);
            EXPECT_FALSE(ansicht.Vorlaeufig());
            EXPECT_EQ(ansicht.Anzahl(), static_cast<int64_t>(erwartet.size()));
            EXPECT_EQ(Gezeigt(ansicht), erwartet);
        }
    }
}

TEST_F(ErsteSeiteTest, EinSchreibenDazwischenZeigtDenNeuenStand) {
    TVokabelAnsicht ansicht(*DB, Suche, TSortierung{});
    ASSERT_TRUE(ansicht.ErsteSeiteLesen());
    const int32_t erste = ansicht.Zeile(0).VokNr;
    // Another program takes the first row away before the count is read.
    Ausfuehren("DELETE FROM \"vok_Anna\" WHERE VokNr = " + std::to_string(erste));
    ReferenzVerwerfen();
    TVokabelAnsicht ganz(*DB, Suche, TSortierung{});
    ganz.Anzahl();
    ansicht.Ergaenzen(ganz);
    EXPECT_EQ(Gezeigt(ansicht), ReferenzZeilen(Suche, TSortierung{}));
}

TEST_F(ErsteSeiteTest, NurWoDerIndexDieErstenTreffergibt) {
    struct TFall {
        const char* Name;
        std::string Suche;
        TSortierung Sortierung;
        std::chrono::milliseconds Suchzeit;
        bool Vorlaeufig;
    };
    const std::vector<TFall> faelle = {
        {"no search", "", TSortierung{}, std::chrono::milliseconds(5000), false},
        {"an order no index serves", Suche, TSortierung{{feBekannt, false}, {feKategorie, false}},
         std::chrono::milliseconds(5000), false},
        {"few matches", "WHERE Bekannt LIKE '%b39_%'", TSortierung{}, std::chrono::milliseconds(5000), false},
        {"no match", "WHERE Bekannt LIKE '%nirgends%'", TSortierung{}, std::chrono::milliseconds(5000),
         false},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        TVokabelAnsicht::Suchzeit = fall.Suchzeit;
        const std::vector<std::string> erwartet = ReferenzZeilen(fall.Suche, fall.Sortierung);
        TVokabelAnsicht ansicht(*DB, fall.Suche, fall.Sortierung);
        EXPECT_EQ(ansicht.ErsteSeiteLesen(), fall.Vorlaeufig);
        EXPECT_FALSE(ansicht.Vorlaeufig());
        // Not provisional: the whole, as without the try.
        EXPECT_EQ(ansicht.Bekannt(), static_cast<int64_t>(erwartet.size()));
        EXPECT_EQ(Gezeigt(ansicht), erwartet);
    }
}

// With only the first page known, marking all of it is not marking all matches: the change stays in the
// page's rows.
TEST_F(ErsteSeiteTest, SetzenVorDerAnzahlAendertNurDieErsteSeite) {
    TVokabelAnsicht ansicht(*DB, Suche, TSortierung{});
    ASSERT_TRUE(ansicht.ErsteSeiteLesen());
    std::vector<int32_t> seite;
    for (int64_t i = 0; i < ansicht.Bekannt(); ++i)
        seite.push_back(ansicht.Zeile(i).VokNr);
    ansicht.Setzen(feFach, std::string_view("Neu"), {{0, TVokabelAnsicht::Seitenlaenge - 1}});
    ReferenzVerwerfen();
    std::vector<int32_t> geaendert = ReferenzNummern("SELECT * FROM <benutzer> WHERE Fach = 'Neu'");
    std::sort(seite.begin(), seite.end());
    std::sort(geaendert.begin(), geaendert.end());
    EXPECT_EQ(geaendert, seite);
}

// A newer job stops the caller's connection from another thread: the parts stop with it, long before they
// would have read their ranges, and the caller is told to read alone (which stops as well).
TEST_F(ErsteSeiteTest, EinHaltDesAufrufersHaeltDieTeile) {
    if (uTeilLesen::HoechstensTeile() < 2)
        GTEST_SKIP() << "one core: nothing is read in parts";
    uTeilLesen::AbSchluesseln = 1;
    uSqlite::TVerbindung verbindung(DB->Datenbankpfad);
    // Enough rows for each part that a stop is noticed long before its end.
    constexpr int Zeilenzahl = 20000;
    verbindung.Ausfuehren("CREATE TABLE t (nr INTEGER PRIMARY KEY)");
    verbindung.Ausfuehren("WITH RECURSIVE z(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM z WHERE n < " +
                          std::to_string(Zeilenzahl) + ") INSERT INTO t SELECT n FROM z");
    std::atomic<int64_t> gelesen{0};
    std::atomic<bool> angehalten{false};
    const std::size_t teile =
        uTeilLesen::InTeilenLesen(verbindung, "t", "nr", "SELECT nr FROM t WHERE nr BETWEEN ?1 AND ?2",
                                  [&](uSqlite::TAnweisung& abfrage, std::size_t) {
                                      if (!angehalten.exchange(true))
                                          verbindung.Abbrechen();
                                      while (abfrage.Schritt()) {
                                          ++gelesen;
                                          std::this_thread::sleep_for(std::chrono::microseconds(500));
                                      }
                                  });
    verbindung.Weiter();
    EXPECT_EQ(teile, 0u);
    EXPECT_LT(gelesen.load(), Zeilenzahl / 2);
}

} // namespace
