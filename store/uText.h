// SPDX-License-Identifier: GPL-3.0-or-later
// Plain text helpers of the store: trimming, comparing without ASCII case, list membership, placeholder
// replacement, the two quotings through which every value and table name enters SQL, and the cut of texts
// to the stored length. No other unit of the store is needed here but its limits.
#pragma once

#include "store/uGrenzen.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

using TStringArray = std::vector<std::string>;

// The text without blanks, tabs and line ends around it.
std::string OhneRandLeerzeichen(const std::string& text);

bool IstInListe(const std::string& wert, const TStringArray& liste);

// Equal when only ASCII letters differ in case (the way SQLite compares table names and INI keys match).
bool GleichOhneAsciiGross(const std::string& a, const std::string& b);

// Replaces the first exact occurrence of platzhalter; the text comes back unchanged without one.
std::string ErstesErsetzen(const std::string& text, const std::string& platzhalter, const std::string& wert);
// The same for a query template: text inside '...' or "..." is a value or name already written into the
// template, never a placeholder, so a subject that reads "<datumStr>" stays as typed.
std::string PlatzhalterErsetzen(const std::string& vorlage, const std::string& platzhalter,
                                const std::string& wert);

// 'text' with inner single quotes doubled.
std::string SqlText(const std::string& text);
// "name" with inner double quotes doubled.
std::string SqlBezeichner(const std::string& name);

// Texts longer than MaxTextBytes are stored cut (at the last whole UTF-8 character within it).
using uGrenzen::MaxTextBytes;
std::string TextKuerzen(const std::string& text);
// The length TextKuerzen keeps, without copying; or at most hoechstens bytes, again of whole characters.
std::size_t GekuerzteLaenge(std::string_view text, std::size_t hoechstens = MaxTextBytes);
