// SPDX-License-Identifier: GPL-3.0-or-later
// A thin RAII layer over the sqlite3 C API: one connection, prepared statements with bound values, and
// columns found by name once per statement. Every statement text goes to the diagnostic log when it runs.
#pragma once

#include "store/uGrenzen.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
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

// A statement stopped by a TZeitgrenze.
class TUnterbrochen : public TFehler {
public:
    using TFehler::TFehler;
};

// The busy timeout: how long a statement waits for the other program's lock before it fails, unless the
// opener says otherwise.
using uGrenzen::StandardWartezeitMs;

// The version of the SQLite library the program runs with, such as "3.40.1".
std::string Bibliotheksversion();

// The message of an error of SQLite. The result codes that a user meets without a fault of the program (a
// full disk, another program's lock, a file that cannot be opened, written or read, or is no database) get
// a German sentence, with SQLite's own text after it in parentheses for a report; any other code keeps
// SQLite's text alone. A place (the file's path) follows the sentence after a colon.
std::string Fehlertext(int ergebnis, std::string_view text, std::string_view ort = {});
// The same for the last error of a connection, and for a result code without one.
std::string Fehlertext(sqlite3* db);
std::string Fehlertext(int ergebnis);

// A value as the database holds it, to be bound again unchanged (a text stays text, bytes stay bytes).
struct TWert {
    enum class TTyp { Null, Ganzzahl, Zahl, Text, Bytes } Typ = TTyp::Null;
    int64_t Ganzzahl = 0;
    double Zahl = 0;
    std::string Bytes; // of a text or a blob
    bool IstNull() const { return Typ == TTyp::Null; }
    bool operator==(const TWert&) const = default;
};

// A value of the current row without a copy: valid until the statement steps on.
struct TWertSicht {
    TWert::TTyp Typ = TWert::TTyp::Null;
    int64_t Ganzzahl = 0;
    double Zahl = 0;
    std::string_view Bytes;
    TWertSicht() = default;
    TWertSicht(const TWert& wert)
        : Typ(wert.Typ), Ganzzahl(wert.Ganzzahl), Zahl(wert.Zahl), Bytes(wert.Bytes) {}
    TWert Kopie() const { return {Typ, Ganzzahl, Zahl, std::string(Bytes)}; }
};

// The order in which ORDER BY puts two values under the default collation: NULL, then numbers by value,
// then texts byte by byte, then bytes; below 0 when a comes first.
int Vergleichen(const TWertSicht& a, const TWertSicht& b);

class TVerbindung {
public:
    // Opens or creates the file; a statement that meets a lock waits up to wartezeitMs for it.
    explicit TVerbindung(const std::string& pfad, int wartezeitMs = StandardWartezeitMs);
    // A helper's connection to a file that exists: it only reads, keeps SQLite's small page cache and logs
    // nothing (the log belongs to the windows' thread).
    struct THelfer {};
    TVerbindung(const std::string& pfad, int wartezeitMs, THelfer);
    // A worker's connection to a file of its own that it fills (a restore builds one): it writes and logs
    // nothing, refuses a link as its file, and takes "file:" names, so that it can attach another file
    // read-only.
    struct TArbeitsdatei {};
    TVerbindung(const std::string& pfad, int wartezeitMs, TArbeitsdatei);
    // A reader's connection, for a thread of its own that reads what the windows show: only reads, with a
    // modest cache and the windows' log.
    struct TLeser {};
    TVerbindung(const std::string& pfad, int wartezeitMs, TLeser);
    ~TVerbindung();
    TVerbindung(const TVerbindung&) = delete;
    TVerbindung& operator=(const TVerbindung&) = delete;

    sqlite3* Handle() const { return Db; }
    // Runs one statement that returns no rows.
    void Ausfuehren(const std::string& sql);
    // True while an explicit transaction is open.
    bool InTransaktion() const;
    [[noreturn]] void Fehler() const;
    // The file the connection reads (empty for a database in memory).
    std::string Pfad() const;
    bool Protokolliert() const { return Protokollieren; }
    // Stops the statement that runs on the connection, and every later one, with TUnterbrochen until
    // Weiter; safe from any thread. Unlike sqlite3_interrupt it never catches a statement of a later job:
    // only Weiter, called by the connection's own thread, lifts it.
    void Abbrechen() { Abgebrochen = true; }
    void Weiter() { Abgebrochen = false; }
    bool IstAbgebrochen() const { return Abgebrochen; }

private:
    sqlite3* Db = nullptr;
    bool Protokollieren = true;
    std::atomic<bool> Abgebrochen{false};
    // The end of a TZeitgrenze that lives, if one does.
    std::optional<std::chrono::steady_clock::time_point> Frist;
    friend class TZeitgrenze;
    static int Pruefen(void* verbindung);
    void Oeffnen(const std::string& pfad, int flags, int wartezeitMs);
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

// Several reads in one transaction: the file is locked and checked once for all of them rather than once
// for each statement. Where a transaction is open already, it joins it.
class TLeseGruppe {
public:
    explicit TLeseGruppe(TVerbindung& verbindung);
    ~TLeseGruppe();
    TLeseGruppe(const TLeseGruppe&) = delete;
    TLeseGruppe& operator=(const TLeseGruppe&) = delete;

private:
    TVerbindung* Verbindung; // null where it joined
};

// While it lives, a statement of the connection that runs longer than the limit stops with TUnterbrochen:
// for trying a way that is quick when it works before taking the one that always costs the same.
class TZeitgrenze {
public:
    TZeitgrenze(TVerbindung& verbindung, std::chrono::milliseconds grenze);
    ~TZeitgrenze();
    TZeitgrenze(const TZeitgrenze&) = delete;
    TZeitgrenze& operator=(const TZeitgrenze&) = delete;

private:
    TVerbindung& Verbindung;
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
    void Binden(int index, const TWert& wert); // the value is copied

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
    TWert Wert(int spalte) const;
    TWertSicht WertSicht(int spalte) const;
    std::string_view TextSicht(int spalte) const; // as Text, without a copy

private:
    TVerbindung* Verbindung;
    sqlite3_stmt* Stmt = nullptr;
    bool Laeuft = false;
};

} // namespace uSqlite
