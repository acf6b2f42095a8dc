// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a table in parts: every row once, the same state as the caller's, and the cases where the caller
// must read alone.
#include "store/uSystem.h"
#include "store/uTeilLesen.h"
#include "tests/support/uTestUmgebung.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <latch>
#include <mutex>
#include <sched.h>
#include <set>
#include <stdexcept>
#include <thread>

namespace {

std::string NeuerPfad(const TTestUmgebung& umgebung) {
    std::filesystem::create_directories(umgebung.BenutzerOrdner());
    return (umgebung.BenutzerOrdner() / "teile.db").string();
}

class TeilLesenTest : public ::testing::Test {
protected:
    TTestUmgebung Umgebung;
    std::string Pfad = NeuerPfad(Umgebung);
    uSqlite::TVerbindung Verbindung{Pfad};

    void SetUp() override {
        uTeilLesen::AbSchluesseln = 1;
        // Keys with gaps and a far last one, so that some parts are empty.
        Verbindung.Ausfuehren("CREATE TABLE t (nr INTEGER PRIMARY KEY, wert TEXT)");
        Verbindung.Ausfuehren("BEGIN");
        for (int nr : {1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 100000})
            Verbindung.Ausfuehren("INSERT INTO t VALUES (" + std::to_string(nr) + ", 'w')");
        Verbindung.Ausfuehren("COMMIT");
    }
    void TearDown() override { uTeilLesen::AbSchluesseln = uTeilLesen::StandardAbSchluesseln; }

    // The keys every part read, and how often a key was read.
    std::size_t Lesen(std::multiset<int64_t>& gelesen, const uTeilLesen::TTeil& dazu = {}) {
        std::mutex sperre;
        return uTeilLesen::InTeilenLesen(Verbindung, "t", "nr", "SELECT nr FROM t WHERE nr BETWEEN ?1 AND ?2",
                                         [&](uSqlite::TAnweisung& abfrage, std::size_t teil) {
                                             if (dazu)
                                                 dazu(abfrage, teil);
                                             while (abfrage.Schritt()) {
                                                 std::lock_guard<std::mutex> halten(sperre);
                                                 gelesen.insert(abfrage.Ganzzahl(0));
                                             }
                                         });
    }
};

} // namespace

TEST_F(TeilLesenTest, JedeZeileGenauEinmalUndDieDateiStehtStill) {
    if (uTeilLesen::HoechstensTeile() < 2)
        GTEST_SKIP() << "one core: nothing is split";
    std::multiset<int64_t> gelesen;
    bool geschrieben = true;
    // The parts hold no lock of their own before their first step: every part waits there until the write
    // has been tried, so that only the caller's lock can stop it.
    std::latch bereit(static_cast<std::ptrdiff_t>(uTeilLesen::HoechstensTeile()));
    std::latch versucht(1);
    const std::size_t teile = Lesen(gelesen, [&](uSqlite::TAnweisung&, std::size_t teil) {
        bereit.arrive_and_wait();
        if (teil != 0) {
            versucht.wait();
            return;
        }
        // While the parts read, another program cannot write.
        try {
            uSqlite::TVerbindung andere(Pfad, 0);
            andere.Ausfuehren("INSERT INTO t VALUES (7, 'neu')");
        } catch (const uSqlite::TFehler&) {
            geschrieben = false;
        }
        versucht.count_down();
    });
    EXPECT_EQ(teile, uTeilLesen::HoechstensTeile());
    EXPECT_EQ(gelesen, (std::multiset<int64_t>{1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 100000}));
    EXPECT_FALSE(geschrieben);
}

TEST_F(TeilLesenTest, WoDerAufruferAlleinLiest) {
    std::multiset<int64_t> gelesen;
    // Too few keys.
    uTeilLesen::AbSchluesseln = 100001;
    EXPECT_EQ(Lesen(gelesen), 0u);
    uTeilLesen::AbSchluesseln = 1;
    // A write of the caller still open: the parts would not see it.
    Verbindung.Ausfuehren("BEGIN");
    Verbindung.Ausfuehren("INSERT INTO t VALUES (4, 'offen')");
    EXPECT_EQ(Lesen(gelesen), 0u);
    Verbindung.Ausfuehren("ROLLBACK");
    // A part that fails.
    EXPECT_EQ(Lesen(gelesen,
                    [](uSqlite::TAnweisung&, std::size_t teil) {
                        if (teil == 1)
                            throw uSqlite::TFehler("kaputt");
                    }),
              0u);
    // An empty table.
    Verbindung.Ausfuehren("DELETE FROM t");
    EXPECT_EQ(Lesen(gelesen), 0u);
    // In memory there is no file for the parts.
    uSqlite::TVerbindung speicher(":memory:");
    speicher.Ausfuehren("CREATE TABLE t (nr INTEGER PRIMARY KEY)");
    speicher.Ausfuehren("INSERT INTO t VALUES (1), (2)");
    EXPECT_EQ(uTeilLesen::InTeilenLesen(speicher, "t", "nr", "SELECT nr FROM t WHERE nr BETWEEN ?1 AND ?2",
                                        [](uSqlite::TAnweisung&, std::size_t) {}),
              0u);
}

