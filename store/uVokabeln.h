// SPDX-License-Identifier: GPL-3.0-or-later
// One vocabulary entry with its card-box rule, the entry lists and the helpers over them.
#pragma once

#include "store/uUtils.h"

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Raises "Falscher Wertebereich" for a box outside 1 to 6.
void KarteiPruefen(int kartei);

class TVokabel {
public:
    // A new entry: box 1, created and due today.
    TVokabel(int32_t vokNr, std::string fach, std::string kategorie, std::string bekannt, std::string fremd,
             TEinstellungen* einstellungen);
    // Every value as given; the box is not range-tested.
    TVokabel(int32_t vokNr, std::string fach, std::string kategorie, std::string bekannt, std::string fremd,
             int32_t kartei, double erstellungsdatum, double abfragedatum, TEinstellungen* einstellungen);

    int32_t VokNr = 0;
    std::string Fach;
    std::string Kategorie;
    std::string Bekannt;
    std::string Fremd;
    int32_t Kartei = 1;
    double Erstellungsdatum = 0;
    double Abfragedatum = 0;
    TEinstellungen* Einstellungen = nullptr; // not owned, may be empty

    // Raises "Falscher Wertebereich" for a box outside 1 to 6 and changes nothing then.
    void SetKartei(int kartei, bool berechnen = true);
    void AbfragedatumBerechnen(const TEinstellungen& einstellungen);
};

// The seven fields an entry exchanges with a file or the database (VokNr, the key, is the database's own).
// Their order is the column order of an exported file; their names are the column names in the database and
// in a file's first row.
enum TFeld : int {
    feFach = 0,
    feKategorie = 1,
    feBekannt = 2,
    feFremd = 3,
    feKartei = 4,
    feErstellungsdatum = 5,
    feAbfragedatum = 6,
};
inline constexpr int FeldAnzahl = 7;
inline constexpr std::array<const char*, FeldAnzahl> Feldnamen = {
    "Fach", "Kategorie", "Bekannt", "Fremd", "Kartei", "Erstellungsdatum", "Abfragedatum"};

// The value of a field: a text, the box, or a date as a day number. A field outside the list is empty text.
using TFeldWert = std::variant<std::string_view, int32_t, double>;
TFeldWert FeldWert(const TVokabel& vokabel, int feld);
// The field as it is shown and exported: texts unchanged, the box as a decimal integer, a date in the
// locale's short date format, with its time of day unless nurTag.
std::string FeldAlsText(const TVokabel& vokabel, int feld, bool nurTag = false);

using TVokabelListe = std::vector<std::unique_ptr<TVokabel>>; // owns its entries
using TVokabelVerweise = std::vector<TVokabel*>;              // only refers to entries

void VokabelListeFreigeben(TVokabelListe& liste);
TStringArray FaecherErmitteln(const TVokabelListe& liste);
TStringArray KategorienErmitteln(const TVokabelListe& liste);
void VokabelnMischen(TVokabelListe& liste);
void VokabelnMischen(TVokabelVerweise& liste, std::mt19937& zufall);

// The program's one pseudo-random generator, seeded once at start.
std::mt19937& Zufallsgenerator();
void ZufallInitialisieren(uint32_t saat);
