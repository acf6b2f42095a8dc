// Hostile and unlucky settings files: links planted beside or at the settings file, names that point to
// endless sources or FIFOs, a full disk while the file is written in place, and who may read the files the
// store makes.
#include "store/uBenutzer.h"
#include "store/uIniDatei.h"
#include "store/uUtils.h"
#include "store/uVokabelDatenbank.h"
#include "store_ohneSchreibrecht.h"
#include "tests/support/uTestUmgebung.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Fehlertext(const std::function<void()>& tun) {
    try {
        tun();
    } catch (const std::runtime_error& fehler) {
        return fehler.what();
    }
    return "no error";
}

// Runs the check in a child with little memory and an alarm clock, so that reading without a limit or
// hanging on a FIFO fails fast instead of taking the machine with it.
void ImKindMitGrenzen(const std::function<std::string()>& pruefung) {
    const auto kind = [&] {
        alarm(5);
        const rlimit speicher{rlim_t{1} << 30, rlim_t{1} << 30};
        setrlimit(RLIMIT_AS, &speicher);
        const std::string meldung = pruefung();
        std::fputs(meldung.c_str(), stderr);
        std::fflush(stderr);
        _exit(meldung.empty() ? 0 : 1);
    };
    EXPECT_EXIT(kind(), ::testing::ExitedWithCode(0), "");
}

} // namespace

TEST(fehler_einstellungen, NurRegulaereDateienBisZurGrenzeWerdenGelesen) {
    const std::string kopf = "[Allgemein]\nSpeicherOrt=0\n[Karteien]\n2=7\n; ";
    struct Fall {
        const char* Name;
        std::function<void(const fs::path& datei)> Anlegen;
        bool Gelesen;
    };
    const Fall faelle[] = {
        {"FIFO", [](const fs::path& datei) { ASSERT_EQ(mkfifo(datei.c_str(), 0600), 0); }, false},
        {"Link auf /dev/zero", [](const fs::path& datei) { fs::create_symlink("/dev/zero", datei); }, false},
        {"eine Zeile über der Grenze",
         [&](const fs::path& datei) {
             DateiSchreiben(datei, kopf + std::string(MaxEinstellungsBytes + 1 - kopf.size(), 'x'));
         },
         false},
        {"genau an der Grenze",
         [&](const fs::path& datei) {
             DateiSchreiben(datei, kopf + std::string(MaxEinstellungsBytes - kopf.size() - 1, 'x') + "\n");
         },
         true},
        {"Symlink auf eine Einstellungsdatei",
         [&](const fs::path& datei) {
             DateiSchreiben(datei.parent_path() / "echt.cfg", kopf + "\n");
             fs::create_symlink("echt.cfg", datei);
         },
         true},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        TTestUmgebung u;
        fs::create_directories(u.BenutzerOrdner());
        const fs::path datei = u.BenutzerOrdner() / EinstellungsDateiName;
        fall.Anlegen(datei);
        const auto vorher = fs::symlink_status(datei).type();
        const std::string inhalt = fs::is_regular_file(datei) ? DateiLesen(datei) : std::string();
        ImKindMitGrenzen([&] {
            TEinstellungen e(u.Programmpfad);
            const std::string meldung = Fehlertext([&] { e.Laden(); });
            if (fall.Gelesen)
                return Vergleich("Meldung", meldung, "no error") +
                       Vergleich("Kartei 2", std::to_string(e.GibKarteiAbstand(2)), "7");
            const std::string beginn =
                "Die Einstellungsdatei kann nicht gelesen werden: " + datei.string() + ": ";
            return Vergleich("Meldung", meldung.substr(0, beginn.size()), beginn) +
                   Vergleich("Kartei 2 hat die Vorgabe", std::to_string(e.GibKarteiAbstand(2)), "3");
        });
        // Nothing was written over it.
        EXPECT_EQ(fs::symlink_status(datei).type(), vorher);
        if (!inhalt.empty()) {
            EXPECT_EQ(DateiLesen(datei), inhalt);
        }
    }
}
