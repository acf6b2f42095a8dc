// SPDX-License-Identifier: GPL-3.0-or-later
// The import preview: the entries an import would create, collected by TVorschauDatenbank instead of the
// database and listed in a seven-column grid. Nothing is stored.
#pragma once

#include "store/uVokabelDatenbank.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;
class TVorschauModell;

// The preview's sink: keeps a copy of every entry the importer hands over, in the order received.
class TVorschauDatenbank : public IVokabelHinzufuegen {
public:
    TVorschauDatenbank() = default;
    ~TVorschauDatenbank() override;
    TVorschauDatenbank(const TVorschauDatenbank&) = delete;
    TVorschauDatenbank& operator=(const TVorschauDatenbank&) = delete;

    TVokabelListe Vokabeln;

    void VokabelHinzufuegen(const TVokabel& vokabel) override;
    void Leeren();
};

// Created with the preview window, released with it; filled and emptied by the import window.
extern TVorschauDatenbank* VorschauDB;

class TfrmImportVorschau : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImportVorschau(QWidget* eltern = nullptr);
    ~TfrmImportVorschau() override;

    QLabel* Label1;
    QTableView* strgrdVokabeln;
    QPushButton* btnSchliessen;

    void ListeAktualisieren();
    void btnSchliessenClick();

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    TVorschauModell* Modell;
};

extern TfrmImportVorschau* frmImportVorschau;
