// SPDX-License-Identifier: GPL-3.0-or-later
// The forms a right text allows, which typed answers match one of them, what kind of miss the others are,
// and the marks against the nearest form: one table each.
#include "store/uAntwortVergleich.h"
#include "store/uTeilantworten.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using uTeilantworten::TFehlart;

// "é" as one code point and as "e" with the combining acute.
const std::string EinZeichen = "caf\xc3\xa9";
// In bytes the two differ: c3 a9 is U+00E9, while cc 81 is U+0301 after a plain e, so EinZeichen
// has four code points in five bytes and Zerlegt five in six. A plain string comparison therefore
// calls them unequal.
const std::string Zerlegt = "cafe\xcc\x81";

TEST(store_teilantworten, FormenDesRichtigenTexts) {
    struct TFall {
        const char* Name;
        std::string Richtig;
        std::vector<std::string> Formen; // after the whole text
    };
    // The order of the forms counts: "(sich) (etwas) merken" gives both parts kept, the first
    // dropped, the second dropped, then both dropped. Five optional parts would make 2^5 = 32
    // forms, so only the one with all of them and the one with none are expected. A form equal to
    // the whole text is not repeated: "Haus" lists none, but "  Haus  " lists the trimmed "Haus".
    const std::vector<TFall> faelle = {
        {"no separator", "Haus", {}},
        {"comma", "lebendig, lebhaft", {"lebendig", "lebhaft"}},
        {"all three separators", "a; b/c ,d", {"a", "b", "c", "d"}},
        {"a part in parentheses at the end", "to take (a photo)", {"to take a photo", "to take"}},
        {"at the start", "(to) go", {"to go", "go"}},
        {"in the middle", "a (very) big", {"a very big", "a big"}},
        {"inside a word", "Haus(e)", {"Hause", "Haus"}},
        {"separators inside parentheses",
         "to take (a photo, a picture)",
         {"to take a photo, a picture", "to take"}},
        {"two parts",
         "(sich) (etwas) merken",
         {"sich etwas merken", "etwas merken", "sich merken", "merken"}},
        {"more parts than forms are made for", "(a)(b)(c)(d)(e)x", {"abcdex", "x"}},
        {"parentheses that do not pair up", "f(x, y", {"f(x", "y"}},
        {"closing before opening", "a) b, (c", {"a) b", "(c"}},
        {"umlauts", "Straße, Häuser", {"Straße", "Häuser"}},
        {"blanks around", "  Haus  ", {"Haus"}},
        {"empty alternatives", ", ;Haus;", {"Haus"}},
        {"empty", "", {}},
    };
    for (const TFall& fall : faelle) {
        // The rows share the same checks below, so the trace is what names the failing row.
        SCOPED_TRACE(fall.Name);
        const auto kandidaten = uTeilantworten::Kandidaten(fall.Richtig);
        // ASSERT rather than EXPECT, since reading element 0 of an empty vector would be
        // undefined; it ends the whole test, later rows included.
        ASSERT_FALSE(kandidaten.empty());
        EXPECT_EQ(kandidaten[0].Text, fall.Richtig);
        std::vector<std::string> formen;
        // Starts at 1 because candidate 0 is the whole text, untrimmed, and has just been checked.
        for (std::size_t i = 1; i < kandidaten.size(); ++i) {
            formen.push_back(kandidaten[i].Text);
            // Each byte of a form is the byte of the right text it comes from.
            ASSERT_EQ(kandidaten[i].Herkunft.size(), kandidaten[i].Text.size());
            // For "Haus(e)" the form "Hause" must have the origins 0, 1, 2, 3, 5, as the
            // parenthesis at 4 is skipped. An origin past the end makes at() throw, which fails
            // the test.
            for (std::size_t k = 0; k < kandidaten[i].Text.size(); ++k)
                EXPECT_EQ(fall.Richtig.at(kandidaten[i].Herkunft[k]), kandidaten[i].Text[k]);
        }
        EXPECT_EQ(formen, fall.Formen);
    }
}

TEST(store_teilantworten, WelcheAntwortPasst) {
    struct TFall {
        const char* Name;
        std::string Getippt;
        std::string Richtig;
        bool Passt;
    };
    // Separators belong to no form, so "lebendig," fails, while parentheses match only through the
    // whole text. An empty right text still has itself as a candidate, which is why empty against
    // empty passes and empty against "Haus" does not.
    const std::vector<TFall> faelle = {
        {"the whole text", "lebendig, lebhaft", "lebendig, lebhaft", true},
        {"one alternative", "lebhaft", "lebendig, lebhaft", true},
        {"the other", "lebendig", "lebendig, lebhaft", true},
        {"trimmed as the review trims", " lebhaft \r\n", "lebendig, lebhaft", true},
        {"without the optional part", "to take", "to take (a photo)", true},
        {"with it", "to take a photo", "to take (a photo)", true},
        {"with its parentheses: the whole text", "to take (a photo)", "to take (a photo)", true},
        {"only the optional part", "a photo", "to take (a photo)", false},
        {"a word short", "take", "to take (a photo)", false},
        {"an alternative with its separator", "lebendig,", "lebendig, lebhaft", false},
        {"case still counts", "Lebhaft", "lebendig, lebhaft", false},
        {"NFD typed, NFC stored", Zerlegt, EinZeichen, true},
        {"NFC typed, NFD stored", EinZeichen + ", Bar", Zerlegt + ", Bar", true},
        {"an alternative in another Unicode form", EinZeichen, "Bistro, " + Zerlegt, true},
        {"nothing typed", "", "Haus", false},
        {"nothing expected", "", "", true},
        {"a very long answer", std::string(100000, 'a'), "Haus", false},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        EXPECT_EQ(uTeilantworten::TeilantwortPasst(fall.Getippt, fall.Richtig), fall.Passt);
    }
}

