// SPDX-License-Identifier: GPL-3.0-or-later
// Any cell through the date conversion, with a separator, a locale order and a today taken from the first
// bytes: a whole day number of the years 1 to 9999 or one of the two documented errors.
#include "csv/uImportExport.h"
#include "store/uSystem.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    if (groesse < 3)
        return 0;
    const char trenner = static_cast<char>(daten[0]);
    static const char* const muster[] = {"%d.%m.%Y", "%m/%d/%y", "%Y-%m-%d", "%d/%m/%Y"};
    uSystem::SetKurzesDatumsformat(uSystem::DatumsformatAusMuster(muster[daten[1] % 4]));
    // Today somewhere between 1900 and 2173, so that the two-digit-year window moves.
    uSystem::SetHeute(1.0 + daten[2] * 400.0);
    const std::string zelle(reinterpret_cast<const char*>(daten + 3), groesse - 3);
    try {
        const double tag = DatumAusZelle(zelle, trenner);
        int jahr = 0;
        unsigned monat = 0, tagImMonat = 0;
        uSystem::Kalenderdatum(tag, jahr, monat, tagImMonat);
        if (tag != std::floor(tag) || jahr < 1 || jahr > 9999)
            std::abort();
    } catch (const std::runtime_error& fehler) {
        // what() ends at a NUL inside the cell.
        const std::string text = fehler.what();
        if (text != "Invalid date" && text != ("\"" + zelle + "\" is not a valid date format").c_str())
            std::abort();
    }
    return 0;
}
