// SPDX-License-Identifier: GPL-3.0-or-later
// The management grid's view against the full query of the window, run on the same collection without
// indexes: rows, count and the subject and category lists for every kind of sort and search, pages deep
// into a larger collection, a read in parts with a part that reaches its limit, and the bulk change over
// blocks of rows.
#include "store_sammlung.h"

#include "store/uGrenzen.h"
#include "store/uProtokoll.h"
#include "store/uTeilLesen.h"
#include "store/uVokabelAnsicht.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

struct TSortFall {
    TFeld Erster;
    bool Absteigend1;
    TFeld Zweiter;
    bool Absteigend2;
};

const std::vector<TSortFall> Sortierungen = {
    {feFach, false, feKategorie, false},
    {feFach, true, feKategorie, false},
    {feFach, true, feKategorie, true},
    {feKategorie, false, feFach, true},
    {feKartei, true, feFremd, false},
    {feAbfragedatum, false, feErstellungsdatum, true},
    {feFremd, false, feFremd, false},
    {feBekannt, true, feKartei, false},
    {feErstellungsdatum, false, feBekannt, false},
    {feKartei, false, feKartei, true},
};

// Search clauses as the window writes them: the text between two percent signs.
const std::vector<std::string> Suchen = {
    "",
    "WHERE Bekannt LIKE '%a%'",
    "WHERE Bekannt LIKE '%it''%'",
    "WHERE Bekannt LIKE '%ä%'",
    "WHERE Fach LIKE '%isch%'",
    "WHERE Fach LIKE '%_%'",
    "WHERE Kategorie LIKE '%%x%'",
    "WHERE Fremd LIKE '%nirgends%'",
};

TSortierung Sortierung(const TSortFall& fall) {
    return {{fall.Erster, fall.Absteigend1}, {fall.Zweiter, fall.Absteigend2}};
}

std::string Abfrage(const std::string& suche, const TSortierung& sortierung) {
    return "SELECT * FROM <benutzer> " + suche + " " + sortierung.Klausel();
}

class AnsichtTest : public SammlungTest {
protected:
    void TearDown() override {
        TVokabelAnsicht::Suchzeit = TVokabelAnsicht::StandardSuchzeit;
        TVokabelAnsicht::IndexNeuAb = TVokabelAnsicht::StandardIndexNeuAb;
        uTeilLesen::AbSchluesseln = uTeilLesen::StandardAbSchluesseln;
        SammlungTest::TearDown();
    }
    // A search walks the index of the order for a while, then reads the table once; a large table is read
    // in parts at once: every way, each asked to give what the others give.
    struct TWeg {
        const char* Name;
        std::chrono::milliseconds Suchzeit;
        int64_t AbSchluesseln;
    };
    static const std::vector<TWeg>& Wege() {
        static const std::vector<TWeg> wege = {{"along the index", std::chrono::milliseconds(1000), 1 << 30},
                                               {"in one pass", std::chrono::milliseconds(0), 1 << 30},
                                               {"in parts", std::chrono::milliseconds(0), 1}};
        return wege;
    }
    static void Einschlagen(const TWeg& weg) {
        TVokabelAnsicht::Suchzeit = weg.Suchzeit;
        uTeilLesen::AbSchluesseln = weg.AbSchluesseln;
    }
    std::vector<std::string> ReferenzZeilen(const std::string& abfrage) {
        std::vector<std::string> zeilen;
        for (const auto& vokabel : Referenz().GibVokabeln(abfrage))
            zeilen.push_back(ZeilenText(*vokabel));
        return zeilen;
    }
    static std::vector<std::string> AnsichtZeilen(TVokabelAnsicht& ansicht) {
        std::vector<std::string> zeilen;
        for (int64_t i = 0; i < ansicht.Anzahl(); ++i)
            zeilen.push_back(ZeilenText(ansicht.Zeile(i)));
        return zeilen;
    }
    // Every stored value as SQL text, by key, to see what a write touched.
    std::map<int32_t, std::vector<std::string>> Roh() {
        std::map<int32_t, std::vector<std::string>> zeilen;
        uSqlite::TVerbindung verbindung(DB->Datenbankpfad);
        uSqlite::TAnweisung abfrage(verbindung,
                                    "SELECT VokNr, quote(Fach), quote(Kategorie), quote(Bekannt), "
                                    "quote(Fremd), quote(Kartei), quote(Erstellungsdatum), "
                                    "quote(Abfragedatum) FROM \"vok_Anna\"");
        while (abfrage.Schritt())
            for (int spalte = 1; spalte <= FeldAnzahl; ++spalte)
                zeilen[static_cast<int32_t>(abfrage.Ganzzahl(0))].push_back(abfrage.Text(spalte));
        abfrage.Zuruecksetzen();
        return zeilen;
    }
};

