// SPDX-License-Identifier: GPL-3.0-or-later
// Where a typed answer differs from the right one: a diff over characters (Unicode code points decoded from
// UTF-8, each with the combining marks after it, equal where they are equal in NFC) that marks, in the typed
// text, the characters that are wrong or too many, and in the right answer the characters that are wrong or
// missing. It only shows; the judgement is the review's.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

enum class TAbweichung {
    Fehlt,  // in the right answer only
    Zuviel, // in the typed answer only
    Falsch, // typed in place of the right one
};

// A run of characters of one kind, as a range of bytes of its text, which never cuts a character.
struct TMarke {
    std::size_t Anfang = 0;
    std::size_t Ende = 0;
    TAbweichung Art = TAbweichung::Falsch;
    bool operator==(const TMarke&) const = default;
};

struct TAntwortMarken {
    std::vector<TMarke> Getippt;
    std::vector<TMarke> Richtig;
    bool Leer() const { return Getippt.empty() && Richtig.empty(); }
};

// The typed answer counts as the judgement reads it, without the blanks around it (its marks still count
// the bytes of the whole text as typed); an answer the judgement takes as exact has no marks. A CR LF pair
// is one character, a line break; a byte that begins no valid UTF-8 character is a character of its own.
// A few equal characters between larger differences count as part of them, so that a wholly wrong answer
// is marked in one piece rather than around every letter it happens to share.
// The typed answer is compared with the nearest of the right text's forms (the whole text, or one of its
// alternatives, uTeilantworten): the whole text unless a form gives fewer marks. The marks of the right
// answer lie in the whole text.
// Where the middle of the two texts, after their common start and end, is too long for the diff (a pasted
// text of many thousand characters), it is marked as one block.
TAntwortMarken AntwortVergleichen(const std::string& getippt, const std::string& richtig);