TEST(store_teilantworten, ArtDesFehlers) {
    struct TFall {
        const char* Name;
        std::string Getippt;
        std::string Richtig;
        TFehlart Art;
    };
    // Long on both sides, so that a single added letter must still be found at this length; the
    // row with 100000 letters against "Haus" differs hugely in length instead.
    const std::string lang(5000, 'a');
    // Several kinds can fit one answer, and the rows fix which wins: "ecole" is also one letter
    // off, yet counts as accents. One letter means one added, missing or changed, or two
    // neighbours swapped. Letters are counted after composing: "Ha" with U+0308 and "sser" differs
    // from "Häuser" only in s for u. The minimum of four letters applies to the form compared
    // with, not to the typed text: "Hus" against "Haus" counts, "Ras" against "Rad" does not.
    const std::vector<TFall> faelle = {
        {"case", "haus", "Haus", TFehlart::GrossKlein},
        {"case of umlauts", "ÄPFEL", "äpfel", TFehlart::GrossKlein},
        {"sharp s is no case", "Strasse", "Straße", TFehlart::Keine},
        {"a letter changed", "Strase", "Straße", TFehlart::EinBuchstabe},
        {"accents", "ecole", "école", TFehlart::Akzente},
        {"an accent typed that is not there", "Hauser", "Häuser", TFehlart::Akzente},
        {"accents and case", "Ecole", "école", TFehlart::AkzenteUndGrossKlein},
        {"another Unicode form of the whole", Zerlegt, EinZeichen, TFehlart::Unicodeform},
        {"one of the alternatives", "lebhaft", "lebendig, lebhaft", TFehlart::Teilantwort},
        {"swapped neighbours", "Hasu", "Haus", TFehlart::EinBuchstabe},
        {"one too many", "Hauss", "Haus", TFehlart::EinBuchstabe},
        {"one missing", "Hus", "Haus", TFehlart::EinBuchstabe},
        {"one changed", "Hbus", "Haus", TFehlart::EinBuchstabe},
        {"an umlaut missing", "Hser", "Häuser", TFehlart::Keine},
        {"a decomposed umlaut is one letter", "Ha\xcc\x88sser", "Häuser", TFehlart::EinBuchstabe},
        {"two apart", "Hsau", "Haus", TFehlart::Keine},
        {"swapped, not neighbours", "Hsua", "Haus", TFehlart::Keine},
        {"fewer than four letters", "Rat", "Rad", TFehlart::Keine},
        {"against an alternative", "lebhat", "lebendig, lebhaft", TFehlart::EinBuchstabe},
        {"against an alternative of three letters", "Ras", "Haus, Rad", TFehlart::Keine},
        {"against a form without its part", "to tak", "to take (a photo)", TFehlart::EinBuchstabe},
        {"case beats one letter", "HAus", "Haus, Hbus", TFehlart::GrossKlein},
        {"words swapped", "Haus das", "das Haus", TFehlart::Keine},
        {"empty answer", "", "Haus", TFehlart::Keine},
        {"only blanks", " \r\n ", "Haus", TFehlart::Keine},
        {"a very long answer", std::string(100000, 'a'), "Haus", TFehlart::Keine},
        {"a very long one a letter off", lang + "b", lang, TFehlart::EinBuchstabe},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        EXPECT_EQ(uTeilantworten::FehlerEinordnen(fall.Getippt, fall.Richtig), fall.Art);
    }
}

// The marks lie in the whole right text, at the nearest form.
TEST(store_teilantworten, MarkenAnDerNaechstenForm) {
    // A mark is start, end (exclusive) and kind. Getippte holds positions in the typed text,
    // Richtige those in the whole right text, even when an alternative was the nearest form.
    struct TFall {
        const char* Name;
        std::string Getippt;
        std::string Richtig;
        std::vector<TMarke> Getippte;
        std::vector<TMarke> Richtige;
    };
    // In "lebendig, lebhaft" the second alternative starts at 10 and its f is at 5 within it,
    // hence 15 to 16; nothing typed is wrong there, so the typed side stays empty. The swapped
    // "ie" in "zwie" is one mark over both letters, 8 to 10, on each side. The rows with marks are
    // plain ASCII, so byte and character positions are the same in them.
    const std::vector<TFall> faelle = {
        {"a letter missing in the second alternative",
         "lebhat",
         "lebendig, lebhaft",
         {},
         {{15, 16, TAbweichung::Fehlt}}},
        {"a letter wrong in the first",
         "lebendag",
         "lebendig, lebhaft",
         {{6, 7, TAbweichung::Falsch}},
         {{6, 7, TAbweichung::Falsch}}},
        {"equal to a form", "to take", "to take (a photo)", {}, {}},
        {"the whole text is nearer",
         "eins, zwie",
         "eins, zwei",
         {{8, 10, TAbweichung::Falsch}},
         {{8, 10, TAbweichung::Falsch}}},
        {"another Unicode form shows no marks", Zerlegt, EinZeichen, {}, {}},
        {"nor does it within a form", "Bistro", "Bistro, " + Zerlegt, {}, {}},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        const TAntwortMarken marken = AntwortVergleichen(fall.Getippt, fall.Richtig);
        // Both lists are compared in full, so an extra mark or another order fails as well as a
        // missing one.
        EXPECT_EQ(marken.Getippt, fall.Getippte);
        EXPECT_EQ(marken.Richtig, fall.Richtige);
    }
}

} // namespace
