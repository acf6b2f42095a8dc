// SPDX-License-Identifier: GPL-3.0-or-later
// The review history against real files: one row per judgement in the entry's own transaction, the rows
// leaving with their user, a file without the table or with a foreign one of its name, and the figures of
// the progress window over a small fixture of entries and judgements.
#include "store/uBenutzer.h"
#include "store/uLernverlauf.h"
#include "store/uProtokoll.h"
#include "store/uSqlite.h"
#include "store/uSystem.h"
#include "store/uTeilLesen.h"
#include "store/uVokabelDatenbank.h"
#include "tests/support/uTestUmgebung.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Tests how judgements are stored in the table Verlauf and what GibLernverlauf computes from them.
// Urteilen sets the clock, moves the entry to its new box and saves entry and judgement in one
// call; Zeilen and Zahl then look at the file through a connection of their own. The tests cover
// the shape of a row, rollback when one half of the write fails, deletion of a user, a file
// without the table, and the counts and runs of days. They rely on Anna being the user with ID 1
// and on TestHeute being day 45292.
class LernverlaufTest : public DatenbankTest {
protected:
    // The first column of every row, read through a second connection the way another program would.
    std::vector<std::string> Zeilen(const std::string& sql) {
        // A connection opened here sees committed data only, so a row left behind in an open
        // transaction would be missing from the result.
        uSqlite::TVerbindung andere(DB->Datenbankpfad);
        uSqlite::TAnweisung abfrage(andere, sql);
        std::vector<std::string> zeilen;
        while (abfrage.Schritt())
            zeilen.push_back(abfrage.Text(0));
        return zeilen;
    }
    // at(0) throws if the query returns no row; a COUNT(*) without grouping gives exactly one.
    int64_t Zahl(const std::string& sql) { return std::stoll(Zeilen(sql).at(0)); }

    // Moves the first entry out of the temporary list, so the caller owns it. It throws if the
    // current user has no entries.
    std::unique_ptr<TVokabel> Erste() { return std::move(DB->GibAlleVokabeln().at(0)); }

    // A judgement at the moment given, through the database's writer.
    void Urteilen(TVokabel& vokabel, bool richtig, double zeitpunkt, TModus modus = TModus::Abfrage) {
        // The clock must be set before the save, since the moment is not passed on to
        // UrteilSpeichern.
        uSystem::SetJetzt(zeitpunkt);
        // Taken before SetKartei, because the judgement records the box the entry came from. A
        // right answer in box 3 gives 3 before and 4 after, a wrong one in box 4 gives 4 and 1.
        const TUrteil urteil{richtig, vokabel.Kartei, modus};
        vokabel.SetKartei(richtig ? vokabel.Kartei + 1 : 1);
        DB->UrteilSpeichern(vokabel, urteil);
    }
};

TEST_F(LernverlaufTest, store_EinUrteilEineZeileMitDemEintrag) {
    Hinzufuegen("Englisch", "", "Haus", "house", 3, TestHeute - 2);
    DB->Benutzerdatenbank().BenutzerAnlegen("Bernd", "");
    auto vokabel = Erste();
    // No table before the first judgement: a file that is only read stays as it was.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Verlauf'"), 0);
    // Older copies gave the user's table an index of its own for the figures, which every change of a box
    // paid for.
    {
        uSqlite::TVerbindung andere(DB->Datenbankpfad);
        andere.Ausfuehren("CREATE INDEX ix_Kartei_vok_Anna ON vok_Anna (Kartei, Abfragedatum)");
    }

    Urteilen(*vokabel, true, TestHeute + 0.75);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM sqlite_master WHERE name = 'ix_Kartei_vok_Anna'"), 0);
    Urteilen(*vokabel, false, TestHeute + 0.8125, TModus::Vokabeltest);
    const std::string id = std::to_string(DB->Benutzerdatenbank().BenutzerID("Anna"));
    EXPECT_EQ(id, "1");
    EXPECT_EQ(DB->Benutzerdatenbank().BenutzerID("Bernd"), 2);
    EXPECT_EQ(DB->Benutzerdatenbank().BenutzerID("Niemand"), 0);
    EXPECT_EQ(Zeilen("SELECT Benutzer || '|' || VokNr || '|' || Zeitpunkt || '|' || Richtig || '|' || "
                     "KarteiVorher || '|' || KarteiNachher || '|' || Modus FROM Verlauf ORDER BY ID"),
              (std::vector<std::string>{id + "|1|45292.75|1|3|4|0", id + "|1|45292.8125|0|4|1|1"}));
    EXPECT_EQ(Zeilen("SELECT Kartei FROM vok_Anna"), std::vector<std::string>{"1"});
    // Nothing of the other tables changed shape.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM pragma_table_info('vok_Anna')"), 8);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM pragma_table_info('Benutzer')"), 3);
}

