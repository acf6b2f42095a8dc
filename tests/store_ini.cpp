// SPDX-License-Identifier: GPL-3.0-or-later
// The INI document: lookups and a write that keeps every line it does not change.
#include "store/uIniDatei.h"
#include "store_ohneSchreibrecht.h"
#include "tests/support/uTestUmgebung.h"

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Checks the INI document first in memory, then on disk. The memory tests build a TIniDatei from
// text, look values up or call Schreiben, and compare the result of Text() character by character.
// The file tests go from AusDatei over Schreiben to InDatei and read the path again afterwards.
// Both failing saves run in a child process, because the changed user and the file size limit
// would otherwise stay in force for the test runner.
TEST(store_ini, LesenOhneGrossUndLeerzeichen) {
    // The text mixes LF and CR LF line ends and holds a line without an equals sign, which must
    // not stop the lookups of the keys after it.
    const TIniDatei ini("; Kommentar\n"
                        "[ allgemein ]\n"
                        "  SPEICHERORT =  1  \n"
                        "[Karteien]\r\n"
                        "1=5\r\n"
                        "2 = drei\n"
                        "3=\n"
                        "4=99999999999\n"
                        "5=-7\n"
                        "5=8\n"
                        "6=+4\n"
                        "8=+-5\n"
                        "Müll ohne Gleichheitszeichen\n"
                        "[karteien]\n"
                        "7=70\n");
    EXPECT_EQ(ini.GanzzahlLesen("Allgemein", "SpeicherOrt"), 1);
    EXPECT_EQ(ini.GanzzahlLesen("KARTEIEN", "1"), 5);
    EXPECT_EQ(ini.Lesen("Karteien", "2"), "drei");
    EXPECT_FALSE(ini.GanzzahlLesen("Karteien", "2").has_value()); // not an integer
    EXPECT_FALSE(ini.GanzzahlLesen("Karteien", "3").has_value());
    EXPECT_FALSE(ini.GanzzahlLesen("Karteien", "4").has_value()); // beyond 32 bits
    EXPECT_EQ(ini.GanzzahlLesen("Karteien", "5"), -7);            // the first of two
    EXPECT_EQ(ini.GanzzahlLesen("Karteien", "6"), 4);
    EXPECT_FALSE(ini.GanzzahlLesen("Karteien", "8").has_value()); // two signs
    EXPECT_EQ(ini.GanzzahlLesen("Karteien", "7"), 70);            // a second section of the same name
    // The third argument is the default, returned here because the section does not exist.
    EXPECT_EQ(ini.GanzzahlLesen("Fehlt", "1", 42), 42);
    // The key "1" exists, but under Karteien; a lookup stays inside its section.
    EXPECT_FALSE(ini.Lesen("Allgemein", "1").has_value());
}

