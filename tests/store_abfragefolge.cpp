// SPDX-License-Identifier: GPL-3.0-or-later
// The review without its window: order and repeat passes, the counter, the answer comparison and the
// card-box rule of both modes, with a seeded generator, a small store of entries by key that counts what
// is read, and a writer that records what it is given or fails as often as told.
#include "store/uAbfrageFolge.h"
#include "store/uUtils.h"
#include "tests/support/uTestUmgebung.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct TGeschrieben {
    std::string Bekannt;
    int Kartei;
    double Abfragedatum;
    ::TUrteil Urteil;
};

class AbfrageFolgeTest : public ::testing::Test {
protected:
    TTestUmgebung Umgebung; // pins today
    TEinstellungen Einstellungen{"/x/Lernquirl"};
    std::mt19937 Zufall{7};
    bool Vokabeltest = false; // the mode of the next review begun
    TModus Modus() const { return Vokabeltest ? TModus::Vokabeltest : TModus::Abfrage; }
    std::map<int32_t, TVokabel> Bestand; // the stored entries by key
    std::vector<int32_t> Gelesen;        // the keys read, in order
    std::vector<TGeschrieben> Geschrieben;
    int Fehlschlaege = 0; // the next writes that fail
    TAbfrageFolge Folge{
        Zufall,
        [this](int32_t vokNr) -> std::unique_ptr<TVokabel> {
            Gelesen.push_back(vokNr);
            const auto stelle = Bestand.find(vokNr);
            if (stelle == Bestand.end())
                return nullptr;
            return std::make_unique<TVokabel>(stelle->second);
        },
        [this](const TVokabel& vokabel, const ::TUrteil& urteil) {
            if (Fehlschlaege > 0) {
                --Fehlschlaege;
                throw std::runtime_error("disk I/O error");
            }
            Geschrieben.push_back({vokabel.Bekannt, vokabel.Kartei, vokabel.Abfragedatum, urteil});
            Bestand.insert_or_assign(vokabel.VokNr, vokabel);
        }};

    AbfrageFolgeTest() { Einstellungen.KarteiAbstaende = {1, 3, 10, 30, 90, 200}; }

    static constexpr double Alt = TestHeute - 3;

    // Stores an entry under a new key and returns the key.
    int32_t Neu(const std::string& bekannt, int kartei, const std::string& fremd = "Antwort") {
        const auto vokNr = static_cast<int32_t>(100 + Bestand.size());
        Bestand.insert_or_assign(
            vokNr, TVokabel(vokNr, "Fach", "Kat", bekannt, fremd, kartei, Alt, Alt, &Einstellungen));
        return vokNr;
    }

    // A review over entries F0, F1, ... of one box with the answers A0, A1, ...; their keys returned in
    // the order handed to the review, none of them shown yet.
    std::vector<int32_t> Beginnen(int anzahl, int kartei) {
        std::vector<int32_t> schluessel;
        for (int i = 0; i < anzahl; ++i)
            schluessel.push_back(Neu("F" + std::to_string(i), kartei, "A" + std::to_string(i)));
        Folge.Beginnen(schluessel, Modus());
        return schluessel;
    }

    // A review over one entry, which is shown.
    TVokabel* EineBeginnen(int kartei, const std::string& fremd = "Antwort") {
        Folge.Beginnen({Neu("Frage", kartei, fremd)}, Modus());
        return Folge.Naechste();
    }

    double Faellig(int kartei) const { return TestHeute + Einstellungen.GibKarteiAbstand(kartei); }
};

struct TUebergang {
    bool Vokabeltest;
    bool Richtig;
    int Vorher;
    int Nachher; // 0: refused, nothing written
};

