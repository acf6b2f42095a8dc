// SPDX-License-Identifier: GPL-3.0-or-later
#include "verwaltung_hilfen.h"

#include "store/uVokabelDatenbank.h"

#include <stdexcept>

// Runs raw SQL on an SQLite connection of its own to the database at the given path. Ausfuehren
// turns a failed statement into an exception, and Spalte reads a result's first column back as
// text. The two trigger methods build on Ausfuehren; their triggers are part of the database
// schema, so they also act on updates made through other connections.
TZweiteVerbindung::TZweiteVerbindung(const std::string& pfad) {
    if (sqlite3_open(pfad.c_str(), &Db) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(Db));
    // A statement that meets another connection's lock retries for up to two seconds before it
    // fails as busy.
    sqlite3_busy_timeout(Db, 2000);
}

TZweiteVerbindung::~TZweiteVerbindung() {
    sqlite3_close(Db);
}

void TZweiteVerbindung::Ausfuehren(const std::string& sql) {
    char* fehler = nullptr;
    if (sqlite3_exec(Db, sql.c_str(), nullptr, nullptr, &fehler) != SQLITE_OK) {
        std::string text = fehler ? fehler : "sqlite3_exec";
        // SQLite allocated the message, so it is copied into text before it is freed.
        sqlite3_free(fehler);
        throw std::runtime_error(text);
    }
}

std::vector<std::string> TZweiteVerbindung::Spalte(const std::string& sql) {
    sqlite3_stmt* anweisung = nullptr;
    if (sqlite3_prepare_v2(Db, sql.c_str(), -1, &anweisung, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(Db));
    std::vector<std::string> werte;
    while (sqlite3_step(anweisung) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(anweisung, 0);
        // SQL NULL arrives as a null pointer and becomes an empty string, like a stored empty
        // text.
        werte.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(anweisung);
    return werte;
}

void TZweiteVerbindung::SchreibenZaehlen() {
    Ausfuehren("CREATE TABLE Geschrieben (VokNr INTEGER);"
               "CREATE TRIGGER Zaehlen AFTER UPDATE ON \"vok_Anna\" "
               "BEGIN INSERT INTO Geschrieben VALUES (NEW.VokNr); END;");
}

void TZweiteVerbindung::SchreibenSperren(int vokNr) {
    Ausfuehren("CREATE TRIGGER Sperren BEFORE UPDATE ON \"vok_Anna\" WHEN NEW.VokNr = " +
               std::to_string(vokNr) + " BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;");
}
