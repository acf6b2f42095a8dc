// SPDX-License-Identifier: GPL-3.0-or-later
// SQLite's errors as the user reads them: the codes a user meets in German with SQLite's text after it,
// every other code as SQLite gives it, and the texts of real errors on real connections.
#include "store/uSqlite.h"
#include "tests/support/uTestUmgebung.h"

#include <sqlite3.h>

#include <functional>

using uSqlite::Fehlertext;

namespace {

// Turns the outcome of a call into text that EXPECT_EQ can compare. A call that throws nothing
// gives "kein Fehler", so a missing error shows up as a readable mismatch. An exception that is no
// std::runtime_error passes through and fails the test.
std::string Fehler(const std::function<void()>& tun) {
    try {
        tun();
    } catch (const std::runtime_error& fehler) {
        return fehler.what();
    }
    return "kein Fehler";
}

} // namespace

TEST(store_meldungen, DeutscheTexteMitDemTextVonSqlite) {
    struct TFall {
        int Ergebnis;
        const char* Text;
        const char* Ort;
        const char* Erwartet;
    };
    // The extended codes carry their primary code in the low byte: SQLITE_IOERR_FSYNC is 1034, or
    // 4 * 256 + 10, and 10 is SQLITE_IOERR. A place given with a translated code stands before
    // SQLite's text, with any other code it comes after it.
    const TFall faelle[] = {
        {SQLITE_FULL, "database or disk is full", "", "Der Datenträger ist voll (database or disk is full)"},
        {SQLITE_BUSY, "database is locked", "",
         "Die Datenbank ist gerade von einem anderen Programm gesperrt (database is locked)"},
        {SQLITE_LOCKED, "database table is locked", "",
         "Die Datenbank ist gerade gesperrt (database table is locked)"},
        {SQLITE_READONLY, "attempt to write a readonly database", "",
         "Die Datenbank ist schreibgeschützt (attempt to write a readonly database)"},
        {SQLITE_CANTOPEN, "unable to open database file", "/a/vokabeln.db",
         "Die Datenbankdatei kann nicht geöffnet werden: /a/vokabeln.db (unable to open database file)"},
        {SQLITE_CORRUPT, "database disk image is malformed", "",
         "Die Datenbankdatei ist beschädigt (database disk image is malformed)"},
        {SQLITE_NOTADB, "file is not a database", "",
         "Die Datei ist keine Datenbank (file is not a database)"},
        {SQLITE_IOERR, "disk I/O error", "",
         "Die Datenbankdatei kann nicht gelesen oder geschrieben werden (disk I/O error)"},
        {SQLITE_PERM, "access permission denied", "",
         "Der Zugriff auf die Datenbank ist nicht erlaubt (access permission denied)"},
        // An extended code counts as its primary one.
        {SQLITE_IOERR_FSYNC, "disk I/O error", "",
         "Die Datenbankdatei kann nicht gelesen oder geschrieben werden (disk I/O error)"},
        {SQLITE_BUSY_SNAPSHOT, "database is locked", "",
         "Die Datenbank ist gerade von einem anderen Programm gesperrt (database is locked)"},
        // Every other code keeps SQLite's text alone, as before.
        {SQLITE_ERROR, "no such table: vok_Anna", "", "no such table: vok_Anna"},
        {SQLITE_CONSTRAINT, "UNIQUE constraint failed: Benutzer.Benutzer", "",
         "UNIQUE constraint failed: Benutzer.Benutzer"},
        {SQLITE_ERROR, "no such table: x", "/a/vokabeln.db", "no such table: x: /a/vokabeln.db"},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Erwartet);
        EXPECT_EQ(Fehlertext(fall.Ergebnis, fall.Text, fall.Ort), fall.Erwartet);
    }
    // With the code alone, the text in brackets is SQLite's general one for that code.
    EXPECT_EQ(Fehlertext(SQLITE_FULL), "Der Datenträger ist voll (database or disk is full)");
}

// What the connections of the store raise when the situation is real.
TEST(store_meldungen, EchteFehlerDerVerbindung) {
    TTestUmgebung u;
    const std::string datei = (u.Wurzel / "test.db").string();
    uSqlite::TVerbindung eine(datei);
    eine.Ausfuehren("CREATE TABLE t (x)");

    // A second connection to the same file is needed: a lock held by one connection is what makes
    // SQLite report SQLITE_BUSY to another.
    uSqlite::TVerbindung andere(datei, 0);
    eine.Ausfuehren("BEGIN EXCLUSIVE");
    EXPECT_EQ(Fehler([&] { andere.Ausfuehren("INSERT INTO t VALUES (1)"); }),
              "Die Datenbank ist gerade von einem anderen Programm gesperrt (database is locked)");
    // Ends the lock and the transaction, so that the insert below fails for want of pages and for
    // no other reason.
    eine.Ausfuehren("COMMIT");

    // The file may grow by no page.
    eine.Ausfuehren("PRAGMA max_page_count = " + std::to_string([&] {
                        uSqlite::TAnweisung seiten(eine, "PRAGMA page_count");
                        seiten.Schritt();
                        return seiten.Ganzzahl(0);
                    }()));
    // SQLite's largest page has 65536 bytes, so a value of 100000 bytes needs further pages
    // whatever the page size, and the limit forbids them.
    EXPECT_EQ(Fehler([&] { eine.Ausfuehren("INSERT INTO t VALUES (zeroblob(100000))"); }),
              "Der Datenträger ist voll (database or disk is full)");

    // SQLite creates a missing file but not a missing folder, so opening fails here.
    const std::string ordner = (u.Wurzel / "fehlt" / "vokabeln.db").string();
    EXPECT_EQ(Fehler([&] { uSqlite::TVerbindung keine(ordner); }),
              "Die Datenbankdatei kann nicht geöffnet werden: " + ordner + " (unable to open database file)");

    DateiSchreiben(u.Wurzel / "keine.db", std::string(4096, 'x'));
    // Opening succeeds although the content is no database: SQLite reads the header only when a
    // statement first needs it. The error therefore belongs to the next step, not to the
    // constructor.
    uSqlite::TVerbindung muell((u.Wurzel / "keine.db").string());
    EXPECT_EQ(Fehler([&] { uSqlite::TAnweisung(muell, "SELECT * FROM sqlite_master"); }),
              "Die Datei ist keine Datenbank (file is not a database)");
    // The overload for a connection reads the error that the connection still holds from the
    // failed statement, so no other call on it may come between.
    EXPECT_EQ(Fehlertext(muell.Handle()), "Die Datei ist keine Datenbank (file is not a database)");

    // An error of the statement itself stays SQLite's.
    EXPECT_EQ(Fehler([&] { eine.Ausfuehren("SELECT * FROM fehlt"); }), "no such table: fehlt");
}
