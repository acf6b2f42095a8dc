// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uVergessenskurve.h"

#include "store/uGrenzen.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace uVergessenskurve {

namespace {

double Zeit(const TAntwortZeit& antwort) {
    return std::max(antwort.Tage, uGrenzen::MinPruefTage);
}

double Median(const std::vector<TAntwortZeit>& antworten) {
    std::vector<double> zeiten;
    zeiten.reserve(antworten.size());
    for (const TAntwortZeit& a : antworten)
        zeiten.push_back(a.Tage);
    const auto mitte = zeiten.begin() + static_cast<std::ptrdiff_t>(zeiten.size() / 2);
    std::nth_element(zeiten.begin(), mitte, zeiten.end());
    if (zeiten.size() % 2 == 1)
        return *mitte;
    return (*mitte + *std::max_element(zeiten.begin(), mitte)) / 2;
}

// The slope of the log-likelihood in the rate l = 1/S: -t for a right answer, t / (e^(l t) - 1) for a wrong
// one. It falls as l grows, so its one zero is found by halving.
double Steigung(const std::vector<TAntwortZeit>& antworten, double median, double rate) {
    auto falsch = [rate](double t) { return t / std::expm1(rate * t); };
    double summe = 0.5 * (falsch(median) - median);
    for (const TAntwortZeit& a : antworten) {
        const double t = Zeit(a);
        summe += a.Richtig ? -t : falsch(t);
    }
    return summe;
}

} // namespace

std::optional<double> StabilitaetSchaetzen(const std::vector<TAntwortZeit>& antworten) {
    if (antworten.empty())
        return std::nullopt;
    const double median = std::max(Median(antworten), uGrenzen::MinPruefTage);
    // In the logarithm of the rate, from a second's stability to a hundred thousand years'.
    double unten = std::log(1.0 / 4e7), oben = std::log(86400.0);
    for (int schritt = 0; schritt < 80; ++schritt) {
        const double mitte = (unten + oben) / 2;
        (Steigung(antworten, median, std::exp(mitte)) > 0 ? unten : oben) = mitte;
    }
    return 1.0 / std::exp((unten + oben) / 2);
}

int32_t IntervallFuer(double stabilitaet, double ziel) {
    const double tage = -stabilitaet * std::log(ziel);
    if (!(tage < uGrenzen::MaxVorschlagTage))
        return uGrenzen::MaxVorschlagTage;
    return std::max<int32_t>(1, static_cast<int32_t>(std::lround(tage)));
}

TKarteiPruefung Auswerten(const std::vector<TAntwortZeit>& antworten) {
    TKarteiPruefung p;
    p.Antworten = static_cast<int64_t>(antworten.size());
    p.Richtig =
        std::count_if(antworten.begin(), antworten.end(), [](const TAntwortZeit& a) { return a.Richtig; });
    if (antworten.empty())
        return p;
    p.MedianTage = Median(antworten);
    for (const TAntwortZeit& a : antworten)
        p.LaengsteTage = std::max(p.LaengsteTage, a.Tage);
    if (p.Antworten >= uGrenzen::MinPruefAntworten)
        p.Stabilitaet = StabilitaetSchaetzen(antworten);
    return p;
}

TPruefung Auswerten(const TKarteiAntworten& antworten) {
    TPruefung pruefung;
    for (std::size_t k = 0; k < antworten.size(); ++k)
        pruefung[k] = Auswerten(antworten[k]);
    return pruefung;
}

void Vorschlagen(TPruefung& pruefung, const TKarteiAbstaende& heutige, double ziel) {
    for (TKarteiPruefung& p : pruefung) {
        p.Vorschlag.reset();
        if (!p.Stabilitaet)
            continue;
        const double grenze = std::min<double>(uGrenzen::MaxVorschlagTage,
                                               std::ceil(uGrenzen::VorschlagHoechstensMal * p.LaengsteTage));
        p.Vorschlag =
            std::min(IntervallFuer(*p.Stabilitaet, ziel), std::max<int32_t>(1, static_cast<int32_t>(grenze)));
    }
    // Increasing: each suggestion above every box before it, and below the next box that keeps its interval
    // where there is room; a box before it may push it up, nothing pushes it below 1. In 64 bits: an
    // interval pasted into the settings may lie at either end of 32.
    int64_t bisher = 0;
    for (std::size_t k = 0; k < pruefung.size(); ++k) {
        std::optional<int32_t>& v = pruefung[k].Vorschlag;
        if (v) {
            int64_t oben = std::numeric_limits<int64_t>::max();
            for (std::size_t j = k + 1; j < pruefung.size(); ++j)
                if (!pruefung[j].Vorschlag) {
                    oben = int64_t{heutige[j]} - 1;
                    break;
                }
            const int64_t wert = std::max({std::min<int64_t>(*v, oben), bisher + 1, int64_t{1}});
            v = static_cast<int32_t>(std::min<int64_t>(wert, std::numeric_limits<int32_t>::max()));
        }
        bisher = std::max<int64_t>(bisher, v ? *v : heutige[k]);
    }
}

TKarteiAbstaende Uebernehmen(const TPruefung& pruefung, const TKarteiAbstaende& heutige) {
    TKarteiAbstaende neu = heutige;
    for (std::size_t k = 0; k < pruefung.size(); ++k)
        if (pruefung[k].Vorschlag)
            neu[k] = *pruefung[k].Vorschlag;
    return neu;
}

} // namespace uVergessenskurve
