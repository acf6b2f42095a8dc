// SPDX-License-Identifier: GPL-3.0-or-later
// Backups and restores killed halfway: a child process makes a backup or restores one and is killed at every
// kind of point (from its own progress callback, and at random moments from outside). Afterwards the
// database is the old state or the new one, never a mix, and no partial backup carries a final name.
#include "sicherung_hilfen.h"
#include "store/uBenutzer.h"
#include "store/uSicherung.h"
#include "store/uVokabelDatenbank.h"
#include "tests/support/uTestUmgebung.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using A = TSicherungsAnlass;

namespace {

using TArbeit = std::function<void(const uSicherung::TFortschritt&)>;

// Runs the work in a child process that kills itself at the given call of the progress callback (never
// with 0); returns how the child ended.
int ImKind(const TArbeit& arbeit, int beiAufruf, int verzoegerungUs = -1) {
    const pid_t pid = fork();
    if (pid == 0) {
        int aufrufe = 0;
        try {
            arbeit([&](double) {
                if (++aufrufe == beiAufruf)
                    kill(getpid(), SIGKILL);
            });
        } catch (...) {
            _exit(3);
        }
        _exit(0);
    }
    if (verzoegerungUs >= 0) {
        usleep(static_cast<useconds_t>(verzoegerungUs));
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

std::string QuickCheck(const std::string& pfad) {
    return PruefungsErgebnis(pfad, "PRAGMA quick_check", SQLITE_OPEN_READONLY);
}

class SicherungFehler : public DatenbankTest {
protected:
    void SetUp() override {
        DatenbankTest::SetUp();
        Datei = DB->Datenbankpfad;
        Ordner = uSicherung::SicherungsOrdner(Datei);
    }
    std::string Datei, Ordner;

    void Fuellen(int anzahl, const std::string& fach) {
        {
            TSchreibGruppe gruppe(*DB);
            for (int i = 0; i < anzahl; ++i)
                Hinzufuegen(fach, "Kategorie " + std::to_string(i % 7), "Wort " + std::to_string(i),
                            "word " + std::to_string(i) + std::string(40, 'x'));
            gruppe.Abschliessen();
        }
    }
    uSicherung::TSicherungsAuftrag Auftrag() const {
        uSicherung::TSicherungsAuftrag auftrag;
        auftrag.Datenbankpfad = Datei;
        auftrag.Anlass = A::Import;
        auftrag.Zeit = Z("2024-05-15 12:00:00");
        auftrag.SeitenProSchritt = 4;
        return auftrag;
    }
    // How often the work calls its progress callback, and the share at each call.
    static std::vector<double> Aufrufe(const TArbeit& arbeit) {
        std::vector<double> anteile;
        arbeit([&](double anteil) { anteile.push_back(anteil); });
        return anteile;
    }
    // Every backup under a final name is whole: it passes the check and holds the state it copied.
    void PruefeSicherungen(const std::string& stand) {
        for (const std::string& name : Dateien(Ordner)) {
            if (name.front() != '.') { // a temporary name, which no list shows
                EXPECT_TRUE(uSicherung::ZeitAusDateiName(name)) << "an unknown file " << name;
            }
        }
        for (const auto& sicherung : uSicherung::SicherungenAuflisten(Ordner)) {
            SCOPED_TRACE(sicherung.Name);
            EXPECT_EQ(QuickCheck(Ordner + sicherung.Name), "ok");
            EXPECT_EQ(DatenbankInhalt(Ordner + sicherung.Name), stand);
            EXPECT_EQ(sicherung.Anlass, A::Import);
        }
    }
};

} // namespace

TEST_F(SicherungFehler, EineGetoeteteSicherungHinterlaesstNieEineHalbeDatei) {
    Fuellen(2000, "Englisch");
    DB.reset();
    const std::string stand = DatenbankInhalt(Datei);
    const uSicherung::TSicherungsAuftrag auftrag = Auftrag();
    const TArbeit arbeit = [&](const uSicherung::TFortschritt& f) {
        uSicherung::SicherungAnlegen(auftrag, f);
    };
    const std::vector<double> anteile = Aufrufe(arbeit);
    ASSERT_GT(anteile.size(), 10u);
    fs::remove_all(Ordner);

    // The first step, the middle of the copy, its end, after the check, after the rename.
    const int n = static_cast<int>(anteile.size());
    for (int beiAufruf : {1, n / 2, n - 2, n - 1, n}) {
        SCOPED_TRACE("getötet beim Aufruf " + std::to_string(beiAufruf) + " von " + std::to_string(n));
        const int status = ImKind(arbeit, beiAufruf);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(DatenbankInhalt(Datei), stand);
        PruefeSicherungen(stand);
        const auto liste = uSicherung::SicherungenNachNamen(Ordner);
        EXPECT_EQ(liste.size(), beiAufruf == n ? 1u : 0u) << "only the last call comes after the rename";
        fs::remove_all(Ordner);
    }

    // Killed from outside at any moment, one run after the other in the same folder.
    std::mt19937 zufall(20240515);
    const auto anfang = std::chrono::steady_clock::now();
    ImKind(arbeit, 0);
    const auto dauerUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - anfang);
    for (int runde = 0; runde < 12; ++runde) {
        const int verzoegerung =
            std::uniform_int_distribution<int>(0, static_cast<int>(dauerUs.count()))(zufall);
        SCOPED_TRACE("getötet nach " + std::to_string(verzoegerung) + " µs");
        ImKind(arbeit, 0, verzoegerung);
        EXPECT_EQ(DatenbankInhalt(Datei), stand);
        PruefeSicherungen(stand);
    }
    // A backup after all this works, and the cleaning removes what the kills left once it is old.
    EXPECT_NO_THROW(uSicherung::SicherungAnlegen(auftrag));
    for (const std::string& name : Dateien(Ordner))
        if (name.front() == '.')
            fs::last_write_time(Ordner + name, fs::file_time_type::clock::now() - std::chrono::hours{1});
    uSicherung::Aufraeumen(Ordner, Z("2024-05-15 12:00:00"));
    for (const std::string& name : Dateien(Ordner))
        EXPECT_NE(name.front(), '.') << name;
}

TEST_F(SicherungFehler, EineGetoeteteWiederherstellungLaesstDenAltenOderDenNeuenStand) {
    // Larger than SQLite's page cache, so that the restore writes into the file before its commit and a
    // kill leaves a journal for the next opening to roll back.
    Fuellen(60000, "Englisch");
    const std::string neu = uSicherung::SicherungAnlegen(Auftrag());
    const std::string neuerStand = DatenbankInhalt(neu);
    Fuellen(5000, "Latein");
    DB->Benutzerdatenbank().BenutzerAnlegen("Bert", "");
    DB.reset();
    const std::string alterStand = DatenbankInhalt(Datei);
    ASSERT_NE(alterStand, neuerStand);

    const TArbeit arbeit = [&](const uSicherung::TFortschritt& f) {
        uSicherung::Wiederherstellen(neu, Datei, f, 128);
    };
    // Measured on a copy, so that the database keeps its old state.
    const std::string probe = Datei + ".probe";
    fs::copy_file(Datei, probe);
    const std::vector<double> anteile =
        Aufrufe([&](const uSicherung::TFortschritt& f) { uSicherung::Wiederherstellen(neu, probe, f, 128); });
    fs::remove(probe);
    const int n = static_cast<int>(anteile.size());
    const int zweiteHaelfte =
        static_cast<int>(std::find_if(anteile.begin(), anteile.end(), [](double a) { return a >= 0.5; }) -
                         anteile.begin()) +
        1;
    ASSERT_GT(n - zweiteHaelfte, 6) << "the copy into the database takes several steps";

    struct TFall {
        int BeiAufruf;
        bool NeuErwartet;
        bool JournalErwartet;
    };
    const TFall faelle[] = {
        {1, false, false},                      // copying the backup aside
        {zweiteHaelfte - 1, false, false},      // the copy aside is done
        {zweiteHaelfte, false, true},           // the first step into the database
        {(zweiteHaelfte + n) / 2, false, true}, // in the middle: pages of the new state are in the file
        {n - 1, false, true},                   // before the last step
        {n, true, false},                       // committed: the last case
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE("getötet beim Aufruf " + std::to_string(fall.BeiAufruf) + " von " + std::to_string(n));
        const int status = ImKind(arbeit, fall.BeiAufruf);
        ASSERT_TRUE(WIFSIGNALED(status));
        std::error_code fehler;
        const auto journal = fs::file_size(Datei + "-journal", fehler);
        EXPECT_EQ(!fehler && journal > 0, fall.JournalErwartet);
        EXPECT_EQ(DatenbankInhalt(Datei), fall.NeuErwartet ? neuerStand : alterStand);
        EXPECT_EQ(QuickCheck(Datei), "ok");
    }
}

TEST_F(SicherungFehler, ZufaelligGetoeteteWiederherstellungen) {
    Fuellen(20000, "Englisch");
    const std::string neu = uSicherung::SicherungAnlegen(Auftrag());
    const std::string neuerStand = DatenbankInhalt(neu);
    Fuellen(2000, "Latein");
    DB.reset();
    const std::string alterStand = DatenbankInhalt(Datei);
    // A backup of the old state, to go back to after a kill that came too late.
    uSicherung::TSicherungsAuftrag auftrag = Auftrag();
    auftrag.Zeit = Z("2024-05-15 13:00:00");
    const std::string alt = uSicherung::SicherungAnlegen(auftrag);

    const TArbeit arbeit = [&](const uSicherung::TFortschritt& f) {
        uSicherung::Wiederherstellen(neu, Datei, f, 64);
    };
    const auto anfang = std::chrono::steady_clock::now();
    ASSERT_EQ(ImKind(arbeit, 0), 0);
    const auto dauerUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - anfang);
    uSicherung::Wiederherstellen(alt, Datei);

    std::mt19937 zufall(515);
    int alte = 0, neue = 0;
    for (int runde = 0; runde < 16; ++runde) {
        const int verzoegerung =
            std::uniform_int_distribution<int>(0, static_cast<int>(dauerUs.count()))(zufall);
        SCOPED_TRACE("getötet nach " + std::to_string(verzoegerung) + " µs");
        ImKind(arbeit, 0, verzoegerung);
        const std::string inhalt = DatenbankInhalt(Datei);
        const bool istAlt = inhalt == alterStand, istNeu = inhalt == neuerStand;
        EXPECT_TRUE(istAlt || istNeu) << "a mix of both";
        EXPECT_EQ(QuickCheck(Datei), "ok");
        alte += istAlt;
        neue += istNeu;
        if (istNeu)
            uSicherung::Wiederherstellen(alt, Datei);
    }
    // Said, not asserted: which state a kill meets depends on the machine's speed.
    std::printf("alter Stand %d mal, neuer Stand %d mal\n", alte, neue);
}
