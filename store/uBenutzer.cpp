// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uBenutzer.h"

#include "store/uLernverlauf.h"
#include "store/uSqlite.h"
#include "store/uText.h"

#include <stdexcept>

namespace {

const std::string RegistryAbfrage =
    "SELECT * FROM " + SqlBezeichner("Benutzer") + " ORDER BY " + SqlBezeichner("Benutzer");

// The registry row and the user's table change together or not at all: a kill or an error between the
// two steps must never leave a row without its table, nor a table that a later user of the same name
// would take over with its old entries.
const char* const Benutzeraenderung = "benutzer";

} // namespace

TBenutzerDatenbank::TBenutzerDatenbank(uSqlite::TVerbindung& verbindung) : Verbindung(verbindung) {
    BenutzertabelleAnlegen();
    BenutzerLaden();
}

TBenutzerDatenbank::~TBenutzerDatenbank() {
    Benutzerliste.clear();
}

bool TBenutzerDatenbank::BenutzerExistiert(const std::string& name) const {
    return IstInListe(name, Benutzerliste);
}

bool TBenutzerDatenbank::NameVergeben(const std::string& eingabe) const {
    const std::string name = TextKuerzen(eingabe);
    if (BenutzerExistiert(name))
        return true;
    // A name that differs only in ASCII case would name the same table.
    for (const std::string& vorhanden : Benutzerliste)
        if (GleichOhneAsciiGross(vorhanden, name))
            return true;
    return false;
}

bool TBenutzerDatenbank::BenutzerAnlegen(const std::string& eingabe, const std::string& passwortDigest) {
    // The stored row and the table name must agree, so a long name is cut once, here.
    const std::string name = TextKuerzen(eingabe);
    // An empty name could never become the current user, since empty means "none".
    if (name.empty() || NameVergeben(name))
        return false;
    const std::string digest = TextKuerzen(passwortDigest);
    uSqlite::TSicherungspunkt aenderung(Verbindung, Benutzeraenderung);
    // A table of that name is left from elsewhere (a user deleted by an older version, say): its entries
    // must not become the new user's.
    if (TabelleExistiert(TabellenName(name)))
        throw std::runtime_error(
            "Für diesen Namen besteht bereits eine Vokabeltabelle; der Benutzer wird nicht angelegt.");
    uSqlite::TAnweisung einfuegen(Verbindung, "INSERT INTO " + SqlBezeichner("Benutzer") + " (" +
                                                  SqlBezeichner("Benutzer") + ", " +
                                                  SqlBezeichner("Passwort") + ") VALUES (?, ?)");
    einfuegen.Binden(1, name);
    einfuegen.Binden(2, digest);
    einfuegen.Ausfuehren();
    VokabeltabelleAnlegen(name);
    aenderung.Festschreiben();
    BenutzerLaden();
    return true;
}

bool TBenutzerDatenbank::BenutzerLoeschen(const std::string& name) {
    if (!BenutzerExistiert(name))
        return false;
    uSqlite::TSicherungspunkt aenderung(Verbindung, Benutzeraenderung);
    // The history names the user by the registry row's ID, so it goes before the row.
    uLernverlauf::BenutzerVerlaufLoeschen(Verbindung, name);
    uSqlite::TAnweisung loeschen(Verbindung, "DELETE FROM " + SqlBezeichner("Benutzer") + " WHERE " +
                                                 SqlBezeichner("Benutzer") + " = ?");
    loeschen.Binden(1, name);
    loeschen.Ausfuehren();
    // A user whose table is missing can still be deleted.
    Verbindung.Ausfuehren("DROP TABLE IF EXISTS " + SqlBezeichner(TabellenName(name)));
    aenderung.Festschreiben();
    BenutzerLaden();
    return true;
}

bool TBenutzerDatenbank::PasswortKorrekt(const std::string& name, const std::string& passwortDigest) {
    if (!BenutzerExistiert(name))
        return false;
    uSqlite::TAnweisung abfrage(Verbindung, RegistryAbfrage);
    const int spalteBenutzer = abfrage.Spalte("Benutzer");
    const int spaltePasswort = abfrage.Spalte("Passwort");
    bool korrekt = false;
    while (abfrage.Schritt()) {
        if (abfrage.Text(spalteBenutzer) != name)
            continue;
        korrekt = !abfrage.IstNull(spaltePasswort) && abfrage.Text(spaltePasswort) == passwortDigest;
        break;
    }
    abfrage.Zuruecksetzen();
    return korrekt;
}