TEST_F(LernverlaufTest, store_EintragUndZeileGemeinsamOderGarNicht) {
    Hinzufuegen("Englisch", "", "Haus", "house", 2);
    auto vokabel = Erste();
    // Moves the entry from box 2 to 3 and creates the table, without which the trigger on Verlauf
    // could not be created.
    Urteilen(*vokabel, true, TestHeute + 0.5);
    const std::string zeileScheitert =
        "CREATE TRIGGER sperre BEFORE INSERT ON Verlauf BEGIN SELECT RAISE(ABORT, 'gesperrt'); END";
    const std::string eintragScheitert =
        "CREATE TRIGGER sperre BEFORE UPDATE ON vok_Anna BEGIN SELECT RAISE(ABORT, 'gesperrt'); END";
    // Each trigger lets one half of the write fail, first the history row, then the entry.
    // Whichever half fails, the other must be taken back too.
    for (const std::string& ausloeser : {zeileScheitert, eintragScheitert}) {
        SCOPED_TRACE(ausloeser);
        uSqlite::TVerbindung andere(DB->Datenbankpfad);
        andere.Ausfuehren(ausloeser);
        // Loaded afresh, because the object of the round before stands at box 1 although the file
        // still says 3.
        vokabel = Erste();
        const TUrteil urteil{false, vokabel->Kartei, TModus::Abfrage};
        vokabel->SetKartei(1);
        EXPECT_THROW(DB->UrteilSpeichern(*vokabel, urteil), std::runtime_error);
        EXPECT_EQ(Zeilen("SELECT Kartei FROM vok_Anna"), std::vector<std::string>{"3"});
        EXPECT_EQ(Zahl("SELECT COUNT(*) FROM Verlauf"), 1);
        // Both triggers have the same name, so the first must go before the second can be created.
        andere.Ausfuehren("DROP TRIGGER sperre");
    }

    // Inside a group of writes the judgement nests: one that fails takes back only itself.
    {
        uSqlite::TVerbindung andere(DB->Datenbankpfad);
        andere.Ausfuehren(zeileScheitert);
    }
    {
        // Two writes share this group: the new entry, which must survive, and the judgement, which
        // fails. Catching the exception and still closing the group must commit the first alone.
        TSchreibGruppe gruppe(*DB);
        Hinzufuegen("Englisch", "", "Baum", "tree");
        vokabel->SetKartei(1);
        EXPECT_THROW(DB->UrteilSpeichern(*vokabel, {false, 3, TModus::Abfrage}), std::runtime_error);
        gruppe.Abschliessen();
    }
    // Haus stays in box 3 despite the failed judgement, and Baum was stored in box 1.
    EXPECT_EQ(Zeilen("SELECT Kartei FROM vok_Anna ORDER BY VokNr"), (std::vector<std::string>{"3", "1"}));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM Verlauf"), 1);
    {
        uSqlite::TVerbindung andere(DB->Datenbankpfad);
        andere.Ausfuehren("DROP TRIGGER sperre");
    }
    // A judgement after the failures must work again, so no transaction may have been left open by
    // them.
    Urteilen(*vokabel, false, TestHeute + 0.7);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM Verlauf"), 2);
}

