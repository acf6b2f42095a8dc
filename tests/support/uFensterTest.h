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

class FensterTest : public DatenbankTest {
protected:
    void SetUp() override {
        DatenbankTest::SetUp();
        VokabelDB = DB.get();
        Einstellungen = DB->Einstellungen.get();
        AbfrageSQL.clear();
        IstVokabeltest = false;
        Skript = std::make_unique<TSkript>();
    }

    void TearDown() override {
        Skript.reset();
        VokabelDB = nullptr;
        Einstellungen = nullptr;
        DatenbankTest::TearDown();
    }

    std::unique_ptr<TSkript> Skript;
};