TEST_F(AnsichtTest, ZeilenZahlUndListenWieDieVolleAbfrage) {
    for (const std::string& suche : Suchen) {
        for (const TSortFall& fall : Sortierungen) {
            for (const TWeg& weg : Wege()) {
                Einschlagen(weg);
                const TSortierung sortierung = Sortierung(fall);
                const std::string abfrage = Abfrage(suche, sortierung);
                SCOPED_TRACE(abfrage + " " + weg.Name);
                TVokabelAnsicht ansicht(*DB, suche, sortierung);
                const std::vector<std::string> erwartet = ReferenzZeilen(abfrage);
                EXPECT_EQ(ansicht.Anzahl(), static_cast<int64_t>(erwartet.size()));
                EXPECT_EQ(AnsichtZeilen(ansicht), erwartet);
                const auto [faecher, kategorien] = ansicht.FaecherUndKategorien();
                EXPECT_EQ(faecher, Verschiedene(ReferenzFeld(abfrage, feFach)));
                EXPECT_EQ(kategorien, Verschiedene(ReferenzFeld(abfrage, feKategorie)));
                // Without indexes the same, by other ways.
                TVokabelAnsicht ohne(Referenz(), suche, sortierung);
                EXPECT_EQ(AnsichtZeilen(ohne), erwartet);
                EXPECT_EQ(ohne.FaecherUndKategorien(), std::make_pair(faecher, kategorien));
            }
        }
    }
}

TEST_F(AnsichtTest, SeitenUndListenTiefInEinerGrossenSammlung) {
    // 3 000 more rows in few distinct values, so that every page has ties and deep pages are read, with
    // NULLs, a box that is no whole number and umlauts among them.
    {
        uSqlite::TVerbindung verbindung(DB->Datenbankpfad);
        verbindung.Ausfuehren("BEGIN");
        auto wert = [](int i, int jeder, const std::string& sonst, const std::string& anders) {
            return i % jeder == 0 ? anders : sonst;
        };
        for (int i = 0; i < 3000; ++i)
            verbindung.Ausfuehren(
                "INSERT INTO \"vok_Anna\" (Fach, Kategorie, Bekannt, Fremd, Kartei, Erstellungsdatum, "
                "Abfragedatum) VALUES (" +
                wert(i, 97, "'F" + std::to_string(i % 7) + "'", "NULL") + ", " +
                wert(i, 101, "'K" + std::to_string(i % 3) + "'", "'Kä'") + ", " +
                wert(i, 89, "'b" + std::to_string(i % 11) + "'", "NULL") + ", 'f', " +
                wert(i, 103, std::to_string(1 + i % 6), "2.5") + ", 45000, " +
                std::to_string(45280 + i % 20) + ")");
        verbindung.Ausfuehren("COMMIT");
    }
    ReferenzVerwerfen();
    // Searches that find few rows, more than are read at once, and all of them.
    const std::vector<std::string> suchen = {"", "WHERE Bekannt LIKE '%b1%'", "WHERE Bekannt LIKE '%b%'",
                                             "WHERE Fremd LIKE '%'"};
    for (const TSortFall& fall : Sortierungen) {
        const TSortierung sortierung = Sortierung(fall);
        for (const std::string& suche : suchen) {
            for (const TWeg& weg : Wege()) {
                Einschlagen(weg);
                const std::string abfrage = Abfrage(suche, sortierung);
                SCOPED_TRACE(abfrage + " " + weg.Name);
                const std::vector<std::string> erwartet = ReferenzZeilen(abfrage);
                TVokabelAnsicht ansicht(*DB, suche, sortierung);
                ASSERT_EQ(ansicht.Anzahl(), static_cast<int64_t>(erwartet.size()));
                // Back and forth, as scrolling reads: a row from the end, then the first ones, then the rest.
                for (int64_t zeile :
                     {int64_t{0}, ansicht.Anzahl() - 1, int64_t{70}, int64_t{2000}, int64_t{5}}) {
                    if (zeile < ansicht.Anzahl()) {
                        EXPECT_EQ(ZeilenText(ansicht.Zeile(zeile)), erwartet[static_cast<std::size_t>(zeile)])
                            << zeile;
                    }
                }
                if (weg.AbSchluesseln == 1) {
                    // Read in parts are only the first rows: those, and the rows where the pages read
                    // one by one take over. The rest is read as in the other ways.
                    for (int64_t zeile = 0; zeile < ansicht.Anzahl() && zeile < 1100; ++zeile)
                        EXPECT_EQ(ZeilenText(ansicht.Zeile(zeile)), erwartet[static_cast<std::size_t>(zeile)])
                            << zeile;
                } else {
                    EXPECT_EQ(AnsichtZeilen(ansicht), erwartet);
                }
                const auto kopien = ansicht.Zeilen(erwartet.size() - 11, erwartet.size() + 5);
                ASSERT_EQ(kopien.size(), 11u);
                EXPECT_EQ(ZeilenText(*kopien[10]), erwartet.back());
                const auto [faecher, kategorien] = ansicht.FaecherUndKategorien();
                EXPECT_EQ(faecher, Verschiedene(ReferenzFeld(abfrage, feFach)));
                EXPECT_EQ(kategorien, Verschiedene(ReferenzFeld(abfrage, feKategorie)));
            }
        }
    }
}

