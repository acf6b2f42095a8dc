// The settings object with its file and storage-location rule, text lists, membership, date insertion into
// query templates, and the two quotings through which every value and table name enters SQL.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using TStringArray = std::vector<std::string>;

// The card boxes are numbered 1 to 6; the last one holds the learned entries, which are never due.
inline constexpr int KarteiAnzahl = 6;
constexpr bool GueltigeKartei(int kartei) {
    return kartei >= 1 && kartei <= KarteiAnzahl;
}

class TEinstellungen {
public:
    explicit TEinstellungen(std::string programmpfad);

    // The interval of each box in days, box 1 first.
    std::array<int32_t, KarteiAnzahl> KarteiAbstaende{};
    int32_t SpeicherOrt = 0;  // 1: program directory, 0: per-user folder
    std::string Speicherpfad; // ends with exactly one '/'
    std::string Programmpfad; // full path of the running program file

    void Laden();
    void Speichern();
    void SpeicherpfadErmitteln();
    // True while Speicherpfad is the per-user folder, whose new files only their owner may read.
    bool ImBenutzerOrdner() const;
    int32_t GibKarteiAbstand(int kartei) const; // 0 for a box that is not GueltigeKartei
    void SetKarteiAbstand(int kartei, int32_t tage);
};

inline constexpr const char* EinstellungsDateiName = "einstellungen.cfg";
// The mode of the files the store makes in the per-user folder; in the program folder, shared by design,
// the umask decides.
inline constexpr unsigned NurBesitzerRechte = 0600;

// The text without blanks, tabs and line ends around it.
std::string OhneRandLeerzeichen(const std::string& text);

bool IstInListe(const std::string& wert, const TStringArray& liste);

// Equal when only ASCII letters differ in case (the way SQLite compares table names and INI keys match).
bool GleichOhneAsciiGross(const std::string& a, const std::string& b);

// Replaces the first "<datumStr>" outside quoted text by today's day number.
std::string DatumEinsetzen(const std::string& vorlage);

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
