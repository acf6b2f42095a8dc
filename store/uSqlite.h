// SPDX-License-Identifier: GPL-3.0-or-later
// A thin RAII layer over the sqlite3 C API: one connection, prepared statements with bound values, and
// columns found by name once per statement. Every statement text goes to the diagnostic log when it runs.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace uSqlite {

// Carries sqlite3_errmsg's text, or our own German message.
class TFehler : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The busy timeout: how long a statement waits for the other program's lock before it fails, unless the
// opener says otherwise. Long enough for the other program's short reads and writes.
inline constexpr int StandardWartezeitMs = 5000;

// The version of the SQLite library the program runs with, such as "3.40.1".
std::string Bibliotheksversion();

class TVerbindung {
public:
    // Opens or creates the file; a statement that meets a lock waits up to wartezeitMs for it.
    explicit TVerbindung(const std::string& pfad, int wartezeitMs = StandardWartezeitMs);
    ~TVerbindung();
    TVerbindung(const TVerbindung&) = delete;
    TVerbindung& operator=(const TVerbindung&) = delete;

    sqlite3* Handle() const { return Db; }
    // Runs one statement that returns no rows.
    void Ausfuehren(const std::string& sql);
    // True while an explicit transaction is open.
    bool InTransaktion() const;
    [[noreturn]] void Fehler() const;

private:
    sqlite3* Db = nullptr;
};

// The writes made while it lives change the file together or not at all: Festschreiben keeps them, leaving
// without it takes them all back. A savepoint, so that it also nests in a transaction already open.
class TSicherungspunkt {
public:
    TSicherungspunkt(TVerbindung& verbindung, std::string name);
    ~TSicherungspunkt();
    TSicherungspunkt(const TSicherungspunkt&) = delete;
    TSicherungspunkt& operator=(const TSicherungspunkt&) = delete;
    void Festschreiben();

private:
    TVerbindung& Verbindung;
    const std::string Name;
    const bool Aussen; // no transaction was open: the savepoint is the transaction
    bool Offen = true;
};

class TAnweisung {
public:
    // Only the first statement of the text is compiled; anything after it is ignored.
    TAnweisung(TVerbindung& verbindung, const std::string& sql);
    ~TAnweisung();
    TAnweisung(TAnweisung&& andere) noexcept;
    TAnweisung& operator=(TAnweisung&&) = delete;
    TAnweisung(const TAnweisung&) = delete;
    TAnweisung& operator=(const TAnweisung&) = delete;

    // Parameters count from 1. The text must live until the statement is reset.
    void Binden(int index, std::string_view text);
    void Binden(int index, int64_t zahl);
    void Binden(int index, double zahl);

    // True for a row, false when the statement is done; raises SQLite's error (and resets) otherwise.
    bool Schritt();
    // Runs to the end and resets, for statements without rows.
    void Ausfuehren();
    // Ready to run again; the bound values are cleared.
    void Zuruecksetzen();

    // The index of the column, letter case ignored; raises "Feld nicht gefunden" when there is none.
    int Spalte(const std::string& name) const;
    bool IstNull(int spalte) const;
    std::string Text(int spalte) const; // NULL gives empty text
    int64_t Ganzzahl(int spalte) const; // NULL gives 0
    double Zahl(int spalte) const;      // NULL gives 0

private:
    TVerbindung* Verbindung;
    sqlite3_stmt* Stmt = nullptr;
    bool Laeuft = false;
};

} // namespace uSqlite