TEST_F(AbfrageFolgeTest, KarteiRegelBeiderArtenAuchNachGescheitertemSchreiben) {
    const std::vector<TUebergang> tabelle = {
        {false, true, 1, 2},  {false, true, 2, 3},  {false, true, 3, 4},  {false, true, 4, 5},
        {false, true, 5, 6},  {false, true, 6, 0},  {false, false, 1, 1}, {false, false, 2, 1},
        {false, false, 3, 1}, {false, false, 4, 1}, {false, false, 5, 1}, {false, false, 6, 1},
        {true, true, 1, 2},   {true, true, 2, 2},   {true, true, 3, 3},   {true, true, 4, 4},
        {true, true, 5, 5},   {true, true, 6, 6},   {true, false, 1, 1},  {true, false, 2, 1},
        {true, false, 3, 1},  {true, false, 4, 1},  {true, false, 5, 1},  {true, false, 6, 1},
    };
    for (const bool scheitertEinmal : {false, true}) {
        for (const TUebergang& fall : tabelle) {
            SCOPED_TRACE(::testing::Message() << (fall.Vokabeltest ? "test" : "review") << " "
                                              << (fall.Richtig ? "right" : "wrong") << " box " << fall.Vorher
                                              << (scheitertEinmal ? ", the first write fails" : ""));
            Geschrieben.clear();
            Vokabeltest = fall.Vokabeltest;
            TVokabel* vokabel = EineBeginnen(fall.Vorher);
            ASSERT_NE(vokabel, nullptr);
            if (fall.Nachher == 0) {
                // Only an entry moved to box 6 in the edit window gets here in review mode.
                try {
                    Folge.Werten(fall.Richtig);
                    ADD_FAILURE() << "accepted";
                } catch (const std::runtime_error& fehler) {
                    EXPECT_STREQ(fehler.what(), "Falscher Wertebereich");
                }
                EXPECT_EQ(vokabel->Kartei, fall.Vorher);
                EXPECT_EQ(vokabel->Abfragedatum, Alt);
                EXPECT_TRUE(Geschrieben.empty());
                continue;
            }
            if (scheitertEinmal) {
                // Nothing of a judgement that was not written stays: made again, it starts from what the
                // file holds, and the entry does not wait for the repeat pass.
                Fehlschlaege = 1;
                EXPECT_THROW(Folge.Werten(fall.Richtig), std::runtime_error);
                EXPECT_EQ(vokabel->Kartei, fall.Vorher);
                EXPECT_EQ(vokabel->Abfragedatum, Alt);
                EXPECT_EQ(Folge.Rest(), 0);
            }
            Folge.Werten(fall.Richtig);
            // Written also where nothing changed.
            ASSERT_EQ(Geschrieben.size(), 1u);
            EXPECT_EQ(Geschrieben[0].Kartei, fall.Nachher);
            EXPECT_EQ(vokabel->Kartei, fall.Nachher);
            // The history learns the judgement, the box it was made in, and the mode.
            EXPECT_EQ(Geschrieben[0].Urteil.Richtig, fall.Richtig);
            EXPECT_EQ(Geschrieben[0].Urteil.KarteiVorher, fall.Vorher);
            EXPECT_EQ(Geschrieben[0].Urteil.Modus, fall.Vokabeltest ? TModus::Vokabeltest : TModus::Abfrage);
            const bool bewegt = !fall.Richtig || fall.Nachher != fall.Vorher;
            EXPECT_EQ(Geschrieben[0].Abfragedatum, bewegt ? Faellig(fall.Nachher) : Alt);
            EXPECT_EQ(vokabel->Abfragedatum, Geschrieben[0].Abfragedatum);
            // A wrong entry waits for the repeat pass, a right one is done.
            EXPECT_EQ(Folge.Rest(), fall.Richtig ? 0 : 1);
            EXPECT_EQ(Folge.Naechste(), fall.Richtig ? nullptr : vokabel);
        }
    }
}

enum class TUrteil { Genau, Ja, Nein };

struct TSchritt {
    TUrteil Urteil;
    long long Zaehler; // while the entry is shown
    int KarteiAbfrage; // after the judgement, review mode
    int KarteiTest;    // after the judgement, vocabulary test
};

