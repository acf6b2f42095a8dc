// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison of the typed answer with the right one. Each row shows both texts with their marks:
// {wrong}, [too many] in the typed answer, (missing) in the right one.
#include "store/uAntwortVergleich.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts the marked spans in the brackets of their kind and copies the rest unchanged. Anfang and
// Ende are byte offsets with Ende excluded, so "Hauss" with a Zuviel mark from 4 to 5 becomes
// "Haus[s]". The marks have to ascend without overlapping: bis only moves forward, and a start
// before it would make the unsigned length wrap round and copy text twice.
std::string Zeigen(const std::string& text, const std::vector<TMarke>& marken) {
    std::string ergebnis;
    std::size_t bis = 0;
    for (const TMarke& marke : marken) {
        // The first character of the pair opens and the second closes. A kind that is neither
        // Falsch nor Zuviel falls through to round brackets.
        const char* klammern = marke.Art == TAbweichung::Falsch   ? "{}"
                               : marke.Art == TAbweichung::Zuviel ? "[]"
                                                                  : "()";
        ergebnis += text.substr(bis, marke.Anfang - bis) + klammern[0] +
                    text.substr(marke.Anfang, marke.Ende - marke.Anfang) + klammern[1];
        bis = marke.Ende;
    }
    // The tail behind the last mark. Without marks bis is still 0 and the whole text comes back,
    // which the check of Leer() below relies on.
    return ergebnis + text.substr(bis);
}

struct TFall {
    const char* Name;
    std::string Getippt;
    std::string Richtig;
    // Both expectations are written as Zeigen draws them, so a side without marks is simply its
    // plain text again.
    std::string GetipptMarken;
    std::string RichtigMarken;
};

TEST(store_antwortvergleich, MarkenNachZeichen) {
    const std::vector<TFall> faelle = {
        {"exact", "Haus", "Haus", "Haus", "Haus"},
        {"exact once trimmed, as judged", "  Haus\r\n", "Haus", "  Haus\r\n", "Haus"},
        {"case", "haus", "Haus", "{h}aus", "{H}aus"},
        {"an umlaut is one character", "Hauser", "Häuser", "H{a}user", "H{ä}user"},
        {"sharp s", "Strase", "Straße", "Stra{s}e", "Stra{ß}e"},
        {"a decomposed umlaut is the same letter", "Ha\xcc\x88user", "Häuser", "Ha\xcc\x88user", "Häuser"},
        // Two wrong letters rather than one too many and one missing around a lone "u".
        {"transposed letters", "Hasu", "Haus", "Ha{su}", "Ha{us}"},
        {"one too many", "Hauss", "Haus", "Haus[s]", "Haus"},
        {"one missing", "Hus", "Haus", "Hus", "H(a)us"},
        {"a line break in place of a blank", "eins\r\nzwei", "eins zwei", "eins{\r\n}zwei", "eins{ }zwei"},
        {"a missing line break", "einszwei", "eins\r\nzwei", "einszwei", "eins(\r\n)zwei"},
        {"CR LF is not LF", "a\r\nb", "a\nb", "a{\r\n}b", "a{\n}b"},
        {"empty answer", "", "Haus", "", "(Haus)"},
        {"only blanks", " \r\n", "Haus", " \r\n", "(Haus)"},
        {"nothing expected", "x", "", "[x]", ""},
        {"blanks around keep their bytes", " hAus ", "Haus", " {hA}us ", "{Ha}us"},
        {"beyond the basic plane", "Ich \xf0\x9f\x98\x80!", "Ich \xf0\x9f\x98\x83!",
         "Ich {\xf0\x9f\x98\x80}!", "Ich {\xf0\x9f\x98\x83}!"},
        {"a byte that is no character", "Ha\xffs", "Haus", "Ha{\xff}s", "Ha{u}s"},
        {"a cut character", "Ha\xc3", "Hä", "H{a}[\xc3]", "H{ä}"},
        // A wrong letter pairs with its accented form rather than with the missing one before it.
        {"an accent and a letter missing", "La cuilere", "la cuillère", "{L}a cuil{e}re",
         "{l}a cuil(l){è}re"},
        {"a letter missing, no accent", "Strasse", "Straße", "Stra{s}[s]e", "Stra{ß}e"},
        {"too many, paired by case", "xHaus", "haus", "[x]{H}aus", "{h}aus"},
        // Characters, not words; lone equal characters join the differences around them.
        {"words in another order", "Haus das", "das Haus", "{Ha}[u]s {da}s", "{da}s {Ha}(u)s"},
        {"nothing in common", "keine Ahnung", "venir", "{keine}[ Ahnung]", "{venir}"},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        const TAntwortMarken marken = AntwortVergleichen(fall.Getippt, fall.Richtig);
        EXPECT_EQ(Zeigen(fall.Getippt, marken.Getippt), fall.GetipptMarken);
        EXPECT_EQ(Zeigen(fall.Richtig, marken.Richtig), fall.RichtigMarken);
        // Leer() must be true exactly when neither side carries a mark. For the answer of blanks
        // the typed side is unmarked but the right one is "(Haus)", so false is expected.
        EXPECT_EQ(marken.Leer(), fall.GetipptMarken == fall.Getippt && fall.RichtigMarken == fall.Richtig);
    }
}

// The texts share "Anfang ", which is 7 bytes, and " Ende". The 250 b's pair with the first 250
// a's as wrong, bytes 7 to 257; the other 19750 a's follow as one block, 257 to 20007, instead of
// many small marks.
TEST(store_antwortvergleich, EinLangerEingefuegterTextIstEinBlock) {
    const std::string getippt = "Anfang " + std::string(20000, 'a') + " Ende";
    const std::string richtig = "Anfang " + std::string(250, 'b') + " Ende";
    const TAntwortMarken marken = AntwortVergleichen(getippt, richtig);
    EXPECT_EQ(marken.Getippt,
              (std::vector<TMarke>{{7, 257, TAbweichung::Falsch}, {257, 20007, TAbweichung::Zuviel}}));
    EXPECT_EQ(marken.Richtig, (std::vector<TMarke>{{7, 257, TAbweichung::Falsch}}));
}

} // namespace
