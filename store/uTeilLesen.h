// SPDX-License-Identifier: GPL-3.0-or-later
// One read over a large table split by key into ranges, each range read by a connection of its own on a
// thread of its own, while the caller's connection holds the file still, so that every part sees the state
// the caller sees. For the reads no index can spare (a search with a wildcard in front, the first rows of an
// order no index serves), which then take a fraction of the time on a machine with several cores.
#pragma once

#include "store/uGrenzen.h"
#include "store/uSqlite.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace uTeilLesen {

// Fewer keys than this are read in one piece (uGrenzen::TeileAbSchluesseln). Tests set it low to take the
// split way with small tables.
inline constexpr int64_t StandardAbSchluesseln = uGrenzen::TeileAbSchluesseln;
inline int64_t AbSchluesseln = StandardAbSchluesseln;

// The first and the last key of `tabelle` (both names quoted), each a seek of the key; none where the table
// is empty. (MAX(k) - MIN(k) in one statement would read every row.)
std::optional<std::pair<int64_t, int64_t>> Schluesselgrenzen(uSqlite::TVerbindung& verbindung,
                                                             const std::string& tabelle,
                                                             const std::string& schluessel);

// The most parts a read is split into on this machine (1 where it has one core).
std::size_t HoechstensTeile();

// One of several jobs (`nummer` counts from 0), on a read-only connection of its own with its read group
// open; runs on a thread of its own and may throw.
using TArbeit = std::function<void(uSqlite::TVerbindung& eigene, std::size_t nummer)>;

// Runs `anzahl` jobs at once, each on a connection and a thread of its own, while the caller's connection
// holds the file still, so that every job sees the state the caller sees. True where every job ran whole;
// false where none was run (one core, a database in memory, a write of the caller's connection still open),
// a job failed or the caller's connection was stopped (TVerbindung::Abbrechen, from another thread, which
// stops the jobs within a few milliseconds): the caller then does their work on its own connection, and
// takes nothing of what the jobs gave. `nebenbei`, where given, runs exactly once on the caller's thread
// with the caller's connection: while the jobs run, or before false is returned where none was started.
// What it throws is thrown once the jobs are done.
bool Nebeneinander(uSqlite::TVerbindung& verbindung, std::size_t anzahl, const TArbeit& arbeit,
                   const std::function<void()>& nebenbei = {});

// Reads part `teil` (below HoechstensTeile()): the statement of the read on the part's own connection,
// with the first and the last key of the part's range bound as ?1 and ?2, not yet stepped. Runs on a thread
// of its own; may throw.
using TTeil = std::function<void(uSqlite::TAnweisung& abfrage, std::size_t teil)>;

// Splits the keys of `tabelle` (both names quoted) into ranges and runs `sql` over each at once, handing it
// to `lesen`. Returns the number of parts read, every one of them whole; 0 where nothing was split (too few
// keys, one core, a database in memory, a write of the caller's connection still open, a part that failed):
// the caller then reads on its own connection. A stop of the caller's connection (TVerbindung::Abbrechen,
// from another thread) stops the parts within a few milliseconds and gives 0 as well, so that the caller's
// own read, stopped too, ends the job.
//
// `nebenbei`, where given, runs exactly once on the caller's thread with the caller's connection: while the
// parts read, or, where nothing is split, before 0 is returned. What it throws is thrown once the parts are
// done.
std::size_t InTeilenLesen(uSqlite::TVerbindung& verbindung, const std::string& tabelle,
                          const std::string& schluessel, const std::string& sql, const TTeil& lesen,
                          const std::function<void()>& nebenbei = {});

} // namespace uTeilLesen
