// SPDX-License-Identifier: GPL-3.0-or-later
// Asking the other way round and accepting alternatives: the side asked and expected, the mixed review's
// draws, the judgement's record in the history (its column made by the first such judgement), and the
// section [Abfrage] of the settings.
#include "store/uAbfrageFolge.h"
#include "store/uBenutzer.h"
#include "store/uIniDatei.h"
#include "store/uSqlite.h"
#include "store/uUtils.h"
#include "store/uVokabelDatenbank.h"
#include "tests/support/uTestUmgebung.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class RichtungTest : public ::testing::Test {
protected:
    TTestUmgebung Umgebung;
    TEinstellungen Einstellungen{"/x/Lernquirl"};
    std::mt19937 Zufall{11};
    std::map<int32_t, TVokabel> Bestand;
    std::vector<TUrteil> Urteile;
    TAbfrageFolge Folge{Zufall,
                        [this](int32_t vokNr) { return std::make_unique<TVokabel>(Bestand.at(vokNr)); },
                        [this](const TVokabel& vokabel, const TUrteil& urteil) {
                            Urteile.push_back(urteil);
                            Bestand.insert_or_assign(vokabel.VokNr, vokabel);
                        }};

    std::vector<int32_t> Anlegen(const std::vector<std::pair<std::string, std::string>>& paare) {
        std::vector<int32_t> schluessel;
        for (const auto& [bekannt, fremd] : paare) {
            const auto vokNr = static_cast<int32_t>(1 + Bestand.size());
            Bestand.insert_or_assign(
                vokNr, TVokabel(vokNr, "Fach", "", bekannt, fremd, 2, TestHeute, TestHeute, &Einstellungen));
            schluessel.push_back(vokNr);
        }
        return schluessel;
    }
};

TEST_F(RichtungTest, FremdBekanntFragtDasFremdeUndErwartetDasBekannte) {
    Folge.Beginnen(Anlegen({{"Haus", "house"}}), TModus::Abfrage, TRichtung::FremdBekannt);
    ASSERT_NE(Folge.Naechste(), nullptr);
    EXPECT_EQ(Folge.AktuelleRichtung(), TRichtung::FremdBekannt);
    EXPECT_EQ(Folge.Frage(), "house");
    EXPECT_EQ(Folge.Erwartet(), "Haus");
    // The foreign text is no answer this way round: the user judges it.
    EXPECT_FALSE(Folge.AntwortPruefen("house"));
    EXPECT_TRUE(Folge.AntwortPruefen(" Haus\r\n"));
    ASSERT_EQ(Urteile.size(), 1u);
    EXPECT_TRUE(Urteile[0].Richtig);
    EXPECT_EQ(Urteile[0].Richtung, TRichtung::FremdBekannt);
    // The one box of the entry, by the rule of the mode.
    EXPECT_EQ(Bestand.at(1).Kartei, 3);
}

TEST_F(RichtungTest, TeilantwortenNurWennGewaehlt) {
    struct TFall {
        std::string Fremd;
        std::string Getippt;
        bool Teilantworten;
        bool Genau;
    };
    const std::vector<TFall> faelle = {
        {"lebendig, lebhaft", "lebhaft", false, false},
        {"lebendig, lebhaft", "lebhaft", true, true},
        {"to take (a photo)", "to take", true, true},
        {"to take (a photo)", "to take", false, false},
        {"to take (a photo)", "to take (a photo)", false, true},
        {"cafe\xcc\x81", "caf\xc3\xa9", false, false}, // byte for byte, as ever
        {"cafe\xcc\x81", "caf\xc3\xa9", true, true},
        {"Haus", "haus", true, false},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Fremd + " / " + fall.Getippt + (fall.Teilantworten ? " / Teilantworten" : ""));
        Folge.Beginnen(Anlegen({{"x", fall.Fremd}}), TModus::Abfrage, TRichtung::BekanntFremd,
                       fall.Teilantworten);
        ASSERT_NE(Folge.Naechste(), nullptr);
        EXPECT_EQ(Folge.AntwortPruefen(fall.Getippt), fall.Genau);
    }
    // Asked the other way round, the alternatives are the known text's.
    Folge.Beginnen(Anlegen({{"lebendig, lebhaft", "lively"}}), TModus::Abfrage, TRichtung::FremdBekannt,
                   true);
    ASSERT_NE(Folge.Naechste(), nullptr);
    EXPECT_TRUE(Folge.AntwortPruefen("lebhaft"));
}

// Each entry shown draws its side from the review's generator: both ways come up, the same seed gives the
// same sides, and a review one way draws nothing beyond its shuffle.
TEST_F(RichtungTest, GemischtZiehtJeVokabelAusDemZufallDerAbfrage) {
    std::vector<std::pair<std::string, std::string>> paare;
    for (int i = 0; i < 40; ++i)
        paare.push_back({"B" + std::to_string(i), "F" + std::to_string(i)});
    const std::vector<int32_t> schluessel = Anlegen(paare);
    auto seiten = [&](TRichtung richtung) {
        Zufall.seed(5);
        Folge.Beginnen(schluessel, TModus::Abfrage, richtung);
        std::string folge;
        while (Folge.Naechste())
            folge += Folge.AktuelleRichtung() == TRichtung::FremdBekannt ? "F" : "B";
        return std::make_pair(folge, Zufall());
    };
    const auto gemischt = seiten(TRichtung::Gemischt);
    EXPECT_EQ(gemischt, seiten(TRichtung::Gemischt));
    EXPECT_NE(gemischt.first.find('F'), std::string::npos);
    EXPECT_NE(gemischt.first.find('B'), std::string::npos);
    const auto eineRichtung = seiten(TRichtung::BekanntFremd);
    EXPECT_EQ(eineRichtung.first, std::string(40, 'B'));
    EXPECT_EQ(seiten(TRichtung::FremdBekannt).first, std::string(40, 'F'));
    Zufall.seed(5);
    std::vector<int32_t> gemischtWieFrueher = schluessel;
    std::shuffle(gemischtWieFrueher.begin(), gemischtWieFrueher.end(), Zufall);
    EXPECT_EQ(eineRichtung.second, Zufall());
}

