// SPDX-License-Identifier: GPL-3.0-or-later
// The language in which the foreign texts of a subject are read aloud. It comes from the section
// [Sprachen] of the settings file, one line per subject (Englisch=en); while the file has no such
// section, the usual school languages apply. The program only reads the section, it never writes it.
#pragma once

#include <string>

class TEinstellungen;
class TIniDatei;

inline constexpr const char* AbschnittSprachen = "Sprachen";

// The language code for the subject, as written in the section (blanks around it removed), or empty
// where the subject has none: then the voice's own language is used. Subjects match as INI keys do,
// without regard to ASCII case and blanks around them. An empty value gives a subject no language; a
// section that is present replaces the defaults as a whole.
std::string SpracheFuerFach(const TIniDatei& ini, const std::string& fach);
// The same from the settings file in the storage folder. A file that is missing or cannot be read counts
// as one without the section: reading aloud never stops the program.
std::string SpracheFuerFach(const TEinstellungen& einstellungen, const std::string& fach);
