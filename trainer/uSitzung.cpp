// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uSitzung.h"

#include "store/uVokabelDatenbank.h"

TSitzung::TSitzung(TVokabelDatenbank& datenbank, TSicherungsDienst& sicherungen)
    : DB(datenbank), Einstellungen(*datenbank.Einstellungen), Sicherungen(sicherungen) {}

bool TSitzung::BenutzerWaehlen(const std::string& name) {
    // Two trainers on one data file as the same user would write back each other's stale entries.
    if (!Sperre.Nehmen(DB.Datenbankpfad, name))
        return false;
    DB.SetBenutzer(name);
    BenutzerGewaehlt = true;
    return true;
}

void TSitzung::Abmelden() {
    Angemeldet = false;
    Sperre.Freigeben();
}
