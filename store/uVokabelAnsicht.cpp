// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uVokabelAnsicht.h"

#include "store/uSqlite.h"
#include "store/uVokabelDatenbank.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

namespace {

// Pages kept at once: several screens of the largest window.
constexpr std::size_t SeitenImSpeicher = 32;
// Beyond this row a page reads every key once rather than skipping ever more rows for each page.
constexpr int64_t TiefeGrenze = 16 * TVokabelAnsicht::Seitenlaenge;

const std::string Schluesselspalte = SqlBezeichner("VokNr");

std::string Spalte(TFeld feld) {
    return SqlBezeichner(Feldnamen[feld]);
}

std::string Richtung(const TSortSchluessel& schluessel) {
    return schluessel.Absteigend ? " DESC" : " ASC";
}

// The column as an entry reads it, so that "differs" means what it meant for the entry: NULL reads as
// empty text or 0, a box as a whole number, a date as a number.
std::string Gelesen(TFeld feld, const TFeldWert& wert) {
    const std::string spalte = Spalte(feld);
    if (std::holds_alternative<std::string_view>(wert))
        return "IFNULL(CAST(" + spalte + " AS TEXT), '')";
    if (std::holds_alternative<int32_t>(wert))
        return "IFNULL(CAST(" + spalte + " AS INTEGER), 0)";
    return "IFNULL(CAST(" + spalte + " AS REAL), 0.0)";
}

void WertBinden(uSqlite::TAnweisung& anweisung, int index, const TFeldWert& wert, bool gekuerzt) {
    if (const auto* text = std::get_if<std::string_view>(&wert))
        anweisung.Binden(index, gekuerzt ? text->substr(0, GekuerzteLaenge(*text)) : *text);
    else if (const auto* kartei = std::get_if<int32_t>(&wert))
        anweisung.Binden(index, static_cast<int64_t>(*kartei));
    else
        anweisung.Binden(index, std::get<double>(wert));
}

// Each text once, in the order met.
void Merken(const std::string& text, TStringArray& liste, std::unordered_set<std::string>& gesehen) {
    if (gesehen.insert(text).second)
        liste.push_back(text);
}

} // namespace

std::string TSortierung::Klausel() const {
    return "ORDER BY " + std::string(Feldnamen[Erster.Feld]) + Richtung(Erster) + ", " +
           Feldnamen[Zweiter.Feld] + Richtung(Zweiter);
}

TVokabelAnsicht::TVokabelAnsicht(TVokabelDatenbank& datenbank, std::string suchklausel,
                                 TSortierung sortierung)
    : Datenbank(datenbank), Tabelle(datenbank.BenutzerEinsetzen("<benutzer>")),
      Suchklausel(std::move(suchklausel)), Sortierung(sortierung) {}

std::string TVokabelAnsicht::Bedingung() const {
    return Suchklausel.empty() ? "WHERE " : Suchklausel + " AND ";
}

std::string TVokabelAnsicht::Reihenfolge() const {
    // Sorting a table scan keeps rows of equal keys in the order of their keys; the key as the last
    // tiebreak says so, whatever way the database finds.
    return "ORDER BY " + Spalte(Sortierung.Erster.Feld) + Richtung(Sortierung.Erster) + ", " +
           Spalte(Sortierung.Zweiter.Feld) + Richtung(Sortierung.Zweiter) + ", " + Schluesselspalte;
}

int64_t TVokabelAnsicht::Anzahl() {
    if (!Gezaehlt) {
        uSqlite::TAnweisung abfrage(*Datenbank.Verbindung,
                                    "SELECT COUNT(*) FROM " + Tabelle + " " + Suchklausel);
        Gezaehlt = abfrage.Schritt() ? abfrage.Ganzzahl(0) : 0;
        abfrage.Zuruecksetzen();
    }
    return *Gezaehlt;
}

std::vector<int32_t> TVokabelAnsicht::Schluessel(int64_t von, int64_t anzahl) {
    const std::string auswahl =
        "SELECT " + Schluesselspalte + " FROM " + Tabelle + " " + Suchklausel + " " + Reihenfolge();
    std::vector<int32_t> schluessel;
    if (!AlleGelesen && von + anzahl > TiefeGrenze) {
        uSqlite::TAnweisung abfrage(*Datenbank.Verbindung, auswahl);
        AlleSchluessel.reserve(static_cast<std::size_t>(Anzahl()));
        while (abfrage.Schritt())
            AlleSchluessel.push_back(static_cast<int32_t>(abfrage.Ganzzahl(0)));
        abfrage.Zuruecksetzen();
        AlleGelesen = true;
    }
    if (AlleGelesen) {
        const auto anfang = std::min(static_cast<std::size_t>(von), AlleSchluessel.size());
        const auto ende = std::min(anfang + static_cast<std::size_t>(anzahl), AlleSchluessel.size());
        return {AlleSchluessel.begin() + static_cast<std::ptrdiff_t>(anfang),
                AlleSchluessel.begin() + static_cast<std::ptrdiff_t>(ende)};
    }
    uSqlite::TAnweisung abfrage(*Datenbank.Verbindung, auswahl + " LIMIT ? OFFSET ?");
    abfrage.Binden(1, anzahl);
    abfrage.Binden(2, von);
    while (abfrage.Schritt())
        schluessel.push_back(static_cast<int32_t>(abfrage.Ganzzahl(0)));
    abfrage.Zuruecksetzen();
    return schluessel;
}

