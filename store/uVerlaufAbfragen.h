// SPDX-License-Identifier: GPL-3.0-or-later
// What the history tells beyond the progress window's charts: each review answer with the real time since
// the entry's previous judgement, by the box it came from (for the forgetting curves), and the words that
// keep failing. Both read along one index of the history table that holds every column they need, so that
// they never read the table's rows.
#pragma once

#include "store/uVergessenskurve.h"

#include <cstdint>
#include <string>
#include <vector>

namespace uSqlite {
class TVerbindung;
}

// An entry with many wrong answers of late, as the progress window lists it.
struct TSchwierigeVokabel {
    int32_t VokNr = 0;
    int64_t Falsch = 0;
    int64_t Richtig = 0;
    int32_t Kartei = 0;
    std::string Bekannt;
    std::string Fremd;
    bool operator==(const TSchwierigeVokabel&) const = default;
};

namespace uVerlaufAbfragen {

// The index of both reads, on the program's own history table; made with that table, and on an older file
// once after the login, off the windows' thread.
void IndexAnlegen(uSqlite::TVerbindung& verbindung);

// Every review answer of the user from boxes 1 to 5 that has an earlier judgement of the same entry (of
// either mode), with the days since it. A first answer tells nothing about forgetting.
TKarteiAntworten IntervallAntworten(uSqlite::TVerbindung& verbindung, int64_t benutzerID);

// Collects the answers of a span of days one by one (the progress window's scan of its 90 days) and names
// the entries with the most wrong ones.
class TSchwierigeZaehler {
public:
    void Antwort(int64_t vokNr, bool richtig) { (richtig ? Richtige : Falsche).push_back(vokNr); }
    // The answers another counter took, from another part of the history.
    void Dazu(const TSchwierigeZaehler& teil) {
        Richtige.insert(Richtige.end(), teil.Richtige.begin(), teil.Richtige.end());
        Falsche.insert(Falsche.end(), teil.Falsche.begin(), teil.Falsche.end());
    }
    // At most uGrenzen::MaxSchwierige entries of the user's table (a quoted name) that still exist, each
    // wrong at least uGrenzen::MinSchwierigFalsch times: the most wrong answers first, then the fewest right
    // ones, then the oldest entry.
    std::vector<TSchwierigeVokabel> Ergebnis(uSqlite::TVerbindung& verbindung, const std::string& tabelle);

private:
    std::vector<int64_t> Richtige, Falsche;
};

} // namespace uVerlaufAbfragen
