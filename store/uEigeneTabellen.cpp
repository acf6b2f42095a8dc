// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uEigeneTabellen.h"

#include "store/uBenutzer.h"
#include "store/uLernverlauf.h"
#include "store/uSqlite.h"
#include "store/uText.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <sys/stat.h>

namespace uEigeneTabellen {

namespace {

const std::string Registry = "Benutzer";
const std::string RegistryNamen = "Benutzer"; // the registry's column of the names

// SQLite tells names apart without regard to ASCII case.
std::string Klein(std::string text) {
    for (char& zeichen : text)
        if (zeichen >= 'A' && zeichen <= 'Z')
            zeichen = static_cast<char>(zeichen - 'A' + 'a');
    return text;
}

std::string In(const std::string& schema, const std::string& name) {
    return SqlBezeichner(schema) + "." + SqlBezeichner(name);
}

std::string FehlendeSpalte(const std::string& tabelle, const std::string& spalte) {
    return "In der Sicherung fehlt der Tabelle „" + tabelle + "“ die Spalte „" + spalte + "“.";
}

std::string KeineTabelle(const std::string& name) {
    return "In der Sicherung ist „" + name + "“ keine Tabelle, wie das Programm sie anlegt.";
}

// A "file:" name that opens the file read-only; every byte that could end the path is escaped.
std::string NurLesen(const std::string& pfad) {
    std::string uri = pfad.starts_with('/') ? "file://" : "file:";
    for (const unsigned char zeichen : pfad) {
        const bool frei = (zeichen >= 'a' && zeichen <= 'z') || (zeichen >= 'A' && zeichen <= 'Z') ||
                          (zeichen >= '0' && zeichen <= '9') || zeichen == '/' || zeichen == '.' ||
                          zeichen == '-' || zeichen == '_';
        if (frei) {
            uri += static_cast<char>(zeichen);
        } else {
            char kode[4];
            std::snprintf(kode, sizeof kode, "%%%02X", zeichen);
            uri += kode;
        }
    }
    return uri + "?mode=ro";
}

void Schalten(sqlite3* db, int option, int wert) {
    if (sqlite3_db_config(db, option, wert, nullptr) != SQLITE_OK)
        throw std::runtime_error(uSqlite::Fehlertext(db));
}

struct TObjekt {
    std::string Name;
    bool Tabelle = false; // a plain table, neither virtual nor a view
};

// Every object of the schema but the triggers, by its name in lower case.
std::map<std::string, TObjekt> Katalog(uSqlite::TVerbindung& verbindung, const std::string& schema) {
    uSqlite::TAnweisung abfrage(verbindung, "SELECT type, name, sql FROM " + In(schema, "sqlite_master") +
                                                " WHERE type <> 'trigger'");
    std::map<std::string, TObjekt> katalog;
    while (abfrage.Schritt()) {
        // SQLite stores every ordinary table's statement beginning with these words.
        const bool tabelle = abfrage.Text(0) == "table" && abfrage.Text(2).starts_with("CREATE TABLE ");
        katalog.emplace(Klein(abfrage.Text(1)), TObjekt{abfrage.Text(1), tabelle});
    }
    return katalog;
}

const TObjekt* Finden(const std::map<std::string, TObjekt>& katalog, const std::string& name) {
    const auto objekt = katalog.find(Klein(name));
    return objekt == katalog.end() ? nullptr : &objekt->second;
}

std::vector<std::string> Spalten(uSqlite::TVerbindung& verbindung, const std::string& schema,
                                 const std::string& tabelle) {
    uSqlite::TAnweisung abfrage(verbindung, "SELECT name FROM pragma_table_info(?, ?) ORDER BY cid");
    abfrage.Binden(1, tabelle);
    abfrage.Binden(2, schema);
    std::vector<std::string> spalten;
    while (abfrage.Schritt())
        spalten.push_back(abfrage.Text(0));
    return spalten;
}

// The first of the program's columns that the file's table lacks; empty where it has them all.
std::string Fehlend(const std::vector<std::string>& eigene, const std::vector<std::string>& vorhandene) {
    std::set<std::string> da;
    for (const std::string& spalte : vorhandene)
        da.insert(Klein(spalte));
    for (const std::string& spalte : eigene)
        if (!da.count(Klein(spalte)))
            return spalte;
    return {};
}

int64_t Zahl(uSqlite::TVerbindung& verbindung, const std::string& sql) {
    uSqlite::TAnweisung abfrage(verbindung, sql);
    return abfrage.Schritt() ? abfrage.Ganzzahl(0) : 0;
}

int64_t Zeilen(uSqlite::TVerbindung& verbindung, const std::string& schema, const std::string& tabelle) {
    return Zahl(verbindung, "SELECT COUNT(*) FROM " + In(schema, tabelle));
}

std::vector<std::string> EigeneTabellen(uSqlite::TVerbindung& verbindung) {
    std::vector<std::string> tabellen;
    for (const auto& [name, objekt] : Katalog(verbindung, "main"))
        if (objekt.Tabelle && !name.starts_with("sqlite_"))
            tabellen.push_back(objekt.Name);
    return tabellen;
}

// One table of the program's schema and the backup's table it is filled from.
struct TKopie {
    std::string Ziel;
    std::string Quelle;
    std::vector<std::string> Spalten;
};

// The program's schema for what the backup holds, made while nothing is attached, so that no name the
// program's statements leave unqualified can mean a table of the backup: the registry and the users'
// tables, which the backup must hold whole, then the history, which comes along only where the backup's
// has every column. Returns the tables, each with whether it must come along.
std::vector<std::pair<std::string, bool>> SchemaAnlegen(uSqlite::TVerbindung& ziel, const TBestand& bestand) {
    uSqlite::TSicherungspunkt schema(ziel, "schema");
    TBenutzerDatenbank registry(ziel);
    for (const TBenutzertabelle& tabelle : bestand.Tabellen)
        registry.BenutzerAnlegen(tabelle.Benutzer, "");
    // A name the program refuses (empty, or one it would cut) keeps its table out.
    const std::map<std::string, TObjekt> eigene = Katalog(ziel, "main");
    for (const TBenutzertabelle& tabelle : bestand.Tabellen)
        if (!Finden(eigene, tabelle.Tabelle))
            throw std::runtime_error("Den Benutzer „" + tabelle.Benutzer +
                                     "“ der Sicherung kann das Programm nicht anlegen.");
    std::vector<std::pair<std::string, bool>> tabellen;
    const std::vector<std::string> pflicht = EigeneTabellen(ziel);
    for (const std::string& name : pflicht)
        tabellen.emplace_back(name, true);
    uLernverlauf::VerlaufAnlegen(ziel);
    const std::set<std::string> schonDa(pflicht.begin(), pflicht.end());
    for (const std::string& name : EigeneTabellen(ziel))
        if (!schonDa.count(name))
            tabellen.emplace_back(name, false);
    schema.Festschreiben();
    return tabellen;
}

// What each table is filled from; a table that need not come along and cannot is dropped.
std::vector<TKopie> Zuordnen(uSqlite::TVerbindung& ziel,
                             const std::vector<std::pair<std::string, bool>>& tabellen) {
    const std::map<std::string, TObjekt> quelle = Katalog(ziel, Quelle);
    std::vector<TKopie> kopien;
    for (const auto& [name, pflicht] : tabellen) {
        const TObjekt* herkunft = Finden(quelle, name);
        std::string fehlt;
        if (herkunft && herkunft->Tabelle) {
            TKopie kopie{name, herkunft->Name, Spalten(ziel, "main", name)};
            fehlt = Fehlend(kopie.Spalten, Spalten(ziel, Quelle, herkunft->Name));
            if (fehlt.empty()) {
                kopien.push_back(std::move(kopie));
                continue;
            }
        }
        if (!pflicht)
            ziel.Ausfuehren("DROP TABLE " + In("main", name));
        else if (fehlt.empty())
            throw std::runtime_error("In der Sicherung fehlt die Tabelle „" + name + "“.");
        else
            throw std::runtime_error(FehlendeSpalte(herkunft->Name, fehlt));
    }
    // The ways of asking belong to the history's rows: without the history they would name other rows.
    const auto ist = [](const TKopie& kopie, const char* name) { return Klein(kopie.Ziel) == Klein(name); };
    if (std::none_of(kopien.begin(), kopien.end(), [&](const TKopie& k) { return ist(k, "Verlauf"); })) {
        std::erase_if(kopien, [&](const TKopie& k) { return ist(k, "VerlaufRichtung"); });
        ziel.Ausfuehren("DROP TABLE IF EXISTS " + In("main", "VerlaufRichtung"));
    }
    return kopien;
}

// The rows in order of their keys, a step at a time: a long copy shows its progress.
void ZeilenKopieren(uSqlite::TVerbindung& ziel, const TKopie& kopie, int zeilenProSchritt,
                    const std::function<void(int64_t zeilen)>& kopiert) {
    std::string spalten;
    for (const std::string& spalte : kopie.Spalten)
        spalten += (spalten.empty() ? "" : ", ") + SqlBezeichner(spalte);
    const std::string herkunft = In(Quelle, kopie.Quelle);
    uSqlite::TAnweisung grenze = [&] {
        try {
            return uSqlite::TAnweisung(ziel, "SELECT MAX(r), typeof(MAX(r)) FROM (SELECT rowid AS r FROM " +
                                                 herkunft + " WHERE rowid >= ? ORDER BY rowid LIMIT ?)");
        } catch (const uSqlite::TFehler&) {
            throw std::runtime_error(KeineTabelle(kopie.Quelle)); // one without rowid
        }
    }();
    uSqlite::TAnweisung einfuegen(ziel, "INSERT INTO " + In("main", kopie.Ziel) + " (" + spalten +
                                            ") SELECT " + spalten + " FROM " + herkunft +
                                            " WHERE rowid BETWEEN ? AND ?");
    ziel.Ausfuehren("DELETE FROM " + In("main", kopie.Ziel));
    int64_t von = std::numeric_limits<int64_t>::min();
    for (;;) {
        grenze.Binden(1, von);
        grenze.Binden(2, static_cast<int64_t>(zeilenProSchritt));
        if (!grenze.Schritt() || grenze.IstNull(0)) {
            grenze.Zuruecksetzen();
            return;
        }
        // A column of that name would hide the key, and its values need not climb.
        const int64_t bis = grenze.Ganzzahl(0);
        const bool schluessel = grenze.Text(1) == "integer" && bis >= von;
        grenze.Zuruecksetzen();
        if (!schluessel)
            throw std::runtime_error(KeineTabelle(kopie.Quelle));
        einfuegen.Binden(1, von);
        einfuegen.Binden(2, bis);
        einfuegen.Ausfuehren();
        kopiert(sqlite3_changes64(ziel.Handle()));
        if (bis == std::numeric_limits<int64_t>::max())
            return;
        von = bis + 1;
    }
}

// The counters of AUTOINCREMENT keys as the backup left them, so that no key of a deleted row is given
// again (the history names entries and users by their keys).
void ZaehlerUebernehmen(uSqlite::TVerbindung& ziel, const TKopie& kopie) {
    uSqlite::TAnweisung alt(ziel, "SELECT MAX(seq) FROM " + In(Quelle, "sqlite_sequence") +
                                      " WHERE name = ? COLLATE NOCASE AND typeof(seq) = 'integer'");
    alt.Binden(1, kopie.Quelle);
    if (!alt.Schritt() || alt.IstNull(0))
        return;
    const int64_t wert = alt.Ganzzahl(0);
    alt.Zuruecksetzen();
    uSqlite::TAnweisung jetzt(ziel, "SELECT seq FROM " + In("main", "sqlite_sequence") + " WHERE name = ?");
    jetzt.Binden(1, kopie.Ziel);
    const bool hoeher = !jetzt.Schritt() || jetzt.Ganzzahl(0) < wert;
    jetzt.Zuruecksetzen();
    if (!hoeher)
        return;
    uSqlite::TAnweisung loeschen(ziel, "DELETE FROM " + In("main", "sqlite_sequence") + " WHERE name = ?");
    loeschen.Binden(1, kopie.Ziel);
    loeschen.Ausfuehren();
    uSqlite::TAnweisung setzen(ziel,
                               "INSERT INTO " + In("main", "sqlite_sequence") + " (name, seq) VALUES (?, ?)");
    setzen.Binden(1, kopie.Ziel);
    setzen.Binden(2, wert);
    setzen.Ausfuehren();
}

// The program's indexes, to be made again once the rows are in: one sort each instead of an insert into
// each index for every row.
std::vector<std::string> IndizesAbnehmen(uSqlite::TVerbindung& ziel) {
    std::vector<std::pair<std::string, std::string>> indizes;
    {
        uSqlite::TAnweisung abfrage(ziel, "SELECT name, sql FROM " + In("main", "sqlite_master") +
                                              " WHERE type = 'index' AND sql IS NOT NULL");
        while (abfrage.Schritt())
            indizes.emplace_back(abfrage.Text(0), abfrage.Text(1));
    }
    std::vector<std::string> anweisungen;
    for (const auto& [name, sql] : indizes) {
        ziel.Ausfuehren("DROP INDEX " + In("main", name));
        anweisungen.push_back(sql);
    }
    return anweisungen;
}

} // namespace

void Anhaengen(uSqlite::TVerbindung& verbindung, const std::string& pfad) {
    sqlite3* db = verbindung.Handle();
    Schalten(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0);
    Schalten(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0);
    Schalten(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0);
    Schalten(db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0);
    Schalten(db, SQLITE_DBCONFIG_DEFENSIVE, 1);
    // SQLite refuses the link as it opens the file, too: the connection's own flags carry over.
    struct stat info {};
    if (lstat(pfad.c_str(), &info) == 0) {
        if (S_ISLNK(info.st_mode))
            throw std::runtime_error("Die Sicherung ist ein Verweis auf eine andere Datei: " + pfad);
        if (!S_ISREG(info.st_mode))
            throw std::runtime_error("Die Sicherung ist keine reguläre Datei: " + pfad);
    }
    uSqlite::TAnweisung anhaengen(verbindung, "ATTACH DATABASE ? AS " + SqlBezeichner(Quelle));
    const std::string uri = NurLesen(pfad);
    anhaengen.Binden(1, uri);
    anhaengen.Ausfuehren();
}

std::string Tabelle(uSqlite::TVerbindung& verbindung, const std::string& schema, const std::string& name) {
    const std::map<std::string, TObjekt> katalog = Katalog(verbindung, schema);
    const TObjekt* objekt = Finden(katalog, name);
    return objekt && objekt->Tabelle ? objekt->Name : std::string();
}

TBestand Erkennen(uSqlite::TVerbindung& verbindung, const std::string& schema) {
    TBestand bestand;
    const std::map<std::string, TObjekt> katalog = Katalog(verbindung, schema);
    const TObjekt* registry = Finden(katalog, Registry);
    if (!registry)
        return bestand;
    if (!registry->Tabelle) {
        bestand.Fremd = KeineTabelle(registry->Name);
        return bestand;
    }
    bestand.Registry = registry->Name;
    if (!Fehlend({RegistryNamen}, Spalten(verbindung, schema, registry->Name)).empty()) {
        bestand.Fremd = FehlendeSpalte(registry->Name, RegistryNamen);
        bestand.Benutzer = Zeilen(verbindung, schema, registry->Name);
        return bestand;
    }
    uSqlite::TAnweisung namen(verbindung, "SELECT " + SqlBezeichner(RegistryNamen) + " FROM " +
                                              In(schema, registry->Name));
    std::set<std::string> gesehen;
    while (namen.Schritt()) {
        ++bestand.Benutzer;
        const std::string name = namen.Text(0);
        const TObjekt* tabelle = Finden(katalog, TBenutzerDatenbank::TabellenName(name));
        if (!tabelle)
            continue; // a user whose table is missing, as the program allows
        if (!tabelle->Tabelle) {
            if (bestand.Fremd.empty())
                bestand.Fremd = KeineTabelle(tabelle->Name);
        } else if (gesehen.insert(Klein(tabelle->Name)).second) {
            bestand.Tabellen.push_back({name, tabelle->Name});
        }
    }
    return bestand;
}

int64_t EintraegeZaehlen(uSqlite::TVerbindung& verbindung, const std::string& schema,
                         const TBestand& bestand) {
    int64_t summe = 0;
    for (const TBenutzertabelle& tabelle : bestand.Tabellen)
        summe += Zeilen(verbindung, schema, tabelle.Tabelle);
    return summe;
}

void Uebernehmen(uSqlite::TVerbindung& ziel, const std::string& pfad,
                 const uSicherung::TFortschritt& fortschritt, int zeilenProSchritt) {
    const auto melden = [&](double anteil) {
        if (fortschritt)
            fortschritt(anteil);
    };
    // Nobody reads the file before it is whole, so it needs no journal; once the connection is made
    // defensive, it could not be switched off any more.
    ziel.Ausfuehren("PRAGMA journal_mode = OFF");
    ziel.Ausfuehren("PRAGMA synchronous = OFF");
    ziel.Ausfuehren("PRAGMA cache_size = -32768");
    Anhaengen(ziel, pfad);
    {
        uSqlite::TAnweisung pruefung(ziel, "PRAGMA " + SqlBezeichner(Quelle) + ".quick_check");
        const std::string ergebnis = pruefung.Schritt() ? pruefung.Text(0) : std::string();
        if (ergebnis != "ok")
            throw std::runtime_error("Die Prüfung der Sicherung meldet: " + ergebnis);
    }
    melden(0.1);
    const TBestand bestand = Erkennen(ziel, Quelle);
    if (!bestand.Fremd.empty())
        throw std::runtime_error(bestand.Fremd);
    if (bestand.Registry.empty())
        throw std::runtime_error("Die Datei ist keine Sicherung der Vokabeln: " + pfad);
    ziel.Ausfuehren("DETACH DATABASE " + SqlBezeichner(Quelle));
    const std::vector<std::pair<std::string, bool>> tabellen = SchemaAnlegen(ziel, bestand);

    Anhaengen(ziel, pfad);
    // One snapshot of the backup from the first row to the last.
    uSqlite::TSicherungspunkt alles(ziel, "wiederherstellung");
    const std::vector<TKopie> kopien = Zuordnen(ziel, tabellen);
    const std::vector<std::string> indizes = IndizesAbnehmen(ziel);
    int64_t gesamt = 0, kopiert = 0;
    for (const TKopie& kopie : kopien)
        gesamt += Zeilen(ziel, Quelle, kopie.Quelle);
    const bool zaehler = !Tabelle(ziel, Quelle, "sqlite_sequence").empty();
    for (const TKopie& kopie : kopien) {
        ZeilenKopieren(ziel, kopie, zeilenProSchritt, [&](int64_t zeilen) {
            kopiert += zeilen;
            melden(0.1 +
                   0.8 * static_cast<double>(kopiert) / static_cast<double>(std::max<int64_t>(gesamt, 1)));
        });
        if (zaehler)
            ZaehlerUebernehmen(ziel, kopie);
    }
    for (std::size_t i = 0; i < indizes.size(); ++i) {
        ziel.Ausfuehren(indizes[i]);
        melden(0.9 + 0.1 * static_cast<double>(i + 1) / static_cast<double>(indizes.size()));
    }
    alles.Festschreiben();
}

} // namespace uEigeneTabellen