// Five entries of box 4; three wrong in the first pass, one of them wrong again in the second.
const std::vector<std::vector<TSchritt>> Durchgaenge = {
    {{TUrteil::Genau, 4, 5, 4},
     {TUrteil::Nein, 3, 1, 1},
     {TUrteil::Ja, 3, 5, 4},
     {TUrteil::Nein, 2, 1, 1},
     {TUrteil::Nein, 2, 1, 1}},
    {{TUrteil::Nein, 2, 1, 1}, {TUrteil::Genau, 2, 2, 2}, {TUrteil::Ja, 1, 2, 2}},
    {{TUrteil::Genau, 0, 2, 2}},
};

TEST_F(AbfrageFolgeTest, DurchgaengeMitWiederholungUndZaehler) {
    for (bool vokabeltest : {false, true}) {
        SCOPED_TRACE(vokabeltest ? "test" : "review");
        Vokabeltest = vokabeltest;
        Geschrieben.clear();
        Zufall.seed(7);
        std::mt19937 erwartet(7);

        // The first pass is shuffled once at the start, every repeat pass once as it begins, the wrong
        // ones in the order of their judgement, with the same generator: the same draws as shuffling the
        // entries themselves.
        std::vector<int32_t> durchgang = Beginnen(5, 4);
        std::shuffle(durchgang.begin(), durchgang.end(), erwartet);
        const std::vector<int32_t> ersterDurchgang = durchgang;
        std::map<int32_t, TVokabel*> gezeigt; // an entry asked again is the object shown before

        for (std::size_t nummer = 0; nummer < Durchgaenge.size(); ++nummer) {
            std::vector<int32_t> falsch;
            for (std::size_t i = 0; i < Durchgaenge[nummer].size(); ++i) {
                const TSchritt& schritt = Durchgaenge[nummer][i];
                SCOPED_TRACE(::testing::Message() << "pass " << nummer + 1 << " entry " << i + 1);
                TVokabel* vokabel = Folge.Naechste();
                ASSERT_NE(vokabel, nullptr);
                ASSERT_EQ(vokabel->VokNr, durchgang[i]);
                if (nummer > 0) {
                    EXPECT_EQ(vokabel, gezeigt.at(vokabel->VokNr));
                }
                gezeigt[vokabel->VokNr] = vokabel;
                EXPECT_EQ(Folge.Aktuelle(), vokabel);
                EXPECT_EQ(Folge.Rest(), schritt.Zaehler);
                EXPECT_FALSE(Folge.Fertig());
                EXPECT_TRUE(Folge.Aufdecken());
                EXPECT_FALSE(Folge.Aufdecken());

                const std::size_t vorher = Geschrieben.size();
                if (schritt.Urteil == TUrteil::Genau) {
                    EXPECT_TRUE(Folge.AntwortPruefen(" " + vokabel->Fremd + "\r\n"));
                } else {
                    EXPECT_FALSE(Folge.AntwortPruefen("falsch"));
                    EXPECT_EQ(Geschrieben.size(), vorher);
                    Folge.Werten(schritt.Urteil == TUrteil::Ja);
                }
                if (schritt.Urteil == TUrteil::Nein)
                    falsch.push_back(vokabel->VokNr);
                const int kartei = vokabeltest ? schritt.KarteiTest : schritt.KarteiAbfrage;
                EXPECT_EQ(vokabel->Kartei, kartei);
                ASSERT_EQ(Geschrieben.size(), vorher + 1);
                EXPECT_EQ(Geschrieben.back().Bekannt, vokabel->Bekannt);
                EXPECT_EQ(Geschrieben.back().Kartei, kartei);
            }
            durchgang = falsch;
            std::shuffle(durchgang.begin(), durchgang.end(), erwartet);
        }
        EXPECT_EQ(Folge.Naechste(), nullptr);
        EXPECT_EQ(Folge.Aktuelle(), nullptr);
        EXPECT_TRUE(Folge.Fertig());
        EXPECT_EQ(Folge.Rest(), -1);
        EXPECT_FALSE(Folge.Aufdecken());
        // Nothing else drew from the generator, and each entry was read once, when it was first shown.
        EXPECT_EQ(Zufall, erwartet);
        EXPECT_EQ(Gelesen, ersterDurchgang);
        Gelesen.clear();
    }
}

