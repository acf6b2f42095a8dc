// SPDX-License-Identifier: GPL-3.0-or-later
// The box count, the settings object with its file and storage-location rule, and the insertion of today
// into query templates. The text helpers come with it.
#pragma once

#include "store/uText.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The card boxes are numbered 1 to 6; the last one holds the learned entries, which are never due.
inline constexpr int KarteiAnzahl = 6;
constexpr bool GueltigeKartei(int kartei) {
    return kartei >= 1 && kartei <= KarteiAnzahl;
}
// The end of every due query: an entry in the last box is learned and never due.
inline const std::string NichtGelernt = "Kartei < " + std::to_string(KarteiAnzahl);

// How a review asks: from the known text to the foreign one (as ever), the other way round, or each entry
// shown one of the two ways at random. An entry keeps its one box whichever way it is asked.
enum class TRichtung : int32_t { BekanntFremd = 0, FremdBekannt = 1, Gemischt = 2 };

class TEinstellungen {
public:
    explicit TEinstellungen(std::string programmpfad);

    // The interval of each box in days, box 1 first.
    std::array<int32_t, KarteiAnzahl> KarteiAbstaende{};
    int32_t SpeicherOrt = 0;  // 1: program directory, 0: per-user folder
    std::string Speicherpfad; // ends with exactly one '/'
    std::string Programmpfad; // full path of the running program file
    // Section [Abfrage], chosen in the set-up windows; a file without it asks as ever, one way, one answer.
    TRichtung Richtung = TRichtung::BekanntFremd;
    bool Teilantworten = false; // each alternative of the right text counts as an exact answer

    void Laden();
    void Speichern();
    void SpeicherpfadErmitteln();
    // True while Speicherpfad is the per-user folder, whose new files only their owner may read.
    bool ImBenutzerOrdner() const;
    int32_t GibKarteiAbstand(int kartei) const; // 0 for a box that is not GueltigeKartei
    void SetKarteiAbstand(int kartei, int32_t tage);

private:
    // The file this program last read or saved, and its own values as they stood then: a value that still
    // equals its entry here was not changed since, and Speichern keeps for it what the file holds by then,
    // which another program on the same file may have written meanwhile. Of another file nothing is known,
    // nor of a value read from another file (SpeicherOrt where the program folder's file decided it).
    struct TStand {
        std::string Datei;
        std::optional<int32_t> SpeicherOrt; // 0 or 1
        std::array<std::optional<int32_t>, KarteiAnzahl> KarteiAbstaende{};
        std::optional<int32_t> Richtung;
        std::optional<int32_t> Teilantworten;
    };
    TStand Bekannt;
    // SpeicherOrt as it is written.
    int32_t SpeicherOrtWert() const { return SpeicherOrt != 0 ? 1 : 0; }
};

inline constexpr const char* EinstellungsDateiName = "einstellungen.cfg";
// The mode of the files the store makes in the per-user folder; in the program folder, shared by design,
// the umask decides.
inline constexpr unsigned NurBesitzerRechte = 0600;

// Replaces the first "<datumStr>" outside quoted text by today's day number.
std::string DatumEinsetzen(const std::string& vorlage);
