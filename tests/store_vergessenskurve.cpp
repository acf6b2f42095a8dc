// SPDX-License-Identifier: GPL-3.0-or-later
// The forgetting curves: histories drawn from a known curve give it back, histories that say little give
// sane suggestions, and the suggestions keep the boxes in increasing order.
#include "store/uGrenzen.h"
#include "store/uVergessenskurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

// Uniform in [0, 1) from the generator's own 32 bits: mt19937 gives the same numbers everywhere, the
// library's distributions do not.
double Gleich(std::mt19937& zufall) {
    return zufall() / 4294967296.0;
}

// n answers after times uniform between von * s and bis * s, each right with the curve's probability.
std::vector<TAntwortZeit> Ziehen(double s, double von, double bis, int n, uint32_t saat) {
    std::mt19937 zufall(saat);
    std::vector<TAntwortZeit> antworten;
    for (int i = 0; i < n; ++i) {
        const double t = s * (von + (bis - von) * Gleich(zufall));
        antworten.push_back({t, Gleich(zufall) < std::exp(-t / s)});
    }
    return antworten;
}

std::vector<TAntwortZeit> Gleiche(int n, double tage, int richtige) {
    std::vector<TAntwortZeit> antworten;
    for (int i = 0; i < n; ++i)
        antworten.push_back({tage, i < richtige});
    return antworten;
}

// With 1 000 answers the estimate of S scatters by about 4 % for these spans of time (more where every time
// lies far before S, where nearly every answer is right and tells little).
TEST(Vergessenskurve, store_BekannteKurveKommtZurueck) {
    struct TFall {
        const char* Name;
        double S, Von, Bis;
        uint32_t Saat;
    } faelle[] = {
        {"Minuten, am selben Tag wiederholt", 0.05, 0.5, 2, 1},
        {"Tage, um S gefragt", 8, 0.5, 2, 2},
        {"Wochen, früh gefragt", 40, 0.2, 1, 3},
        {"Monate, spät gefragt", 120, 1, 3, 4},
        {"Jahre", 1500, 0.3, 2, 5},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        const auto antworten = Ziehen(fall.S, fall.Von, fall.Bis, 1000, fall.Saat);
        const auto s = uVergessenskurve::StabilitaetSchaetzen(antworten);
        ASSERT_TRUE(s);
        EXPECT_NEAR(*s / fall.S, 1, 0.1);
        for (const double ziel : {0.8, 0.9, 0.95}) {
            const double genau = -fall.S * std::log(ziel);
            EXPECT_NEAR(uVergessenskurve::IntervallFuer(*s, ziel), std::max(1.0, genau),
                        std::max(1.0, 0.1 * genau))
                << "Ziel " << ziel;
        }
    }
}

// The whole check over five boxes drawn as a learner's history looks: answers around each box's interval.
TEST(Vergessenskurve, store_PruefungVonFuenfKarteien) {
    const std::array<double, PruefKarteien> s = {2, 30, 100, 300, 1000};
    TKarteiAntworten antworten;
    for (std::size_t k = 0; k < s.size(); ++k)
        antworten[k] = Ziehen(s[k], 0.05, 1.5, 1000, static_cast<uint32_t>(10 + k));
    auto pruefung = uVergessenskurve::Auswerten(antworten);
    uVergessenskurve::Vorschlagen(pruefung, {0, 3, 10, 30, 90}, 0.9);
    for (std::size_t k = 0; k < s.size(); ++k) {
        SCOPED_TRACE("Kartei " + std::to_string(k + 1));
        const TKarteiPruefung& p = pruefung[k];
        EXPECT_EQ(p.Antworten, 1000);
        EXPECT_NEAR(p.MedianTage / s[k], 0.775, 0.05);
        EXPECT_NEAR(p.Anteil(), (std::exp(-0.05) - std::exp(-1.5)) / 1.45, 0.04);
        ASSERT_TRUE(p.Stabilitaet);
        EXPECT_NEAR(*p.Stabilitaet / s[k], 1, 0.1);
        ASSERT_TRUE(p.Vorschlag);
        EXPECT_NEAR(*p.Vorschlag, -s[k] * std::log(0.9), std::max(1.0, -0.1 * s[k] * std::log(0.9)));
    }
    EXPECT_EQ(uVergessenskurve::Uebernehmen(pruefung, {0, 3, 10, 30, 90})[1], *pruefung[1].Vorschlag);
}

