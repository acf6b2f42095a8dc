// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uSicherungsPlan.h"

namespace uSicherung {

// Pure decisions on when to back up and rotate, computed from the arguments alone.
bool AnmeldeSicherungFaellig(std::optional<std::chrono::local_days> erledigt, TZeit jetzt) {
    // An empty erledigt equals no day, so a run's first login is due.
    return erledigt != std::chrono::floor<std::chrono::days>(jetzt);
}

bool SicherungVorAenderungFaellig(TSicherungsAnlass anlass, std::optional<TZeit> neueste, TZeit jetzt) {
    if (anlass != TSicherungsAnlass::Verwaltung || !neueste || *neueste > jetzt)
        return true;
    // Reached only with a dated backup not after jetzt; an age of exactly VerwaltungsAbstand is
    // already due.
    return jetzt - *neueste >= VerwaltungsAbstand;
}

bool NachSicherungAufraeumen(TSicherungsAnlass anlass) {
    return anlass != TSicherungsAnlass::Wiederherstellung;
}

} // namespace uSicherung
