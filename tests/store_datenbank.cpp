// SPDX-License-Identifier: GPL-3.0-or-later
// The vocabulary database against real files: templates, reading, adding, writing back, transactions,
// errors and damaged or locked files.
#include "store/uBenutzer.h"
#include "store/uProtokoll.h"
#include "store/uSqlite.h"
#include "store/uVokabelDatenbank.h"
#include "store_ohneSchreibrecht.h"
#include "tests/support/uTestUmgebung.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A second connection that looks at the file the way another program would.
int64_t Zahl(const std::string& datei, const std::string& sql) {
    // The connection is opened afresh for the call and closed on return, so it sees what is
    // committed and nothing a transaction still holds back. The result is the first column of the
    // first row; -1 means there was no row, which a COUNT never gives.
    uSqlite::TVerbindung verbindung(datei);
    uSqlite::TAnweisung abfrage(verbindung, sql);
    return abfrage.Schritt() ? abfrage.Ganzzahl(0) : -1;
}

// Builds ab single bytes followed by whole copies of zeichen, so that a character starts exactly
// at byte ab. The text may pass laenge because no copy is cut: 253 bytes and 16 times "€" make
// 301, not 300.
std::string Utf8Text(std::size_t laenge, const std::string& zeichen, std::size_t ab) {
    std::string text(ab, 'a');
    while (text.size() < laenge)
        text += zeichen;
    return text;
}

} // namespace