TEST(store_ini, SchreibenBehaeltFremdeZeilen) {
    struct Fall {
        const char* Name;
        const char* Vorher;
        const char* Nachher;
    };
    // A replaced line keeps the file's spelling of the key but loses its blanks: " speicherort = 0
    // " becomes "speicherort=1". A new key goes before the blank line that closes its section, and
    // a new section follows after a blank line. Added lines take the line end the file already
    // uses.
    const Fall faelle[] = {
        {"neue Datei", "", "[Allgemein]\nSpeicherOrt=1\n\n[Karteien]\n1=0\n2=3\n"},
        {"Wert ersetzt, Rest bleibt",
         "# Kopf\n[allgemein]\n speicherort = 0 \nFarbe=blau\n\n[Fremd]\nx=1\n[Karteien]\n2=x\n1=9\n",
         "# Kopf\n[allgemein]\nspeicherort=1\nFarbe=blau\n\n[Fremd]\nx=1\n[Karteien]\n2=3\n1=0\n"},
        {"Schlüssel ans Ende des Abschnitts", "[Allgemein]\nA=1\n\n[Karteien]\n1=4\n\n[Danach]\n",
         "[Allgemein]\nA=1\nSpeicherOrt=1\n\n[Karteien]\n1=0\n2=3\n\n[Danach]\n"},
        {"ohne Zeilenende am Schluss", "[Karteien]\n1=4",
         "[Karteien]\n1=0\n2=3\n\n[Allgemein]\nSpeicherOrt=1\n"},
        {"Byte order mark vor dem ersten Abschnitt", "\xEF\xBB\xBF[Allgemein]\nSpeicherOrt=0\n[Karteien]\n",
         "\xEF\xBB\xBF[Allgemein]\nSpeicherOrt=1\n[Karteien]\n1=0\n2=3\n"},
        {"CR LF bleibt", "[Allgemein]\r\nSpeicherOrt=0\r\nMüll\r\n",
         "[Allgemein]\r\nSpeicherOrt=1\r\nMüll\r\n\r\n[Karteien]\r\n1=0\r\n2=3\r\n"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        TIniDatei ini(fall.Vorher);
        // The order of the writes shows in the result: in the empty document Allgemein is created
        // first and so stands first.
        ini.Schreiben("Allgemein", "SpeicherOrt", "1");
        ini.Schreiben("Karteien", "1", "0");
        ini.Schreiben("Karteien", "2", "3");
        EXPECT_EQ(ini.Text(), fall.Nachher);
        // Parsing the written text once more must give the same text, so reading alone changes
        // nothing.
        EXPECT_EQ(TIniDatei(ini.Text()).Text(), ini.Text());
    }
}

TEST(store_ini, DateiFehlerNennenDenPfad) {
    TTestUmgebung u;
    const std::string pfad = (u.Wurzel / "gesperrt.cfg").string();
    DateiSchreiben(pfad, "[A]\nx=1\n");
    OhneSchreibrecht(u.Wurzel, [&] {
        // The file alone becomes read-only, not its folder, so the save must respect the mode of
        // the file it replaces.
        chmod(pfad.c_str(), 0444);
        TIniDatei ini = TIniDatei::AusDatei(pfad);
        ini.Schreiben("A", "x", "2");
        std::string meldung;
        try {
            ini.InDatei(pfad);
            // Reached only if the save did not throw; a text that is not empty makes the child
            // fail.
            return std::string("no error");
        } catch (const std::runtime_error& fehler) {
            meldung = fehler.what();
        }
        return Vergleich("Pfad genannt", meldung.find(pfad) != std::string::npos ? "ja" : meldung, "ja") +
               Vergleich("Datei", DateiLesen(pfad), "[A]\nx=1\n");
    });
    EXPECT_THROW(TIniDatei::AusDatei((u.Wurzel / "fehlt.cfg").string()), std::runtime_error);
}

TEST(store_ini, EinAbgebrochenesSchreibenLaesstDieAlteDatei) {
    TTestUmgebung u;
    const std::string pfad = (u.Wurzel / "einstellungen.cfg").string();
    // The long comment line pushes the file well past the 512 bytes allowed below.
    const std::string alt = "[Allgemein]\nSpeicherOrt=0\n; " + std::string(3000, 'x') + "\n[Karteien]\n1=0\n";
    DateiSchreiben(pfad, alt);
    TIniDatei ini = TIniDatei::AusDatei(pfad);
    ini.Schreiben("Karteien", "1", "5");
    // A file size limit stands in for a full disk.
    pid_t kind = fork();
    if (kind == 0) {
        // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error that
        // InDatei can report.
        signal(SIGXFSZ, SIG_IGN);
        rlimit grenze{512, 512};
        setrlimit(RLIMIT_FSIZE, &grenze);
        try {
            ini.InDatei(pfad);
        } catch (const std::runtime_error&) {
            // _exit runs no destructors, so the child does not clean up objects it shares by copy
            // with the parent.
            _exit(0);
        }
        _exit(1);
    }
    int status = 0;
    waitpid(kind, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failed write was not reported";
    EXPECT_EQ(DateiLesen(pfad), alt);
    EXPECT_FALSE(std::filesystem::exists(pfad + ".neu"));
    // The limit applied to the child alone, and the document here still holds the change, so the
    // same save now succeeds.
    ini.InDatei(pfad);
    EXPECT_EQ(TIniDatei::AusDatei(pfad).GanzzahlLesen("Karteien", "1"), 5);
}
