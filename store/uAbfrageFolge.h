// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of a review without its window: the entries in random order, the repeat pass of the wrong ones,
// the counter, the side asked, the answer comparison, the card-box rule of review and vocabulary-test mode,
// and the judgement written at once. A review holds the keys of its entries and reads each entry when it is
// shown, so that a review of a million entries costs their keys; the entries answered wrong stay for the
// repeat pass.
#pragma once

#include "store/uLernverlauf.h"
#include "store/uTeilantworten.h"
#include "store/uVokabeln.h"

#include <functional>
#include <random>
#include <string>

class TAbfrageFolge {
public:
    // Reads the entry of a key; empty where there is none (any more).
    using TLeser = std::function<std::unique_ptr<TVokabel>(int32_t vokNr)>;
    using TSchreiber = std::function<void(const TVokabel&, const TUrteil&)>;

    // The writer stores every judged entry with its judgement.
    TAbfrageFolge(std::mt19937& zufall, TLeser leser, TSchreiber schreiber);

    // Releases the entries of the previous review: nothing is shown, nothing waits.
    void Leeren();
    // A new review over the entries of these keys, in a random order (the same draws as shuffling the
    // entries themselves), judged by the card-box rule of the mode. No entry is shown before the first
    // Naechste. Mixed directions draw the side of each entry shown from the same source, and only then, so
    // that a review one way draws as before. With teilantworten each alternative of the expected text is an
    // exact answer too.
    void Beginnen(std::vector<int32_t> schluessel, TModus modus = TModus::Abfrage,
                  TRichtung richtung = TRichtung::BekanntFremd, bool teilantworten = false);

    // Moves on to the next entry; where the pass is over, the wrong ones form a new pass in a new random
    // order. Empty when the review is finished.
    TVokabel* Naechste();
    TVokabel* Aktuelle() const;
    // The way the entry shown is asked: one of the two directions, never Gemischt.
    TRichtung AktuelleRichtung() const { return GezeigteRichtung; }
    // The side of the entry shown that is asked, and the one expected; empty without an entry.
    std::string Frage() const;
    std::string Erwartet() const;
    // Entries still to come after the one shown, those waiting for the repeat pass included; -1 once the
    // review is finished.
    long long Rest() const;
    bool Fertig() const { return Rest() < 0; }

    // True the first time for the entry shown: a second reveal would judge the same answer twice. True again
    // after an exact answer whose judgement could not be written: nothing is judged yet then.
    bool Aufdecken();
    // True from the reveal of the entry shown until the next one.
    bool IstAufgedeckt() const { return Aufgedeckt; }
    // True when the typed answer, trimmed, equals the expected side byte for byte (or, with alternatives,
    // in NFC the whole or one alternative); the entry is then judged right at once and the user is not asked.
    bool AntwortPruefen(const std::string& getippt);
    // Wrong: box 1, and the entry waits for the repeat pass. Right: one box up, in a vocabulary test only
    // from box 1. The entry is written in every case and changes only once it is written: a write that fails
    // leaves it as the file holds it and out of the repeat pass, to be judged again.
    void Werten(bool richtig);

private:
    std::mt19937& Zufall;
    TModus Modus = TModus::Abfrage;
    TRichtung Richtung = TRichtung::BekanntFremd;
    bool Teilantworten = false;
    TRichtung GezeigteRichtung = TRichtung::BekanntFremd;
    TLeser Leser;
    TSchreiber Schreiber;

    std::vector<int32_t> Schluessel;   // the first pass, in the order asked
    TVokabelVerweise AbfrageListe;     // a repeat pass, in the order asked
    bool Wiederholung = false;         // whether a repeat pass is asked
    long long AbfragePosition = -1;    // the entry shown; -1 before the first of a pass
    std::unique_ptr<TVokabel> Gelesen; // the entry of the first pass shown, until it is judged wrong
    TVokabel* Gezeigt = nullptr;       // the entry shown, wherever it is kept
    TVokabelListe Falsche;             // owns the entries judged wrong: they are asked again
    TVokabelVerweise WiederholListe;   // judged wrong in this pass, in the order of judgement
    bool Aufgedeckt = false;
    bool GenauUngespeichert = false; // an exact answer revealed whose judgement is not written yet

    long long DurchgangLaenge() const;
    TVokabel* NaechsteLesen();
};
