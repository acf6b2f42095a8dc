// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes read as a KVTML file: the reader either refuses them with its German message or gives rows of
// the seven fields in the field order, each created today, whose subject and category are no longer than the
// store keeps: from another program an entry of box 1 due today, from a file this program wrote an entry of
// one of the six boxes due on a date the import reads.
#include "csv/uKvtml.h"
#include "store/uSystem.h"
#include "store/uText.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool EigeneKartei(std::string_view zelle) {
    return zelle.size() == 1 && zelle[0] >= '1' && zelle[0] <= '6';
}

// Day, month and a year of four digits, as the import reads them with its default separator.
bool EigenesDatum(std::string_view zelle) {
    if (zelle.size() != 10 || zelle[2] != '-' || zelle[5] != '-')
        return false;
    for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (zelle[i] < '0' || zelle[i] > '9')
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    static const bool vorbereitet = [] {
        uSystem::SetKurzesDatumsformat(uSystem::DatumsformatAusMuster("%d.%m.%Y"));
        uSystem::SetHeute(45292); // 1 January 2024
        return true;
    }();
    (void)vorbereitet;
    TCsvDokument dokument;
    TKvtmlDatei datei;
    try {
        datei = KvtmlLadenAusText(std::string_view(reinterpret_cast<const char*>(daten), groesse), dokument);
    } catch (const TDateiAbgelehnt& fehler) {
        if (std::string_view(fehler.what()).substr(0, 4) != "Die ")
            std::abort();
        return 0;
    }
    if (dokument.Zeilenanzahl() > 0 && dokument.MaxZellenanzahl() != 7)
        std::abort();
    for (int zeile = 0; zeile < dokument.Zeilenanzahl(); ++zeile) {
        const bool eigen = datei.VonLernquirl && EigeneKartei(dokument.Zelle(4, zeile)) &&
                           EigenesDatum(dokument.Zelle(6, zeile));
        const bool fremd = dokument.Zelle(4, zeile) == "1" && dokument.Zelle(6, zeile) == "01-01-2024";
        if (dokument.Zellenanzahl(zeile) != 7 || !(eigen || fremd) ||
            dokument.Zelle(5, zeile) != "01-01-2024" ||
            (dokument.Zelle(2, zeile).empty() && dokument.Zelle(3, zeile).empty()) ||
            dokument.Zelle(0, zeile).size() > MaxTextBytes || dokument.Zelle(1, zeile).size() > MaxTextBytes)
            std::abort();
    }
    return 0;
}
