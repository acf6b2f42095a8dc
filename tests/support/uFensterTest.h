// SPDX-License-Identifier: GPL-3.0-or-later
// The ground of every trainer window test: the program-wide variables set from the fixture's database (the
// user Anna logged in), and every box and dialog scripted. Only tests that link the trainer's windows
// include it.
#pragma once

#include "store/uVokabelDatenbank.h"
#include "tests/support/uSkript.h"
#include "tests/support/uTestUmgebung.h"
#include "trainer/uMain.h"

#include <memory>

// The trainer's program-wide variables as the windows find them: from the test's database, or (with none)
// cleared again; no review template, review mode.
inline void ProgrammVariablenSetzen(TVokabelDatenbank* db) {
    VokabelDB = db;
    Einstellungen = db ? db->Einstellungen.get() : nullptr;
    AbfrageSQL.clear();
    IstVokabeltest = false;
}

class FensterTest : public DatenbankTest {
protected:
    void SetUp() override {
        DatenbankTest::SetUp();
        ProgrammVariablenSetzen(DB.get());
        Skript = std::make_unique<TSkript>();
    }

    void TearDown() override {
        Skript.reset();
        ProgrammVariablenSetzen(nullptr);
        DatenbankTest::TearDown();
    }

    std::unique_ptr<TSkript> Skript;
};
