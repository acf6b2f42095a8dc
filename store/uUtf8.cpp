// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uUtf8.h"

namespace uUtf8 {

// A return of 0 may leave part of a value in wert.
std::size_t Zeichen(const std::string& text, std::size_t i, std::size_t ende, uint32_t& wert) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char erstes = byte(i);
    std::size_t laenge = 0;
    uint32_t kleinster = 0;
    if (erstes < 0x80) {
        wert = erstes;
        return 1;
    }
    if ((erstes & 0xE0) == 0xC0) {
        laenge = 2, wert = erstes & 0x1Fu, kleinster = 0x80;
    } else if ((erstes & 0xF0) == 0xE0) {
        laenge = 3, wert = erstes & 0x0Fu, kleinster = 0x800;
    } else if ((erstes & 0xF8) == 0xF0) {
        laenge = 4, wert = erstes & 0x07u, kleinster = 0x10000;
    } else {
        return 0;
    }
    // Checked before the following bytes are read, so a character cut off at ende gives 0.
    if (i + laenge > ende)
        return 0;
    for (std::size_t k = 1; k < laenge; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        // E2 82 AC gives 2, then 0x82, then 0x20AC.
        wert = (wert << 6) | (byte(i + k) & 0x3Fu);
    }
    // kleinster catches overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must
    // reach.
    if (wert < kleinster || wert > 0x10FFFF || (wert >= 0xD800 && wert <= 0xDFFF))
        return 0;
    return laenge;
}

} // namespace uUtf8