TEST_F(LernverlaufTest, store_LoeschenNimmtNurDieZeilenDesBenutzers) {
    TBenutzerDatenbank& registry = DB->Benutzerdatenbank();
    registry.BenutzerAnlegen("Bernd", "");
    // Each user gets one entry with two judgements, so four rows exist before the deletion.
    for (const char* name : {"Anna", "Bernd"}) {
        DB->SetBenutzer(name);
        Hinzufuegen("Englisch", "", "Haus", "house");
        auto vokabel = Erste();
        Urteilen(*vokabel, true, TestHeute + 0.5);
        Urteilen(*vokabel, false, TestHeute + 0.6);
    }
    const int64_t bernd = registry.BenutzerID("Bernd");
    EXPECT_TRUE(registry.BenutzerLoeschen("Anna"));
    EXPECT_EQ(Zeilen("SELECT DISTINCT Benutzer FROM Verlauf"),
              std::vector<std::string>{std::to_string(bernd)});
    // A new user of the old name has a new ID and no history of the old one.
    registry.BenutzerAnlegen("Anna", "");
    DB->SetBenutzer("Anna");
    // Anna had ID 1. If it were given out again, rows stored under that number would count for the
    // new user.
    EXPECT_NE(registry.BenutzerID("Anna"), 1);
    // The last element of ProTag is today, the day on which the judgements above were made.
    EXPECT_EQ(DB->GibLernverlauf().ProTag.back().Gesamt(), 0);
    DB->SetBenutzer("Bernd");
    EXPECT_EQ(DB->GibLernverlauf().ProTag.back().Gesamt(), 2);
}

