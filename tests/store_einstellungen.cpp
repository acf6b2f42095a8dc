// SPDX-License-Identifier: GPL-3.0-or-later
// The settings: the four lookup cases, defaults key by key, the write that keeps foreign lines and what
// another program wrote meanwhile, errors.
#include "store/uIniDatei.h"
#include "store/uProtokoll.h"
#include "store/uUtils.h"
#include "store_ohneSchreibrecht.h"
#include "tests/support/uTestUmgebung.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Boxes 1 to 6 sit at indices 0 to 5, so box 5 has 90. The tests expect these values wherever a
// file lacks a key or holds no whole number for it.
constexpr std::array<int32_t, 6> Vorgaben{0, 3, 10, 30, 90, 0};

// The caller ends each line of karteien with a newline, so that a further section can be appended.
// An empty string leaves [Karteien] without keys.
std::string Datei(int speicherOrt, const std::string& karteien) {
    return "[Allgemein]\nSpeicherOrt=" + std::to_string(speicherOrt) + "\n[Karteien]\n" + karteien;
}

// Speicherpfad is compared as a string and ends in a slash, which fs::path does not add by itself.
std::string Ordner(const fs::path& pfad) {
    return pfad.string() + "/";
}

// SpeicherOrt and the six intervals as the file holds them, "0:0,3,10,30,90,0".
std::string Werte(const fs::path& datei) {
    // Read anew from disk on each call, so the result shows what was written and not what a
    // settings object holds in memory. A missing key shows as "?" and cannot pass for a default.
    const TIniDatei ini = TIniDatei::AusDatei(datei.string());
    std::string text = ini.Lesen("Allgemein", "SpeicherOrt").value_or("?") + ":";
    for (int n = 1; n <= 6; ++n)
        text += (n > 1 ? "," : "") + ini.Lesen("Karteien", std::to_string(n)).value_or("?");
    return text;
}

} // namespace

TEST(store_einstellungen, KeineDateiIrgendwo) {
    TTestUmgebung u;
    // Starting is enough to create the per-user file with all defaults; no Speichern is called
    // here.
    const auto e = u.NeueEinstellungen();
    EXPECT_EQ(e->SpeicherOrt, 0);
    EXPECT_EQ(e->KarteiAbstaende, Vorgaben);
    EXPECT_EQ(e->Speicherpfad, Ordner(u.BenutzerOrdner()));
    EXPECT_EQ(DateiLesen(u.BenutzerOrdner() / "einstellungen.cfg"),
              "[Allgemein]\nSpeicherOrt=0\n\n[Karteien]\n1=0\n2=3\n3=10\n4=30\n5=90\n6=0\n");
    EXPECT_FALSE(fs::exists(u.Programmordner / "einstellungen.cfg"));
}

TEST(store_einstellungen, NurImProgrammordnerMitSpeicherOrt1) {
    TTestUmgebung u;
    // Six values that differ from every default of the same box, so a fallback to the defaults
    // would show.
    DateiSchreiben(u.Programmordner / "einstellungen.cfg", Datei(1, "1=1\n2=2\n3=3\n4=4\n5=5\n6=6\n"));
    const auto e = u.NeueEinstellungen();
    EXPECT_EQ(e->SpeicherOrt, 1);
    EXPECT_EQ(e->Speicherpfad, Ordner(u.Programmordner));
    EXPECT_EQ(e->KarteiAbstaende, (std::array<int32_t, 6>{1, 2, 3, 4, 5, 6}));
}

