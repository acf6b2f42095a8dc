// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uPaare.h"

#include "store/uProtokoll.h"
#include "store/uText.h"

#include <sqlite3.h>

#include <map>

namespace {

// The seeks of one walk, each prepared once. Each asks the index for the first row in the direction beyond
// a value: ORDER BY puts NULL first ascending and last descending, as the walk must.
class TSuche {
public:
    TSuche(uSqlite::TVerbindung& verbindung, const std::string& tabelle, const std::string& index)
        : Verbindung(verbindung), Von(" FROM " + tabelle + " INDEXED BY " + index + " WHERE ") {}

    struct TTreffer {
        uSqlite::TWert Wert;
        int64_t Zeile = 0; // the first key of the value, where asked for
    };

    // The first value of the column in the direction (after the value, where one is given), among the rows
    // of the subject where one is given.
    std::optional<TTreffer> Naechster(const std::string& spalte, bool absteigend, const uSqlite::TWert* fach,
                                      const uSqlite::TWert* nach, bool mitZeile) {
        std::string bedingung = fach ? SqlBezeichner("Fach") + " IS ?1" : std::string("1");
        if (nach)
            bedingung += " AND " + spalte +
                         (nach->IstNull() ? " IS NOT NULL"
                          : absteigend    ? " < ?2"
                                          : " > ?2");
        if (nach && nach->IstNull() && absteigend)
            return std::nullopt; // NULL comes last
        // Ascending, the rows of a value come in the order of their keys: the first is the first row.
        const std::string reihenfolge =
            absteigend ? " DESC" : (mitZeile ? ", " + SqlBezeichner("VokNr") : std::string());
        auto treffer = Erste(spalte, mitZeile && !absteigend, bedingung + " ORDER BY " + spalte + reihenfolge,
                             fach, nach);
        if (!treffer && absteigend && nach) {
            // Descending, the NULL value follows the last other one.
            treffer = Erste(spalte, false,
                            bedingung.substr(0, bedingung.find(" AND ")) + " AND " + spalte + " IS NULL",
                            fach, nullptr);
        }
        return treffer;
    }

    int64_t ErsteZeile(const uSqlite::TWert& fach, const uSqlite::TWert& kategorie) {
        uSqlite::TAnweisung& a =
            Anweisung("SELECT MIN(" + SqlBezeichner("VokNr") + ")" + Von + SqlBezeichner("Fach") +
                      " IS ?1 AND " + SqlBezeichner("Kategorie") + " IS ?2");
        a.Binden(1, fach);
        a.Binden(2, kategorie);
        const int64_t zeile = a.Schritt() ? a.Ganzzahl(0) : 0;
        a.Zuruecksetzen();
        return zeile;
    }

private:
    uSqlite::TVerbindung& Verbindung;
    const std::string Von;
    std::map<std::string, uSqlite::TAnweisung> Anweisungen;

    uSqlite::TAnweisung& Anweisung(const std::string& sql) {
        auto stelle = Anweisungen.find(sql);
        if (stelle == Anweisungen.end())
            stelle = Anweisungen.emplace(sql, uSqlite::TAnweisung(Verbindung, sql)).first;
        return stelle->second;
    }

    std::optional<TTreffer> Erste(const std::string& spalte, bool mitZeile, const std::string& rest,
                                  const uSqlite::TWert* fach, const uSqlite::TWert* nach) {
        uSqlite::TAnweisung& a =
            Anweisung("SELECT " + spalte + ", " + SqlBezeichner("VokNr") + Von + rest + " LIMIT 1");
        if (fach)
            a.Binden(1, *fach);
        if (nach && !nach->IstNull())
            a.Binden(2, *nach);
        std::optional<TTreffer> treffer;
        if (a.Schritt())
            treffer = TTreffer{a.Wert(0), mitZeile ? a.Ganzzahl(1) : 0};
        a.Zuruecksetzen();
        return treffer;
    }
};

} // namespace

std::string AlsText(const uSqlite::TWert& wert) {
    switch (wert.Typ) {
    case uSqlite::TWert::TTyp::Null:
        return {};
    case uSqlite::TWert::TTyp::Ganzzahl:
        return std::to_string(wert.Ganzzahl);
    case uSqlite::TWert::TTyp::Zahl: {
        char text[40];
        sqlite3_snprintf(sizeof text, text, "%!.15g", wert.Zahl);
        return text;
    }
    default:
        return wert.Bytes;
    }
}

std::optional<std::vector<TPaar>> PaareLesen(uSqlite::TVerbindung& verbindung, const std::string& tabelle,
                                             const std::string& index, bool fachAbsteigend,
                                             bool kategorieAbsteigend, std::size_t grenze,
                                             bool mitErsterZeile) {
    std::vector<TPaar> paare;
    try {
        uSqlite::TLeseGruppe gruppe(verbindung);
        TSuche suche(verbindung, tabelle, index);
        const std::string fach = SqlBezeichner("Fach");
        const std::string kategorie = SqlBezeichner("Kategorie");
        for (auto f = suche.Naechster(fach, fachAbsteigend, nullptr, nullptr, false); f;
             f = suche.Naechster(fach, fachAbsteigend, nullptr, &f->Wert, false)) {
            // Ascending categories bring the first key of each pair along; otherwise it is asked alone.
            const bool mitZeile = mitErsterZeile && !kategorieAbsteigend;
            for (auto k = suche.Naechster(kategorie, kategorieAbsteigend, &f->Wert, nullptr, mitZeile); k;
                 k = suche.Naechster(kategorie, kategorieAbsteigend, &f->Wert, &k->Wert, mitZeile)) {
                if (paare.size() == grenze)
                    return std::nullopt;
                const int64_t erste = !mitErsterZeile ? 0
                                      : mitZeile      ? k->Zeile
                                                      : suche.ErsteZeile(f->Wert, k->Wert);
                paare.push_back({f->Wert, k->Wert, erste});
            }
        }
    } catch (const uSqlite::TFehler& fehler) {
        // Without the index (a file whose indexes could not be made) the seeks would each be a scan.
        uProtokoll::Schreiben(std::string("Paare nicht über den Index: ") + fehler.what());
        return std::nullopt;
    }
    return paare;
}