class RichtungVerlaufTest : public DatenbankTest {
protected:
    int64_t Zahl(const std::string& sql) {
        uSqlite::TVerbindung andere(DB->Datenbankpfad);
        uSqlite::TAnweisung abfrage(andere, sql);
        abfrage.Schritt();
        return abfrage.Ganzzahl(0);
    }
    void Urteilen(TRichtung richtung) {
        auto vokabel = std::move(DB->GibAlleVokabeln().at(0));
        const TUrteil urteil{true, vokabel->Kartei, TModus::Abfrage, richtung};
        vokabel->SetKartei(vokabel->Kartei + 1);
        DB->UrteilSpeichern(*vokabel, urteil);
    }
};

// Verlauf keeps the columns older copies of the program check (they put a table with any other aside);
// the way of asking goes into a table of its own, one row per judgement asked the other way round.
TEST_F(RichtungVerlaufTest, RichtungInEigenerTabelleVerlaufUnveraendert) {
    Hinzufuegen("Englisch", "", "Haus", "house", 1, TestHeute);
    Urteilen(TRichtung::BekanntFremd);
    Urteilen(TRichtung::FremdBekannt);
    Urteilen(TRichtung::BekanntFremd);
    Urteilen(TRichtung::FremdBekannt);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM pragma_table_info('Verlauf')"), 8);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM pragma_table_info('Verlauf') WHERE name = 'Richtung'"), 0);
    {
        uSqlite::TVerbindung andere(DB->Datenbankpfad);
        uSqlite::TAnweisung zeilen(andere, "SELECT group_concat(COALESCE(r.Richtung, 0), '') FROM (SELECT "
                                           "v.ID FROM Verlauf v ORDER BY v.ID) v LEFT JOIN VerlaufRichtung r "
                                           "ON r.ID = v.ID");
        zeilen.Schritt();
        EXPECT_EQ(zeilen.Text(0), "0101");
    }
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM VerlaufRichtung"), 2);
    // Still the program's own table: the figures count its rows, a new login keeps them.
    EXPECT_EQ(DB->GibLernverlauf().ProTag.back().Gesamt(), 4);
    DB = Umgebung->NeueDatenbank();
    DB->SetBenutzer("Anna");
    Urteilen(TRichtung::BekanntFremd);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM Verlauf"), 5);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'Verlauf_alt%'"), 0);
    // A user's history goes with the user, and so do its ways of asking.
    {
        uSqlite::TVerbindung andere(DB->Datenbankpfad);
        EXPECT_TRUE(TBenutzerDatenbank(andere).BenutzerLoeschen("Anna"));
    }
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM Verlauf"), 0);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM VerlaufRichtung"), 0);
}

std::string Abschnitt(const fs::path& datei) {
    const TIniDatei ini = TIniDatei::AusDatei(datei.string());
    return ini.Lesen("Abfrage", "Richtung").value_or("-") + "," +
           ini.Lesen("Abfrage", "Teilantworten").value_or("-");
}

TEST(store_richtung, AbschnittAbfrageDerEinstellungen) {
    TTestUmgebung u;
    const fs::path datei = u.BenutzerOrdner() / "einstellungen.cfg";
    {
        // Missing means asking as ever; a file that never had the section does not get it for the default.
        auto e = u.NeueEinstellungen();
        EXPECT_EQ(e->Richtung, TRichtung::BekanntFremd);
        EXPECT_FALSE(e->Teilantworten);
        e->Speichern();
        EXPECT_EQ(Abschnitt(datei), "-,-");
        e->Richtung = TRichtung::Gemischt;
        e->Teilantworten = true;
        e->Speichern();
        EXPECT_EQ(Abschnitt(datei), "2,1");
    }
    {
        auto e = u.NeueEinstellungen();
        EXPECT_EQ(e->Richtung, TRichtung::Gemischt);
        EXPECT_TRUE(e->Teilantworten);
        // Back to the default: the keys stay, with the default.
        e->Richtung = TRichtung::BekanntFremd;
        e->Teilantworten = false;
        e->Speichern();
        EXPECT_EQ(Abschnitt(datei), "0,0");
    }
    struct TFall {
        std::string Text;
        TRichtung Richtung;
        std::string Danach; // the file after a write that changed nothing
    };
    // A value this program did not change keeps what the file holds, unless it holds no number.
    for (const TFall& fall : std::vector<TFall>{{"1", TRichtung::FremdBekannt, "1,0"},
                                                {"7", TRichtung::BekanntFremd, "7,0"},
                                                {"x", TRichtung::BekanntFremd, "0,0"}}) {
        SCOPED_TRACE(fall.Text);
        TIniDatei ini = TIniDatei::AusDatei(datei.string());
        ini.Schreiben("Abfrage", "Richtung", fall.Text);
        ini.InDatei(datei.string());
        auto e = u.NeueEinstellungen();
        EXPECT_EQ(e->Richtung, fall.Richtung);
        e->Speichern();
        EXPECT_EQ(Abschnitt(datei), fall.Danach);
    }
}

} // namespace
