#include "store/uAbfrageFolge.h"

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

TAbfrageFolge::TAbfrageFolge(std::mt19937& zufall, const bool& istVokabeltest, TSchreiber schreiber)
    : Zufall(zufall), IstVokabeltest(istVokabeltest), Schreiber(std::move(schreiber)) {}

void TAbfrageFolge::Leeren() {
    WiederholListe.clear();
    AbfrageListe.clear();
    VokabelListeFreigeben(Abgefragt);
    AbfragePosition = -1;
    Aufgedeckt = false;
}

void TAbfrageFolge::Beginnen(TVokabelListe vokabeln) {
    Leeren();
    Abgefragt = std::move(vokabeln);
    AbfrageListe.reserve(Abgefragt.size());
    for (const auto& vokabel : Abgefragt)
        AbfrageListe.push_back(vokabel.get());
    VokabelnMischen(AbfrageListe, Zufall);
}

TVokabel* TAbfrageFolge::Naechste() {
    Aufgedeckt = false;
    ++AbfragePosition;
    if (AbfragePosition >= static_cast<int>(AbfrageListe.size()) && !WiederholListe.empty()) {
        AbfragePosition = 0;
        AbfrageListe = std::move(WiederholListe);
        WiederholListe.clear();
        VokabelnMischen(AbfrageListe, Zufall);
    }
    return Aktuelle();
}

TVokabel* TAbfrageFolge::Aktuelle() const {
    if (AbfragePosition < 0 || AbfragePosition >= static_cast<int>(AbfrageListe.size()))
        return nullptr;
    return AbfrageListe[static_cast<std::size_t>(AbfragePosition)];
}

long long TAbfrageFolge::Rest() const {
    return static_cast<long long>(AbfrageListe.size()) - AbfragePosition - 1 +
           static_cast<long long>(WiederholListe.size());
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
    const TUrteil urteil{richtig, vokabel->Kartei, IstVokabeltest ? TModus::Vokabeltest : TModus::Abfrage};
    const int kartei = vokabel->Kartei;
    if (!richtig)
        vokabel->SetKartei(1);
    else if (kartei == 1 || !IstVokabeltest)
        vokabel->SetKartei(kartei + 1);
    Schreiber(*vokabel, urteil);
    if (!richtig)
        WiederholListe.push_back(vokabel);
}
