// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uProtokoll.h"

#include <iostream>
#include <mutex>

namespace uProtokoll {

namespace {
// Holds one process-wide target function and hands it each log line; the function-local static
// starts empty, so lines are dropped until SetZiel installs a target.
TZiel& Ziel() {
    static TZiel ziel;
    return ziel;
}
} // namespace

void SetZiel(TZiel ziel) {
    Ziel() = std::move(ziel);
}

void AufStandardfehler() {
    SetZiel([](const std::string& zeile) { std::cerr << zeile << '\n'; });
}

bool Eingeschaltet() {
    return static_cast<bool>(Ziel());
}

void Schreiben(const std::string& zeile) {
    // The windows' thread and the readers that work for them write lines one at a time.
    static std::mutex sperre;
    const std::lock_guard<std::mutex> gesperrt(sperre);
    if (auto& ziel = Ziel())
        ziel(zeile);
}

} // namespace uProtokoll
