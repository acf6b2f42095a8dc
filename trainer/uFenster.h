// SPDX-License-Identifier: GPL-3.0-or-later
// The trainer for one run: opens the settings and the database, makes the session that every window gets,
// creates the windows in their fixed order with the main window first, and releases them at the end before
// the database.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <functional>

#include <memory>
#include <string>

class TDateiOeffnen;
class TSicherungsDienst;
class TSitzung;
class TVokabelDatenbank;
struct TFensterVerzeichnis;

class TProgramm {
public:
    // Opens the settings beside the program file (empty: the running one) and the database they name;
    // raises std::runtime_error where that fails, with nothing left behind.
    explicit TProgramm(const std::string& programmpfad = {});
    // The same on a database opened elsewhere (tests, benchmarks); the program does not own it.
    explicit TProgramm(TVokabelDatenbank& datenbank);
    ~TProgramm(); // the windows in reverse order, then the backups still running, then the database
    TProgramm(const TProgramm&) = delete;
    TProgramm& operator=(const TProgramm&) = delete;

    // Makes the main window and the login. With alle, the other windows too; otherwise they are made once
    // the login has drawn itself, or when the main window needs them, whichever comes first.
    void Erzeugen(bool alle = true);
    // Makes the windows besides the main window and the login that are not made yet, in their order; after
    // Erzeugen, since the main window is their parent.
    void UebrigeErzeugen();

    TSitzung& Sitzung() { return *SitzungWert; }
    TVokabelDatenbank& DB();

    // The windows made so far; the program owns them.
    TFensterVerzeichnis& Fenster();
    // Where files from outside go, made with the main window.
    TDateiOeffnen& Dateien();

private:
    std::unique_ptr<TVokabelDatenbank> EigeneDB;
    TVokabelDatenbank* Datenbank = nullptr;
    std::unique_ptr<TSicherungsDienst> Sicherungen;
    std::unique_ptr<TSitzung> SitzungWert;
    // The windows whose leaving the main window follows, connected once each.
    QPointer<QObject> VerbundeneAbfrage;
    QPointer<QObject> VerbundenerImport;
    QPointer<TDateiOeffnen> DateienWert;
    void SitzungAnlegen();
    void MitHauptfensterVerbinden();
    void Freigeben();
};

// Calls its function in the first pause after the object it watches got an event of this kind (drawn,
// hidden), and is gone; it goes with the object as well.
class TNachEreignis : public QObject {
public:
    TNachEreignis(QObject& ziel, QEvent::Type art, std::function<void()> danach);

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;

private:
    QEvent::Type Art;
    std::function<void()> Danach;
};

// The start of the program: opens the data and makes the windows (with uebrigeSpaeter only the main window
// and the login at once, so that the login is on the screen sooner); an error on the way (a database that
// cannot be opened, a folder that cannot be written) goes to the error report and the result is empty.
std::unique_ptr<TProgramm> ProgrammStarten(const std::string& programmpfad = {}, bool uebrigeSpaeter = false);
