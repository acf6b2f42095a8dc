// SPDX-License-Identifier: GPL-3.0-or-later
// The answers a right text allows and how near a typed answer comes to them: the text splits into
// alternatives at ";", "/" and "," outside parentheses, a part in parentheses may be left out, and a typed
// answer that matches none of them is told what kind of miss it was (only case, only accents, one letter).
// Texts are compared in Unicode NFC, so that a letter typed as one code point or as a base letter with a
// combining mark is the same letter. Unicode's tables come from ICU. Plain C++: no Qt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The typed answer without the characters of code 32 or less around it.
std::string AntwortBereinigen(const std::string& antwort);

namespace uTeilantworten {

// The text in Unicode NFC; a byte that begins no valid UTF-8 character stays as it is.
std::string Nfc(const std::string& text);
// The text in NFD without its combining marks: "é" and "e" become the same.
std::string OhneAkzente(const std::string& text);
// The text with the case of each letter folded: "Äpfel" and "äPFEL" become the same, "Straße" and
// "STRASSE" do not.
std::string OhneGrossKlein(const std::string& text);
// True where normalising never joins this code point with the one before it: a text cut before such code
// points normalises piece by piece.
bool GrenzeDavor(uint32_t zeichen);

// One answer the right text allows, with the byte of the right text each of its bytes comes from.
struct TKandidat {
    std::string Text;
    std::vector<std::size_t> Herkunft;
};

// The whole text first (as stored, untrimmed), then each alternative, trimmed as the typed answer is, and
// for each part in parentheses the forms with it (without its parentheses) and without it. Forms equal to
// one before them, and empty ones, are left out. Parentheses that do not pair up are ordinary characters.
std::vector<TKandidat> Kandidaten(const std::string& richtig);

// True when the typed answer, trimmed, is in NFC the whole right text or one of its alternatives.
bool TeilantwortPasst(const std::string& getippt, const std::string& richtig);

enum class TFehlart {
    Keine,                // not near, or nothing typed
    Unicodeform,          // the same text in another Unicode form
    Teilantwort,          // one of the alternatives: right where each of them counts
    GrossKlein,           // only case differs
    Akzente,              // only accents differ
    AkzenteUndGrossKlein, // only accents and case differ
    EinBuchstabe,         // one letter inserted, left out, changed or swapped with its neighbour
};

// What kind of miss the typed answer is against the nearest of the right text's forms; called for an
// answer the judgement did not take as exact. One letter off counts against forms of at least
// MinBuchstabenFastRichtig letters.
TFehlart FehlerEinordnen(const std::string& getippt, const std::string& richtig);
inline constexpr std::size_t MinBuchstabenFastRichtig = 4;

} // namespace uTeilantworten
