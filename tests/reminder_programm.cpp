// SPDX-License-Identifier: GPL-3.0-or-later
// The built reminder, run as a user's log-on would run it, offscreen against a prepared database in which
// nothing is due: it must end by itself at once, successfully, and leave the database as it was.
#include "store/uBenutzer.h"
#include "store/uSystem.h"
#include "store/uUtils.h"
#include "store/uVokabelDatenbank.h"
#include "tests/support/uTestUmgebung.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

namespace fs = std::filesystem;

extern char** environ;

namespace {

// Runs the program with the given environment; the exit status, or -1 when it had to be killed after the
// time given.
int Ausfuehren(const std::string& programm, std::vector<std::string> umgebung, std::chrono::seconds grenze) {
    std::vector<char*> zeiger;
    for (auto& eintrag : umgebung)
        zeiger.push_back(eintrag.data());
    zeiger.push_back(nullptr);
    std::string name = programm;
    char* argumente[] = {name.data(), nullptr};
    pid_t prozess = 0;
    if (posix_spawn(&prozess, programm.c_str(), nullptr, nullptr, argumente, zeiger.data()) != 0)
        return -2;
    const auto ende = std::chrono::steady_clock::now() + grenze;
    int status = 0;
    while (waitpid(prozess, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > ende) {
            kill(prozess, SIGKILL);
            waitpid(prozess, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

} // namespace

TEST(ReminderProgramm, EndetOhneFaelligeSofortVonSelbst) {
    TTestUmgebung umgebung;
    // The program reads the real clock.
    uSystem::SetHeute(std::nullopt);
    const double heute = uSystem::Heute();
    {
        auto db = umgebung.NeueDatenbank();
        db->Benutzerdatenbank().BenutzerAnlegen("Anna", "d41d8cd98f00b204e9800998ecf8427e");
        db->SetBenutzer("Anna");
        db->VokabelHinzufuegen(
            TVokabel(0, "Englisch", "Tiere", "Hund", "dog", 2, heute, heute + 1, db->Einstellungen.get()));
        db->VokabelHinzufuegen(
            TVokabel(0, "Englisch", "Tiere", "Katze", "cat", 6, heute, heute - 3, db->Einstellungen.get()));
    }
    const fs::path datenbank = umgebung.BenutzerOrdner() / "vokabeln.db";
    const std::string vorher = DateiLesen(datenbank);
    // A copy in the test's own program folder, so that nothing is looked for or written beside the build.
    const fs::path programm = umgebung.Programmordner / "LernquirlFaellig";
    fs::copy_file(ERINNERUNG, programm);

    const int status =
        Ausfuehren(programm.string(),
                   {"QT_QPA_PLATFORM=offscreen", "XDG_DATA_HOME=" + umgebung.DatenHeim.string(),
                    "HOME=" + umgebung.Wurzel.string(), "PATH=/usr/bin:/bin"},
                   std::chrono::seconds(20));
    EXPECT_EQ(status, 0) << "-1: still running after 20 s";
    EXPECT_EQ(DateiLesen(datenbank), vorher);
    EXPECT_FALSE(fs::exists(umgebung.Programmordner / EinstellungsDateiName));
}