TEST_F(AbfrageFolgeTest, VieleFalscheBildenEinenWiederholDurchgang) {
    const int anzahl = 50;
    Beginnen(anzahl, 2);
    std::set<TVokabel*> falsch;
    for (int i = 0; i < anzahl; ++i) {
        TVokabel* vokabel = Folge.Naechste();
        ASSERT_NE(vokabel, nullptr);
        // The entries still to come of this pass and those already waiting.
        EXPECT_EQ(Folge.Rest(), anzahl - 1);
        Folge.Werten(false);
        falsch.insert(vokabel);
    }
    std::set<TVokabel*> wiederholt;
    for (int i = 0; i < anzahl; ++i) {
        TVokabel* vokabel = Folge.Naechste();
        ASSERT_NE(vokabel, nullptr);
        EXPECT_EQ(Folge.Rest(), anzahl - 1 - i);
        Folge.Werten(true);
        wiederholt.insert(vokabel);
    }
    EXPECT_EQ(wiederholt, falsch);
    EXPECT_EQ(falsch.size(), static_cast<std::size_t>(anzahl));
    EXPECT_EQ(Folge.Naechste(), nullptr);
    EXPECT_EQ(Geschrieben.size(), static_cast<std::size_t>(2 * anzahl));
}

TEST_F(AbfrageFolgeTest, LiestJedeVokabelErstWennSieGezeigtWird) {
    const std::vector<int32_t> schluessel = Beginnen(3, 2);
    EXPECT_TRUE(Gelesen.empty());
    // What is stored when an entry comes up is what is shown; an entry gone meanwhile is passed over.
    for (auto& [nummer, vokabel] : Bestand)
        vokabel.Fremd = "neu";
    Bestand.erase(schluessel[1]);
    std::vector<int32_t> gezeigt;
    while (TVokabel* vokabel = Folge.Naechste()) {
        EXPECT_EQ(vokabel->Fremd, "neu");
        gezeigt.push_back(vokabel->VokNr);
        Folge.Werten(true);
    }
    std::sort(gezeigt.begin(), gezeigt.end());
    EXPECT_EQ(gezeigt, (std::vector<int32_t>{schluessel[0], schluessel[2]}));
    EXPECT_EQ(Gelesen.size(), 3u);
    EXPECT_TRUE(Folge.Fertig());
}

TEST_F(AbfrageFolgeTest, AntwortOhneSteuerzeichenUndLeerraumDrumherum) {
    struct TFall {
        const char* Getippt;
        const char* Erwartet;
        bool Genau;
    };
    const std::vector<TFall> faelle = {
        {"  Haus  \r\n", "Haus", true},
        {"\tHaus\r\n\r\n", "Haus", true},
        {"\x01Haus\x1f", "Haus", true},   // every code up to 32 counts as blank
        {"Straße ", "Straße", true},      // bytes above 127 are text, not blanks
        {"\xc2\xa0Haus", "Haus", false},  // neither is the non-breaking blank
        {"haus", "Haus", false},          // case counts
        {"Haus", " Haus", false},         // the stored answer is not trimmed
        {"das  Haus", "das Haus", false}, // inner blanks count
        {"zwei\r\nZeilen", "zwei\r\nZeilen", true},
        {"zwei\nZeilen", "zwei\r\nZeilen", false},
        {" \r\n", "", true},
        {"", "", true},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Getippt);
        Geschrieben.clear();
        TVokabel* vokabel = EineBeginnen(2, fall.Erwartet);
        EXPECT_EQ(Folge.AntwortPruefen(fall.Getippt), fall.Genau);
        // An exact answer is judged right at once; any other waits for the user.
        EXPECT_EQ(Geschrieben.size(), fall.Genau ? 1u : 0u);
        EXPECT_EQ(vokabel->Kartei, fall.Genau ? 3 : 2);
    }
    EXPECT_EQ(AntwortBereinigen(" \t a b \n"), "a b");
    EXPECT_EQ(AntwortBereinigen("   "), "");
}