TEST(store_einstellungen, ProgrammordnerMit0UndBenutzerdatei) {
    TTestUmgebung u;
    // With 0 here the intervals come from the per-user file. Box 1 therefore becomes 7 and not 11,
    // box 3 becomes 8, and the boxes missing there take the defaults and nothing from this file.
    DateiSchreiben(u.Programmordner / "einstellungen.cfg", Datei(0, "1=11\n"));
    fs::create_directories(u.BenutzerOrdner());
    DateiSchreiben(u.BenutzerOrdner() / "einstellungen.cfg", Datei(1, "1=7\n3=8\n"));
    const auto e = u.NeueEinstellungen();
    EXPECT_EQ(e->SpeicherOrt, 0); // the second file's own value is not read
    EXPECT_EQ(e->Speicherpfad, Ordner(u.BenutzerOrdner()));
    EXPECT_EQ(e->KarteiAbstaende, (std::array<int32_t, 6>{7, 3, 8, 30, 90, 0}));
}

TEST(store_einstellungen, BenutzerdateiMitSpeicherOrt1) {
    TTestUmgebung u;
    fs::create_directories(u.BenutzerOrdner());
    // With no file in the program folder, the 1 in the per-user file moves the storage there. Its
    // interval 1=7 does not move along: the new file starts from the defaults, and the per-user
    // file stays byte for byte the same.
    const std::string benutzerdatei = Datei(1, "1=7\n");
    DateiSchreiben(u.BenutzerOrdner() / "einstellungen.cfg", benutzerdatei);
    const auto e = u.NeueEinstellungen();
    EXPECT_EQ(e->Speicherpfad, Ordner(u.Programmordner));
    EXPECT_EQ(e->SpeicherOrt, 1);
    EXPECT_EQ(e->KarteiAbstaende, Vorgaben);
    const TIniDatei geschrieben = TIniDatei::AusDatei((u.Programmordner / "einstellungen.cfg").string());
    EXPECT_EQ(geschrieben.GanzzahlLesen("Allgemein", "SpeicherOrt"), 1);
    EXPECT_EQ(geschrieben.GanzzahlLesen("Karteien", "5"), 90);
    EXPECT_EQ(DateiLesen(u.BenutzerOrdner() / "einstellungen.cfg"), benutzerdatei);
    // The next start finds the data of this run where this run put it.
    const auto naechster = u.NeueEinstellungen();
    EXPECT_EQ(naechster->Speicherpfad, Ordner(u.Programmordner));
}

TEST(store_einstellungen, SpeicherOrt7UndUngueltigeWerte) {
    TTestUmgebung u;
    // Sections and keys match in any case and with blanks around them. A SpeicherOrt of 7 counts
    // as 1. Of the two lines for box 2 the first one counts, and as "drei" is no number the box
    // gets its default 3, not the 4 below. 1.5 is no whole number either, so box 6 gets 0.
    DateiSchreiben(u.Programmordner / "einstellungen.cfg",
                   "Müll vor allem\n[ALLGEMEIN]\n speicherort = 7 \n[Karteien]\n2=drei\n2=4\n4 = 31 \n6=1.5\n"
                   "[Diagnose]\nProtokoll=0\n[Fremd]\nSchluessel=Wert\n");
    auto e = u.NeueEinstellungen();
    EXPECT_EQ(e->SpeicherOrt, 1);
    EXPECT_EQ(e->KarteiAbstaende, (std::array<int32_t, 6>{0, 3, 10, 31, 90, 0}));
    e->SetKarteiAbstand(2, 5);
    e->Speichern();
    // Lines are changed in place and keep the spelling of their key, while the second 2= line
    // stays as it was. The missing keys 1, 3 and 5 go to the end of their section, before
    // [Diagnose], and text that belongs to no known key survives.
    EXPECT_EQ(DateiLesen(u.Programmordner / "einstellungen.cfg"),
              "Müll vor allem\n[ALLGEMEIN]\nspeicherort=1\n[Karteien]\n2=5\n2=4\n4=31\n6=0\n1=0\n3=10\n5=90\n"
              "[Diagnose]\nProtokoll=0\n[Fremd]\nSchluessel=Wert\n");
}