TEST_F(AnsichtTest, EinVollerTeilIstNichtDasGanze) {
    // More consecutive keys than one part of a read in parts keeps, and one far key: the first part gets
    // all of them but the far one, reaches its limit, and its count must not pass for the whole.
    const int64_t viele = uGrenzen::ZeilenJeTeil + 75;
    {
        uSqlite::TVerbindung verbindung(DB->Datenbankpfad);
        const std::string einfuegen =
            "INSERT INTO \"vok_Anna\" (VokNr, Fach, Kategorie, Bekannt, Fremd, Kartei, "
            "Erstellungsdatum, Abfragedatum) VALUES (";
        verbindung.Ausfuehren("BEGIN");
        for (int64_t i = 0; i < viele; ++i)
            verbindung.Ausfuehren(einfuegen + "NULL, 'F', 'K', 'b" + std::to_string(i % 13) + "', 'f', " +
                                  std::to_string(1 + i % 6) + ", 45000, 45290)");
        verbindung.Ausfuehren(einfuegen + "1000000, 'F', 'K', 'fern', 'f', 1, 45000, 45290)");
        verbindung.Ausfuehren("COMMIT");
    }
    ReferenzVerwerfen();
    Einschlagen(Wege().back()); // in parts
    const std::vector<TSortFall> sortierungen = {{feBekannt, false, feKartei, false},
                                                 {feKartei, true, feFremd, false}};
    for (const TSortFall& fall : sortierungen) {
        for (const std::string& suche : {std::string(), std::string("WHERE Fremd LIKE '%'")}) {
            const TSortierung sortierung = Sortierung(fall);
            const std::string abfrage = Abfrage(suche, sortierung);
            SCOPED_TRACE(abfrage);
            const std::vector<std::string> erwartet = ReferenzZeilen(abfrage);
            ASSERT_GT(erwartet.size(), static_cast<std::size_t>(viele));
            TVokabelAnsicht ansicht(*DB, suche, sortierung);
            EXPECT_EQ(ansicht.Anzahl(), static_cast<int64_t>(erwartet.size()));
            EXPECT_EQ(AnsichtZeilen(ansicht), erwartet);
        }
    }
}

