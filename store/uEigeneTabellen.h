// SPDX-License-Identifier: GPL-3.0-or-later
// What of a database file that anyone may have put into the backup folder is the program's own: the
// registry, its users' tables and the history, each a plain table with the columns the program gives it.
// Such a file is attached read-only to a connection that runs nothing its schema holds, and a restore
// copies only the rows of those tables into a file whose schema the program makes itself, so that no
// trigger, view, index or column definition of the file comes along. No Qt.
#pragma once

#include "store/uSicherung.h"

#include <cstdint>
#include <string>
#include <vector>

namespace uSqlite {
class TVerbindung;
}

namespace uEigeneTabellen {

// The name under which Anhaengen attaches the file.
inline constexpr const char* Quelle = "quelle";

// Attaches the file at pfad read-only as Quelle, refusing a link, after switching off for the whole
// connection what a schema could run: triggers, views, the full-text tokenizer hook and every function not
// marked harmless. The connection must allow "file:" names (uSqlite::TVerbindung::TArbeitsdatei).
void Anhaengen(uSqlite::TVerbindung& verbindung, const std::string& pfad);

struct TBenutzertabelle {
    std::string Benutzer; // the registry's name
    std::string Tabelle;  // the table's name as the file spells it
};

struct TBestand {
    std::string Registry; // the registry's name as the file spells it; empty where it has none
    int64_t Benutzer = 0; // the registry's rows
    // The users' tables that are plain tables, each once (two names that differ in ASCII case share one).
    std::vector<TBenutzertabelle> Tabellen;
    // Why the file is not one the program made (in German), where that shows already in the names:
    // something other than a plain table in a users' table's place, or a registry without names.
    std::string Fremd;
};

// The name of the plain table called so in the schema, as the file spells it; empty where it has none.
std::string Tabelle(uSqlite::TVerbindung& verbindung, const std::string& schema, const std::string& name);

// Reads the registry's names and the catalogue of the database schema (Quelle, or "main"), nothing else.
TBestand Erkennen(uSqlite::TVerbindung& verbindung, const std::string& schema);
// The rows of the users' tables, counted in the file.
int64_t EintraegeZaehlen(uSqlite::TVerbindung& verbindung, const std::string& schema,
                         const TBestand& bestand);

// Fills the empty file of ziel from the backup at pfad: checks the backup, makes the registry, each user's
// table and the history as the program makes them, with their indexes, and copies into them the rows of
// the backup's tables of the same names, a step of zeilenProSchritt rows at a time, with the counters of
// their keys. A history that lacks one of the program's columns is left behind; a backup without a
// registry, whose registry or users' tables lack a column, or with something else in their place is
// refused with the reason in German. The copy is one transaction of ziel.
void Uebernehmen(uSqlite::TVerbindung& ziel, const std::string& pfad,
                 const uSicherung::TFortschritt& fortschritt, int zeilenProSchritt);

} // namespace uEigeneTabellen
