// SPDX-License-Identifier: GPL-3.0-or-later
// When the trainer makes a backup by itself: the day's first login, and before each change that may lose
// entries, but before a change in the management window only when the newest backup is older than the
// spacing of such changes; and when the rotation runs after one. No Qt, no clock: the caller says when.
#pragma once

#include "store/uSicherung.h"

#include <chrono>
#include <optional>

namespace uSicherung {

// At a login: the day's backup is due unless this run has seen to it today already (erledigt: the day it
// last did). Whether one was made at a login today by an earlier run, the files in the folder tell
// (AnmeldeSicherungVom), which the backup itself looks at off the window's thread.
bool AnmeldeSicherungFaellig(std::optional<std::chrono::local_days> erledigt, TZeit jetzt);

// Before a change: whether a backup is to be made first, given the time of the newest backup in the folder
// (none: std::nullopt). Every change but one in the management window gets one; that one only when the
// newest backup is older than VerwaltungsAbstand. A backup dated after jetzt (the clock was put back)
// tells nothing about the state now.
bool SicherungVorAenderungFaellig(TSicherungsAnlass anlass, std::optional<TZeit> neueste, TZeit jetzt);

// After a backup made for this reason: whether the rotation runs now. Before a restore it must not, since
// it might delete the backup about to be restored; the restore rotates once it is done.
bool NachSicherungAufraeumen(TSicherungsAnlass anlass);

} // namespace uSicherung