TEST(store_datenbank, ErsterStartLegtDateiUndBenutzertabelleAn) {
    TTestUmgebung u;
    const auto db = u.NeueDatenbank();
    const fs::path datei = u.BenutzerOrdner() / "vokabeln.db";
    EXPECT_EQ(db->Datenbankpfad, datei.string());
    EXPECT_TRUE(db->AktuellerBenutzer.empty());
    EXPECT_TRUE(db->Benutzerdatenbank().Benutzerliste.empty());
    // Asked through a second connection, so the table has to be in the file and not just in an
    // open transaction of db.
    EXPECT_EQ(Zahl(datei, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'Benutzer'"), 1);
}

// Without a user there is no table to put into a statement. The calls must be refused before
// anything reaches the log, and an unknown name must not become the current user.
TEST(store_datenbank, OhneBenutzerLaeuftNichts) {
    TTestUmgebung u;
    const auto db = u.NeueDatenbank();
    std::vector<std::string> protokoll;
    uProtokoll::SetZiel([&](const std::string& zeile) { protokoll.push_back(zeile); });
    const TVokabel v(0, "F", "K", "B", "Fr", db->Einstellungen.get());
    const std::function<void()> aufrufe[] = {
        [&] { db->GibVokabeln(FaelligVorlage); }, [&] { db->GibAlleVokabeln(); },
        [&] { db->VokabelHinzufuegen(v); },       [&] { db->VokabelSpeichern(v); },
        [&] { db->GibAnzahl(FaelligVorlage); },
    };
    for (const auto& aufruf : aufrufe) {
        // ADD_FAILURE records the failure and goes on, so one call that does not throw cannot hide
        // the results of the calls after it.
        try {
            aufruf();
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& fehler) {
            EXPECT_STREQ(fehler.what(), "Es ist kein Benutzer angegeben!");
        }
    }
    // The target holds a reference to the local protokoll, so it has to be taken away before that
    // vector goes out of scope.
    uProtokoll::SetZiel({});
    EXPECT_TRUE(protokoll.empty());
    db->SetBenutzer("Niemand");
    EXPECT_TRUE(db->AktuellerBenutzer.empty());
}

// Due means a date up to today, 45292 here, and a box below 6. Hund is due today in box 1 and
// Katze since ten days in box 5; Maus fails on the date and Pferd on the box.
TEST_F(DatenbankTest, store_FaelligeVorlage) {
    Hinzufuegen("Englisch", "Tiere", "Hund", "dog", 1, TestHeute);
    Hinzufuegen("Englisch", "Tiere", "Katze", "cat", 5, TestHeute - 10);
    Hinzufuegen("Englisch", "Tiere", "Maus", "mouse", 2, TestHeute + 1);  // tomorrow
    Hinzufuegen("Englisch", "Tiere", "Pferd", "horse", 6, TestHeute - 1); // learned
    DB->Benutzerdatenbank().BenutzerAnlegen("Bert", "x");
    DB->SetBenutzer("Bert");
    Hinzufuegen("Latein", "", "Haus", "domus", 1, TestHeute); // another user's
    DB->SetBenutzer("Anna");

    std::vector<std::string> protokoll;
    uProtokoll::SetZiel([&](const std::string& zeile) { protokoll.push_back(zeile); });
    TVokabelListe faellig = DB->GibVokabeln(FaelligVorlage);
    uProtokoll::SetZiel({});
    ASSERT_EQ(faellig.size(), 2u);
    // Without ORDER BY the rows come as the database finds them (here by the index of due entries).
    std::sort(faellig.begin(), faellig.end(),
              [](const auto& a, const auto& b) { return a->VokNr < b->VokNr; });
    EXPECT_EQ(faellig[0]->Bekannt, "Hund");
    EXPECT_EQ(faellig[1]->Bekannt, "Katze");
    EXPECT_EQ(faellig[1]->Kartei, 5);
    EXPECT_EQ(faellig[1]->Abfragedatum, TestHeute - 10);
    EXPECT_EQ(faellig[1]->Einstellungen, DB->Einstellungen.get());
    ASSERT_EQ(protokoll.size(), 1u);
    EXPECT_EQ(protokoll[0], "SELECT * FROM \"vok_Anna\" WHERE Abfragedatum <= 45292 AND Kartei < 6");
    EXPECT_EQ(DB->GibAnzahl(FaelligVorlage), 2);
    // The semicolon and blanks at the end of a template must not disturb the count. It is 4 and
    // not 5 because Bert's entry lies in a table of his own.
    EXPECT_EQ(DB->GibAnzahl("SELECT * FROM <benutzer> ;  "), 4);
    EXPECT_EQ(DB->GibAlleVokabeln().size(), 4u);
}

// Placeholders are replaced once, at their first place outside a literal. Whoever changes this
// must keep both halves: a second one outside stays as it is, and one inside quotes is the user's
// own text.
TEST_F(DatenbankTest, store_PlatzhalterNurEinmal) {
    Hinzufuegen("Englisch", "", "Hund", "dog");
    // The second <benutzer> stays and makes the statement fail; the first was replaced.
    EXPECT_THROW(DB->GibVokabeln("SELECT * FROM <benutzer> WHERE Fach IN (SELECT Fach FROM <benutzer>)"),
                 std::runtime_error);
    Hinzufuegen("Englisch", "", "Text", "<datumStr>");
    // A placeholder inside a literal is a typed value: it stays, and the first one outside is replaced.
    const TVokabelListe gefunden =
        DB->GibVokabeln("SELECT * FROM <benutzer> WHERE Fremd = '<datumStr>' AND Abfragedatum = <datumStr>");
    ASSERT_EQ(gefunden.size(), 1u);
    EXPECT_EQ(gefunden[0]->Bekannt, "Text");
    // Both placeholders stand inside the literal here and must stay there as text. No subject has
    // that name, so the count is 0 and no error arises.
    EXPECT_EQ(DB->GibAnzahl("SELECT * FROM <benutzer> WHERE Fach = " + SqlText("<benutzer> <datumStr>")), 0);
    // The reverse order of the query before: the date outside comes first and is replaced, the
    // literal after it stays. The entry whose Fremd is that very text drops out, which leaves
    // Hund.
    EXPECT_EQ(DB->GibVokabeln("SELECT * FROM <benutzer> WHERE Abfragedatum = <datumStr> AND Fremd <> "
                              "'<datumStr>'")
                  .size(),
              1u);
    // GibAlleVokabeln inserts no date.
    EXPECT_EQ(DB->BenutzerEinsetzen("<benutzer> <benutzer> <datumStr>"),
              "\"vok_Anna\" <benutzer> <datumStr>");
}

TEST_F(DatenbankTest, store_HinzufuegenSpeichertUnveraendert) {
    // Quotes, a semicolon and a comment sign would break a statement that had the texts pasted in.
    // Box 9 and the odd dates show that adding neither checks nor corrects the numbers.
    TVokabel v(17, "Fach 'x'", "Kat \"y\"", "a;b -- c", "Äöü ß", 9, 100, 200, nullptr);
    DB->VokabelHinzufuegen(v);
    DB->VokabelHinzufuegen(v);
    // The number in the object plays no part in adding: the file hands out 1 and 2, and v keeps
    // its 17. A caller that needs the new key has to read the entry again.
    EXPECT_EQ(v.VokNr, 17);
    const TVokabelListe alle = DB->GibAlleVokabeln();
    ASSERT_EQ(alle.size(), 2u);
    EXPECT_EQ(alle[0]->VokNr, 1);
    EXPECT_EQ(alle[1]->VokNr, 2);
    EXPECT_EQ(alle[1]->Fach, "Fach 'x'");
    EXPECT_EQ(alle[1]->Kategorie, "Kat \"y\"");
    EXPECT_EQ(alle[1]->Bekannt, "a;b -- c");
    EXPECT_EQ(alle[1]->Fremd, "Äöü ß");
    EXPECT_EQ(alle[1]->Kartei, 9);
    EXPECT_EQ(alle[1]->Erstellungsdatum, 100);
    EXPECT_EQ(alle[1]->Abfragedatum, 200);
}

TEST_F(DatenbankTest, store_SpeichernAendertGenauEineZeile) {
    for (int i = 0; i < 3; ++i)
        Hinzufuegen("Englisch", "", "Wort " + std::to_string(i), "word");
    TVokabelListe alle = DB->GibAlleVokabeln();
    // The middle of three rows, so that a write to the wrong key would show in a neighbour. The
    // reference points into alle, which has to outlive it.
    TVokabel& mitte = *alle[1];
    // Setting the box also moves the query date: box 3 puts it ten days after today, 45302, which
    // the query below looks for together with the changed text.
    mitte.SetKartei(3);
    mitte.Fremd = "neu";
    DB->VokabelSpeichern(mitte);
    const std::string datei = DB->Datenbankpfad;
    EXPECT_EQ(Zahl(datei, "SELECT COUNT(*) FROM vok_Anna WHERE Kartei = 3"), 1);
    EXPECT_EQ(
        Zahl(datei, "SELECT VokNr FROM vok_Anna WHERE Kartei = 3 AND Fremd = 'neu' AND Abfragedatum = " +
                        std::to_string(static_cast<int>(TestHeute) + 10)),
        mitte.VokNr);
    // A key that no row has changes nothing.
    TVokabel fremd(999, "X", "X", "X", "X", 2, 1, 1, nullptr);
    // Saving is an update and not an insert: with an unknown key it neither throws nor adds a row.
    DB->VokabelSpeichern(fremd);
    EXPECT_EQ(Zahl(datei, "SELECT COUNT(*) FROM vok_Anna WHERE Fach = 'X'"), 0);
}

// Switching the user between writes must switch the table too. A write statement kept from the
// user before would put "B" into Anna's table or the second "A" into Bert's.
TEST_F(DatenbankTest, store_SchreibanweisungFolgtDemBenutzer) {
    DB->Benutzerdatenbank().BenutzerAnlegen("Bert", "x");
    Hinzufuegen("A", "", "1", "1");
    DB->SetBenutzer("Bert");
    Hinzufuegen("B", "", "2", "2");
    DB->SetBenutzer("Anna");
    Hinzufuegen("A", "", "3", "3");
    EXPECT_EQ(Zahl(DB->Datenbankpfad, "SELECT COUNT(*) FROM vok_Anna WHERE Fach = 'A'"), 2);
    EXPECT_EQ(Zahl(DB->Datenbankpfad, "SELECT COUNT(*) FROM vok_Bert WHERE Fach = 'B'"), 1);
}

// Texts are cut to at most 255 bytes, and never inside a UTF-8 character: if the last one does not
// fit whole it goes entirely, so the result may be up to three bytes shorter.
TEST_F(DatenbankTest, store_TexteUeber255BytesWerdenGekuerzt) {
    const struct {
        const char* Name;
        std::string Text;
        std::size_t Erwartet;
    } faelle[] = {
        {"ASCII 300", std::string(300, 'x'), 255},
        {"genau 255", std::string(255, 'x'), 255},
        {"ü über die Grenze", Utf8Text(300, "ü", 254), 254},    // bytes 254/255 would split it
        {"€ über die Grenze", Utf8Text(300, "€", 253), 253},    // three bytes from 253
        {"😀 über die Grenze", Utf8Text(300, "😀", 252), 252},    // four bytes from 252
        {"ü endet genau an 255", Utf8Text(300, "ü", 253), 255}, // 253+2 = 255
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        TVokabel v(0, fall.Text, "k", fall.Text, "f", 1, 0, 0, nullptr);
        DB->VokabelHinzufuegen(v);
        const TVokabelListe alle = DB->GibAlleVokabeln();
        ASSERT_FALSE(alle.empty());
        const TVokabel& gelesen = *alle.back();
        EXPECT_EQ(gelesen.Bekannt, fall.Text.substr(0, fall.Erwartet));
        // The same text went into both fields, so the limit has to hold for the subject as for the
        // known word.
        EXPECT_EQ(gelesen.Fach, gelesen.Bekannt);
        EXPECT_EQ(TextKuerzen(fall.Text), gelesen.Bekannt);
        // For a text SQLite's length() counts characters; the cast to BLOB makes it count bytes.
        // Zahl reads just the first row, and the descending order makes that the entry added last.
        EXPECT_EQ(
            Zahl(DB->Datenbankpfad, "SELECT length(CAST(Bekannt AS BLOB)) FROM vok_Anna ORDER BY VokNr DESC"),
            static_cast<int64_t>(fall.Erwartet));
    }
}

TEST_F(DatenbankTest, store_NullWerteLesenSichLeer) {
    {
        uSqlite::TVerbindung andere(DB->Datenbankpfad);
        // Names no column but the key, so the others stay without a value from the store. The
        // braces close this connection before DB reads.
        andere.Ausfuehren("INSERT INTO vok_Anna (VokNr) VALUES (NULL)");
    }
    const TVokabelListe alle = DB->GibAlleVokabeln();
    ASSERT_EQ(alle.size(), 1u);
    EXPECT_EQ(alle[0]->Fach, "");
    EXPECT_EQ(alle[0]->Fremd, "");
    // A missing number reads as 0 and a missing text as empty, so callers never have to tell NULL
    // apart.
    EXPECT_EQ(alle[0]->Kartei, 0);
    EXPECT_EQ(alle[0]->Abfragedatum, 0);
}

// SQLite's messages for a bad statement or an unknown table reach the caller word for word. The
// store adds two of its own: for a result without the key column, which SQLite itself accepts, and
// for an empty template.
TEST_F(DatenbankTest, store_FehlerDerAnweisungen) {
    Hinzufuegen("A", "", "1", "1");
    const struct {
        const char* Vorlage;
        const char* Meldung;
    } faelle[] = {
        {"SELEKT * FROM <benutzer>", "near \"SELEKT\": syntax error"},
        {"SELECT Fach, Kategorie, Bekannt, Fremd, Kartei, Erstellungsdatum, Abfragedatum FROM <benutzer>",
         "Feld nicht gefunden: \"VokNr\""},
        {"SELECT * FROM \"vok_Niemand\"", "no such table: vok_Niemand"},
        {"", "Die Anweisung ist leer."},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Vorlage);
        try {
            DB->GibVokabeln(fall.Vorlage);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& fehler) {
            EXPECT_STREQ(fehler.what(), fall.Meldung);
        }
    }
    // The user's table missing: SQLite's error reaches the caller, also for writes.
    uSqlite::TVerbindung andere(DB->Datenbankpfad);
    // The table goes away through another connection after DB has already written to it once. DB
    // learns of it at its next statement and has to report it then, for reading and for writing.
    andere.Ausfuehren("DROP TABLE vok_Anna");
    EXPECT_THROW(DB->GibAlleVokabeln(), std::runtime_error);
    const TVokabel v(0, "F", "K", "B", "Fr", nullptr);
    try {
        DB->VokabelHinzufuegen(v);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& fehler) {
        EXPECT_STREQ(fehler.what(), "no such table: vok_Anna");
    }
}

TEST_F(DatenbankTest, store_SchreibGruppeSchreibtErstAmEnde) {
    // From here on the writes belong to one transaction that ends with Abschliessen.
    TSchreibGruppe gruppe(*DB);
    for (int i = 0; i < 3; ++i)
        Hinzufuegen("Import", "", std::to_string(i), "x");
    TVokabelListe alle = DB->GibAlleVokabeln();
    EXPECT_EQ(alle.size(), 3u); // this connection sees its own writes
    alle[0]->Fremd = "geändert";
    {
        TSchreibGruppe innen(*DB); // joins the outer group: its end commits nothing
        DB->VokabelSpeichern(*alle[0]);
        innen.Abschliessen();
    }
    {
        // Another program neither waits long nor sees them yet.
        uSqlite::TVerbindung andere(DB->Datenbankpfad, 0);
        // With a wait of 0 this would fail at once if the open group blocked readers. The
        // statement stops on its row and still holds its read, so the braces must end it before
        // the group commits.
        uSqlite::TAnweisung zaehlen(andere, "SELECT COUNT(*) FROM vok_Anna");
        ASSERT_TRUE(zaehlen.Schritt());
        EXPECT_EQ(zaehlen.Ganzzahl(0), 0);
    }
    // The outer group commits now: three new rows and the change made within the inner one arrive
    // together.
    gruppe.Abschliessen();
    EXPECT_EQ(Zahl(DB->Datenbankpfad, "SELECT COUNT(*) FROM vok_Anna"), 3);
    EXPECT_EQ(Zahl(DB->Datenbankpfad, "SELECT COUNT(*) FROM vok_Anna WHERE Fremd = 'geändert'"), 1);
    gruppe.Abschliessen(); // twice does no harm
}

// SetBenutzer with an unknown name leaves no current user, so the second entry throws and
// Abschliessen is never reached. The group's destructor then commits the first entry, in contrast
// to Verwerfen, which drops what was written.
TEST_F(DatenbankTest, store_SchreibGruppeBehaeltBeiFehlerDasGeschriebene) {
    // The error leaves the group: what was written before it is committed on the way out.
    EXPECT_THROW(
        {
            TSchreibGruppe gruppe(*DB);
            Hinzufuegen("Import", "", "1", "x");
            DB->SetBenutzer("Niemand");
            Hinzufuegen("Import", "", "2", "x");
            gruppe.Abschliessen();
        },
        std::runtime_error);
    EXPECT_EQ(Zahl(DB->Datenbankpfad, "SELECT COUNT(*) FROM vok_Anna"), 1);
    // No group is left open: the next one begins afresh.
    DB->SetBenutzer("Anna");
    // Had the failed group left its transaction open, this one would join it or fail to begin. One
    // row kept and one added make 2.
    TSchreibGruppe naechste(*DB);
    Hinzufuegen("Import", "", "3", "x");
    naechste.Abschliessen();
    EXPECT_EQ(Zahl(DB->Datenbankpfad, "SELECT COUNT(*) FROM vok_Anna"), 2);
}

// A cancelled import takes back everything it wrote, the keys handed out among it: the file is as before.
TEST_F(DatenbankTest, store_VerworfeneSchreibGruppeNimmtAllesZurueck) {
    // Takes key 1 and lies outside the group, so it has to survive the discarding.
    Hinzufuegen("Alt", "", "0", "x");
    {
        TSchreibGruppe gruppe(*DB);
        for (int i = 1; i <= 3; ++i)
            Hinzufuegen("Import", "", std::to_string(i), "x");
        // Takes the three rows back at once. The object lives on to the end of the block, and its
        // destructor must know that nothing is left to commit.
        gruppe.Verwerfen();
    } // the destructor commits nothing more
    EXPECT_EQ(Zahl(DB->Datenbankpfad, "SELECT COUNT(*) FROM vok_Anna"), 1);
    Hinzufuegen("Neu", "", "4", "x");
    // The discarded rows had taken the keys 2 to 4. The new entry getting 2 again shows that the
    // key counter went back along with the rows.
    EXPECT_EQ(Zahl(DB->Datenbankpfad, "SELECT MAX(VokNr) FROM vok_Anna"), 2);
}

// A read statement that is not reset keeps its transaction, and with it a lock that can hold up
// other programs. A list, a count and a password check must leave none behind.
TEST_F(DatenbankTest, store_LeserHaeltKeineTransaktionOffen) {
    Hinzufuegen("A", "", "1", "1");
    DB->GibAlleVokabeln();
    DB->GibAnzahl(FaelligVorlage);
    DB->Benutzerdatenbank().PasswortKorrekt("Anna", "x");
    // Another connection can write at once (no wait allowed).
    uSqlite::TVerbindung andere(DB->Datenbankpfad, 0);
    EXPECT_NO_THROW(andere.Ausfuehren("INSERT INTO vok_Anna (Fach) VALUES ('andere')"));
}

TEST_F(DatenbankTest, store_SchreibenWartetAufKurzeSperre) {
    // After BEGIN IMMEDIATE this connection belongs to the thread alone until the join; the main
    // thread uses DB's own one meanwhile.
    uSqlite::TVerbindung andere(DB->Datenbankpfad, 0);
    // Takes the write lock at once, without waiting for a first write, so the entry below surely
    // meets it.
    andere.Ausfuehren("BEGIN IMMEDIATE");
    std::thread loesen([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        andere.Ausfuehren("COMMIT");
    });
    // The expectation catches a thrown error, so the join below is reached in either case. Leaving
    // with the thread still joinable would end the whole program.
    EXPECT_NO_THROW(Hinzufuegen("A", "", "während der Sperre", "1"));
    loesen.join();
    EXPECT_EQ(Zahl(DB->Datenbankpfad, "SELECT COUNT(*) FROM vok_Anna"), 1);
}

TEST_F(DatenbankTest, store_ProtokollNenntJedeAnweisung) {
    std::vector<std::string> protokoll;
    uProtokoll::SetZiel([&](const std::string& zeile) { protokoll.push_back(zeile); });
    Hinzufuegen("A", "", "1", "1");
    Hinzufuegen("A", "", "2", "2");
    DB->VokabelSpeichern(*DB->GibAlleVokabeln()[0]);
    uProtokoll::SetZiel({});
    // One line for each statement run: two inserts, the reading that fetches the entry to save,
    // and the update. The values do not appear, since they are bound to the question marks.
    ASSERT_EQ(protokoll.size(), 4u);
    EXPECT_EQ(protokoll[0],
              "INSERT INTO \"vok_Anna\" (\"Fach\", \"Kategorie\", \"Bekannt\", \"Fremd\", \"Kartei\", "
              "\"Erstellungsdatum\", \"Abfragedatum\") VALUES (?, ?, ?, ?, ?, ?, ?)");
    EXPECT_EQ(protokoll[1], protokoll[0]);
    EXPECT_EQ(protokoll[2], "SELECT * FROM \"vok_Anna\"");
    // rfind with position 0 can match at the very start only, so this tests the beginning of the
    // line and leaves the other columns open.
    EXPECT_EQ(protokoll[3].rfind("UPDATE \"vok_Anna\" SET \"Fach\" = ?", 0), 0u) << protokoll[3];
}

TEST(store_datenbank, KeineDatenbankDatei) {
    TTestUmgebung u;
    auto einstellungen = u.NeueEinstellungen();
    const fs::path datei = u.BenutzerOrdner() / "vokabeln.db";
    // A fixed pattern instead of random bytes, so that each run is the same. It begins with 13 and
    // 151, while a SQLite file begins with the letter S, which is 83.
    std::string muell(4096, '\0');
    for (std::size_t i = 0; i < muell.size(); ++i)
        muell[i] = static_cast<char>((i * 7919 + 13) % 251);
    DateiSchreiben(datei, muell);
    try {
        TVokabelDatenbank db(std::move(einstellungen));
        FAIL() << "no error";
    } catch (const std::runtime_error& fehler) {
        EXPECT_STREQ(fehler.what(), "Die Datei ist keine Datenbank (file is not a database)");
    }
    // Refusing the file must leave it byte for byte as it was: it may be something the user still
    // needs.
    EXPECT_EQ(DateiLesen(datei), muell);
    // The settings and the file itself. A third entry would be a journal or some other file left
    // behind by the attempt.
    EXPECT_EQ(std::distance(fs::directory_iterator(u.BenutzerOrdner()), fs::directory_iterator()), 2);
}

TEST(store_datenbank, SchreibgeschuetzterOrdner) {
    TTestUmgebung u;
    // Writes the settings while the folder still allows it. Their text is kept to show that the
    // failed start did not touch them.
    u.NeueEinstellungen();
    const std::string cfg = DateiLesen(u.BenutzerOrdner() / "einstellungen.cfg");
    OhneSchreibrecht(u.Wurzel, [&] {
        // The folder can still be read and entered, but no file can be created in it, so opening a
        // database that does not exist yet must fail.
        chmod(u.BenutzerOrdner().c_str(), 0555);
        auto einstellungen = u.NeueEinstellungen();
        std::string meldung;
        try {
            TVokabelDatenbank db(std::move(einstellungen));
            // The lambda reports by the text it returns, so a missing error becomes a text of its
            // own instead of a gtest failure.
            return std::string("no error");
        } catch (const std::runtime_error& fehler) {
            meldung = fehler.what();
        }
        return Vergleich("Meldung", meldung,
                         "Die Datenbankdatei kann nicht geöffnet werden: " +
                             (u.BenutzerOrdner() / "vokabeln.db").string() +
                             " (unable to open database file)") +
               Vergleich("Datenbank", fs::exists(u.BenutzerOrdner() / "vokabeln.db") ? "da" : "fehlt",
                         "fehlt") +
               Vergleich("Einstellungen", DateiLesen(u.BenutzerOrdner() / "einstellungen.cfg"), cfg);
    });
}

TEST(store_datenbank, SchreibgeschuetzteDatenbankLiestNoch) {
    TTestUmgebung u;
    {
        // The braces close this database before its bytes are taken, so that vorher is the
        // finished file.
        const auto db = u.NeueDatenbank();
        db->Benutzerdatenbank().BenutzerAnlegen("Anna", "x");
        db->SetBenutzer("Anna");
        db->VokabelHinzufuegen(TVokabel(0, "F", "K", "B", "Fr", db->Einstellungen.get()));
    }
    const fs::path datei = u.BenutzerOrdner() / "vokabeln.db";
    const std::string vorher = DateiLesen(datei);
    OhneSchreibrecht(u.Wurzel, [&] {
        // This time the file is protected and not the folder. Opening and reading must go on
        // working, and the error may come only with the first write.
        chmod(datei.c_str(), 0444);
        const auto db = u.NeueDatenbank();
        db->SetBenutzer("Anna");
        std::string meldung;
        if (db->GibAlleVokabeln().size() != 1)
            return std::string("not readable");
        try {
            db->VokabelHinzufuegen(TVokabel(0, "F", "K", "B", "Fr", db->Einstellungen.get()));
            return std::string("no error");
        } catch (const std::runtime_error& fehler) {
            meldung = fehler.what();
        }
        return Vergleich("Meldung", meldung,
                         "Die Datenbank ist schreibgeschützt (attempt to write a readonly database)") +
               Vergleich("Datei", DateiLesen(datei) == vorher ? "gleich" : "anders", "gleich");
    });
}

TEST(store_datenbank, FehlenderOrdner) {
    TTestUmgebung u;
    auto einstellungen = u.NeueEinstellungen();
    // The empty last part gives the path a separator at its end, as a folder name to which the
    // file name is added.
    einstellungen->Speicherpfad = (u.Wurzel / "fehlt" / "").string();
    EXPECT_THROW(TVokabelDatenbank db(std::move(einstellungen)), std::runtime_error);
    // The store must not create a missing folder on its own.
    EXPECT_FALSE(fs::exists(u.Wurzel / "fehlt"));
}

TEST(store_datenbank, BenutzertabelleWirdNeuAngelegt) {
    TTestUmgebung u;
    // The database is a temporary that ends with this statement, so the file is closed before the
    // other connection drops the table.
    u.NeueDatenbank()->Benutzerdatenbank().BenutzerAnlegen("Anna", "x");
    {
        uSqlite::TVerbindung andere((u.BenutzerOrdner() / "vokabeln.db").string());
        andere.Ausfuehren("DROP TABLE Benutzer");
    }
    const auto db = u.NeueDatenbank();
    // The table comes back empty: Anna is no longer listed, although the drop did not touch her
    // own table of entries.
    EXPECT_TRUE(db->Benutzerdatenbank().Benutzerliste.empty());
    EXPECT_TRUE(db->Benutzerdatenbank().BenutzerAnlegen("Bert", "x"));
}

TEST(store_datenbank, IndizesKommenZuAltenDateienDazu) {
    TTestUmgebung u;
    const fs::path datei = u.BenutzerOrdner() / "vokabeln.db";
    // Counts through a fresh connection at each call, so it sees what has reached the file. The
    // name pattern leaves out indexes that SQLite makes by itself.
    auto indizes = [&] {
        return Zahl(datei.string(), "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = "
                                    "'vok_Anna' AND name LIKE 'idx%'");
    };
    {
        const auto db = u.NeueDatenbank();
        db->Benutzerdatenbank().BenutzerAnlegen("Anna", "x");
        EXPECT_EQ(indizes(), 3); // a new user's table has them at once
        db->SetBenutzer("Anna");
        db->VokabelHinzufuegen(TVokabel(0, "F", "K", "B", "Fr", db->Einstellungen.get()));
    }
    // A file an older copy made: the table alone.
    {
        uSqlite::TVerbindung verbindung(datei.string());
        for (const char* zweck : {"Faellig", "Fach", "Kartei"})
            verbindung.Ausfuehren("DROP INDEX \"idx_vok_Anna#" + std::string(zweck) + "\"");
    }
    ASSERT_EQ(indizes(), 0);
    // Taken while the file has no index, to show below that the attempt on a protected file
    // changes no byte.
    const std::string ohne = DateiLesen(datei);
    // Where the file cannot take them, everything still works, only without.
    OhneSchreibrecht(u.Wurzel, [&] {
        chmod(datei.c_str(), 0444);
        const auto db = u.NeueDatenbank();
        db->SetBenutzer("Anna");
        // Being unable to create them is an answer and not an error: the call returns false, and
        // the queries after it give the same results without an index.
        const bool angelegt = db->IndizesAnlegen();
        return Vergleich("angelegt", angelegt ? "ja" : "nein", "nein") +
               Vergleich("fällig", std::to_string(db->GibFaelligeAnzahl()), "1") +
               Vergleich("Fächer", std::to_string(db->GibFaecherUndKategorien().first.size()), "1") +
               Vergleich("Datei", DateiLesen(datei) == ohne ? "gleich" : "anders", "gleich");
    });
    // On a connection of its own, as the login has them made off the windows' thread, while the windows'
    // own connection is open.
    const auto db = u.NeueDatenbank();
    db->SetBenutzer("Anna");
    // The static form takes the path and the user, opens its own connection and does not need db,
    // which stays open beside it.
    EXPECT_TRUE(TVokabelDatenbank::IndizesAnlegen(db->Datenbankpfad, "Anna"));
    EXPECT_EQ(indizes(), 3);
    EXPECT_TRUE(db->IndizesAnlegen()); // once there, nothing more happens
    EXPECT_EQ(db->GibAlleVokabeln().size(), 1u);
    // A path that cannot be opened gives false as well, so a caller on another thread has no
    // exception to catch here.
    EXPECT_FALSE(TVokabelDatenbank::IndizesAnlegen((u.Wurzel / "fehlt" / "vokabeln.db").string(), "Anna"));
}
