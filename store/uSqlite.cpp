// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uSqlite.h"

#include "store/uProtokoll.h"
#include "store/uText.h"

#include <sqlite3.h>

namespace uSqlite {

std::string Bibliotheksversion() {
    return sqlite3_libversion();
}

TVerbindung::TVerbindung(const std::string& pfad, int wartezeitMs) {
    const int rc = sqlite3_open_v2(pfad.c_str(), &Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string text = Db ? sqlite3_errmsg(Db) : sqlite3_errstr(rc);
        sqlite3_close(Db);
        Db = nullptr;
        throw TFehler(text + ": " + pfad);
    }
    sqlite3_extended_result_codes(Db, 0);
    sqlite3_busy_timeout(Db, wartezeitMs);
}

TVerbindung::~TVerbindung() {
    sqlite3_close_v2(Db);
}

void TVerbindung::Ausfuehren(const std::string& sql) {
    TAnweisung(*this, sql).Ausfuehren();
}

bool TVerbindung::InTransaktion() const {
    return sqlite3_get_autocommit(Db) == 0;
}

void TVerbindung::Fehler() const {
    throw TFehler(sqlite3_errmsg(Db));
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

TAnweisung::TAnweisung(TVerbindung& verbindung, const std::string& sql) : Verbindung(&verbindung) {
    if (sqlite3_prepare_v2(verbindung.Handle(), sql.data(), static_cast<int>(sql.size()), &Stmt, nullptr) !=
        SQLITE_OK) {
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

bool TAnweisung::Schritt() {
    if (!Laeuft) {
        Laeuft = true;
        if (uProtokoll::Eingeschaltet())
            uProtokoll::Schreiben(sqlite3_sql(Stmt));
    }
    const int rc = sqlite3_step(Stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The message belongs to the connection; read it before the reset can replace it.
    TFehler fehler(sqlite3_errmsg(Verbindung->Handle()));
    Zuruecksetzen();
    throw fehler;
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

} // namespace uSqlite
