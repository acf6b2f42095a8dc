// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uSprachen.h"

#include "store/uIniDatei.h"
#include "store/uProtokoll.h"
#include "store/uUtils.h"

#include <array>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

// Picks the language code for reading a subject aloud. The overload taking the settings loads the
// INI file and passes it to the one taking a TIniDatei, which chooses between the file's section
// and this table.
constexpr std::array<std::pair<const char*, const char*>, 5> VorgabeSprachen{{
    {"Englisch", "en"},
    {"Französisch", "fr"},
    {"Spanisch", "es"},
    {"Italienisch", "it"},
    {"Latein", "la"},
}};

std::string VorgabeSprache(const std::string& fach) {
    for (const auto& [name, code] : VorgabeSprachen)
        if (GleichOhneAsciiGross(fach, name))
            return code;
    return {};
}

} // namespace

std::string SpracheFuerFach(const TIniDatei& ini, const std::string& fach) {
    const std::string schluessel = OhneRandLeerzeichen(fach);
    // With only Englisch=en in the section, Latein gets no language, although the table has "la"
    // for it.
    if (!ini.HatAbschnitt(AbschnittSprachen))
        return VorgabeSprache(schluessel);
    return ini.Lesen(AbschnittSprachen, schluessel).value_or(std::string());
}

std::string SpracheFuerFach(const TEinstellungen& einstellungen, const std::string& fach) {
    const std::string datei = einstellungen.Speicherpfad + EinstellungsDateiName;
    std::error_code fehler;
    // With the error code, exists does not throw on a failed check but returns false, so that case
    // takes the defaults without a log entry.
    if (!std::filesystem::exists(datei, fehler))
        return SpracheFuerFach(TIniDatei(), fach);
    try {
        return SpracheFuerFach(TIniDatei::AusDatei(datei), fach);
    } catch (const std::exception& e) {
        uProtokoll::Schreiben(std::string("Sprachen: ") + e.what());
        // An empty TIniDatei has no section, which leads the other overload to the table.
        return SpracheFuerFach(TIniDatei(), fach);
    }
}
