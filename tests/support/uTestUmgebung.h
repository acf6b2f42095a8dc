// SPDX-License-Identifier: GPL-3.0-or-later
// Every test gets its own program folder and XDG_DATA_HOME, and a pinned today and date format, so that
// no test touches the real home folder or depends on the machine's clock or locale.
#pragma once

#include "store/uSqlite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

class TEinstellungen;
class TVokabelDatenbank;

// 1 January 2024.
inline constexpr double TestHeute = 45292;

class TTestUmgebung {
public:
    TTestUmgebung();
    ~TTestUmgebung();
    TTestUmgebung(const TTestUmgebung&) = delete;
    TTestUmgebung& operator=(const TTestUmgebung&) = delete;

    std::filesystem::path Wurzel;         // removed at the end
    std::filesystem::path Programmordner; // holds the (not existing) program file
    std::filesystem::path DatenHeim;      // XDG_DATA_HOME
    std::string Programmpfad;             // Programmordner / "Lernquirl"
    std::filesystem::path BenutzerOrdner() const { return DatenHeim / "Lernquirl"; }

    // Settings loaded from this folder, and a database object on them (a test that provokes a lock gives a
    // short busy timeout).
    std::unique_ptr<TEinstellungen> NeueEinstellungen() const;
    std::unique_ptr<TVokabelDatenbank> NeueDatenbank(int wartezeitMs = uSqlite::StandardWartezeitMs) const;
};

// A fixture with a database object whose current user "Anna" exists (no password).
class DatenbankTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<TTestUmgebung> Umgebung;
    std::unique_ptr<TVokabelDatenbank> DB;
    // Adds an entry with the given box and review date to the current user.
    void Hinzufuegen(const std::string& fach, const std::string& kategorie, const std::string& bekannt,
                     const std::string& fremd, int kartei = 1, double abfragedatum = TestHeute,
                     double erstellungsdatum = TestHeute);
};

std::string DateiLesen(const std::filesystem::path& pfad);
void DateiSchreiben(const std::filesystem::path& pfad, const std::string& inhalt);
// The first row of a checking pragma ("PRAGMA integrity_check", "PRAGMA quick_check") on a connection of its
// own opened with these sqlite3_open_v2 flags; "kein Ergebnis" where it gives none.
std::string PruefungsErgebnis(const std::string& pfad, const char* pragma, int oeffnen);
