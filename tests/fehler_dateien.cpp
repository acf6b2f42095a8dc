// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged and unreachable files: a database file cut short or with random bytes in its pages, a storage
// folder or database file that becomes read-only or disappears while the program runs. Each must end in a
// clear error and leave everything else as it was.
#include "store/uBenutzer.h"
#include "store/uUtils.h"
#include "store/uVokabelDatenbank.h"
#include "tests/support/uTestUmgebung.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <pwd.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class DateiFehler : public DatenbankTest {
protected:
    fs::path DbPfad() const { return Umgebung->BenutzerOrdner() / "vokabeln.db"; }

    void Fuellen(int anzahl) {
        TSchreibGruppe gruppe(*DB);
        for (int i = 0; i < anzahl; ++i)
            Hinzufuegen("Fach " + std::to_string(i % 7), "Kategorie", std::string(200, 'a' + i % 26),
                        "fremd " + std::to_string(i));
        gruppe.Abschliessen();
    }

    // Runs `pruefung` in a child without root's rights (root writes into read-only folders), so that the
    // permissions mean what they mean for a user. Returns the child's exit status.
    template <typename F> int AlsBenutzer(F pruefung) {
        passwd* niemand = getpwnam("nobody");
        if (geteuid() == 0 && niemand) {
            for (auto& eintrag : fs::recursive_directory_iterator(Umgebung->Wurzel))
                lchown(eintrag.path().c_str(), niemand->pw_uid, niemand->pw_gid);
            chown(Umgebung->Wurzel.c_str(), niemand->pw_uid, niemand->pw_gid);
        }
        pid_t pid = fork();
        if (pid == 0) {
            if (geteuid() == 0 && niemand && (setgid(niemand->pw_gid) != 0 || setuid(niemand->pw_uid) != 0))
                _exit(90);
            int ergebnis = 91;
            try {
                ergebnis = pruefung();
            } catch (...) {
                ergebnis = 92;
            }
            _exit(ergebnis);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
    }
};

// 0: the write raised a clear error; 1: it did not raise; 2: it raised without a message.
template <typename F> int FehlerBeimSchreiben(F schreiben) {
    try {
        schreiben();
    } catch (const std::exception& fehler) {
        return std::string(fehler.what()).empty() ? 2 : 0;
    }
    return 1;
}

} // namespace

TEST_F(DateiFehler, BeschaedigteDatenbankWirdGemeldetUndNichtVeraendert) {
    Fuellen(3000);
    DB.reset();
    const std::string heil = DateiLesen(DbPfad());
    ASSERT_GT(heil.size(), 100000u);

    std::mt19937 zufall(7);
    struct Fall {
        const char* name;
        std::string inhalt;
    };
    std::string verrauscht = heil;
    for (std::size_t seite = 4096; seite + 4096 <= verrauscht.size(); seite += 4096)
        for (int i = 0; i < 64; ++i)
            verrauscht[seite + zufall() % 4096] = static_cast<char>(zufall());
    std::string kopfKaputt = heil;
    for (int i = 0; i < 100; ++i)
        kopfKaputt[i] = static_cast<char>(zufall());
    const Fall faelle[] = {
        {"cut short after the first page", heil.substr(0, 4096)},
        {"cut short in the middle", heil.substr(0, heil.size() / 2 + 123)},
        {"random bytes in every page but the first", verrauscht},
        {"random bytes in the header", kopfKaputt},
        {"only garbage", std::string(50000, '\x5a')},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        DateiSchreiben(DbPfad(), fall.inhalt);
        bool gemeldet = false;
        try {
            auto db = Umgebung->NeueDatenbank();
            db->SetBenutzer("Anna");
            db->GibAlleVokabeln();
            db->GibAnzahl(FaelligVorlage);
        } catch (const std::exception& fehler) {
            gemeldet = !std::string(fehler.what()).empty();
        }
        EXPECT_TRUE(gemeldet);
        EXPECT_TRUE(DateiLesen(DbPfad()) == fall.inhalt) << "the damaged file was changed";
    }
}

TEST_F(DateiFehler, SchreibgeschuetzterOrdnerUndDateiGebenEinenFehler) {
    Fuellen(10);
    DB.reset();
    const fs::path ordner = Umgebung->BenutzerOrdner();
    const int ergebnis = AlsBenutzer([&] {
        auto db = Umgebung->NeueDatenbank();
        db->SetBenutzer("Anna");
        TVokabelListe liste = db->GibAlleVokabeln();
        if (liste.size() != 10)
            return 10;
        // The folder becomes read-only: the journal cannot be made.
        fs::permissions(ordner, fs::perms::owner_read | fs::perms::owner_exec);
        liste[0]->Bekannt = "geändert";
        if (FehlerBeimSchreiben([&] { db->VokabelSpeichern(*liste[0]); }) != 0)
            return 11;
        fs::permissions(ordner, fs::perms::owner_all);
        // A database file that is read-only when the program starts: reading works, writing is refused.
        // (A connection opened before keeps its right to write, as any open file does.)
        fs::permissions(ordner / "vokabeln.db", fs::perms::owner_read);
        auto nurLesen = Umgebung->NeueDatenbank();
        nurLesen->SetBenutzer("Anna");
        if (nurLesen->GibAlleVokabeln().size() != 10)
            return 10;
        if (FehlerBeimSchreiben([&] { nurLesen->VokabelHinzufuegen(*liste[1]); }) != 0)
            return 13;
        if (FehlerBeimSchreiben([&] { nurLesen->Benutzerdatenbank().BenutzerAnlegen("Zoe", "x"); }) != 0)
            return 14;
        nurLesen.reset();
        fs::permissions(ordner / "vokabeln.db", fs::perms::owner_read | fs::perms::owner_write);
        // Reading still works, and nothing was written.
        TVokabelListe danach = db->GibAlleVokabeln();
        if (danach.size() != 10 || danach[0]->Bekannt == "geändert")
            return 15;
        return 0;
    });
    EXPECT_EQ(ergebnis, 0) << "10 read, 11 folder write, 13 file write, 14 new user, 15 changed";
}

TEST_F(DateiFehler, EntfernteDatenbankWirdBeimSchreibenGemeldet) {
    Fuellen(10);
    TVokabelListe liste = DB->GibAlleVokabeln();
    fs::remove(DbPfad());
    liste[0]->SetKartei(2);
    EXPECT_EQ(FehlerBeimSchreiben([&] { DB->VokabelSpeichern(*liste[0]); }), 0);
    EXPECT_EQ(FehlerBeimSchreiben([&] { DB->VokabelHinzufuegen(*liste[1]); }), 0);
    // Nothing was quietly written into a file that no longer has a name.
    EXPECT_FALSE(fs::exists(DbPfad()));
}

TEST_F(DateiFehler, EntfernterSpeicherordnerWirdGemeldet) {
    Fuellen(3);
    TVokabelListe liste = DB->GibAlleVokabeln();
    fs::remove_all(Umgebung->BenutzerOrdner());
    liste[0]->Fremd = "geändert";
    EXPECT_EQ(FehlerBeimSchreiben([&] { DB->VokabelSpeichern(*liste[0]); }), 0);
    EXPECT_EQ(FehlerBeimSchreiben([&] { DB->Einstellungen->Speichern(); }), 0);
}
