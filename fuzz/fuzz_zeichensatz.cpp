// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes through the character set detection and conversion: valid UTF-8 stays as it is, anything else
// comes out as valid UTF-8, Windows-1252 keeps one character for every byte (and ASCII unchanged), UTF-16
// as many characters as it has code units or pairs; and the document built from the bytes holds no NUL.
#include "csv/uCsvDokument.h"
#include "csv/uZeichensatz.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

std::size_t Zeichen(std::string_view utf8) {
    std::size_t anzahl = 0;
    for (const char c : utf8)
        anzahl += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return anzahl;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    const std::string_view bytes(reinterpret_cast<const char*>(daten), groesse);
    switch (ZeichensatzErkennen(bytes)) {
    case TZeichensatz::Utf8:
        if (!IstGueltigesUtf8(bytes))
            std::abort();
        break;
    case TZeichensatz::Windows1252: {
        std::string text;
        Windows1252Anhaengen(text, bytes);
        if (IstGueltigesUtf8(bytes) || !IstGueltigesUtf8(text) || Zeichen(text) != bytes.size() ||
            text.size() != Windows1252Laenge(bytes))
            std::abort();
        for (std::size_t i = 0, j = 0; i < bytes.size(); ++i) {
            if (static_cast<unsigned char>(bytes[i]) < 0x80 && text[j] != bytes[i])
                std::abort();
            j += 1;
            while (j < text.size() && (static_cast<unsigned char>(text[j]) & 0xC0) == 0x80)
                ++j;
        }
        break;
    }
    case TZeichensatz::Utf16LE:
    case TZeichensatz::Utf16BE: {
        const std::string text = Utf16NachUtf8(bytes.substr(2), bytes[0] == '\xFE');
        const std::size_t einheiten = (bytes.size() - 2 + 1) / 2;
        if (!IstGueltigesUtf8(text) || Zeichen(text) > einheiten || 2 * Zeichen(text) < einheiten)
            std::abort();
        break;
    }
    }

    TCsvDokument dokument;
    try {
        dokument.LadenAusText(bytes);
    } catch (const TDateiAbgelehnt&) {
        if (dokument.Zeilenanzahl() != 0)
            std::abort();
        return 0;
    }
    for (int zeile = 0; zeile < dokument.Zeilenanzahl(); ++zeile)
        for (int spalte = 0; spalte < dokument.Zellenanzahl(zeile); ++spalte) {
            const std::string_view zelle = dokument.Zelle(spalte, zeile);
            if (zelle.find('\0') != std::string_view::npos || !IstGueltigesUtf8(zelle))
                std::abort();
        }
    return 0;
}