TVokabelListe& TVokabelAnsicht::Seite(int64_t nummer) {
    const auto gefunden = Seiten.find(nummer);
    if (gefunden != Seiten.end())
        return gefunden->second;
    const std::vector<int32_t> schluessel = Schluessel(nummer * Seitenlaenge, Seitenlaenge);
    TVokabelListe gelesen = Datenbank.GibVokabeln(schluessel);
    // A row gone since it was counted leaves an empty entry in its place, so that no row moves.
    TVokabelListe seite;
    seite.reserve(schluessel.size());
    std::size_t naechste = 0;
    for (int32_t vokNr : schluessel) {
        if (naechste < gelesen.size() && gelesen[naechste]->VokNr == vokNr)
            seite.push_back(std::move(gelesen[naechste++]));
        else
            seite.push_back(std::make_unique<TVokabel>(vokNr, "", "", "", "", 0, 0, 0, nullptr));
    }
    if (Seiten.size() >= SeitenImSpeicher) {
        // The page farthest from this one goes: the others are what is shown around it.
        auto fern = std::max_element(Seiten.begin(), Seiten.end(), [nummer](const auto& a, const auto& b) {
            return std::llabs(a.first - nummer) < std::llabs(b.first - nummer);
        });
        Seiten.erase(fern);
    }
    return Seiten.emplace(nummer, std::move(seite)).first->second;
}

const TVokabel& TVokabelAnsicht::Zeile(int64_t zeile) {
    static const TVokabel keine(0, "", "", "", "", 0, 0, 0, nullptr);
    if (zeile < 0 || zeile >= Anzahl())
        return keine;
    const TVokabelListe& seite = Seite(zeile / Seitenlaenge);
    const auto stelle = static_cast<std::size_t>(zeile % Seitenlaenge);
    return stelle < seite.size() ? *seite[stelle] : keine;
}

TVokabelListe TVokabelAnsicht::Zeilen(int64_t von, int64_t bis) {
    TVokabelListe zeilen;
    for (int64_t zeile = std::max<int64_t>(von, 0); zeile <= bis && zeile < Anzahl(); ++zeile)
        zeilen.push_back(std::make_unique<TVokabel>(Zeile(zeile)));
    return zeilen;
}

std::pair<TStringArray, TStringArray> TVokabelAnsicht::FaecherUndKategorien() {
    // The groups of equal sort keys, subject and category in the order shown: the first group holding a
    // value holds its first row.
    const TSortSchluessel& erster = Sortierung.Erster;
    const TSortSchluessel& zweiter = Sortierung.Zweiter;
    uSqlite::TAnweisung abfrage(
        *Datenbank.Verbindung,
        "SELECT " + Spalte(feFach) + ", " + Spalte(feKategorie) + " FROM " + Tabelle + " " + Suchklausel +
            " GROUP BY " + Spalte(erster.Feld) + ", " + Spalte(zweiter.Feld) + ", " + Spalte(feFach) + ", " +
            Spalte(feKategorie) + " ORDER BY " + Spalte(erster.Feld) + Richtung(erster) + ", " +
            Spalte(zweiter.Feld) + Richtung(zweiter) + ", MIN(" + Schluesselspalte + ")");
    std::pair<TStringArray, TStringArray> listen;
    std::unordered_set<std::string> faecher, kategorien;
    while (abfrage.Schritt()) {
        Merken(abfrage.Text(0), listen.first, faecher);
        Merken(abfrage.Text(1), listen.second, kategorien);
    }
    abfrage.Zuruecksetzen();
    return listen;
}

void TVokabelAnsicht::Setzen(TFeld feld, const TFeldWert& wert, const TBloecke& bloecke) {
    if (feld == feKartei)
        KarteiPruefen(std::get<int32_t>(wert));
    const int64_t anzahl = Anzahl();
    TBloecke gueltig;
    for (auto [von, bis] : bloecke)
        if (std::max<int64_t>(von, 0) <= std::min(bis, anzahl - 1))
            gueltig.emplace_back(std::max<int64_t>(von, 0), std::min(bis, anzahl - 1));
    if (gueltig.empty())
        return;
    std::string sql = "UPDATE " + Tabelle + " SET " + Spalte(feld) + " = ?1 ";
    const bool alle = gueltig.size() == 1 && gueltig[0].first == 0 && gueltig[0].second == anzahl - 1;
    const bool einBlock = gueltig.size() == 1;
    if (alle) {
        sql += Bedingung();
    } else if (einBlock) {
        sql += "WHERE " + Schluesselspalte + " IN (SELECT " + Schluesselspalte + " FROM " + Tabelle + " " +
               Suchklausel + " " + Reihenfolge() + " LIMIT ?3 OFFSET ?4) AND ";
    } else {
        // Several blocks are taken by their keys before anything is written, since a write may move rows.
        std::string liste;
        for (auto [von, bis] : gueltig)
            for (int32_t vokNr : Schluessel(von, bis - von + 1))
                liste += (liste.empty() ? "" : ",") + std::to_string(vokNr);
        sql += "WHERE " + Schluesselspalte + " IN (" + liste + ") AND ";
    }
    sql += Gelesen(feld, wert) + " IS NOT ?2";
    uSqlite::TAnweisung anweisung(*Datenbank.Verbindung, sql);
    WertBinden(anweisung, 1, wert, true);
    WertBinden(anweisung, 2, wert, false);
    if (einBlock && !alle) {
        anweisung.Binden(3, gueltig[0].second - gueltig[0].first + 1);
        anweisung.Binden(4, gueltig[0].first);
    }
    anweisung.Ausfuehren();
}