// Two trainers of different users on one file, both started before either writes.
TEST(store_einstellungen, SpeichernBehaeltWasEinAnderesProgrammSchrieb) {
    TTestUmgebung u;
    const fs::path datei = u.BenutzerOrdner() / "einstellungen.cfg";
    auto a = u.NeueEinstellungen();
    auto b = u.NeueEinstellungen();
    a->SetKarteiAbstand(2, 5);
    a->SpeicherOrt = 1;
    a->Speichern();
    // b has changed nothing, so its save must not put its older 3 and 0 back over the 5 and 1 that
    // a has just written.
    b->Speichern();
    EXPECT_EQ(Werte(datei), "1:0,5,10,30,90,0");
    // What b changes itself goes in beside it, also a value a changed before.
    b->SetKarteiAbstand(4, 31);
    b->SetKarteiAbstand(2, 6);
    b->Speichern();
    EXPECT_EQ(Werte(datei), "1:0,6,10,31,90,0");
    // The 5 for box 2 was a's change until a saved it. From then on it is no longer pending, so
    // this second save leaves b's 6 alone.
    a->Speichern();
    EXPECT_EQ(Werte(datei), "1:0,6,10,31,90,0");
    // A value set back to what the program read is no change of its own.
    a->SetKarteiAbstand(3, 12);
    a->SetKarteiAbstand(3, 10);
    // The whole file is replaced, so the values of b are gone as well. Box 3 keeps the foreign 14,
    // because a has no change there. The missing and the broken keys are filled from a's memory:
    // box 2 gets its 5, not the default 3, and box 5 gets 90.
    DateiSchreiben(datei, Datei(1, "3=14\n5=kaputt\n"));
    a->Speichern();
    EXPECT_EQ(Werte(datei), "1:0,5,14,30,90,0");
    // Each program keeps its own values in memory until it starts again.
    EXPECT_EQ(b->GibKarteiAbstand(3), 10);
}

// The other program's write goes on while this one wants to write: it waits, and then reads what the
// other one wrote.
TEST(store_einstellungen, SpeichernWartetAufDenAnderenSchreiber) {
    TTestUmgebung u;
    const fs::path datei = u.BenutzerOrdner() / "einstellungen.cfg";
    auto e = u.NeueEinstellungen();
    e->SetKarteiAbstand(2, 5);
    // drin tells that the other writer is inside its change, weiter lets it finish. Both outlive
    // the threads, which hold them by reference and are joined below.
    std::promise<void> drin;
    std::promise<void> weiter;
    std::thread anderer([&] {
        TIniDatei::Aendern(datei.string(), 0600, [&](TIniDatei& ini) {
            drin.set_value();
            weiter.get_future().wait();
            ini.Schreiben("Karteien", "3", "11");
        });
    });
    // Without this wait the program's own save could run before the other writer has begun, and
    // the test would prove nothing.
    drin.get_future().wait();
    std::thread eigener([&] { e->Speichern(); });
    // Time enough for a write that does not wait to be done before the other one's.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The pause before this decides no result for a save that waits; it just gives one that does
    // not wait the time to show itself.
    weiter.set_value();
    anderer.join();
    eigener.join();
    // Both changes are there: 11 from the other writer and 5 from e. Had e written first, the
    // other one would have put back the 3 it had read for box 2.
    EXPECT_EQ(Werte(datei), "0:0,5,11,30,90,0");
}

TEST(store_einstellungen, KarteiAbstandAusserhalb) {
    // Built directly and without any file, since just the bounds of the box number matter here.
    TEinstellungen e("/x/Lernquirl");
    e.KarteiAbstaende = {1, 2, 3, 4, 5, 6};
    // Box numbers run from 1 to 6. Setting 0 or 7 changes nothing and reading them gives 0, while
    // box 6 reaches the last element at index 5.
    e.SetKarteiAbstand(0, 99);
    e.SetKarteiAbstand(7, 99);
    e.SetKarteiAbstand(6, 60);
    EXPECT_EQ(e.KarteiAbstaende, (std::array<int32_t, 6>{1, 2, 3, 4, 5, 60}));
    EXPECT_EQ(e.GibKarteiAbstand(0), 0);
    EXPECT_EQ(e.GibKarteiAbstand(7), 0);
    EXPECT_EQ(e.GibKarteiAbstand(5), 5);
}

