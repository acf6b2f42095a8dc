// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uVerlaufAbfragen.h"

#include "store/uGrenzen.h"
#include "store/uLernverlauf.h"
#include "store/uSqlite.h"
#include "store/uText.h"

#include <algorithm>
#include <tuple>

namespace uVerlaufAbfragen {

namespace {

// Turns the judgements in the history table into two results. One reads all of a user's
// judgements, sorts them by entry and time and pairs each with the one before it, which gives the
// days between them by box. The other takes answers already collected in memory, counts the wrong
// ones per entry, adds the right ones and looks up the words of the worst. The index made here
// serves the reads of the history, while the words come from the user's own table.
std::string Spalte(const char* name) {
    return SqlBezeichner(name);
}

// One judgement as the intervals need it, small: a million of them are sorted in memory.
struct TUrteilZeile {
    int64_t VokNr;
    double Zeitpunkt;
    // 0 stands for a box outside 1 to PruefKarteien.
    int8_t Kartei;
    bool Richtig;
    bool Abfrage;
};

struct TKandidat {
    int64_t VokNr;
    int64_t Falsch;
    int64_t Richtig = 0;
};

// The entries wrong often enough, each with its count.
std::vector<TKandidat> Kandidaten(std::vector<int64_t>& falsche) {
    // Sorts the caller's list in place, so that equal keys form one run and the candidates come
    // out in ascending key order.
    std::sort(falsche.begin(), falsche.end());
    std::vector<TKandidat> kandidaten;
    for (auto anfang = falsche.begin(); anfang != falsche.end();) {
        const auto ende = std::upper_bound(anfang, falsche.end(), *anfang);
        // The length of the run is the count: 7, 7, 7, 9 gives 3 for entry 7 and 1 for entry 9.
        if (ende - anfang >= uGrenzen::MinSchwierigFalsch)
            kandidaten.push_back({*anfang, ende - anfang});
        anfang = ende;
    }
    return kandidaten;
}

} // namespace

void IndexAnlegen(uSqlite::TVerbindung& verbindung) {
    // An existing index of this name is kept whatever its columns, so a changed column list needs
    // a new name.
    verbindung.Ausfuehren("CREATE INDEX IF NOT EXISTS " +
                          SqlBezeichner("ix_Verlauf_Benutzer_Zeitpunkt_VokNr") + " ON " +
                          SqlBezeichner("Verlauf") + " (" + Spalte("Benutzer") + ", " + Spalte("Zeitpunkt") +
                          ", " + Spalte("VokNr") + ", " + Spalte("Richtig") + ", " + Spalte("KarteiVorher") +
                          ", " + Spalte("Modus") + ")");
}

TKarteiAntworten IntervallAntworten(uSqlite::TVerbindung& verbindung, int64_t benutzerID) {
    std::vector<TUrteilZeile> zeilen;
    {
        uSqlite::TAnweisung abfrage(
            verbindung, "SELECT " + Spalte("VokNr") + ", " + Spalte("Zeitpunkt") + ", " +
                            Spalte("KarteiVorher") + ", " + Spalte("Richtig") + ", " + Spalte("Modus") +
                            " FROM " + SqlBezeichner("Verlauf") + " WHERE " + Spalte("Benutzer") + " = ?");
        abfrage.Binden(1, benutzerID);
        while (abfrage.Schritt()) {
            const int64_t kartei = abfrage.Ganzzahl(2);
            // The range is checked before narrowing, or box 257 would turn into 1. A row with box
            // 0 still stays, since the next judgement measures its time from it.
            zeilen.push_back(
                {abfrage.Ganzzahl(0), abfrage.Zahl(1),
                 static_cast<int8_t>(kartei >= 1 && kartei <= PruefKarteien ? kartei : 0),
                 abfrage.Ganzzahl(3) != 0,
                 !abfrage.IstNull(4) && abfrage.Ganzzahl(4) == static_cast<int64_t>(TModus::Abfrage)});
        }
        abfrage.Zuruecksetzen();
    }
    // Each entry's judgements in the order they were made, so that each follows its previous one.
    std::sort(zeilen.begin(), zeilen.end(), [](const TUrteilZeile& a, const TUrteilZeile& b) {
        return std::tie(a.VokNr, a.Zeitpunkt) < std::tie(b.VokNr, b.Zeitpunkt);
    });
    TKarteiAntworten antworten;
    for (std::size_t i = 1; i < zeilen.size(); ++i) {
        const TUrteilZeile& jetzt = zeilen[i];
        const TUrteilZeile& vorher = zeilen[i - 1];
        // Only the later judgement must be a review from a valid box; the earlier one just has to
        // belong to the same entry.
        if (jetzt.VokNr != vorher.VokNr || !jetzt.Abfrage || jetzt.Kartei == 0)
            continue;
        // Judgements at 10.0 and 12.5, the later from box 3, put 2.5 days into element 2.
        antworten[static_cast<std::size_t>(jetzt.Kartei) - 1].push_back(
            {jetzt.Zeitpunkt - vorher.Zeitpunkt, jetzt.Richtig});
    }
    return antworten;
}

std::vector<TSchwierigeVokabel> TSchwierigeZaehler::Ergebnis(uSqlite::TVerbindung& verbindung,
                                                             const std::string& tabelle) {
    std::vector<TKandidat> kandidaten = Kandidaten(Falsche);
    // Sorted by key, so that each right answer finds its candidate by halving.
    for (const int64_t vokNr : Richtige) {
        const auto treffer = std::lower_bound(kandidaten.begin(), kandidaten.end(), vokNr,
                                              [](const TKandidat& k, int64_t nr) { return k.VokNr < nr; });
        // Right answers of entries that are no candidates are dropped.
        if (treffer != kandidaten.end() && treffer->VokNr == vokNr)
            ++treffer->Richtig;
    }
    // This ends the key order, so the search by halving must be finished before. 5 wrong and 2
    // right comes before 5 and 4, and that before 4 and 0.
    std::sort(kandidaten.begin(), kandidaten.end(), [](const TKandidat& a, const TKandidat& b) {
        return std::make_tuple(-a.Falsch, a.Richtig, a.VokNr) <
               std::make_tuple(-b.Falsch, b.Richtig, b.VokNr);
    });
    std::vector<TSchwierigeVokabel> schwierige;
    uSqlite::TAnweisung eintrag(verbindung, "SELECT " + Spalte("Bekannt") + ", " + Spalte("Fremd") + ", " +
                                                Spalte("Kartei") + " FROM " + tabelle + " WHERE " +
                                                Spalte("VokNr") + " = ?");
    for (const TKandidat& k : kandidaten) {
        // Counts entries found, not candidates tried, so a deleted entry takes no place from the
        // next one.
        if (schwierige.size() >= static_cast<std::size_t>(uGrenzen::MaxSchwierige))
            break;
        eintrag.Binden(1, k.VokNr);
        if (eintrag.Schritt())
            schwierige.push_back({static_cast<int32_t>(k.VokNr), k.Falsch, k.Richtig,
                                  static_cast<int32_t>(eintrag.Ganzzahl(2)), eintrag.Text(0),
                                  eintrag.Text(1)});
        // SQLite accepts a new key only after the statement is reset, also when no row was found.
        eintrag.Zuruecksetzen();
    }
    return schwierige;
}

} // namespace uVerlaufAbfragen
