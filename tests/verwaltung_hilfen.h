// SPDX-License-Identifier: GPL-3.0-or-later
// What the management, statistics and settings tests share besides FensterTest: a second connection to the
// database file that counts or refuses writes by trigger.
#pragma once

#include "tests/support/uFensterTest.h"

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

// Opens the database file beside the store's own connection.
class TZweiteVerbindung {
public:
    explicit TZweiteVerbindung(const std::string& pfad);
    ~TZweiteVerbindung();
    void Ausfuehren(const std::string& sql);
    std::vector<std::string> Spalte(const std::string& sql); // first column of every row, as text
    // From now on every UPDATE of Anna's table leaves its VokNr in the table Geschrieben.
    void SchreibenZaehlen();
    std::vector<std::string> Geschrieben() { return Spalte("SELECT VokNr FROM Geschrieben ORDER BY rowid"); }
    // From now on writing the entry with this VokNr fails with "gesperrt".
    void SchreibenSperren(int vokNr);

private:
    sqlite3* Db = nullptr;
};
