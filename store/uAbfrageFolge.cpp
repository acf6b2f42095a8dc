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
    GenauUngespeichert = false;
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
    GenauUngespeichert = false;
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
    if (!Aktuelle() || (Aufgedeckt && !GenauUngespeichert))
        return false;
    Aufgedeckt = true;
    return true;
}

bool TAbfrageFolge::AntwortPruefen(const std::string& getippt) {
    const TVokabel* vokabel = Aktuelle();
    if (!vokabel || AntwortBereinigen(getippt) != vokabel->Fremd)
        return false;
    // The user has no button to judge an exact answer by: should its write fail, revealing again is the
    // way to judge it once more.
    GenauUngespeichert = true;
    Werten(true);
    return true;
}

void TAbfrageFolge::Werten(bool richtig) {
    TVokabel* vokabel = Aktuelle();
    if (!vokabel)
        return;
    const TUrteil urteil{richtig, vokabel->Kartei, Modus};
    // The entry shown takes the judgement only once the file holds it, so that a judgement made again after
    // a failed write starts from what the file holds, not from a box already moved.
    TVokabel gewertet = *vokabel;
    if (!richtig)
        gewertet.SetKartei(1);
    else if (urteil.KarteiVorher == 1 || Modus != TModus::Vokabeltest)
        gewertet.SetKartei(urteil.KarteiVorher + 1);
    Schreiber(gewertet, urteil);
    *vokabel = std::move(gewertet);
    GenauUngespeichert = false;
    if (richtig)
        return;
    // Kept from now on, since it is asked again; the pointer shown stays the same.
    if (Gelesen.get() == vokabel)
        Falsche.push_back(std::move(Gelesen));
    WiederholListe.push_back(vokabel);
}