struct TSetzFall {
    const char* Name;
    TFeld Feld;
    TFeldWert Wert;
    std::string Suche;
    TVokabelAnsicht::TBloecke Bloecke; // -1 as the last row: to the end
};

TEST_F(AnsichtTest, SetzenSchreibtNurAbweichendeZeilenDesBlocksUndNurDieSpalte) {
    const TSortierung sortierung; // subject, then category
    static const std::string lang(300, 'x');
    const std::vector<TSetzFall> faelle = {
        {"one row", feFach, std::string_view("Latein"), "", {{3, 3}}},
        {"a block, some already so", feFach, std::string_view("Englisch"), "", {{0, 6}}},
        {"empty over NULL and empty", feFach, std::string_view(""), "", {{0, 4}}},
        {"all rows", feKategorie, std::string_view("Alles"), "", {{0, -1}}},
        {"all rows of a search",
         feKategorie,
         std::string_view("Mac's"),
         "WHERE Bekannt LIKE '%a%'",
         {{0, -1}}},
        {"a block of a search", feKartei, int32_t{6}, "WHERE Fach LIKE '%isch%'", {{1, 3}}},
        {"box as a number", feKartei, int32_t{2}, "", {{0, -1}}},
        {"date as a number", feAbfragedatum, 45292.0, "", {{5, 12}}},
        {"two blocks", feFach, std::string_view("Neu"), "", {{1, 2}, {5, 5}}},
        {"beyond the end", feFach, std::string_view("X"), "", {{100, 200}}},
        {"a text over 255 bytes", feFach, std::string_view(lang), "", {{0, 1}}},
    };
    for (const TSetzFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        Ausfuehren("DROP TRIGGER IF EXISTS Zaehlen");
        Ausfuehren("DROP TABLE IF EXISTS Geschrieben");
        Ausfuehren("CREATE TABLE Geschrieben (VokNr INTEGER)");
        Ausfuehren("CREATE TRIGGER Zaehlen AFTER UPDATE ON \"vok_Anna\" BEGIN INSERT INTO Geschrieben "
                   "VALUES (NEW.VokNr); END");
        const auto vorher = Roh();
        const TVokabelListe gezeigt = Referenz().GibVokabeln(Abfrage(fall.Suche, sortierung));
        TVokabelAnsicht ansicht(*DB, fall.Suche, sortierung);
        TVokabelAnsicht::TBloecke bloecke = fall.Bloecke;
        for (auto& [von, bis] : bloecke)
            if (bis < 0)
                bis = ansicht.Anzahl() - 1;

        // What the window did entry by entry: the rows of the blocks whose value reads differently.
        std::vector<std::string> erwartet;
        for (const auto& [von, bis] : bloecke)
            for (int64_t zeile = von; zeile <= bis && zeile < static_cast<int64_t>(gezeigt.size()); ++zeile) {
                const TVokabel& v = *gezeigt[static_cast<std::size_t>(zeile)];
                if (FeldWert(v, fall.Feld) != fall.Wert)
                    erwartet.push_back(std::to_string(v.VokNr));
            }
        std::sort(erwartet.begin(), erwartet.end());

        ansicht.Setzen(fall.Feld, fall.Wert, bloecke);
        std::vector<std::string> geschrieben;
        {
            uSqlite::TVerbindung verbindung(DB->Datenbankpfad);
            uSqlite::TAnweisung abfrage(verbindung, "SELECT VokNr FROM Geschrieben");
            while (abfrage.Schritt())
                geschrieben.push_back(abfrage.Text(0));
        }
        std::sort(geschrieben.begin(), geschrieben.end());
        EXPECT_EQ(geschrieben, erwartet);
        // Only the field of the rows written changed.
        const auto nachher = Roh();
        for (const auto& [nummer, werte] : nachher) {
            const bool schreiben = IstInListe(std::to_string(nummer), erwartet);
            for (int feld = 0; feld < FeldAnzahl; ++feld) {
                if (!schreiben || feld != fall.Feld) {
                    EXPECT_EQ(werte[feld], vorher.at(nummer)[feld]) << nummer << " " << Feldnamen[feld];
                }
            }
        }
        ReferenzVerwerfen();
        for (const std::string& nummer : erwartet) {
            const auto vokabel = DB->GibVokabel(std::stoi(nummer));
            const TFeldWert gespeichert = FeldWert(*vokabel, fall.Feld);
            if (const auto* text = std::get_if<std::string_view>(&fall.Wert))
                EXPECT_EQ(std::get<std::string_view>(gespeichert), TextKuerzen(std::string(*text)));
            else
                EXPECT_EQ(gespeichert, fall.Wert);
        }
    }
}

