// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uAbfrageFolge.h"

#include <algorithm>
#include <utility>

std::string AntwortBereinigen(const std::string& antwort) {
    auto leer = [](char zeichen) { return static_cast<unsigned char>(zeichen) <= 32; };
    std::size_t anfang = 0;
    std::size_t ende = antwort.size();
    while (anfang < ende && leer(antwort[anfang]))
        ++anfang;
    while (ende > anfang && leer(antwort[ende - 1]))
        --ende;
    return antwort.substr(anfang, ende - anfang);
}

TAbfrageFolge::TAbfrageFolge(std::mt19937& zufall, TLeser leser, TSchreiber schreiber)
    : Zufall(zufall), Leser(std::move(leser)), Schreiber(std::move(schreiber)) {}

void TAbfrageFolge::Leeren() {
    WiederholListe.clear();
    AbfrageListe.clear();
    Schluessel.clear();
    Schluessel.shrink_to_fit();
    Gezeigt = nullptr;
    Gelesen.reset();
    VokabelListeFreigeben(Falsche);
    Wiederholung = false;
    AbfragePosition = -1;
    Aufgedeckt = false;
}

void TAbfrageFolge::Beginnen(std::vector<int32_t> schluessel, TModus modus) {
    Leeren();
    Modus = modus;
    Schluessel = std::move(schluessel);
    // The permutation depends only on the number of elements and the draws, not on what is shuffled.
    std::shuffle(Schluessel.begin(), Schluessel.end(), Zufall);
}

long long TAbfrageFolge::DurchgangLaenge() const {
    return static_cast<long long>(Wiederholung ? AbfrageListe.size() : Schluessel.size());
}

TVokabel* TAbfrageFolge::Naechste() {
    Aufgedeckt = false;
    Gezeigt = nullptr;
    Gelesen.reset();
    ++AbfragePosition;
    if (AbfragePosition >= DurchgangLaenge() && !WiederholListe.empty()) {
        AbfragePosition = 0;
        AbfrageListe = std::move(WiederholListe);
        WiederholListe.clear();
        Wiederholung = true;
        VokabelnMischen(AbfrageListe, Zufall);
    }
    if (Wiederholung) {
        if (AbfragePosition < DurchgangLaenge())
            Gezeigt = AbfrageListe[static_cast<std::size_t>(AbfragePosition)];
        return Gezeigt;
    }
    // An entry that is gone since the review began is passed over.
    while (AbfragePosition < DurchgangLaenge() && !Gelesen) {
        Gelesen = Leser(Schluessel[static_cast<std::size_t>(AbfragePosition)]);
        if (!Gelesen)
            ++AbfragePosition;
    }
    Gezeigt = Gelesen.get();
    return Gezeigt;
}

TVokabel* TAbfrageFolge::Aktuelle() const {
    return Gezeigt;
}

long long TAbfrageFolge::Rest() const {
    return DurchgangLaenge() - AbfragePosition - 1 + static_cast<long long>(WiederholListe.size());
}

bool TAbfrageFolge::Aufdecken() {
    if (!Aktuelle() || Aufgedeckt)
        return false;
    Aufgedeckt = true;
    return true;
}

bool TAbfrageFolge::AntwortPruefen(const std::string& getippt) {
    const TVokabel* vokabel = Aktuelle();
    if (!vokabel || AntwortBereinigen(getippt) != vokabel->Fremd)
        return false;
    Werten(true);
    return true;
}

void TAbfrageFolge::Werten(bool richtig) {
    TVokabel* vokabel = Aktuelle();
    if (!vokabel)
        return;
    const TUrteil urteil{richtig, vokabel->Kartei, Modus};
    const int kartei = vokabel->Kartei;
    if (!richtig)
        vokabel->SetKartei(1);
    else if (kartei == 1 || Modus != TModus::Vokabeltest)
        vokabel->SetKartei(kartei + 1);
    Schreiber(*vokabel, urteil);
    if (richtig)
        return;
    // Kept from now on, since it is asked again; the pointer shown stays the same.
    if (Gelesen.get() == vokabel)
        Falsche.push_back(std::move(Gelesen));
    WiederholListe.push_back(vokabel);
}
