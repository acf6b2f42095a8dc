// SPDX-License-Identifier: GPL-3.0-or-later
// The language of a subject: the defaults while the section is missing, the section's lines once it is
// there, INI matching of subjects, and a settings file that cannot be read.
#include "store/uIniDatei.h"
#include "store/uProtokoll.h"
#include "store/uSprachen.h"
#include "store/uUtils.h"
#include "tests/support/uTestUmgebung.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Checks how a subject gets its language code from SpracheFuerFach, either from a TIniDatei built
// from text or from the settings object. The table rows feed the first form: INI text and subject
// go in, the expected code comes out, and an empty code means no language. The other two tests use
// the second form, whose source is the settings file in the storage folder, here extended, removed
// or replaced by a directory.
struct TFall {
    const char* Name;
    const char* Datei;
    const char* Fach;
    const char* Sprache;
};

// The [Sprachen] header decides, not its content: once it is there, even empty, a subject it does
// not list gives "". Case is folded for ASCII only, so ENGLISCH finds "en" while the Ö in
// FRANZÖSISCH does not match ö. A key ends at the first equals sign: "a=b=c" has the key "a", so
// the subject "a=b" finds nothing.
const std::vector<TFall> Faelle{
    {"ohne Datei: Englisch", "", "Englisch", "en"},
    {"ohne Abschnitt: Französisch", "[Karteien]\n1=0\n", "Französisch", "fr"},
    {"ohne Abschnitt: Spanisch", "", "Spanisch", "es"},
    {"ohne Abschnitt: Italienisch", "", "Italienisch", "it"},
    {"ohne Abschnitt: Latein", "", "Latein", "la"},
    {"Vorgabe ohne ASCII-Gross", "", "ENGLISCH", "en"},
    {"Vorgabe mit Leerzeichen am Rand", "", " Latein\t", "la"},
    {"Vorgabe: Umlaut ist kein ASCII", "", "FRANZÖSISCH", ""},
    {"kein Fach der Vorgaben", "", "Deutsch", ""},
    {"leeres Fach", "", "", ""},
    {"Vorgabe nur bei ganzem Namen", "", "Englisch 2", ""},
    {"Abschnitt gilt", "[Sprachen]\nRussisch=ru\n", "Russisch", "ru"},
    {"Abschnitt ersetzt die Vorgaben", "[Sprachen]\nRussisch=ru\n", "Englisch", ""},
    {"leerer Abschnitt ersetzt sie auch", "[Sprachen]\n[Karteien]\n1=0\n", "Englisch", ""},
    {"Wert aus dem Abschnitt statt Vorgabe", "[Sprachen]\nEnglisch=en_GB\n", "Englisch", "en_GB"},
    {"leerer Wert: keine Sprache", "[Sprachen]\nLatein=\n", "Latein", ""},
    {"Leerzeichen um Schlüssel und Wert", "[Sprachen]\n  Französisch =  fr_CA \n", "Französisch", "fr_CA"},
    {"Abschnitt und Schlüssel ohne ASCII-Gross", "[SPRACHEN]\nenglisch=en\n", "Englisch", "en"},
    {"Kommentar zählt nicht", "[Sprachen]\n;Englisch=en\n#Latein=la\n", "Englisch", ""},
    {"erste Zeile gilt", "[Sprachen]\nLatein=la\nLatein=it\n", "Latein", "la"},
    {"zweiter Abschnitt gleichen Namens", "[Sprachen]\nA=1\n[Allgemein]\n[Sprachen]\nLatein=it\n", "Latein",
     "it"},
    {"anderer Abschnitt zählt nicht", "[Allgemein]\nEnglisch=de\n[Sprachen]\n", "Englisch", ""},
    {"CR LF", "[Sprachen]\r\nSpanisch=es\r\n", "Spanisch", "es"},
    {"Fach mit Gleichheitszeichen", "[Sprachen]\na=b=c\n", "a=b", ""},
};

} // namespace

TEST(store_sprachen, SpracheFuerFach) {
    for (const TFall& fall : Faelle) {
        SCOPED_TRACE(fall.Name);
        EXPECT_EQ(SpracheFuerFach(TIniDatei(fall.Datei), fall.Fach), fall.Sprache);
    }
}

// The file in the storage folder is read at each lookup, so that a line added while the program runs
// counts at once; the lookup leaves the file as it was.
TEST(store_sprachen, AusDerEinstellungsdatei) {
    TTestUmgebung u;
    const auto e = u.NeueEinstellungen();
    const std::filesystem::path datei = e->Speicherpfad + EinstellungsDateiName;
    // Serves twice: to show that the lookup wrote nothing, and as the text the new section is
    // appended to.
    const std::string vorher = DateiLesen(datei);
    EXPECT_EQ(SpracheFuerFach(*e, "Englisch"), "en");
    EXPECT_EQ(DateiLesen(datei), vorher);

    // The same settings object is asked again with no reload in between. The new section also
    // switches the defaults off, so Englisch goes from "en" to "".
    DateiSchreiben(datei, vorher + "[Sprachen]\nRussisch=ru\n");
    EXPECT_EQ(SpracheFuerFach(*e, "Russisch"), "ru");
    EXPECT_EQ(SpracheFuerFach(*e, "Englisch"), "");

    std::filesystem::remove(datei);
    EXPECT_EQ(SpracheFuerFach(*e, "Englisch"), "en");
    EXPECT_FALSE(std::filesystem::exists(datei));
}

TEST(store_sprachen, UnlesbareDateiGibtDieVorgaben) {
    TTestUmgebung u;
    const auto e = u.NeueEinstellungen();
    const std::filesystem::path datei = e->Speicherpfad + EinstellungsDateiName;
    // The regular file has to go first, because a directory cannot be created under a name already
    // taken by a file.
    std::filesystem::remove(datei);
    std::filesystem::create_directory(datei); // no regular file
    std::vector<std::string> protokoll;
    uProtokoll::SetZiel([&protokoll](const std::string& zeile) { protokoll.push_back(zeile); });
    EXPECT_EQ(SpracheFuerFach(*e, "Italienisch"), "it");
    // The sink holds a reference to the local vector, so it is reset before the ASSERT below,
    // which leaves the test at once when it fails.
    uProtokoll::SetZiel({});
    // One lookup reports once. ASSERT guards the index access that follows.
    ASSERT_EQ(protokoll.size(), 1u);
    EXPECT_NE(protokoll[0].find("keine reguläre Datei"), std::string::npos);
}
