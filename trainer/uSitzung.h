// SPDX-License-Identifier: GPL-3.0-or-later
// What the trainer's windows share for one run: the open database with its settings, the logged-in user and
// the lock that keeps a second trainer away from it, the review to be shown (its query and mode), the
// backups made along the way, and where each window is, for the windows that open others. Made by the
// program's start and handed to every window's constructor; the windows are made and owned by TProgramm.
#pragma once

#include "store/uLernverlauf.h"
#include "trainer/uAnmeldeSperre.h"

#include <string>

class TEinstellungen;
class TfrmAbfrage;
class TfrmBenutzerWahl;
class TfrmEingabe;
class TfrmEinstellungen;
class TfrmExport;
class TfrmImport;
class TfrmImportVorschau;
class TfrmIntervalle;
class TfrmLernverlauf;
class TfrmMain;
class TfrmStatistik;
class TfrmVerwaltung;
class TfrmVokabelBearbeiten;
class TfrmVorAbfrage;
class TfrmVorVokabeltest;
class TSicherungsDienst;
class TVokabelDatenbank;

// The trainer's windows, one of each; empty where a window was not made (yet), as in a test that makes only
// the windows it drives. The owner fills it in as it makes them.
struct TFensterVerzeichnis {
    TfrmMain* frmMain = nullptr;
    TfrmBenutzerWahl* frmBenutzerWahl = nullptr;
    TfrmVorAbfrage* frmVorAbfrage = nullptr;
    TfrmAbfrage* frmAbfrage = nullptr;
    TfrmEingabe* frmEingabe = nullptr;
    TfrmStatistik* frmStatistik = nullptr;
    TfrmVorVokabeltest* frmVorVokabeltest = nullptr;
    TfrmEinstellungen* frmEinstellungen = nullptr;
    TfrmExport* frmExport = nullptr;
    TfrmImport* frmImport = nullptr;
    TfrmImportVorschau* frmImportVorschau = nullptr;
    TfrmVerwaltung* frmVerwaltung = nullptr;
    TfrmVokabelBearbeiten* frmVokabelBearbeiten = nullptr;
    TfrmLernverlauf* frmLernverlauf = nullptr;
    TfrmIntervalle* frmIntervalle = nullptr;
};

class TSitzung {
public:
    TSitzung(TVokabelDatenbank& datenbank, TSicherungsDienst& sicherungen);
    TSitzung(const TSitzung&) = delete;
    TSitzung& operator=(const TSitzung&) = delete;

    TVokabelDatenbank& DB;
    TEinstellungen& Einstellungen;
    TSicherungsDienst& Sicherungen;
    TFensterVerzeichnis Fenster;

    // The user is logged in: the main window is on the screen for that user.
    bool Angemeldet = false;
    // The login was left with a user chosen (rather than ended).
    bool BenutzerGewaehlt = false;
    // What came of choosing a user: false when another trainer holds that user. Where something stands in
    // the way of the user's lock, the user is chosen without it, and SperreImWeg names that path.
    struct TWahl {
        bool Gewaehlt = false;
        std::string SperreImWeg;
        explicit operator bool() const { return Gewaehlt; }
    };
    // Takes the user's lock and makes the user the database's current one.
    TWahl BenutzerWaehlen(const std::string& name);
    // Logged out: the user may now log in elsewhere.
    void Abmelden();

    // The review that the review window shows next: the query template of its entries and its mode.
    std::string AbfrageSQL;
    TModus Modus = TModus::Abfrage;

private:
    TAnmeldeSperre Sperre;
};
