// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv/uZeichensatz.h"

#include <array>
#include <cstdint>

namespace {

// Windows-1252 from 0x80 to 0x9F; from 0xA0 on its characters are those of Latin-1, U+00A0 to U+00FF.
constexpr std::array<char16_t, 32> Bereich80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char32_t Ersatzzeichen = 0xFFFD;

// The table is indexed from 0x80, so byte 0x80 takes entry 0, U+20AC. Every byte outside 0x80 to
// 0x9F is its own code point.
char32_t Windows1252Zeichen(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? Bereich80[byte - 0x80] : byte;
}

// Checks nothing: the caller must pass no surrogate and nothing above U+10FFFF. U+20AC, for
// example, takes the three-byte branch and gives E2 82 AC.
void Utf8Anhaengen(std::string& ziel, char32_t zeichen) {
    if (zeichen < 0x80) {
        ziel += static_cast<char>(zeichen);
    } else if (zeichen < 0x800) {
        ziel += static_cast<char>(0xC0 | (zeichen >> 6));
        ziel += static_cast<char>(0x80 | (zeichen & 0x3F));
    } else if (zeichen < 0x10000) {
        ziel += static_cast<char>(0xE0 | (zeichen >> 12));
        ziel += static_cast<char>(0x80 | ((zeichen >> 6) & 0x3F));
        ziel += static_cast<char>(0x80 | (zeichen & 0x3F));
    } else {
        ziel += static_cast<char>(0xF0 | (zeichen >> 18));
        ziel += static_cast<char>(0x80 | ((zeichen >> 12) & 0x3F));
        ziel += static_cast<char>(0x80 | ((zeichen >> 6) & 0x3F));
        ziel += static_cast<char>(0x80 | (zeichen & 0x3F));
    }
}

// Must keep the same limits as Utf8Anhaengen, or Windows1252Laenge no longer tells what
// Windows1252Anhaengen appends.
std::size_t Utf8Laenge(char32_t zeichen) {
    return zeichen < 0x80 ? 1 : zeichen < 0x800 ? 2 : zeichen < 0x10000 ? 3 : 4;
}

bool IstFolgebyte(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

// The index i only moves past whole, checked characters, so returning it at any fault gives the
// length of the valid start.
std::size_t GueltigesUtf8Laenge(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        // Runs of ASCII are most of a text: eight bytes at a time.
        while (i + 8 <= n) {
            // Put together by shifts, so neither the alignment of p nor the machine's byte order
            // matters.
            uint64_t acht = 0;
            for (int k = 0; k < 8; ++k)
                acht |= static_cast<uint64_t>(p[i + k]) << (8 * k);
            // The top bit of any byte set means that not all eight are ASCII; the steps below then
            // take one character before the next attempt.
            if (acht & 0x8080808080808080ull)
                break;
            i += 8;
        }
        // The loop above can end exactly at n, where p[i] would lie past the end.
        if (i >= n)
            break;
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t laenge;
        char32_t zeichen, kleinstes;
        // C0 and C1 could only start overlong forms, and F5 upwards only values above U+10FFFF;
        // like a stray continuation byte they end the valid start.
        if (b >= 0xC2 && b <= 0xDF) {
            laenge = 2, zeichen = b & 0x1F, kleinstes = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            laenge = 3, zeichen = b & 0x0F, kleinstes = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            laenge = 4, zeichen = b & 0x07, kleinstes = 0x10000;
        } else {
            return i;
        }
        // i is less than n here, so the subtraction cannot wrap.
        if (n - i < laenge)
            return i;
        for (std::size_t k = 1; k < laenge; ++k) {
            if (!IstFolgebyte(p[i + k]))
                return i;
            zeichen = (zeichen << 6) | (p[i + k] & 0x3F);
        }
        // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below 0x800; ED A0
        // 80 to the surrogate D800; F4 90 80 80 to 0x110000.
        if (zeichen < kleinstes || zeichen > 0x10FFFF || (zeichen >= 0xD800 && zeichen <= 0xDFFF))
            return i;
        i += laenge;
    }
    return n;
}

bool IstGueltigesUtf8(std::string_view bytes) {
    return GueltigesUtf8Laenge(bytes) == bytes.size();
}

// The marks are tested first because FF and FE never occur in UTF-8, so such bytes would otherwise
// count as Windows-1252. Empty input gives Utf8.
TZeichensatz ZeichensatzErkennen(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE"))
        return TZeichensatz::Utf16LE;
    if (bytes.starts_with("\xFE\xFF"))
        return TZeichensatz::Utf16BE;
    return IstGueltigesUtf8(bytes) ? TZeichensatz::Utf8 : TZeichensatz::Windows1252;
}

const char* ZeichensatzName(TZeichensatz zeichensatz) {
    switch (zeichensatz) {
    case TZeichensatz::Windows1252:
        return "Windows-1252";
    case TZeichensatz::Utf16LE:
        return "UTF-16 LE";
    case TZeichensatz::Utf16BE:
        return "UTF-16 BE";
    case TZeichensatz::Utf8:
        break;
    }
    return "UTF-8";
}

void Windows1252Anhaengen(std::string& ziel, std::string_view bytes) {
    for (const char c : bytes) {
        // char may be signed; without the cast, bytes from 0x80 on could compare as negative and
        // pass for ASCII.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            ziel += c;
        else
            Utf8Anhaengen(ziel, Windows1252Zeichen(byte));
    }
}

std::size_t Windows1252Laenge(std::string_view bytes) {
    std::size_t laenge = 0;
    for (const char c : bytes)
        laenge += Utf8Laenge(Windows1252Zeichen(static_cast<unsigned char>(c)));
    return laenge;
}

std::string Utf16NachUtf8(std::string_view bytes, bool bigEndian) {
    const auto einheit = [&](std::size_t i) -> char16_t {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    std::string text;
    // Most of such a file is Latin script: one or two bytes of UTF-8 for each two of UTF-16.
    text.reserve(bytes.size() / 2 + bytes.size() / 8);
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const char16_t e = einheit(i);
        // A pair needs four bytes; the bound keeps einheit(i + 2) from reading past the end.
        if (e >= 0xD800 && e <= 0xDBFF && i + 3 < bytes.size()) {
            const char16_t zweite = einheit(i + 2);
            if (zweite >= 0xDC00 && zweite <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The extra step of 2 skips
                // the second unit.
                Utf8Anhaengen(text, 0x10000 + ((char32_t{e} - 0xD800) << 10) + (zweite - 0xDC00));
                i += 2;
                continue;
            }
        }
        // Only the lone surrogate is replaced; the unit after it is read by itself in the next
        // round.
        Utf8Anhaengen(text, e >= 0xD800 && e <= 0xDFFF ? Ersatzzeichen : char32_t{e});
    }
    // i is even and stops short of the size only when one byte is left over.
    if (i < bytes.size())
        Utf8Anhaengen(text, Ersatzzeichen);
    return text;
}
