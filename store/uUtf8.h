// SPDX-License-Identifier: GPL-3.0-or-later
// Reading UTF-8 one character at a time, where a text may hold bytes that begin no valid character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace uUtf8 {

// The length of the valid UTF-8 character at text[i] (which ends before ende) with its code point, or 0:
// overlong forms and UTF-16 surrogates are no characters.
std::size_t Zeichen(const std::string& text, std::size_t i, std::size_t ende, uint32_t& wert);

} // namespace uUtf8
