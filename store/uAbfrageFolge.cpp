// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uAbfrageFolge.h"

#include <algorithm>
#include <utility>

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

void TAbfrageFolge::Beginnen(std::vector<int32_t> schluessel, TModus modus, TRichtung richtung,
                             bool teilantworten) {
    Leeren();
    Modus = modus;
    Richtung = richtung;
    Teilantworten = teilantworten;
    Schluessel = std::move(schluessel);
    // The permutation depends only on the number of elements and the draws, not on what is shuffled.
    std::shuffle(Schluessel.begin(), Schluessel.end(), Zufall);
}

long long TAbfrageFolge::DurchgangLaenge() const {
    // Signed, because AbfragePosition is -1 before the first entry and an unsigned comparison
    // would take that for a huge number.
    return static_cast<long long>(Wiederholung ? AbfrageListe.size() : Schluessel.size());
}

TVokabel* TAbfrageFolge::Naechste() {
    TVokabel* vokabel = NaechsteLesen();
    GezeigteRichtung = Richtung;
    if (vokabel && Richtung == TRichtung::Gemischt)
        GezeigteRichtung =
            std::bernoulli_distribution(0.5)(Zufall) ? TRichtung::FremdBekannt : TRichtung::BekanntFremd;
    else if (Richtung == TRichtung::Gemischt)
        GezeigteRichtung = TRichtung::BekanntFremd;
    return vokabel;
}

TVokabel* TAbfrageFolge::NaechsteLesen() {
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

std::string TAbfrageFolge::Frage() const {
    if (!Gezeigt)
        return {};
    return GezeigteRichtung == TRichtung::FremdBekannt ? Gezeigt->Fremd : Gezeigt->Bekannt;
}

std::string TAbfrageFolge::Erwartet() const {
    if (!Gezeigt)
        return {};
    return GezeigteRichtung == TRichtung::FremdBekannt ? Gezeigt->Bekannt : Gezeigt->Fremd;
}

long long TAbfrageFolge::Rest() const {
    // With 5 keys, the second shown (position 1) and one wrong answer waiting: 5 - 1 - 1 + 1 = 4.
    return DurchgangLaenge() - AbfragePosition - 1 + static_cast<long long>(WiederholListe.size());
}

bool TAbfrageFolge::Aufdecken() {
    if (!Aktuelle() || (Aufgedeckt && !GenauUngespeichert))
        return false;
    Aufgedeckt = true;
    return true;
}

bool TAbfrageFolge::AntwortPruefen(const std::string& getippt) {
    if (!Aktuelle())
        return false;
    const std::string erwartet = Erwartet();
    if (Teilantworten ? !uTeilantworten::TeilantwortPasst(getippt, erwartet)
                      : AntwortBereinigen(getippt) != erwartet)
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
    const TUrteil urteil{richtig, vokabel->Kartei, Modus, GezeigteRichtung};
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
