// SPDX-License-Identifier: GPL-3.0-or-later
// Intervals from the learner's own answers. Each answer of the review brings the time since the entry's
// previous judgement and whether it was right; per box the forgetting curve R(t) = exp(-t / S) is fitted to
// them by maximum likelihood, and the interval after which the share right falls to a target is suggested.
// Suggestions are whole days of at least 1, never longer than the history can vouch for, and keep the boxes'
// intervals increasing. Plain C++: the answers come from the history's queries.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// One answer: the days since the entry's previous judgement (fractions included), and its outcome.
struct TAntwortZeit {
    double Tage = 0;
    bool Richtig = false;
    bool operator==(const TAntwortZeit&) const = default;
};

// The boxes whose intervals a review tries: 1 to 5 (the sixth holds the learned entries, never due).
inline constexpr int PruefKarteien = 5;
using TKarteiAntworten = std::array<std::vector<TAntwortZeit>, PruefKarteien>;
using TKarteiAbstaende = std::array<int32_t, PruefKarteien>;

struct TKarteiPruefung {
    int64_t Antworten = 0;
    int64_t Richtig = 0;
    double MedianTage = 0;   // 0 without answers
    double LaengsteTage = 0; // the longest time an answer came after
    // The fitted S in days and the suggested interval; empty with too few answers.
    std::optional<double> Stabilitaet;
    std::optional<int32_t> Vorschlag;
    double Anteil() const { return Antworten > 0 ? static_cast<double>(Richtig) / Antworten : 0; }
};

namespace uVergessenskurve {

// S of the curve that makes these answers likeliest: always finite and above 0, also where every answer was
// right or wrong or all came after the same time (half an answer of each kind at the median time keeps it
// so, and weighs nothing beside a few dozen real ones). Empty without answers.
std::optional<double> StabilitaetSchaetzen(const std::vector<TAntwortZeit>& antworten);

// The whole days after which a curve of stability s keeps the share ziel (0 < ziel < 1), at least 1.
int32_t IntervallFuer(double stabilitaet, double ziel);

// A box's figures, with its curve where it has enough answers (the costly part: a million answers take a
// moment), without a suggestion yet.
TKarteiPruefung Auswerten(const std::vector<TAntwortZeit>& antworten);
using TPruefung = std::array<TKarteiPruefung, PruefKarteien>;
TPruefung Auswerten(const TKarteiAntworten& antworten);

// The suggestions for the share ziel (0 < ziel < 1) where a box has its curve. heutige are the intervals
// set today: a box without a suggestion keeps its own, and the suggestions fit between them in increasing
// order.
void Vorschlagen(TPruefung& pruefung, const TKarteiAbstaende& heutige, double ziel);

// The intervals that taking the suggestions gives: each box's suggestion, or its interval of today.
TKarteiAbstaende Uebernehmen(const TPruefung& pruefung, const TKarteiAbstaende& heutige);

} // namespace uVergessenskurve
