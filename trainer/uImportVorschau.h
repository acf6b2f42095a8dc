// SPDX-License-Identifier: GPL-3.0-or-later
// The import preview: the entries an import would create, collected by TVorschauDatenbank instead of the
// database and listed in a seven-column grid. Nothing is stored.
#pragma once

#include "csv/uImportExport.h"
#include "store/uVokabelDatenbank.h"
#include "toolkit/uFormular.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QTableView;
class TVorschauModell;

// The preview's sink. Of an entry the importer hands over it keeps only the document row it came from, so
// that a file of a million rows previews in a few megabytes; the entry is built again from its row, by the
// importer's own conversion, when it is shown. Entries handed over by anyone else are kept as copies.
class TVorschauDatenbank : public IVokabelHinzufuegen {
public:
    TVorschauDatenbank() = default;
    ~TVorschauDatenbank() override;
    TVorschauDatenbank(const TVorschauDatenbank&) = delete;
    TVorschauDatenbank& operator=(const TVorschauDatenbank&) = delete;

    void VokabelHinzufuegen(const TVokabel& vokabel) override;
    void Leeren();

    // Runs the importer over the document into this sink, as the import would; errors as Importieren's.
    // The document must stay as it is until Leeren: the entries are read from it. A cancelled run
    // (uSicherung::TAbgebrochen from fortschritt) leaves the sink empty.
    void Sammeln(const TImportEinstellung& einstellung, const TCsvDokument& dokument,
                 const std::function<void(double anteil)>& fortschritt = {});

    // The number of entries collected, and the entry at position i (from 0) in the order received. An entry
    // from a file raises TDateiGeaendert once the file has changed.
    std::size_t Anzahl() const { return Zeilen.size(); }
    TVokabel Vokabel(std::size_t i) const;

private:
    // Per entry its row in the document; a copy's position in Kopien as -1 - position.
    std::vector<int32_t> Zeilen;
    TVokabelListe Kopien;
    // The run's importer: where Sammeln hands over, it tells the row; afterwards it builds the entries.
    std::unique_ptr<TImporter> Importer;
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
