// SPDX-License-Identifier: GPL-3.0-or-later
// The history's queries against a real file: each review answer with the real time since the entry's
// previous judgement, the hard words of the progress window, and the index both read along.
#include "store/uBenutzer.h"
#include "store/uLernverlauf.h"
#include "store/uSqlite.h"
#include "store/uSystem.h"
#include "store/uVokabelDatenbank.h"
#include "tests/support/uTestUmgebung.h"

#include <string>
#include <vector>

namespace {

class VerlaufAbfragenTest : public DatenbankTest {
protected:
    void TearDown() override {
        uSystem::SetJetzt(std::nullopt);
        DatenbankTest::TearDown();
    }

    // The entries of the current user, by key.
    std::vector<std::unique_ptr<TVokabel>> Anlegen(int anzahl) {
        for (int i = 0; i < anzahl; ++i)
            Hinzufuegen("Englisch", "", "Wort " + std::to_string(i + 1), "word " + std::to_string(i + 1));
        TVokabelListe liste = DB->GibAlleVokabeln();
        return std::vector<std::unique_ptr<TVokabel>>(std::make_move_iterator(liste.begin()),
                                                      std::make_move_iterator(liste.end()));
    }

    // A judgement at the moment given, as the review makes it.
    void Urteilen(TVokabel& vokabel, bool richtig, double zeitpunkt, TModus modus = TModus::Abfrage) {
        uSystem::SetJetzt(zeitpunkt);
        const TUrteil urteil{richtig, vokabel.Kartei, modus};
        vokabel.SetKartei(richtig && (modus == TModus::Abfrage || vokabel.Kartei == 1) ? vokabel.Kartei + 1
                          : richtig                                                    ? vokabel.Kartei
                                                                                       : 1);
        DB->UrteilSpeichern(vokabel, urteil);
    }

