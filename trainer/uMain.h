// SPDX-License-Identifier: GPL-3.0-or-later
// The trainer's main window and the program-wide variables through which the windows hand values on.
// The main window owns the settings and the database object for the whole run, starts the login when it
// is shown and opens every other window modally.
#pragma once

#include <QWidget>

#include <string>

class QLabel;
class QPushButton;
class TEinstellungen;
class TVokabelDatenbank;

extern TEinstellungen* Einstellungen; // owned by VokabelDB once that exists
extern TVokabelDatenbank* VokabelDB;
extern bool Angemeldet;
extern bool BenutzerGewaehlt;
extern std::string AbfrageSQL;
extern bool IstVokabeltest;

class TfrmMain : public QWidget {
    Q_OBJECT
public:
    // Creates the settings from the running program's path, and the database object on them.
    explicit TfrmMain(QWidget* eltern = nullptr);
    // The same with a given program path (tests put the program into a folder of their own).
    explicit TfrmMain(const std::string& programmpfad, QWidget* eltern = nullptr);
    ~TfrmMain() override; // FormDestroy

    void FaelligeAnzeigen();
    void Anmelden();

    QLabel* Label9;
    QLabel* lblFaellig;
    QPushButton* btnAbfrage;
    QPushButton* btnEingabe;
    QPushButton* btnVokabeltest;
    QPushButton* btnVerwaltung;
    QPushButton* btnStatistik;
    QPushButton* btnEinstellungen;
    QPushButton* btnImport;
    QPushButton* btnExport;
    QPushButton* btnAbmelden;

    void FormShow();
    void FormCloseQuery(bool& schliessen);

    void btnAbfrageClick();
    void btnEingabeClick();
    void btnVokabeltestClick();
    void btnVerwaltungClick();
    void btnStatistikClick();
    void btnEinstellungenClick();
    void btnImportClick();
    void btnExportClick();
    void btnAbmeldenClick();

protected:
    void showEvent(QShowEvent* ereignis) override;
    void closeEvent(QCloseEvent* ereignis) override;

private:
    void ControlsAnlegen();
    void FormCreate(const std::string& programmpfad);
};

extern TfrmMain* frmMain;