TEST_F(LernverlaufTest, store_DateiOhneVerlauf) {
    Hinzufuegen("Englisch", "", "Haus", "house", 2, TestHeute);
    const std::vector<std::string> schema = Zeilen("SELECT name FROM sqlite_master ORDER BY name");
    const TLernverlauf zahlen = DB->GibLernverlauf();
    // The figures only read, so that they can be read on a connection of their own that cannot write.
    EXPECT_EQ(Zeilen("SELECT name FROM sqlite_master ORDER BY name"), schema);
    EXPECT_EQ(zahlen.ProKartei[1], 1);
    EXPECT_EQ(zahlen.Faellig[0], 1);
    EXPECT_EQ(zahlen.Serie, 0);
    EXPECT_TRUE(DB->Benutzerdatenbank().BenutzerLoeschen("Anna"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Verlauf'"), 0);
}

TEST_F(LernverlaufTest, store_FremderVerlaufWirdBeiseiteGelegt) {
    const std::string eigeneSpalten =
        "ID INTEGER PRIMARY KEY AUTOINCREMENT, Benutzer INTEGER, VokNr INTEGER, "
        "Zeitpunkt DOUBLE, Richtig INTEGER, KarteiVorher INTEGER, KarteiNachher "
        "INTEGER";
    struct TFall {
        const char* Name;
        std::vector<std::string> Schema; // the foreign table and what else the file holds
        const char* Beiseite;
    };
    const std::vector<TFall> faelle = {
        {"other columns",
         {"CREATE TABLE Verlauf (Nr INTEGER PRIMARY KEY, Wort VARCHAR)"},
         "Verlauf_alt_2024-01-01"},
        {"the own columns but one",
         {"CREATE TABLE Verlauf (" + eigeneSpalten + ")"},
         "Verlauf_alt_2024-01-01"},
        {"the own columns and one more",
         {"CREATE TABLE Verlauf (" + eigeneSpalten + ", Modus INTEGER, Notiz)"},
         "Verlauf_alt_2024-01-01"},
        {"another case, with the name of the own index",
         {"CREATE TABLE verlauf (Benutzer, Zeit)",
          "CREATE INDEX ix_Verlauf_Benutzer_Zeitpunkt ON verlauf (Zeit)"},
         "Verlauf_alt_2024-01-01"},
        {"the new name taken",
         {"CREATE TABLE Verlauf (Wort)", "CREATE TABLE \"verlauf_alt_2024-01-01\" (x)"},
         "Verlauf_alt_2024-01-01_2"},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        TearDown(); // a new file for each
        SetUp();
        Hinzufuegen("Englisch", "", "Haus", "house", 2, TestHeute);
        {
            uSqlite::TVerbindung andere(DB->Datenbankpfad);
            for (const std::string& sql : fall.Schema)
                andere.Ausfuehren(sql);
            andere.Ausfuehren("INSERT INTO Verlauf DEFAULT VALUES"); // one foreign row
        }
        const int64_t fremdeSpalten = Zahl("SELECT COUNT(*) FROM pragma_table_info('Verlauf')");
        // Before any judgement: the figures and the deletion of a user leave the foreign table alone.
        DB->Benutzerdatenbank().BenutzerAnlegen("Bernd", "");
        EXPECT_TRUE(DB->Benutzerdatenbank().BenutzerLoeschen("Bernd"));
        EXPECT_EQ(DB->GibLernverlauf().ProTag.back().Gesamt(), 0);
        EXPECT_EQ(Zahl("SELECT COUNT(*) FROM Verlauf"), 1);

        std::vector<std::string> protokoll;
        uProtokoll::SetZiel([&](const std::string& zeile) { protokoll.push_back(zeile); });
        auto vokabel = Erste();
        Urteilen(*vokabel, true, TestHeute + 0.5);
        Urteilen(*vokabel, false, TestHeute + 0.6);
        uProtokoll::SetZiel({});
        EXPECT_EQ(std::count(protokoll.begin(), protokoll.end(),
                             std::string("Fremde Tabelle Verlauf umbenannt in ") + fall.Beiseite),
                  1);
        EXPECT_EQ(Zeilen("SELECT Richtig || '|' || KarteiVorher FROM Verlauf ORDER BY ID"),
                  (std::vector<std::string>{"1|2", "0|3"}));
        EXPECT_EQ(Zahl("SELECT COUNT(*) FROM pragma_table_info('Verlauf')"), 8);
        EXPECT_EQ(Zeilen("SELECT tbl_name FROM sqlite_master WHERE name = 'ix_Verlauf_Benutzer_Zeitpunkt'"),
                  std::vector<std::string>{"Verlauf"});
        // The foreign rows are kept as they were.
        const std::string beiseite = std::string("\"") + fall.Beiseite + "\"";
        EXPECT_EQ(Zahl("SELECT COUNT(*) FROM " + beiseite), 1);
        EXPECT_EQ(Zahl("SELECT COUNT(*) FROM pragma_table_info('" + std::string(fall.Beiseite) + "')"),
                  fremdeSpalten);
        const TLernverlauf zahlen = DB->GibLernverlauf();
        EXPECT_EQ(zahlen.ProTag.back().Richtig, 1);
        EXPECT_EQ(zahlen.ProTag.back().Falsch, 1);
        EXPECT_TRUE(DB->Benutzerdatenbank().BenutzerLoeschen("Anna"));
        EXPECT_EQ(Zahl("SELECT COUNT(*) FROM Verlauf"), 0);
        EXPECT_EQ(Zahl("SELECT COUNT(*) FROM " + beiseite), 1);
    }
}

TEST_F(LernverlaufTest, store_ZahlenDesFortschritts) {
    // Entries: box, review date in days from today.
    const std::vector<std::pair<int, double>> eintraege = {
        {4, 100}, // judged below, then put back here
        {1, -40}, {1, 0},   {1, 0.5}, {2, -1}, {2, 1}, {2, 29}, {2, 29.25}, {3, 3},
        {3, 3},   {4, 100}, {5, 28},  {6, -9}, {6, 2}, {0, -1}, {9, 1},
    };
    for (const auto& [kartei, tage] : eintraege)
        Hinzufuegen("Englisch", "", "x", "y", kartei, TestHeute + tage);
    {
        // Values the program's own helper does not write: no box, a text as box, a fractional box
        // and no review date. The evaluation must neither fail on them nor count them in a wrong
        // place.
        uSqlite::TVerbindung andere(DB->Datenbankpfad);
        andere.Ausfuehren("INSERT INTO vok_Anna (Kartei, Abfragedatum) VALUES (NULL, 45292), ('abc', 45292), "
                          "(2.5, 45292), (1, NULL)");
    }
    struct TUrteilFall {
        int VorTagen;
        int Kartei;
        bool Richtig;
    };
    const std::vector<TUrteilFall> urteile = {
        {0, 1, true},  {0, 1, false}, {0, 2, true},   {1, 3, true},  {1, 3, true},
        {1, 3, false}, {2, 6, true},  {89, 4, false}, {90, 4, true}, // before the 90 days
        {-1, 1, true},                                               // tomorrow, after a change of the clock
    };
    auto vokabel = Erste();
    for (const TUrteilFall& fall : urteile) {
        // Sets the box directly instead of through SetKartei. The entry thus keeps its review date
        // 100 days ahead and appears in none of the due counts.
        vokabel->Kartei = fall.Kartei;
        uSystem::SetJetzt(TestHeute - fall.VorTagen + 0.4);
        DB->UrteilSpeichern(*vokabel, {fall.Richtig, fall.Kartei, TModus::Abfrage});
    }
    // The last judgement left box 1 in the entry; this puts back the box 4 that the counts below
    // expect.
    vokabel->Kartei = 4;
    DB->VokabelSpeichern(*vokabel);

    const TLernverlauf z = DB->GibLernverlauf();
    // The clock was last set to tomorrow, 45293.4, and the evaluation must still count from
    // TestHeute.
    EXPECT_EQ(z.Heute, TestHeute);
    // Box 1 has three entries from the list and the one without a date, so 4. The boxes 0, 9, 2.5,
    // NULL and 'abc' belong to none of the six.
    EXPECT_EQ(z.ProKartei, (std::array<int64_t, KarteiAnzahl>{4, 4, 2, 2, 1, 2}));
    // Box 6 counts as learned and is never due, so its entries at -9 and 2 are missing here; so is
    // the one in box 9 at 1.
    std::array<int64_t, VorschauTage> faellig{};
    faellig[0] = 5; // box 1 at -40 and 0, box 2 at -1, box 0 at -1, box 2.5 today
    faellig[1] = 2; // 0.5 is due from tomorrow on
    faellig[3] = 2;
    faellig[28] = 1;
    faellig[29] = 1; // 29.25 is due only on the 30th day, beyond the view
    EXPECT_EQ(z.Faellig, faellig);
    // Today's bar is the due line's count.
    EXPECT_EQ(z.Faellig[0], DB->GibAnzahl(FaelligVorlage));

    // ProTag runs from the oldest day to today, so 0 days ago is the last index, RueckblickTage -
    // 1.
    auto tag = [&](int vorTagen) {
        return z.ProTag[static_cast<std::size_t>(RueckblickTage - 1 - vorTagen)];
    };
    for (int vorTagen = 0; vorTagen < RueckblickTage; ++vorTagen) {
        SCOPED_TRACE(vorTagen);
        const std::pair<int64_t, int64_t> erwartet = vorTagen == 0    ? std::pair{2, 1}
                                                     : vorTagen == 1  ? std::pair{2, 1}
                                                     : vorTagen == 2  ? std::pair{1, 0}
                                                     : vorTagen == 89 ? std::pair{0, 1}
                                                                      : std::pair{0, 0};
        EXPECT_EQ(std::pair(tag(vorTagen).Richtig, tag(vorTagen).Falsch), erwartet);
    }
    // Right and wrong answers by the box before the judgement. Box 4 shows {0, 1}, as its right
    // answer is 90 days old and outside the window; tomorrow's right answer is missing from box 1
    // in the same way.
    const std::vector<std::pair<int64_t, int64_t>> proKartei = {{1, 1}, {1, 0}, {2, 1},
                                                                {0, 1}, {0, 0}, {1, 0}};
    for (int kartei = 1; kartei <= KarteiAnzahl; ++kartei) {
        SCOPED_TRACE(kartei);
        const TAntworten& a = z.ProKarteiVorher[static_cast<std::size_t>(kartei - 1)];
        EXPECT_EQ(std::pair(a.Richtig, a.Falsch), proKartei[static_cast<std::size_t>(kartei - 1)]);
    }
    // Today, yesterday and the day before have judgements, and the next older one is 89 days back.
    EXPECT_EQ(z.Serie, 3);
}

TEST_F(LernverlaufTest, store_HeuteFaelligeVonDerKleinerenSeite) {
    // Boxes and dates no window writes, around every bound the count is put together from.
    {
        uSqlite::TVerbindung andere(DB->Datenbankpfad);
        const double heute = TestHeute;
        andere.Ausfuehren(
            "INSERT INTO vok_Anna (Kartei, Abfragedatum) VALUES (0, " + std::to_string(heute) +
            "), (-3, 1), (1.5, 1), (5.5, 1), (5.99, NULL), (6, 1), (6.5, 1), (7, 1), ('abc', 1), "
            "(NULL, 1), (2, NULL), (2, 'morgen'), (3, " +
            std::to_string(heute + 1) + ")");
    }
    // Then thousands more of one kind each time: nearly all due, then nearly all due later.
    for (const int tage : {-3, 0, 5}) {
        SCOPED_TRACE(tage);
        {
            uSqlite::TVerbindung andere(DB->Datenbankpfad);
            andere.Ausfuehren("BEGIN");
            for (int i = 0; i < 6000; ++i)
                andere.Ausfuehren("INSERT INTO vok_Anna (Kartei, Abfragedatum) VALUES (" +
                                  std::to_string(1 + i % 5) + ", " + std::to_string(TestHeute + tage) + ")");
            andere.Ausfuehren("COMMIT");
        }
        const int64_t erwartet =
            Zahl("SELECT COUNT(*) FROM vok_Anna WHERE Abfragedatum <= " + std::to_string(TestHeute) +
                 " AND Kartei < 6");
        EXPECT_EQ(DB->GibLernverlauf().Faellig[0], erwartet);
        EXPECT_EQ(DB->GibFaelligeAnzahl(), erwartet);
    }
}

TEST_F(LernverlaufTest, store_InTeilenWieInEinemStueck) {
    // Judgements on every one of the 90 days and before, of several entries, some of them hard.
    for (int i = 0; i < 12; ++i)
        Hinzufuegen("Englisch", "", "Wort " + std::to_string(i), "word", 1 + i % 5);
    // The first judgement makes the table, long before the 90 days.
    Urteilen(*Erste(), true, TestHeute - 400);
    const std::string benutzer = std::to_string(Zahl("SELECT ID FROM Benutzer WHERE Benutzer = 'Anna'"));
    {
        uSqlite::TVerbindung andere(DB->Datenbankpfad);
        andere.Ausfuehren("BEGIN");
        for (int tag = -95; tag <= 0; ++tag)
            for (int i = 0; i < 12; ++i)
                andere.Ausfuehren("INSERT INTO Verlauf (Benutzer, VokNr, Zeitpunkt, Richtig, KarteiVorher, "
                                  "KarteiNachher, Modus) VALUES (" +
                                  benutzer + ", " + std::to_string(1 + i) + ", " +
                                  std::to_string(TestHeute + tag + 0.1 * (i % 9)) + ", " +
                                  std::to_string((i * 7 + tag) % 3 != 0 || i < 3 ? 0 : 1) + ", " +
                                  std::to_string(1 + (i + tag + 200) % 6) + ", 1, 0)");
        andere.Ausfuehren("COMMIT");
    }
    const TLernverlauf ganz = DB->GibLernverlauf();
    uTeilLesen::AbSchluesseln = 1;
    const TLernverlauf geteilt = DB->GibLernverlauf();
    uTeilLesen::AbSchluesseln = uTeilLesen::StandardAbSchluesseln;
    for (std::size_t tag = 0; tag < RueckblickTage; ++tag) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(geteilt.ProTag[tag].Richtig, ganz.ProTag[tag].Richtig);
        EXPECT_EQ(geteilt.ProTag[tag].Falsch, ganz.ProTag[tag].Falsch);
        EXPECT_GT(ganz.ProTag[tag].Gesamt(), 0);
    }
    for (std::size_t box = 0; box < KarteiAnzahl; ++box) {
        EXPECT_EQ(geteilt.ProKarteiVorher[box].Richtig, ganz.ProKarteiVorher[box].Richtig);
        EXPECT_EQ(geteilt.ProKarteiVorher[box].Falsch, ganz.ProKarteiVorher[box].Falsch);
    }
    EXPECT_EQ(geteilt.Schwierige, ganz.Schwierige);
    EXPECT_FALSE(ganz.Schwierige.empty());
    EXPECT_EQ(geteilt.Serie, ganz.Serie);
    EXPECT_EQ(geteilt.ProKartei, ganz.ProKartei);
    EXPECT_EQ(geteilt.Faellig, ganz.Faellig);
}

TEST_F(LernverlaufTest, store_TageInFolge) {
    struct TFall {
        const char* Name;
        std::vector<int> VorTagen; // days with a judgement
        int64_t Serie;
    };
    // Longer than the days in ProTag, so the run must not be cut off at the edge of that window.
    std::vector<int> langeSerie;
    for (int i = 1; i <= 400; ++i)
        langeSerie.push_back(i);
    const std::vector<TFall> faelle = {
        {"nothing yet", {}, 0},
        {"today only", {0}, 1},
        {"yesterday: today may still come", {1}, 1},
        {"the day before yesterday: broken", {2}, 0},
        {"a gap ends the run", {0, 1, 2, 4, 5}, 3},
        {"several per day count once", {0, 0, 0, 1, 1}, 2},
        {"yesterday back", {1, 2, 3}, 3},
        {"only in the future", {-3}, 0},
        {"400 days up to yesterday", langeSerie, 400},
    };
    // Another user's judgements on every day are not Anna's.
    DB->Benutzerdatenbank().BenutzerAnlegen("Bernd", "");
    DB->SetBenutzer("Bernd");
    Hinzufuegen("Englisch", "", "x", "y");
    auto fremde = Erste();
    for (int vorTagen = 0; vorTagen < 5; ++vorTagen)
        Urteilen(*fremde, false, TestHeute - vorTagen + 0.1);
    DB->SetBenutzer("Anna");
    Hinzufuegen("Englisch", "", "x", "y");
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        {
            uSqlite::TVerbindung andere(DB->Datenbankpfad);
            // Clears Anna's rows between the cases. The table exists by now because Bernd's
            // judgements created it.
            andere.Ausfuehren("DELETE FROM Verlauf WHERE Benutzer = 1");
        }
        auto vokabel = Erste();
        TSchreibGruppe gruppe(*DB); // one commit for the long run
        // 0.99 is shortly before midnight and must still count for the day it belongs to.
        for (const int vorTagen : fall.VorTagen)
            Urteilen(*vokabel, false, TestHeute - vorTagen + 0.99);
        gruppe.Abschliessen();
        EXPECT_EQ(DB->GibLernverlauf().Serie, fall.Serie);
    }
}

} // namespace