    std::string Plan(const std::string& sql) {
        uSqlite::TVerbindung andere(DB->Datenbankpfad);
        uSqlite::TAnweisung abfrage(andere, "EXPLAIN QUERY PLAN " + sql);
        std::string plan;
        while (abfrage.Schritt())
            plan += abfrage.Text(abfrage.Spalte("detail")) + "\n";
        return plan;
    }
};

TEST_F(VerlaufAbfragenTest, store_AntwortenMitDerZeitSeitDemLetztenUrteil) {
    auto eintraege = Anlegen(2);
    TVokabel& haus = *eintraege[0];
    TVokabel& baum = *eintraege[1];
    Urteilen(haus, true, TestHeute + 0.5); // the first judgement: nothing before it to measure from
    Urteilen(baum, false, TestHeute + 1);
    Urteilen(haus, true, TestHeute + 3.5);                         // from box 2, 3 days later
    Urteilen(haus, false, TestHeute + 13.75, TModus::Vokabeltest); // a test's answer counts only as before
    Urteilen(baum, false, TestHeute + 1.5);                        // from box 1, half a day later
    Urteilen(haus, true, TestHeute + 14);                          // from box 1, a quarter of a day later
    // Another user's judgements stay apart.
    DB->Benutzerdatenbank().BenutzerAnlegen("Bernd", "");
    DB->SetBenutzer("Bernd");
    auto fremde = Anlegen(1);
    Urteilen(*fremde[0], true, TestHeute + 1);
    Urteilen(*fremde[0], true, TestHeute + 2);
    DB->SetBenutzer("Anna");

    const TKarteiAntworten antworten = DB->GibIntervallAntworten();
    EXPECT_EQ(antworten[0], (std::vector<TAntwortZeit>{{0.25, true}, {0.5, false}}));
    EXPECT_EQ(antworten[1], (std::vector<TAntwortZeit>{{3, true}}));
    for (std::size_t k = 2; k < antworten.size(); ++k)
        EXPECT_TRUE(antworten[k].empty()) << "Kartei " << k + 1;

    DB->SetBenutzer("Bernd");
    EXPECT_EQ(DB->GibIntervallAntworten()[1], (std::vector<TAntwortZeit>{{1, true}}));
}

TEST_F(VerlaufAbfragenTest, store_SchwierigeVokabeln) {
    auto e = Anlegen(7);
    // Per entry: wrong answers in the last 90 days, right ones there, wrong ones before them.
    struct TZeile {
        int Falsch, Richtig, Frueher;
    } zeilen[] = {{5, 1, 0}, {3, 4, 0}, {3, 0, 0}, {2, 4, 0}, {2, 0, 3}, {4, 0, 0}, {3, 4, 0}};
    for (std::size_t i = 0; i < e.size(); ++i) {
        double zeit = TestHeute - 120;
        for (int n = 0; n < zeilen[i].Frueher; ++n)
            Urteilen(*e[i], false, zeit += 0.01);
        zeit = TestHeute - 89;
        for (int n = 0; n < zeilen[i].Falsch; ++n)
            Urteilen(*e[i], false, zeit += 1);
        for (int n = 0; n < zeilen[i].Richtig; ++n)
            Urteilen(*e[i], true, zeit += 1);
    }
    // A deleted entry can no longer be asked.
    {
        uSqlite::TVerbindung andere(DB->Datenbankpfad);
        andere.Ausfuehren("DELETE FROM vok_Anna WHERE VokNr = " + std::to_string(e[5]->VokNr));
    }
    uSystem::SetJetzt(TestHeute + 0.9);

    // Most wrong first, then the fewest right, then the older entry.
    auto nr = [&](int i) { return e[static_cast<std::size_t>(i)]->VokNr; };
    const std::vector<TSchwierigeVokabel> erwartet = {
        {nr(0), 5, 1, 2, "Wort 1", "word 1"},
        {nr(2), 3, 0, 1, "Wort 3", "word 3"},
        {nr(1), 3, 4, 5, "Wort 2", "word 2"},
        {nr(6), 3, 4, 5, "Wort 7", "word 7"},
    };
    EXPECT_EQ(DB->GibLernverlauf().Schwierige, erwartet);
}

TEST_F(VerlaufAbfragenTest, store_HoechstensZwanzig) {
    auto e = Anlegen(25);
    for (std::size_t i = 0; i < e.size(); ++i)
        for (int n = 0; n < 3 + (i == 24 ? 1 : 0); ++n)
            Urteilen(*e[i], false, TestHeute - 1 + 0.01 * n);
    const auto schwierige = DB->GibLernverlauf().Schwierige;
    ASSERT_EQ(schwierige.size(), 20u);
    EXPECT_EQ(schwierige.front().VokNr, e[24]->VokNr);
    EXPECT_EQ(schwierige.back().VokNr, e[18]->VokNr);
}

// Both reads go along the history's index alone; a file whose table an older copy made gets the index
// after the login, a foreign table of the name none.
TEST_F(VerlaufAbfragenTest, store_IndexDerAbfragen) {
    auto e = Anlegen(1);
    Urteilen(*e[0], false, TestHeute);
    const char* index = "USING COVERING INDEX ix_Verlauf_Benutzer_Zeitpunkt_VokNr";
    EXPECT_NE(Plan("SELECT VokNr, Zeitpunkt, KarteiVorher, Richtig, Modus FROM Verlauf WHERE Benutzer = 1")
                  .find(index),
              std::string::npos);
    EXPECT_NE(Plan("SELECT Zeitpunkt, KarteiVorher, Richtig, VokNr FROM Verlauf WHERE Benutzer = 1 AND "
                   "Zeitpunkt >= 1 AND Zeitpunkt < 2")
                  .find(index),
              std::string::npos);

    auto indexDa = [&] {
        uSqlite::TVerbindung andere(DB->Datenbankpfad);
        uSqlite::TAnweisung abfrage(andere, "SELECT COUNT(*) FROM sqlite_master WHERE name = "
                                            "'ix_Verlauf_Benutzer_Zeitpunkt_VokNr'");
        abfrage.Schritt();
        return abfrage.Ganzzahl(0) == 1;
    };
    {
        uSqlite::TVerbindung andere(DB->Datenbankpfad);
        andere.Ausfuehren("DROP INDEX ix_Verlauf_Benutzer_Zeitpunkt_VokNr");
    }
    EXPECT_TRUE(TVokabelDatenbank::IndizesAnlegen(DB->Datenbankpfad, "Anna"));
    EXPECT_TRUE(indexDa());
    {
        uSqlite::TVerbindung andere(DB->Datenbankpfad);
        andere.Ausfuehren("DROP TABLE Verlauf");
        andere.Ausfuehren("CREATE TABLE Verlauf (Datum TEXT, Notiz TEXT)");
    }
    EXPECT_TRUE(TVokabelDatenbank::IndizesAnlegen(DB->Datenbankpfad, "Anna"));
    EXPECT_FALSE(indexDa());
    EXPECT_TRUE(DB->GibIntervallAntworten()[0].empty());
}

} // namespace
