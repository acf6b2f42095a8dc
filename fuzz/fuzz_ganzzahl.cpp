// SPDX-License-Identifier: GPL-3.0-or-later
// Any cell through the whole-number conversion: a number or the one documented error, nothing else.
#include "csv/uImportExport.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    const std::string zelle(reinterpret_cast<const char*>(daten), groesse);
    try {
        const int32_t wert = GanzzahlAusZelle(zelle);
        // What converted once must convert back from its decimal form.
        if (GanzzahlAusZelle(std::to_string(wert)) != wert)
            std::abort();
        if (zelle.size() >= 256)
            std::abort();
    } catch (const std::runtime_error& fehler) {
        if (std::strcmp(fehler.what(), ("\"" + zelle + "\" is an invalid integer").c_str()) != 0)
            std::abort();
    }
    return 0;
}