// Histories that leave the curve open: a bounded, whole suggestion of at least a day, or none where the
// answers are too few; never a failure.
TEST(Vergessenskurve, store_WenigSagendeVerlaeufe) {
    struct TFall {
        const char* Name;
        std::vector<TAntwortZeit> Antworten;
        std::optional<int32_t> Vorschlag; // at a share of 90 %
    } faelle[] = {
        {"keine Antworten", {}, std::nullopt},
        {"29 Antworten", Gleiche(29, 3, 20), std::nullopt},
        {"30 Antworten, alle nach 3 Tagen, 27 richtig", Gleiche(30, 3, 27), 3},
        // Always right: the curve is flat as far as the history sees; the interval doubles.
        {"alle richtig", Gleiche(200, 3, 200), 6},
        {"alle falsch", Gleiche(200, 3, 0), 1},
        // One time only: S follows from the share right there, -5 / ln(0.9) = 47.5 days.
        {"eine Zeit, 90 % richtig", Gleiche(1000, 5, 900), 5},
        {"alle in derselben Minute", Gleiche(100, 0, 50), 1},
        {"Uhr zurückgestellt", Gleiche(100, -2, 80), 1},
        {"alle richtig nach Jahrzehnten", Gleiche(100, 40000, 100), uGrenzen::MaxVorschlagTage},
    };
    // The boxes after box 2 far enough away to leave its suggestion alone.
    const TKarteiAbstaende heute = {0, 3, 4000, 5000, 6000};
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        TKarteiAntworten antworten;
        antworten[1] = fall.Antworten;
        auto pruefung = uVergessenskurve::Auswerten(antworten);
        uVergessenskurve::Vorschlagen(pruefung, heute, 0.9);
        const TKarteiPruefung& p = pruefung[1];
        EXPECT_EQ(p.Antworten, static_cast<int64_t>(fall.Antworten.size()));
        EXPECT_EQ(p.Vorschlag, fall.Vorschlag);
        EXPECT_EQ(p.Stabilitaet.has_value(), fall.Vorschlag.has_value());
        if (p.Stabilitaet) {
            EXPECT_TRUE(std::isfinite(*p.Stabilitaet));
            EXPECT_GT(*p.Stabilitaet, 0);
        }
        for (const double ziel : {0.8, 0.95}) {
            uVergessenskurve::Vorschlagen(pruefung, heute, ziel);
            if (pruefung[1].Vorschlag) {
                EXPECT_GE(*pruefung[1].Vorschlag, 1);
                EXPECT_LE(*pruefung[1].Vorschlag, uGrenzen::MaxVorschlagTage);
            }
        }
    }
}

// The order of the boxes. At a share of 1/e a curve of S days suggests S days, so each row gives its
// suggestions straight; 0 stands for a box with too few answers.
TEST(Vergessenskurve, store_IntervalleSteigen) {
    constexpr int32_t gross = std::numeric_limits<int32_t>::max();
    struct TFall {
        const char* Name;
        TKarteiAbstaende Heute, Roh, Erwartet;
    } faelle[] = {
        {"schon steigend", {0, 3, 10, 30, 90}, {1, 4, 12, 40, 100}, {1, 4, 12, 40, 100}},
        {"fallend wird angehoben", {0, 3, 10, 30, 90}, {5, 4, 4, 20, 10}, {5, 6, 7, 20, 21}},
        {"unter der nächsten Kartei ohne Vorschlag",
         {0, 3, 10, 30, 90},
         {0, 15, 0, 0, 0},
         {0, 9, 10, 30, 90}},
        // The box before wins: the one after keeps its interval, which only the learner can change.
        {"kein Platz unter ihr", {5, 3, 6, 30, 90}, {0, 20, 0, 0, 0}, {5, 6, 6, 30, 90}},
        {"Kartei 1 heute 0", {0, 3, 10, 30, 90}, {1, 0, 0, 0, 0}, {1, 3, 10, 30, 90}},
        {"größte Zahl davor", {0, 3, 10, gross, 90}, {0, 0, 0, 0, 50}, {0, 3, 10, gross, gross}},
        {"negative Zahl danach", {0, 3, 10, 30, -7}, {0, 0, 0, 20, 0}, {0, 3, 10, 11, -7}},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        uVergessenskurve::TPruefung pruefung;
        for (std::size_t k = 0; k < pruefung.size(); ++k)
            if (fall.Roh[k] > 0) {
                pruefung[k].Stabilitaet = fall.Roh[k];
                pruefung[k].LaengsteTage = 1e9;
            }
        uVergessenskurve::Vorschlagen(pruefung, fall.Heute, std::exp(-1.0));
        EXPECT_EQ(uVergessenskurve::Uebernehmen(pruefung, fall.Heute), fall.Erwartet);
    }
}

} // namespace
