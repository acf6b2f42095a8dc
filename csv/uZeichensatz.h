// SPDX-License-Identifier: GPL-3.0-or-later
// The character sets a file to import comes in, and their way into the program's UTF-8. A spreadsheet saves
// "CSV UTF-8" (with or without a byte order mark), its German default Windows-1252, or as "Unicode text"
// UTF-16 with a byte order mark. No Qt.
#pragma once

#include <string>
#include <string_view>

enum class TZeichensatz { Utf8, Windows1252, Utf16LE, Utf16BE };

inline constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// A UTF-16 byte order mark names UTF-16; bytes that are valid UTF-8 are UTF-8; anything else is read as
// Windows-1252, whose every byte is a character.
TZeichensatz ZeichensatzErkennen(std::string_view bytes);
// "UTF-8", "Windows-1252", "UTF-16 LE", "UTF-16 BE".
const char* ZeichensatzName(TZeichensatz zeichensatz);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IstGueltigesUtf8(std::string_view bytes);
// The length of the longest start of the bytes that is strict UTF-8: where the first byte stands that
// belongs to no character (a character cut off by the end counts as such), else the whole length.
std::size_t GueltigesUtf8Laenge(std::string_view bytes);

// Appends the UTF-8 of Windows-1252 bytes (the five bytes the set leaves free become the C1 controls of the
// same number).
void Windows1252Anhaengen(std::string& ziel, std::string_view bytes);
// How many bytes Windows1252Anhaengen appends for these bytes.
std::size_t Windows1252Laenge(std::string_view bytes);

// The UTF-8 of UTF-16 bytes without their byte order mark. A lone surrogate and an odd last byte become
// U+FFFD, the replacement character.
std::string Utf16NachUtf8(std::string_view bytes, bool bigEndian);
