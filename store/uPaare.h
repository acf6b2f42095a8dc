// SPDX-License-Identifier: GPL-3.0-or-later
// The distinct pairs of subject and category of a user's table, walked along the table's index on both
// columns: the subjects in one direction, inside each the categories in one direction, with the key of
// the first row of each pair. A few seeks per pair, so a million entries in a hundred pairs cost a hundred
// pairs. Subject and category in either direction ordered as ORDER BY orders them (NULL first ascending,
// last descending).
#pragma once

#include "store/uSqlite.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TPaar {
    uSqlite::TWert Fach;
    uSqlite::TWert Kategorie;
    int64_t ErsteZeile = 0; // the smallest VokNr of the pair, where asked for
};

// The text an entry reads for the value (NULL the empty one).
std::string AlsText(const uSqlite::TWert& wert);

// The pairs in order (with their first keys where asked), or nothing where the table lacks the index
// (given quoted, like the table) or has more than grenze pairs: then one pass over the table costs less.
std::optional<std::vector<TPaar>> PaareLesen(uSqlite::TVerbindung& verbindung, const std::string& tabelle,
                                             const std::string& index, bool fachAbsteigend,
                                             bool kategorieAbsteigend, std::size_t grenze,
                                             bool mitErsterZeile);