// A change of many rows makes the indexes of its column anew: the same indexes afterwards, the same rows
// written, and a write that fails takes the dropped indexes back with it.
TEST_F(AnsichtTest, GrosseAenderungMachtDieIndizesIhrerSpalteNeu) {
    DB->IndizesAnlegen();
    auto indizes = [&] {
        std::vector<std::string> liste;
        uSqlite::TVerbindung verbindung(DB->Datenbankpfad);
        uSqlite::TAnweisung abfrage(verbindung, "SELECT name || ': ' || sql FROM sqlite_master WHERE type = "
                                                "'index' AND sql IS NOT NULL ORDER BY name");
        while (abfrage.Schritt())
            liste.push_back(abfrage.Text(0));
        return liste;
    };
    const auto vorher = indizes();
    ASSERT_GE(vorher.size(), 3u);
    TVokabelAnsicht::IndexNeuAb = 1;
    std::vector<std::string> protokoll;
    uProtokoll::SetZiel([&](const std::string& zeile) { protokoll.push_back(zeile); });
    struct TFall {
        TFeld Feld;
        TFeldWert Wert;
    };
    for (const TFall& fall : {TFall{feKartei, int32_t{4}}, TFall{feAbfragedatum, 45300.0},
                              TFall{feKategorie, std::string_view("Alles")}}) {
        SCOPED_TRACE(Feldnamen[fall.Feld]);
        TVokabelAnsicht ansicht(*DB, "", TSortierung());
        protokoll.clear();
        ansicht.Setzen(fall.Feld, fall.Wert, {{0, ansicht.Anzahl() - 1}});
        EXPECT_EQ(std::count_if(protokoll.begin(), protokoll.end(),
                                [](const std::string& z) { return z.starts_with("DROP INDEX"); }),
                  fall.Feld == feKartei ? 2 : 1)
            << "the indexes that hold the column, and only those";
        EXPECT_EQ(indizes(), vorher);
        EXPECT_EQ(PruefungsErgebnis(DB->Datenbankpfad, "PRAGMA integrity_check", SQLITE_OPEN_READONLY), "ok");
        ReferenzVerwerfen();
        for (const auto& vokabel : DB->GibAlleVokabeln())
            EXPECT_EQ(FeldWert(*vokabel, fall.Feld), fall.Wert) << vokabel->VokNr;
    }
    const auto zeilen = Roh();
    Ausfuehren("CREATE TRIGGER Sperren BEFORE UPDATE ON \"vok_Anna\" WHEN OLD.VokNr = 5 BEGIN SELECT "
               "RAISE(ABORT, 'gesperrt'); END");
    TVokabelAnsicht ansicht(*DB, "", TSortierung());
    EXPECT_THROW(ansicht.Setzen(feKartei, int32_t{2}, {{0, ansicht.Anzahl() - 1}}), std::runtime_error);
    EXPECT_EQ(indizes(), vorher);
    EXPECT_EQ(Roh(), zeilen);
    uProtokoll::SetZiel({});
}

TEST_F(AnsichtTest, KarteiAusserhalbWirdAbgelehnt) {
    TVokabelAnsicht ansicht(*DB, "", TSortierung());
    const auto vorher = Roh();
    for (int32_t kartei : {0, 7}) {
        try {
            ansicht.Setzen(feKartei, kartei, {{0, 3}});
            ADD_FAILURE() << kartei;
        } catch (const std::runtime_error& fehler) {
            EXPECT_STREQ(fehler.what(), "Falscher Wertebereich");
        }
    }
    EXPECT_EQ(Roh(), vorher);
}

} // namespace
