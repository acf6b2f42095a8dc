// SPDX-License-Identifier: GPL-3.0-or-later
// The import preview: the entries an import would create, collected by TVorschauDatenbank instead of the
// database and listed in a seven-column grid. Nothing is stored.
#pragma once

#include "store/uVokabelDatenbank.h"
#include "toolkit/uFormular.h"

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

class TfrmImportVorschau : public TFormular<QDialog> {
    Q_OBJECT
public:
    explicit TfrmImportVorschau(QWidget* eltern = nullptr);
    ~TfrmImportVorschau() override;

    // What the grid lists: filled and emptied by the import window.
    TVorschauDatenbank VorschauDB;

    QLabel* Label1;
    QTableView* strgrdVokabeln;
    QPushButton* btnSchliessen;

    void FormShow() override;
    void ListeAktualisieren();
    void btnSchliessenClick();

private:
    TVorschauModell* Modell;
};
