// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uSqlite.h"

#include "store/uProtokoll.h"
#include "store/uText.h"

#include <sqlite3.h>

namespace uSqlite {

std::string Bibliotheksversion() {
    return sqlite3_libversion();
}

namespace {
const char* DeutscherFehlertext(int ergebnis) {
    switch (ergebnis & 0xff) {
    case SQLITE_FULL:
        return "Der Datenträger ist voll";
    case SQLITE_BUSY:
        return "Die Datenbank ist gerade von einem anderen Programm gesperrt";
    case SQLITE_LOCKED:
        return "Die Datenbank ist gerade gesperrt";
    case SQLITE_READONLY:
        return "Die Datenbank ist schreibgeschützt";
    case SQLITE_CANTOPEN:
        return "Die Datenbankdatei kann nicht geöffnet werden";
    case SQLITE_CORRUPT:
        return "Die Datenbankdatei ist beschädigt";
    case SQLITE_NOTADB:
        return "Die Datei ist keine Datenbank";
    case SQLITE_IOERR:
        return "Die Datenbankdatei kann nicht gelesen oder geschrieben werden";
    case SQLITE_PERM:
        return "Der Zugriff auf die Datenbank ist nicht erlaubt";
    default:
        return nullptr;
    }
}
} // namespace

std::string Fehlertext(int ergebnis, std::string_view text, std::string_view ort) {
    const std::string zusatz = ort.empty() ? std::string() : ": " + std::string(ort);
    if (const char* deutsch = DeutscherFehlertext(ergebnis))
        return deutsch + zusatz + " (" + std::string(text) + ")";
    return std::string(text) + zusatz;
}

std::string Fehlertext(sqlite3* db) {
    return Fehlertext(sqlite3_errcode(db), sqlite3_errmsg(db));
}

std::string Fehlertext(int ergebnis) {
    return Fehlertext(ergebnis, sqlite3_errstr(ergebnis));
}

namespace {
int Klasse(const TWertSicht& wert) {
    switch (wert.Typ) {
    case TWert::TTyp::Null:
        return 0;
    case TWert::TTyp::Ganzzahl:
    case TWert::TTyp::Zahl:
        return 1;
    case TWert::TTyp::Text:
        return 2;
    default:
        return 3;
    }
}

template <typename T> int Dreiweg(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}
} // namespace

int Vergleichen(const TWertSicht& a, const TWertSicht& b) {
    if (const int klasse = Dreiweg(Klasse(a), Klasse(b)))
        return klasse;
    switch (Klasse(a)) {
    case 0:
        return 0;
    case 1:
        if (a.Typ == TWert::TTyp::Ganzzahl && b.Typ == TWert::TTyp::Ganzzahl)
            return Dreiweg(a.Ganzzahl, b.Ganzzahl);
        // A long double holds every 64-bit integer exactly.
        return Dreiweg(a.Typ == TWert::TTyp::Ganzzahl ? static_cast<long double>(a.Ganzzahl) : a.Zahl,
                       b.Typ == TWert::TTyp::Ganzzahl ? static_cast<long double>(b.Ganzzahl) : b.Zahl);
    default:
        // Byte by byte, the shorter first where one begins the other: as memcmp and then the length.
        return Dreiweg(a.Bytes.compare(b.Bytes), 0);
    }
}

TVerbindung::TVerbindung(const std::string& pfad, int wartezeitMs) {
    // One connection serves one thread (the windows'): SQLite need not lock it for every call.
    Oeffnen(pfad, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, wartezeitMs);
    // A change of a million rows keeps its indexes' pages here instead of fetching them again and again
    // (the default is 2 MiB); the memory is taken only as pages are read. A file that is no database
    // fails with the first statement of the caller, as it would without this.
    sqlite3_exec(Db, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);
}

TVerbindung::TVerbindung(const std::string& pfad, int wartezeitMs, THelfer) : Protokollieren(false) {
    Oeffnen(pfad, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, wartezeitMs);
    // A helper reads each page once: a cache would only hold memory.
    sqlite3_exec(Db, "PRAGMA cache_size = -256", nullptr, nullptr, nullptr);
}

TVerbindung::TVerbindung(const std::string& pfad, int wartezeitMs, TLeser) {
    Oeffnen(pfad, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, wartezeitMs);
    // Every window that reads in the background has one: a smaller cache than the windows' own, since its
    // reads pass over the table once rather than coming back to the same pages.
    sqlite3_exec(Db, "PRAGMA cache_size = -4096", nullptr, nullptr, nullptr);
}

TVerbindung::TVerbindung(const std::string& pfad, int wartezeitMs, TArbeitsdatei) : Protokollieren(false) {
    Oeffnen(pfad, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_URI,
            wartezeitMs);
}

void TVerbindung::Oeffnen(const std::string& pfad, int flags, int wartezeitMs) {
    // SQLite counts every allocation under one lock for statistics nothing here reads, and threads that
    // read at once queue for it. It can be switched off only before the library starts, which the first
    // connection does; the program opens it before any thread of its own uses SQLite.
    [[maybe_unused]] static const bool ohneZaehlung = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    const int rc = sqlite3_open_v2(pfad.c_str(), &Db, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string text = Fehlertext(rc, Db ? sqlite3_errmsg(Db) : sqlite3_errstr(rc), pfad);
        sqlite3_close(Db);
        Db = nullptr;
        throw TFehler(text);
    }
    sqlite3_extended_result_codes(Db, 0);
    sqlite3_busy_timeout(Db, wartezeitMs);
    // Asked every thousand steps of a statement's program, for a time limit or a stop: often enough, and
    // cheap.
    sqlite3_progress_handler(Db, 1000, &TVerbindung::Pruefen, this);
}

TVerbindung::~TVerbindung() {
    sqlite3_close_v2(Db);
}

void TVerbindung::Ausfuehren(const std::string& sql) {
    TAnweisung(*this, sql).Ausfuehren();
}

std::string TVerbindung::Pfad() const {
    const char* pfad = sqlite3_db_filename(Db, "main");
    return pfad ? pfad : "";
}

bool TVerbindung::InTransaktion() const {
    return sqlite3_get_autocommit(Db) == 0;
}

void TVerbindung::Fehler() const {
    throw TFehler(Fehlertext(Db));
}

TSicherungspunkt::TSicherungspunkt(TVerbindung& verbindung, std::string name)
    : Verbindung(verbindung), Name(SqlBezeichner(name)), Aussen(!verbindung.InTransaktion()) {
    Verbindung.Ausfuehren("SAVEPOINT " + Name);
}

TSicherungspunkt::~TSicherungspunkt() {
    if (!Offen)
        return;
    try {
        // A failed statement may have ended the transaction already (disk full, I/O error).
        if (Aussen) {
            if (Verbindung.InTransaktion())
                Verbindung.Ausfuehren("ROLLBACK");
        } else {
            Verbindung.Ausfuehren("ROLLBACK TO " + Name);
            Verbindung.Ausfuehren("RELEASE " + Name);
        }
    } catch (const std::exception& fehler) {
        // A destructor cannot report; SQLite takes an unfinished transaction back at the next open.
        uProtokoll::Schreiben(std::string("Sicherungspunkt nicht zurückgenommen: ") + fehler.what());
    }
}

void TSicherungspunkt::Festschreiben() {
    Verbindung.Ausfuehren("RELEASE " + Name);
    Offen = false;
}

TLeseGruppe::TLeseGruppe(TVerbindung& verbindung)
    : Verbindung(verbindung.InTransaktion() ? nullptr : &verbindung) {
    if (Verbindung)
        Verbindung->Ausfuehren("BEGIN");
}

TLeseGruppe::~TLeseGruppe() {
    if (!Verbindung || !Verbindung->InTransaktion())
        return;
    try {
        // Nothing was written: ending it only lets go of the lock.
        Verbindung->Ausfuehren("COMMIT");
    } catch (const std::exception&) {
        sqlite3_exec(Verbindung->Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

TZeitgrenze::TZeitgrenze(TVerbindung& verbindung, std::chrono::milliseconds grenze) : Verbindung(verbindung) {
    Verbindung.Frist = std::chrono::steady_clock::now() + grenze;
}

TZeitgrenze::~TZeitgrenze() {
    Verbindung.Frist.reset();
}

int TVerbindung::Pruefen(void* verbindung) {
    const auto* v = static_cast<const TVerbindung*>(verbindung);
    return v->Abgebrochen.load(std::memory_order_relaxed) ||
                   (v->Frist && std::chrono::steady_clock::now() > *v->Frist)
               ? 1
               : 0;
}

TAnweisung::TAnweisung(TVerbindung& verbindung, const std::string& sql) : Verbindung(&verbindung) {
    if (sqlite3_prepare_v2(verbindung.Handle(), sql.data(), static_cast<int>(sql.size()), &Stmt, nullptr) !=
        SQLITE_OK) {
        if (verbindung.Protokolliert())
            uProtokoll::Schreiben(sql);
        verbindung.Fehler();
    }
    if (!Stmt) // only blanks or comments
        throw TFehler("Die Anweisung ist leer.");
}

TAnweisung::~TAnweisung() {
    sqlite3_finalize(Stmt);
}

TAnweisung::TAnweisung(TAnweisung&& andere) noexcept
    : Verbindung(andere.Verbindung), Stmt(andere.Stmt), Laeuft(andere.Laeuft) {
    andere.Stmt = nullptr;
}

void TAnweisung::Binden(int index, std::string_view text) {
    if (sqlite3_bind_text(Stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC) !=
        SQLITE_OK)
        Verbindung->Fehler();
}

void TAnweisung::Binden(int index, int64_t zahl) {
    if (sqlite3_bind_int64(Stmt, index, zahl) != SQLITE_OK)
        Verbindung->Fehler();
}

void TAnweisung::Binden(int index, double zahl) {
    if (sqlite3_bind_double(Stmt, index, zahl) != SQLITE_OK)
        Verbindung->Fehler();
}

void TAnweisung::Binden(int index, const TWert& wert) {
    int rc = SQLITE_OK;
    switch (wert.Typ) {
    case TWert::TTyp::Null:
        rc = sqlite3_bind_null(Stmt, index);
        break;
    case TWert::TTyp::Ganzzahl:
        rc = sqlite3_bind_int64(Stmt, index, wert.Ganzzahl);
        break;
    case TWert::TTyp::Zahl:
        rc = sqlite3_bind_double(Stmt, index, wert.Zahl);
        break;
    case TWert::TTyp::Text:
        rc = sqlite3_bind_text(Stmt, index, wert.Bytes.data(), static_cast<int>(wert.Bytes.size()),
                               SQLITE_TRANSIENT);
        break;
    case TWert::TTyp::Bytes:
        rc = sqlite3_bind_blob(Stmt, index, wert.Bytes.data(), static_cast<int>(wert.Bytes.size()),
                               SQLITE_TRANSIENT);
        break;
    }
    if (rc != SQLITE_OK)
        Verbindung->Fehler();
}

bool TAnweisung::Schritt() {
    if (!Laeuft) {
        Laeuft = true;
        if (Verbindung->Protokolliert() && uProtokoll::Eingeschaltet())
            uProtokoll::Schreiben(sqlite3_sql(Stmt));
    }
    const int rc = sqlite3_step(Stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The message belongs to the connection; read it before the reset can replace it.
    const std::string meldung = Fehlertext(rc, sqlite3_errmsg(Verbindung->Handle()));
    Zuruecksetzen();
    if (rc == SQLITE_INTERRUPT)
        throw TUnterbrochen(meldung);
    throw TFehler(meldung);
}

void TAnweisung::Ausfuehren() {
    while (Schritt()) {
    }
    Zuruecksetzen();
}

void TAnweisung::Zuruecksetzen() {
    sqlite3_reset(Stmt);
    sqlite3_clear_bindings(Stmt);
    Laeuft = false;
}

int TAnweisung::Spalte(const std::string& name) const {
    const int anzahl = sqlite3_column_count(Stmt);
    for (int i = 0; i < anzahl; ++i)
        if (sqlite3_stricmp(sqlite3_column_name(Stmt, i), name.c_str()) == 0)
            return i;
    throw TFehler("Feld nicht gefunden: \"" + name + "\"");
}

bool TAnweisung::IstNull(int spalte) const {
    return sqlite3_column_type(Stmt, spalte) == SQLITE_NULL;
}

std::string TAnweisung::Text(int spalte) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(Stmt, spalte));
    if (!text)
        return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(Stmt, spalte)));
}

int64_t TAnweisung::Ganzzahl(int spalte) const {
    return sqlite3_column_int64(Stmt, spalte);
}

double TAnweisung::Zahl(int spalte) const {
    return sqlite3_column_double(Stmt, spalte);
}

TWert TAnweisung::Wert(int spalte) const {
    return WertSicht(spalte).Kopie();
}

TWertSicht TAnweisung::WertSicht(int spalte) const {
    TWertSicht wert;
    switch (sqlite3_column_type(Stmt, spalte)) {
    case SQLITE_INTEGER:
        wert.Typ = TWert::TTyp::Ganzzahl;
        wert.Ganzzahl = sqlite3_column_int64(Stmt, spalte);
        break;
    case SQLITE_FLOAT:
        wert.Typ = TWert::TTyp::Zahl;
        wert.Zahl = sqlite3_column_double(Stmt, spalte);
        break;
    case SQLITE_TEXT:
        wert.Typ = TWert::TTyp::Text;
        wert.Bytes = TextSicht(spalte);
        break;
    case SQLITE_BLOB: {
        wert.Typ = TWert::TTyp::Bytes;
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(Stmt, spalte));
        wert.Bytes =
            bytes ? std::string_view(bytes, static_cast<std::size_t>(sqlite3_column_bytes(Stmt, spalte)))
                  : std::string_view();
        break;
    }
    default:
        break;
    }
    return wert;
}

std::string_view TAnweisung::TextSicht(int spalte) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(Stmt, spalte));
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(Stmt, spalte)))
                : std::string_view();
}

} // namespace uSqlite