TEST_F(TeilLesenTest, NebenbeiGenauEinmalAufDemFadenDesAufrufers) {
    const std::thread::id aufrufer = std::this_thread::get_id();
    for (const int64_t ab : {int64_t{1}, int64_t{1} << 40}) {
        SCOPED_TRACE(ab);
        uTeilLesen::AbSchluesseln = ab;
        const bool geteilt = ab == 1 && uTeilLesen::HoechstensTeile() > 1;
        int laeufe = 0;
        std::atomic<bool> gelaufen{false};
        std::atomic<bool> teilSahEs{false};
        std::multiset<int64_t> gelesen;
        const std::size_t teile = uTeilLesen::InTeilenLesen(
            Verbindung, "t", "nr", "SELECT nr FROM t WHERE nr BETWEEN ?1 AND ?2",
            [&](uSqlite::TAnweisung&, std::size_t teil) {
                // A part waits a while for the caller's own work: it runs while the parts read.
                for (int i = 0; teil == 0 && i < 500 && !gelaufen; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                teilSahEs = teilSahEs || gelaufen;
            },
            [&] {
                ++laeufe;
                EXPECT_EQ(std::this_thread::get_id(), aufrufer);
                uSqlite::TAnweisung zaehlen(Verbindung, "SELECT COUNT(*) FROM t");
                ASSERT_TRUE(zaehlen.Schritt());
                EXPECT_EQ(zaehlen.Ganzzahl(0), 12);
                zaehlen.Zuruecksetzen();
                gelaufen = true;
            });
        EXPECT_EQ(laeufe, 1);
        EXPECT_EQ(teile, geteilt ? uTeilLesen::HoechstensTeile() : 0u);
        EXPECT_EQ(teilSahEs.load(), geteilt);
    }
    // What it throws comes after the parts, which are all done by then.
    uTeilLesen::AbSchluesseln = 1;
    std::atomic<int> fertigeTeile{0};
    EXPECT_THROW(uTeilLesen::InTeilenLesen(
                     Verbindung, "t", "nr", "SELECT nr FROM t WHERE nr BETWEEN ?1 AND ?2",
                     [&](uSqlite::TAnweisung&, std::size_t) {
                         std::this_thread::sleep_for(std::chrono::milliseconds(20));
                         ++fertigeTeile;
                     },
                     [] { throw std::runtime_error("nebenbei"); }),
                 std::runtime_error);
    EXPECT_EQ(static_cast<std::size_t>(fertigeTeile.load()),
              uTeilLesen::HoechstensTeile() > 1 ? uTeilLesen::HoechstensTeile() : 0u);
}

// The parts follow the cores the process may use, not the machine's: under taskset -c 0 one part.
TEST(TeilLesenKerne, DieTeileFolgenDerAffinitaet) {
    cpu_set_t vorher;
    ASSERT_EQ(sched_getaffinity(0, sizeof(vorher), &vorher), 0);
    int erster = 0;
    while (!CPU_ISSET(erster, &vorher))
        ++erster;
    cpu_set_t einer;
    CPU_ZERO(&einer);
    CPU_SET(erster, &einer);
    ASSERT_EQ(sched_setaffinity(0, sizeof(einer), &einer), 0);
    const unsigned kerne = uSystem::Prozessorkerne();
    const std::size_t teile = uTeilLesen::HoechstensTeile();
    sched_setaffinity(0, sizeof(vorher), &vorher);
    EXPECT_EQ(kerne, 1u);
    EXPECT_EQ(teile, 1u);
    EXPECT_EQ(uSystem::Prozessorkerne(), static_cast<unsigned>(CPU_COUNT(&vorher)));
}
