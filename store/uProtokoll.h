// SPDX-License-Identifier: GPL-3.0-or-later
// The diagnostic log: a developer trace that users never see. Off unless switched on; tests capture it.
#pragma once

#include <functional>
#include <string>

namespace uProtokoll {

using TZiel = std::function<void(const std::string& zeile)>;

// An empty target switches the log off (the default).
void SetZiel(TZiel ziel);
// Switches the log onto standard error.
void AufStandardfehler();
bool Eingeschaltet();
void Schreiben(const std::string& zeile);

} // namespace uProtokoll
