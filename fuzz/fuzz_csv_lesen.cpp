// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes read as a CSV file, with the separator found as the import window finds it: the reader refuses
// them only as no text, every row counts as padded to the longest, and writing the cells (with the separator
// found) and reading them back gives the same cells.
#include "csv/uCsvDokument.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    const std::string_view text(reinterpret_cast<const char*>(daten), groesse);
    TCsvDokument dokument;
    try {
        dokument.LadenAusText(text, true);
    } catch (const TDateiAbgelehnt&) {
        if (text.find('\0') == std::string_view::npos && !text.starts_with("\xFF\xFE") &&
            !text.starts_with("\xFE\xFF"))
            std::abort();
        return 0;
    }
    const int zeilen = dokument.Zeilenanzahl();
    const int zellen = dokument.MaxZellenanzahl();
    if ((zeilen == 0) != (zellen == 0))
        std::abort();
    for (int zeile = 0; zeile < zeilen; ++zeile)
        if (dokument.Zellenanzahl(zeile) != zellen)
            std::abort();
    if (!dokument.Zelle(zellen, 0).empty() || !dokument.Zelle(0, zeilen).empty() ||
        !dokument.Zelle(-1, 0).empty())
        std::abort();

    TCsvDokument wieder(dokument.Trenner);
    wieder.LadenAusText(dokument.AlsText());
    if (wieder.Kopfzeilen != 0 || wieder.Trenner != dokument.Trenner)
        std::abort();
    if (wieder.Zeilenanzahl() != zeilen || wieder.MaxZellenanzahl() != zellen)
        std::abort();
    for (int zeile = 0; zeile < zeilen; ++zeile)
        for (int spalte = 0; spalte < zellen; ++spalte)
            if (wieder.Zelle(spalte, zeile) != dokument.Zelle(spalte, zeile))
                std::abort();
    return 0;
}
