// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture of the entry, edit and review window tests: a program on a database with the user Anna,
// scripted boxes and modal windows, and the five windows created without a main window.
#pragma once

#include "store/uVokabelDatenbank.h"
#include "tests/support/uFensterTest.h"
#include "trainer/uAbfrage.h"
#include "trainer/uEingabe.h"
#include "trainer/uHintergrund.h"
#include "trainer/uVokabelBearbeiten.h"
#include "trainer/uVorAbfrage.h"
#include "trainer/uVorVokabeltest.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>

class LernFensterTest : public FensterTest {
protected:
    void SetUp() override {
        FensterTest::SetUp();
        frmVorAbfrage = Machen(&TFensterVerzeichnis::frmVorAbfrage);
        frmAbfrage = Machen(&TFensterVerzeichnis::frmAbfrage);
        frmEingabe = Machen(&TFensterVerzeichnis::frmEingabe);
        frmVorVokabeltest = Machen(&TFensterVerzeichnis::frmVorVokabeltest);
        frmVokabelBearbeiten = Machen(&TFensterVerzeichnis::frmVokabelBearbeiten);
    }

    TfrmVorAbfrage* frmVorAbfrage = nullptr;
    TfrmAbfrage* frmAbfrage = nullptr;
    TfrmEingabe* frmEingabe = nullptr;
    TfrmVorVokabeltest* frmVorVokabeltest = nullptr;
    TfrmVokabelBearbeiten* frmVokabelBearbeiten = nullptr;

    // Shows the window as the active one, so that focus moves and key events behave as for a user.
    void Zeigen(QWidget& fenster) {
        fenster.show();
        QApplication::setActiveWindow(&fenster);
        fenster.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
        EreignisseAbarbeiten();
        // What the window reads in the background is there before the user acts, as on a small collection.
        for (THintergrundLeser* leser : fenster.findChildren<THintergrundLeser*>())
            leser->Abwarten();
    }

    // A key pressed and released where the focus is.
    static void Taste(Qt::Key taste, Qt::KeyboardModifiers umschalter = Qt::NoModifier) {
        QWidget* ziel = QApplication::focusWidget();
        ASSERT_NE(ziel, nullptr);
        QTest::keyClick(ziel, taste, umschalter);
    }

    // Text typed where the focus is, one character at a time (umlauts included).
    static void Tippen(const QString& text) {
        for (QChar zeichen : text) {
            QWidget* ziel = QApplication::focusWidget();
            ASSERT_NE(ziel, nullptr);
            QTest::sendKeyEvent(QTest::Click, ziel, Qt::Key_unknown, QString(zeichen), Qt::NoModifier);
        }
    }

    // The stored entry whose known-language text is `bekannt`.
    std::unique_ptr<TVokabel> Gespeichert(const std::string& bekannt) {
        TVokabelListe alle = DB->GibAlleVokabeln();
        for (auto& vokabel : alle)
            if (vokabel->Bekannt == bekannt)
                return std::move(vokabel);
        return nullptr;
    }

    double Faellig(int kartei) const { return TestHeute + DB->Einstellungen->GibKarteiAbstand(kartei); }
};
