// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile and unlucky settings files: links planted beside or at the settings file, names that point to
// endless sources or FIFOs, a full disk while the file is written in place, a writer that hangs or is
// killed while it writes, and who may read the files the store makes.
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
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string Wichtig = "wichtig\n";

unsigned Rechte(const fs::path& pfad) {
    struct stat info {};
    return lstat(pfad.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

bool IstRegulaer(const fs::path& pfad) {
    return fs::is_regular_file(fs::symlink_status(pfad));
}

std::string Fehlertext(const std::function<void()>& tun) {
    try {
        tun();
    } catch (const std::runtime_error& fehler) {
        return fehler.what();
    }
    return "no error";
}

// What a write that broke off may leave: the beginning of the new text before the rest of the old one.
bool NeuerAnfangAlterRest(const std::string& ist, const std::string& alt, const std::string& neu) {
    for (std::size_t k = 0; k <= neu.size(); ++k)
        if (ist == neu.substr(0, k) + (k < alt.size() ? alt.substr(k) : std::string()))
            return true;
    return false;
}

// Runs the check in a child with little memory and an alarm clock, so that reading without a limit or
// hanging on a FIFO fails fast instead of taking the machine with it.
void ImKindMitGrenzen(const std::function<std::string()>& pruefung) {
    const auto kind = [&] {
        alarm(5);
#ifndef __SANITIZE_ADDRESS__
        // AddressSanitizer reserves terabytes of address space for its shadow; there the alarm alone
        // bounds the child.
        const rlimit speicher{rlim_t{1} << 30, rlim_t{1} << 30};
        setrlimit(RLIMIT_AS, &speicher);
#endif
        const std::string meldung = pruefung();
        std::fputs(meldung.c_str(), stderr);
        std::fflush(stderr);
        _exit(meldung.empty() ? 0 : 1);
    };
    EXPECT_EXIT(kind(), ::testing::ExitedWithCode(0), "");
}

// The umask of the usual desktop, so that what the store asks for shows in the modes.
struct Umask022 {
    mode_t Vorher = umask(022);
    ~Umask022() { umask(Vorher); }
};

} // namespace

TEST(fehler_einstellungen, GepflanzteLinksWerdenNieBeschrieben) {
    struct Fall {
        const char* Name;
        std::function<void(const fs::path& datei, const fs::path& neu, const fs::path& wichtig)> Pflanzen;
    };
    const Fall faelle[] = {
        {"Symlink am Zwischennamen", [](const fs::path&, const fs::path& neu,
                                        const fs::path& wichtig) { fs::create_symlink(wichtig, neu); }},
        {"harter Link am Zwischennamen", [](const fs::path&, const fs::path& neu,
                                            const fs::path& wichtig) { fs::create_hard_link(wichtig, neu); }},
        {"Symlink ins Leere am Zwischennamen",
         [](const fs::path&, const fs::path& neu, const fs::path& wichtig) {
             fs::create_symlink(wichtig.parent_path() / "entsteht.txt", neu);
         }},
        {"Symlink am Dateinamen",
         [](const fs::path& datei, const fs::path&, const fs::path& wichtig) {
             fs::remove(datei);
             fs::create_symlink(wichtig, datei);
         }},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        TTestUmgebung u;
        auto e = u.NeueEinstellungen();
        const fs::path datei = u.BenutzerOrdner() / EinstellungsDateiName;
        const fs::path neu = datei.string() + ".neu";
        const fs::path wichtig = u.Wurzel / "wichtig.txt";
        DateiSchreiben(wichtig, Wichtig);
        fall.Pflanzen(datei, neu, wichtig);

        e->SetKarteiAbstand(2, 7);
        e->Speichern();
        EXPECT_EQ(DateiLesen(wichtig), Wichtig);
        EXPECT_EQ(fs::hard_link_count(wichtig), 1u);
        EXPECT_FALSE(fs::exists(u.Wurzel / "entsteht.txt"));
        EXPECT_FALSE(fs::exists(fs::symlink_status(neu)));
        EXPECT_TRUE(IstRegulaer(datei));
        EXPECT_EQ(TIniDatei::AusDatei(datei.string()).GanzzahlLesen("Karteien", "2"), 7);
    }
}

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

// The program folder takes no new file, so the settings file there is written in place. A full disk (a
// file size limit stands in for it) must never leave it shorter than it was.
TEST(fehler_einstellungen, ImOrtGeschriebenWirdSieNieKuerzer) {
    TTestUmgebung u;
    const fs::path datei = u.Programmordner / EinstellungsDateiName;
    // The blanks after 1=2 go when the line is rewritten, so the whole new text is shorter.
    const std::string alt = "[Allgemein]\nSpeicherOrt=1\n[Karteien]\n1=2" + std::string(500, ' ') +
                            "\n2=3\n3=10\n4=30\n5=90\n6=0\n; " + std::string(2000, 'x') + "\n";
    DateiSchreiben(datei, alt);
    OhneSchreibrecht(u.Wurzel, [&] {
        chmod(u.Programmordner.c_str(), 0555);
        auto e = u.NeueEinstellungen();
        e->SetKarteiAbstand(1, 5);
        TIniDatei erwartet(alt);
        erwartet.Schreiben("Allgemein", "SpeicherOrt", "1");
        erwartet.Schreiben("Karteien", "1", "5");
        const std::string neu = erwartet.Text();

        signal(SIGXFSZ, SIG_IGN);
        rlimit grenze{};
        getrlimit(RLIMIT_FSIZE, &grenze);
        const rlimit voll{64, grenze.rlim_max};
        setrlimit(RLIMIT_FSIZE, &voll);
        const std::string meldung = Fehlertext([&] { e->Speichern(); });
        setrlimit(RLIMIT_FSIZE, &grenze);
        const std::string beginn = "Die Einstellungsdatei kann nicht geschrieben werden: " + datei.string();
        const std::string nachVollerPlatte = DateiLesen(datei);
        std::string fehler =
            Vergleich("Meldung", meldung.substr(0, beginn.size()), beginn) +
            Vergleich("nie kürzer, nie anders als neuer Anfang und alter Rest",
                      NeuerAnfangAlterRest(nachVollerPlatte, alt, neu) ? "ja" : "nein", "ja");

        // With room again the whole new text stands, cut to its length.
        DateiSchreiben(datei, alt);
        e->Speichern();
        return fehler + Vergleich("danach", DateiLesen(datei), neu) +
               Vergleich("kein Zwischenname", fs::exists(datei.string() + ".neu") ? "ja" : "nein", "nein");
    });
}

TEST(fehler_einstellungen, ImOrtWirdKeinLinkVerfolgt) {
    TTestUmgebung u;
    const fs::path datei = u.Programmordner / EinstellungsDateiName;
    const fs::path ziel = u.Wurzel / "woanders.cfg";
    const std::string inhalt = "[Allgemein]\nSpeicherOrt=1\n";
    DateiSchreiben(ziel, inhalt);
    fs::create_symlink(ziel, datei);
    OhneSchreibrecht(u.Wurzel, [&] {
        chmod(u.Programmordner.c_str(), 0555);
        auto e = u.NeueEinstellungen(); // reading through the link is fine
        const std::string meldung = Fehlertext([&] { e->Speichern(); });
        const std::string beginn = "Die Einstellungsdatei kann nicht geschrieben werden: " + datei.string();
        return Vergleich("Meldung", meldung.substr(0, beginn.size()), beginn) +
               Vergleich("Ziel", DateiLesen(ziel), inhalt);
    });
}

// Another program stops in the middle of its write of the settings: this one neither writes over it nor
// waits for good, and once the other one is killed it writes at once.
TEST(fehler_einstellungen, HaengenderOderGetoeteterSchreiber) {
    TTestUmgebung u;
    auto e = u.NeueEinstellungen();
    const fs::path datei = u.BenutzerOrdner() / EinstellungsDateiName;
    const std::string vorher = DateiLesen(datei);
    int rohr[2];
    ASSERT_EQ(pipe(rohr), 0);
    const pid_t anderer = fork();
    ASSERT_GE(anderer, 0);
    if (anderer == 0) {
        alarm(60); // should the test stop before it kills the child
        TIniDatei::Aendern(datei.string(), 0600, [&](TIniDatei&) {
            if (write(rohr[1], "x", 1) == 1)
                pause();
        });
        _exit(1);
    }
    close(rohr[1]);
    char zeichen = 0;
    ASSERT_EQ(read(rohr[0], &zeichen, 1), 1);
    close(rohr[0]);

    e->SetKarteiAbstand(2, 5);
    EXPECT_EQ(Fehlertext([&] { e->Speichern(); }),
              "Die Einstellungsdatei kann nicht geschrieben werden: " + datei.string() +
                  ": ein anderes Programm schreibt sie gerade");
    EXPECT_EQ(DateiLesen(datei), vorher);

    kill(anderer, SIGKILL);
    waitpid(anderer, nullptr, 0);
    EXPECT_EQ(Fehlertext([&] { e->Speichern(); }), "no error");
    EXPECT_EQ(TIniDatei::AusDatei(datei.string()).GanzzahlLesen("Karteien", "2"), 5);
}

TEST(fehler_einstellungen, NeueDateienImBenutzerOrdnerNurFuerDenBesitzer) {
    const Umask022 maske;
    {
        TTestUmgebung u;
        auto db = u.NeueDatenbank();
        EXPECT_EQ(Rechte(u.BenutzerOrdner()), 0700u);
        EXPECT_EQ(Rechte(u.BenutzerOrdner() / "vokabeln.db"), 0600u);
        EXPECT_EQ(Rechte(u.BenutzerOrdner() / EinstellungsDateiName), 0600u);
        // SQLite gives its journal the database's mode.
        db->Benutzerdatenbank().BenutzerAnlegen("Anna", "x");
        db->SetBenutzer("Anna");
        TSchreibGruppe gruppe(*db);
        db->VokabelHinzufuegen(TVokabel(0, "Fach", "Kategorie", "Haus", "house", db->Einstellungen.get()));
        EXPECT_EQ(Rechte(u.BenutzerOrdner() / "vokabeln.db-journal"), 0600u);
        gruppe.Abschliessen();
        EXPECT_EQ(db->GibAlleVokabeln().size(), 1u);
    }
    {
        // The program folder is shared by design: the umask decides there.
        TTestUmgebung u;
        fs::create_directories(u.BenutzerOrdner());
        DateiSchreiben(u.BenutzerOrdner() / EinstellungsDateiName, "[Allgemein]\nSpeicherOrt=1\n");
        auto db = u.NeueDatenbank();
        EXPECT_EQ(Rechte(u.Programmordner / "vokabeln.db"), 0644u);
        EXPECT_EQ(Rechte(u.Programmordner / EinstellungsDateiName), 0644u);
    }
    {
        // What an older version made keeps its mode, also the settings file that is rewritten.
        TTestUmgebung u;
        fs::create_directories(u.BenutzerOrdner());
        chmod(u.BenutzerOrdner().c_str(), 0755);
        DateiSchreiben(u.BenutzerOrdner() / EinstellungsDateiName, "[Allgemein]\nSpeicherOrt=0\n");
        chmod((u.BenutzerOrdner() / EinstellungsDateiName).c_str(), 0644);
        auto db = u.NeueDatenbank();
        db->Einstellungen->Speichern();
        EXPECT_EQ(Rechte(u.BenutzerOrdner()), 0755u);
        EXPECT_EQ(Rechte(u.BenutzerOrdner() / EinstellungsDateiName), 0644u);
    }
}
