// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uSitzung.h"

#include "store/uVokabelDatenbank.h"

TSitzung::TSitzung(TVokabelDatenbank& datenbank, TSicherungsDienst& sicherungen)
    : DB(datenbank), Einstellungen(*datenbank.Einstellungen), Sicherungen(sicherungen) {}

TSitzung::TWahl TSitzung::BenutzerWaehlen(const std::string& name) {
    // Two trainers on one data file as the same user would write back each other's stale entries.
    const TSperrStand stand = Sperre.Nehmen(DB.Datenbankpfad, name);
    if (stand == TSperrStand::Vergeben)
        return {};
    DB.SetBenutzer(name);
    BenutzerGewaehlt = true;
    return {true, stand == TSperrStand::ImWeg ? SperrDateiPfad(DB.Datenbankpfad, name) : std::string()};
}

void TSitzung::Abmelden() {
    Angemeldet = false;
    Sperre.Freigeben();
}