TEST_F(AbfrageFolgeTest, ArtGiltFuerDieGanzeAbfrage) {
    Beginnen(1, 3);
    Vokabeltest = true; // the next review's mode: this one stays a review
    Folge.Naechste();
    Folge.Werten(true);
    Beginnen(1, 3);
    Folge.Naechste();
    Folge.Werten(true);
    ASSERT_EQ(Geschrieben.size(), 2u);
    EXPECT_EQ(Geschrieben[0].Kartei, 4);
    EXPECT_EQ(Geschrieben[1].Kartei, 3);
    EXPECT_EQ(Geschrieben[1].Urteil.Modus, TModus::Vokabeltest);
}

// An exact answer has no button to judge it by: where its write fails, revealing again judges it again,
// once; an answer the user judges is never judged by a reveal.
TEST_F(AbfrageFolgeTest, GenaueAntwortNachGescheitertemSchreibenNochEinmalAufdecken) {
    TVokabel* vokabel = EineBeginnen(4);
    ASSERT_TRUE(Folge.Aufdecken());
    Fehlschlaege = 1;
    EXPECT_THROW(Folge.AntwortPruefen("Antwort"), std::runtime_error);
    EXPECT_EQ(vokabel->Kartei, 4);
    EXPECT_TRUE(Folge.IstAufgedeckt());
    ASSERT_TRUE(Folge.Aufdecken());
    EXPECT_TRUE(Folge.AntwortPruefen("Antwort"));
    EXPECT_EQ(vokabel->Kartei, 5);
    ASSERT_EQ(Geschrieben.size(), 1u);
    EXPECT_EQ(Geschrieben[0].Urteil.KarteiVorher, 4);
    EXPECT_FALSE(Folge.Aufdecken());

    // The answer changed after the failed write, and judged by the user.
    vokabel = EineBeginnen(3);
    Folge.Aufdecken();
    Fehlschlaege = 1;
    EXPECT_THROW(Folge.AntwortPruefen("Antwort"), std::runtime_error);
    ASSERT_TRUE(Folge.Aufdecken());
    EXPECT_FALSE(Folge.AntwortPruefen("anders"));
    Folge.Werten(false);
    EXPECT_FALSE(Folge.Aufdecken());
    EXPECT_EQ(vokabel->Kartei, 1);
    EXPECT_EQ(Folge.Rest(), 1);

    // A judgement of the user's that failed is made again by the user.
    EineBeginnen(2);
    Folge.Aufdecken();
    EXPECT_FALSE(Folge.AntwortPruefen("falsch"));
    Fehlschlaege = 1;
    EXPECT_THROW(Folge.Werten(true), std::runtime_error);
    EXPECT_FALSE(Folge.Aufdecken());
}

TEST_F(AbfrageFolgeTest, BeginnenUndLeerenVergessenDenVorigenDurchgang) {
    Beginnen(2, 2);
    Folge.Naechste();
    Folge.Aufdecken();
    Folge.Werten(false);

    TVokabel* neu = EineBeginnen(2);
    EXPECT_EQ(neu->Bekannt, "Frage");
    EXPECT_EQ(Folge.Rest(), 0); // nothing of the previous review waits
    EXPECT_TRUE(Folge.Aufdecken());
    EXPECT_EQ(Folge.Naechste(), nullptr);

    EineBeginnen(2);
    Folge.Aufdecken();
    Folge.Leeren();
    EXPECT_EQ(Folge.Aktuelle(), nullptr);
    EXPECT_FALSE(Folge.Aufdecken());
    Geschrieben.clear();
    Folge.Werten(true);
    EXPECT_TRUE(Geschrieben.empty());

    // An empty review is finished with its first step.
    Folge.Beginnen({});
    EXPECT_EQ(Folge.Naechste(), nullptr);
    EXPECT_TRUE(Folge.Fertig());
    EXPECT_EQ(Folge.Rest(), -1);
}

} // namespace
