// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uText.h"

std::string OhneRandLeerzeichen(const std::string& text) {
    const auto anfang = text.find_first_not_of(" \t\r\n");
    // Empty text or text made only of these characters ends here; substr would throw on a start of
    // npos.
    if (anfang == std::string::npos)
        return {};
    const auto ende = text.find_last_not_of(" \t\r\n");
    return text.substr(anfang, ende - anfang + 1);
}

bool IstInListe(const std::string& wert, const TStringArray& liste) {
    for (const std::string& element : liste)
        if (element == wert)
            return true;
    return false;
}

bool GleichOhneAsciiGross(const std::string& a, const std::string& b) {
    // Folding keeps the byte count, so unequal sizes settle it, and b[i] stays in range in the
    // loop below.
    if (a.size() != b.size())
        return false;
    // Bytes outside A to Z pass through, so the UTF-8 letters Ä and ä stay different.
    auto klein = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (klein(a[i]) != klein(b[i]))
            return false;
    return true;
}

std::string PlatzhalterErsetzen(const std::string& vorlage, const std::string& platzhalter,
                                const std::string& wert) {
    // An empty placeholder would match at the first unquoted position and insert wert there.
    if (platzhalter.empty())
        return vorlage;
    for (std::size_t i = 0; i < vorlage.size(); ++i) {
        const char c = vorlage[i];
        if (c == '\'' || c == '"') {
            // A doubled quote inside ends the quoted part and opens the next one at once: same result.
            const std::size_t ende = vorlage.find(c, i + 1);
            // A quote that never closes makes the rest quoted text, so nothing is replaced.
            if (ende == std::string::npos)
                break;
            // The loop's own ++i then steps past the closing quote.
            i = ende;
            continue;
        }
        if (vorlage.compare(i, platzhalter.size(), platzhalter) == 0)
            return std::string(vorlage, 0, i) + wert + vorlage.substr(i + platzhalter.size());
    }
    return vorlage;
}

std::string ErstesErsetzen(const std::string& text, const std::string& platzhalter, const std::string& wert) {
    const std::size_t stelle = platzhalter.empty() ? std::string::npos : text.find(platzhalter);
    if (stelle == std::string::npos)
        return text;
    std::string ergebnis;
    // The placeholder was found in text, so this difference cannot drop below zero.
    ergebnis.reserve(text.size() - platzhalter.size() + wert.size());
    ergebnis.append(text, 0, stelle).append(wert).append(text, stelle + platzhalter.size());
    return ergebnis;
}

namespace {
std::string Verdoppelt(const std::string& text, char zeichen) {
    std::string ergebnis;
    ergebnis.reserve(text.size() + 2);
    ergebnis += zeichen;
    for (char c : text) {
        ergebnis += c;
        // With the single quote, O'Neil becomes 'O''Neil': the doubled sign does not end the
        // quoted part.
        if (c == zeichen)
            ergebnis += c;
    }
    ergebnis += zeichen;
    return ergebnis;
}
} // namespace

std::string SqlText(const std::string& text) {
    return Verdoppelt(text, '\'');
}

std::string SqlBezeichner(const std::string& name) {
    return Verdoppelt(name, '"');
}

std::size_t GekuerzteLaenge(std::string_view text, std::size_t hoechstens) {
    if (text.size() <= hoechstens)
        return text.size();
    // The text is longer than hoechstens here, so text[laenge] exists. For the bytes 61 C3 A9 and
    // a limit of 2, text[2] is A9, so the cut moves back to 1.
    std::size_t laenge = hoechstens;
    // A continuation byte (10xxxxxx) at the cut means the character began before it.
    while (laenge > 0 && (static_cast<unsigned char>(text[laenge]) & 0xC0) == 0x80)
        --laenge;
    return laenge;
}

std::string TextKuerzen(const std::string& text) {
    return text.substr(0, GekuerzteLaenge(text));
}
