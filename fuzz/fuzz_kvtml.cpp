// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes read as a KVTML file: the reader either refuses them with its German message or gives rows of
// the seven fields in the field order, each an entry of box 1 created and due today, whose subject and
// category are no longer than the store keeps.
#include "csv/uKvtml.h"
#include "store/uSystem.h"
#include "store/uText.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    static const bool vorbereitet = [] {
        uSystem::SetKurzesDatumsformat(uSystem::DatumsformatAusMuster("%d.%m.%Y"));
        uSystem::SetHeute(45292); // 1 January 2024
        return true;
    }();
    (void)vorbereitet;
    TCsvDokument dokument;
    try {
        KvtmlLadenAusText(std::string_view(reinterpret_cast<const char*>(daten), groesse), dokument);
    } catch (const TDateiAbgelehnt& fehler) {
        if (std::string_view(fehler.what()).substr(0, 4) != "Die ")
            std::abort();
        return 0;
    }
    if (dokument.Zeilenanzahl() > 0 && dokument.MaxZellenanzahl() != 7)
        std::abort();
    for (int zeile = 0; zeile < dokument.Zeilenanzahl(); ++zeile) {
        if (dokument.Zellenanzahl(zeile) != 7 || dokument.Zelle(4, zeile) != "1" ||
            dokument.Zelle(5, zeile) != "01-01-2024" || dokument.Zelle(6, zeile) != "01-01-2024" ||
            (dokument.Zelle(2, zeile).empty() && dokument.Zelle(3, zeile).empty()) ||
            dokument.Zelle(0, zeile).size() > MaxTextBytes || dokument.Zelle(1, zeile).size() > MaxTextBytes)
            std::abort();
    }
    return 0;
}
