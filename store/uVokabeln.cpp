// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uVokabeln.h"

#include "store/uSystem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

// Builds vocabulary entries, moves them between boxes, reads their fields by number and works on
// whole lists of them. This constructor delegates to the full one with box 1 and today for both
// dates. An entry keeps a plain pointer to settings it does not own, so these must outlive its use
// in SetKartei. Both shuffles run on a generator of the same type; the one for whole lists uses
// the shared generator below.
TVokabel::TVokabel(int32_t vokNr, std::string fach, std::string kategorie, std::string bekannt,
                   std::string fremd, TEinstellungen* einstellungen)
    : TVokabel(vokNr, std::move(fach), std::move(kategorie), std::move(bekannt), std::move(fremd), 1,
               uSystem::Heute(), uSystem::Heute(), einstellungen) {}

TVokabel::TVokabel(int32_t vokNr, std::string fach, std::string kategorie, std::string bekannt,
                   std::string fremd, int32_t kartei, double erstellungsdatum, double abfragedatum,
                   TEinstellungen* einstellungen)
    : VokNr(vokNr), Fach(std::move(fach)), Kategorie(std::move(kategorie)), Bekannt(std::move(bekannt)),
      Fremd(std::move(fremd)), Kartei(kartei), Erstellungsdatum(erstellungsdatum), Abfragedatum(abfragedatum),
      Einstellungen(einstellungen) {}

void KarteiPruefen(int kartei) {
    if (!GueltigeKartei(kartei))
        throw std::runtime_error("Falscher Wertebereich");
}

// Both checks come before the first assignment, so a throw leaves box and date untouched. With
// berechnen false the due date stays as it was and no settings are needed.
void TVokabel::SetKartei(int kartei, bool berechnen) {
    KarteiPruefen(kartei);
    // Without settings there is no interval to compute with; refuse before anything changes.
    if (berechnen && !Einstellungen)
        throw std::runtime_error("Es sind keine Einstellungen angegeben!");
    // Must precede the date computation, which looks up the interval by the new Kartei.
    Kartei = kartei;
    if (berechnen)
        AbfragedatumBerechnen(*Einstellungen);
}

// Counts from today, not from the previous due date: an interval of 7 gives today + 7, however
// overdue the entry was.
void TVokabel::AbfragedatumBerechnen(const TEinstellungen& einstellungen) {
    Abfragedatum = uSystem::Heute() + einstellungen.GibKarteiAbstand(Kartei);
}

// Texts come back as views into the entry, valid only while it lives and the field is unchanged.
// An unknown field number yields an empty text.
TFeldWert FeldWert(const TVokabel& vokabel, int feld) {
    switch (feld) {
    case feFach:
        return vokabel.Fach;
    case feKategorie:
        return vokabel.Kategorie;
    case feBekannt:
        return vokabel.Bekannt;
    case feFremd:
        return vokabel.Fremd;
    case feKartei:
        return vokabel.Kartei;
    case feErstellungsdatum:
        return vokabel.Erstellungsdatum;
    case feAbfragedatum:
        return vokabel.Abfragedatum;
    default:
        return std::string_view();
    }
}

std::string FeldAlsText(const TVokabel& vokabel, int feld, bool nurTag) {
    const TFeldWert wert = FeldWert(vokabel, feld);
    if (const auto* text = std::get_if<std::string_view>(&wert))
        return std::string(*text);
    if (const auto* kartei = std::get_if<int32_t>(&wert))
        return std::to_string(*kartei);
    const double datum = std::get<double>(wert);
    // Dropping the fraction removes the time of day: 45000.75 becomes 45000. nurTag has no effect
    // on texts or the box.
    return uSystem::DatumAlsText(nurTag ? std::trunc(datum) : datum);
}

void VokabelListeFreigeben(TVokabelListe& liste) {
    for (auto& vokabel : liste)
        vokabel.reset();
    liste.clear();
}

namespace {
// Order of first occurrence, exact comparison; a set keeps this linear for large collections.
template <typename Feld> TStringArray Verschiedene(const TVokabelListe& liste, Feld feld) {
    TStringArray ergebnis;
    // The views point into the list's entries, not into ergebnis, whose strings may move as it
    // grows.
    std::unordered_set<std::string_view> gesehen;
    for (const auto& vokabel : liste) {
        const std::string& wert = (*vokabel).*feld;
        if (gesehen.insert(wert).second)
            ergebnis.push_back(wert);
    }
    return ergebnis;
}
} // namespace

TStringArray FaecherErmitteln(const TVokabelListe& liste) {
    return Verschiedene(liste, &TVokabel::Fach);
}

TStringArray KategorienErmitteln(const TVokabelListe& liste) {
    return Verschiedene(liste, &TVokabel::Kategorie);
}

void VokabelnMischen(TVokabelListe& liste) {
    std::shuffle(liste.begin(), liste.end(), Zufallsgenerator());
}

void VokabelnMischen(TVokabelVerweise& liste, std::mt19937& zufall) {
    std::shuffle(liste.begin(), liste.end(), zufall);
}

std::mt19937& Zufallsgenerator() {
    // Default-seeded on first use, so the sequence repeats in each run until ZufallInitialisieren
    // is called.
    static std::mt19937 generator;
    return generator;
}

void ZufallInitialisieren(uint32_t saat) {
    Zufallsgenerator().seed(saat);
}