TEST(store_einstellungen, ProtokollSchaltetSichPerDateiEin) {
    TTestUmgebung u;
    // Clears a target left by an earlier test, so that logging found switched on below comes from
    // the settings file.
    uProtokoll::SetZiel({});
    fs::create_directories(u.BenutzerOrdner());
    DateiSchreiben(u.BenutzerOrdner() / "einstellungen.cfg", Datei(0, "") + "[diagnose]\nprotokoll = 1\n");
    auto e = u.NeueEinstellungen();
    EXPECT_TRUE(uProtokoll::Eingeschaltet());
    // Takes the target away again before the save, so that later tests do not go on logging.
    uProtokoll::SetZiel({});
    e->Speichern();
    // The section keeps its lower case and the blanks around the equals sign, as saving rewrites
    // just the keys of the settings themselves.
    EXPECT_NE(DateiLesen(u.BenutzerOrdner() / "einstellungen.cfg").find("[diagnose]\nprotokoll = 1\n"),
              std::string::npos);
}

TEST(store_einstellungen, UnbeschreibbareDateiMeldetFehler) {
    TTestUmgebung u;
    const fs::path datei = u.Programmordner / "einstellungen.cfg";
    const std::string inhalt = Datei(1, "1=2\n");
    DateiSchreiben(datei, inhalt);
    OhneSchreibrecht(u.Wurzel, [&] {
        // File modes do not hold back root, so this has to run without its rights. Mode 0444 still
        // lets the start read the file; the error comes with the save.
        chmod(datei.c_str(), 0444);
        auto e = u.NeueEinstellungen();
        e->SetKarteiAbstand(1, 9);
        std::string meldung;
        try {
            e->Speichern();
            // All returns of the lambda have to be std::string, because its return type is deduced
            // from them; a bare literal would not compile.
            return std::string("no error");
        } catch (const std::runtime_error& fehler) {
            meldung = fehler.what();
        }
        // After the failed save the new interval 9 is still in memory, while the file holds its
        // old content in full.
        return Vergleich("Meldung", meldung,
                         "Die Einstellungsdatei kann nicht geschrieben werden: " + datei.string() +
                             ": Permission denied") +
               Vergleich("Abstand", std::to_string(e->GibKarteiAbstand(1)), "9") +
               Vergleich("Datei", DateiLesen(datei), inhalt);
    });
}

TEST(store_einstellungen, SchreibgeschuetzterProgrammordner) {
    // The per-user file points to the program folder, where no file may be written.
    TTestUmgebung u;
    fs::create_directories(u.BenutzerOrdner());
    const std::string benutzerdatei = Datei(1, "");
    DateiSchreiben(u.BenutzerOrdner() / "einstellungen.cfg", benutzerdatei);
    OhneSchreibrecht(u.Wurzel, [&] {
        // Mode 0555 forbids new files in the folder but still allows listing it, which is_empty
        // needs below.
        chmod(u.Programmordner.c_str(), 0555);
        try {
            // The start itself has to throw, since it would create the settings file in the
            // program folder.
            u.NeueEinstellungen();
            return std::string("no error");
        } catch (const std::runtime_error&) {
        }
        // The failed start may leave no partial or temporary file behind, and it must not change
        // the per-user file that pointed here.
        return Vergleich("Programmordner leer", fs::is_empty(u.Programmordner) ? "ja" : "nein", "ja") +
               Vergleich("Benutzerdatei", DateiLesen(u.BenutzerOrdner() / "einstellungen.cfg"),
                         benutzerdatei);
    });
}
