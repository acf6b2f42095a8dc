// SPDX-License-Identifier: GPL-3.0-or-later
// The review history and the figures of the progress window. The table Verlauf keeps one row per judgement:
// whose, which entry, when, right or wrong, the box before and after, review or vocabulary test. The figures
// come from a few aggregate queries over the user's table and the history, each served by an index: the
// history's own lies on the history table and is made with it; the user's table is read along the indexes it
// has anyway (the due index and the box index).
#pragma once

#include "store/uUtils.h"
#include "store/uVerlaufAbfragen.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TVokabel;
namespace uSqlite {
class TVerbindung;
}

enum class TModus : int32_t { Abfrage = 0, Vokabeltest = 1 };

// What a judgement knows beyond the entry's new state (the box after it is the entry's own).
struct TUrteil {
    bool Richtig = false;
    int32_t KarteiVorher = 0;
    TModus Modus = TModus::Abfrage;
    TRichtung Richtung = TRichtung::BekanntFremd; // the way it was asked, never Gemischt
};

inline constexpr int VorschauTage = 30;   // today, with the overdue entries, and the 29 days after it
inline constexpr int RueckblickTage = 90; // the 89 days before today, and today

struct TAntworten {
    int64_t Richtig = 0;
    int64_t Falsch = 0;
    int64_t Gesamt() const { return Richtig + Falsch; }
};

struct TLernverlauf {
    double Heute = 0;
    std::array<int64_t, KarteiAnzahl> ProKartei{};   // box 1 first; entries outside 1 to 6 are not counted
    std::array<int64_t, VorschauTage> Faellig{};     // due on today + i, the overdue ones in today's
    std::array<TAntworten, RueckblickTage> ProTag{}; // on Heute - 89 + i
    // The answers of the same 90 days by the box the entry was in when it was asked.
    std::array<TAntworten, KarteiAnzahl> ProKarteiVorher{};
    // Days in a row with at least one judgement, up to today; while today has none yet, up to yesterday.
    int64_t Serie = 0;
    // The entries with the most wrong answers in the same 90 days (see uVerlaufAbfragen).
    std::vector<TSchwierigeVokabel> Schwierige;
};

namespace uLernverlauf {

// Creates Verlauf and its index where they are missing. Nothing else in the file changes, so an older copy
// of the program reads it as before.
void VerlaufAnlegen(uSqlite::TVerbindung& verbindung);
// Once for each login, before its first judgement: a table Verlauf with other columns than the program's
// (an older file, another program) keeps its rows under the name Verlauf_alt_<date> (logged), so that
// VerlaufAnlegen makes the program's own; the index older copies made on the user's table for the figures
// goes.
void VerlaufPruefen(uSqlite::TVerbindung& verbindung, const std::string& tabelle);
// The row of one judgement of the entry, whose box is already the new one.
void UrteilEintragen(uSqlite::TVerbindung& verbindung, int64_t benutzerID, const TVokabel& vokabel,
                     const TUrteil& urteil, double zeitpunkt);
// Deletes the rows of the user whose registry row has this name; a file without the program's own Verlauf
// stays as it is.
void BenutzerVerlaufLoeschen(uSqlite::TVerbindung& verbindung, const std::string& benutzer);

// The rows of `tabelle` (quoted) that meet `gesucht`, where `gesucht` and `andere` split the rows that
// `alle` counts into parts that do not overlap: the searched ones are counted, or, where they are more, the
// others taken from all. Each condition is counted along its index, so that reading stays near the smaller
// side's size.
int64_t KleinereSeiteZaehlen(uSqlite::TVerbindung& verbindung, const std::string& tabelle,
                             const std::string& gesucht, const std::vector<std::string>& andere,
                             const std::function<int64_t()>& alle);

// Counts the entries of boxes 1 to 6 and runs `nebenbei` once on the calling thread meanwhile (the box
// counts of the database object, TVokabelDatenbank::GibKarteiAnzahlen).
using TKarteienZaehlen =
    std::function<std::array<int64_t, KarteiAnzahl>(const std::function<void()>& nebenbei)>;
// The figures of the user of this name with this vocabulary table on the day heute: the history is read while
// `karteien` counts the boxes, then the due ones are counted with their help. Reads only, in one snapshot
// with what the caller reads in the same transaction; a foreign Verlauf counts as none.
TLernverlauf Lesen(uSqlite::TVerbindung& verbindung, const std::string& tabelle, const std::string& benutzer,
                   double heute, const TKarteienZaehlen& karteien);

// The index the hard words and the intervals read along, on a file whose history table an older copy made;
// nothing where the table is not the program's own.
void VerlaufIndexNachholen(uSqlite::TVerbindung& verbindung);
// The review answers of that user by box, for the forgetting curves (uVerlaufAbfragen::IntervallAntworten);
// none from a foreign table.
TKarteiAntworten IntervallAntwortenLesen(uSqlite::TVerbindung& verbindung, const std::string& benutzer);

} // namespace uLernverlauf
