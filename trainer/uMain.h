// SPDX-License-Identifier: GPL-3.0-or-later
// The trainer's main window: starts the login when it is shown, tells what is due today and opens every
// other window modally.
#pragma once

#include "toolkit/uFormular.h"

#include <QWidget>

class QLabel;
class QPushButton;
class THintergrundLeser;
class TSitzung;

class TfrmMain : public TFormular<QWidget> {
    Q_OBJECT
public:
    explicit TfrmMain(TSitzung& sitzung, QWidget* eltern = nullptr);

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
    THintergrundLeser* Leser; // counts what is due

    void FormShow() override;
    void FormCloseQuery(bool& schliessen) override;

    void btnAbfrageClick();
    void btnEingabeClick();
    void btnVokabeltestClick();
    void btnVerwaltungClick();
    void btnStatistikClick();
    void btnEinstellungenClick();
    void btnImportClick();
    void btnExportClick();
    void btnAbmeldenClick();

signals:
    // The other windows are needed now: the login ended before they were made.
    void FensterBenoetigt();
    // A login has ended with a user logged in and this window on the screen.
    void AnmeldungFertig();

private:
    TSitzung& Sitzung;
    void ControlsAnlegen();
    void AnmeldenUndZeigen();
};