int64_t TBenutzerDatenbank::BenutzerID(const std::string& name) const {
    uSqlite::TAnweisung abfrage(Verbindung, "SELECT " + SqlBezeichner("ID") + " FROM " +
                                                SqlBezeichner("Benutzer") + " WHERE " +
                                                SqlBezeichner("Benutzer") + " = ?");
    abfrage.Binden(1, name);
    const int64_t id = abfrage.Schritt() ? abfrage.Ganzzahl(0) : 0;
    abfrage.Zuruecksetzen();
    return id;
}

std::string TBenutzerDatenbank::TabellenName(const std::string& name) {
    return "vok_" + name;
}

std::string TBenutzerDatenbank::IndexName(const std::string& name, const char* zweck) {
    // No table name begins like this, and no purpose ends with another: one user's index can never bear
    // the name of another user's index or table.
    return "idx_" + TabellenName(name) + "#" + zweck;
}

void TBenutzerDatenbank::IndizesAnlegen(const std::string& name) {
    const std::string tabelle = SqlBezeichner(TabellenName(name));
    auto anlegen = [&](const char* zweck, const std::string& spalten, const std::string& bedingung = {}) {
        Verbindung.Ausfuehren("CREATE INDEX IF NOT EXISTS " + SqlBezeichner(IndexName(name, zweck)) + " ON " +
                              tabelle + " (" + spalten + ")" + bedingung);
    };
    // Only the entries that can be due; its condition is the due templates' own, so that they use it.
    anlegen(IndexFaellig, SqlBezeichner("Abfragedatum"), " WHERE " + NichtGelernt);
    anlegen(IndexFach, SqlBezeichner("Fach") + ", " + SqlBezeichner("Kategorie"));
    anlegen(IndexKartei, SqlBezeichner("Kartei"));
}

void TBenutzerDatenbank::BenutzerLaden() {
    uSqlite::TAnweisung abfrage(Verbindung, RegistryAbfrage);
    const int spalte = abfrage.Spalte("Benutzer");
    TStringArray namen;
    while (abfrage.Schritt())
        namen.push_back(abfrage.Text(spalte));
    Benutzerliste = std::move(namen);
}

bool TBenutzerDatenbank::TabelleExistiert(const std::string& tabelle) const {
    // SQLite tells table names apart without regard to ASCII case, and so does NOCASE.
    uSqlite::TAnweisung abfrage(Verbindung, "SELECT 1 FROM " + SqlBezeichner("sqlite_master") + " WHERE " +
                                                SqlBezeichner("name") + " = ? COLLATE NOCASE");
    abfrage.Binden(1, tabelle);
    const bool gefunden = abfrage.Schritt();
    abfrage.Zuruecksetzen();
    return gefunden;
}

void TBenutzerDatenbank::BenutzertabelleAnlegen() {
    Verbindung.Ausfuehren("CREATE TABLE IF NOT EXISTS " + SqlBezeichner("Benutzer") + " (" +
                          SqlBezeichner("ID") + " INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL UNIQUE, " +
                          SqlBezeichner("Benutzer") + " VARCHAR, " + SqlBezeichner("Passwort") + " VARCHAR)");
}

void TBenutzerDatenbank::VokabeltabelleAnlegen(const std::string& name) {
    Verbindung.Ausfuehren("CREATE TABLE " + SqlBezeichner(TabellenName(name)) + " (" +
                          SqlBezeichner("VokNr") + " INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, " +
                          SqlBezeichner("Fach") + " VARCHAR, " + SqlBezeichner("Kategorie") + " VARCHAR, " +
                          SqlBezeichner("Bekannt") + " VARCHAR, " + SqlBezeichner("Fremd") + " VARCHAR, " +
                          SqlBezeichner("Kartei") + " INTEGER, " + SqlBezeichner("Erstellungsdatum") +
                          " DOUBLE, " + SqlBezeichner("Abfragedatum") + " DOUBLE)");
    IndizesAnlegen(name);
}
