// SPDX-License-Identifier: GPL-3.0-or-later
// The ground of every trainer window test: a program on the fixture's database (the user Anna logged in),
// with its session and no window made yet, and every box and dialog scripted. A test makes the windows it
// drives with Machen; the program owns them. Only tests that link the trainer's windows include it.
#pragma once

#include "store/uVokabelDatenbank.h"
#include "tests/support/uSkript.h"
#include "tests/support/uTestUmgebung.h"
#include "trainer/uFenster.h"
#include "trainer/uHintergrund.h"
#include "trainer/uMain.h"
#include "trainer/uSicherungFenster.h"
#include "trainer/uSitzung.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <memory>
#include <utility>

// The main window's due line once its count is there.
inline QString Faelligkeit(TfrmMain& haupt) {
    haupt.Leser->Abwarten();
    return haupt.lblFaellig->text();
}

class FensterTest : public DatenbankTest {
protected:
    void SetUp() override {
        DatenbankTest::SetUp();
        Programm = std::make_unique<TProgramm>(*DB);
        Skript = std::make_unique<TSkript>();
    }

    void TearDown() override {
        if (Programm)
            Programm->Sitzung().Sicherungen.Abwarten();
        Programm.reset();
        Skript.reset();
        DatenbankTest::TearDown();
    }

    TSitzung& Sitzung() { return Programm->Sitzung(); }
    TFensterVerzeichnis& Fenster() { return Programm->Fenster(); }

    // Makes a window of the program on its session, as the program does, unless it is there already.
    template <typename T, typename... Argumente>
    T* Machen(T* TFensterVerzeichnis::*platz, Argumente&&... argumente) {
        T*& fenster = Fenster().*platz;
        if (!fenster)
            fenster = new T(Sitzung(), std::forward<Argumente>(argumente)...);
        return fenster;
    }

    // Waits for the backups asked for and what follows them (an import, a bulk change, a restore), and for
    // what the windows read in the background (a grid, a count), each result delivered.
    void SicherungenAbwarten() {
        do {
            Sitzung().Sicherungen.Abwarten();
            for (QWidget* fenster : QApplication::allWidgets())
                for (THintergrundLeser* leser :
                     fenster->findChildren<THintergrundLeser*>(Qt::FindDirectChildrenOnly))
                    leser->Abwarten();
        } while (Sitzung().Sicherungen.Beschaeftigt());
    }

    std::unique_ptr<TProgramm> Programm;
    std::unique_ptr<TSkript> Skript;
};
