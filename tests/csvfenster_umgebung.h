// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture of the CSV window tests: the fixture's database with the user Anna, the three windows created
// on its program as at program start, and every box and dialog scripted. The windows stand alone: no main
// window.
#pragma once

#include "store/uVokabelDatenbank.h"
#include "tests/support/uFensterTest.h"
#include "trainer/uExport.h"
#include "trainer/uImport.h"
#include "trainer/uImportVorschau.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QTableView>

#include <memory>
#include <string>
#include <vector>

class CsvFensterTest : public FensterTest {
protected:
    void SetUp() override {
        FensterTest::SetUp();
        frmExport = Machen(&TFensterVerzeichnis::frmExport);
        frmImport = Machen(&TFensterVerzeichnis::frmImport);
        frmImportVorschau = Fenster().frmImportVorschau = new TfrmImportVorschau;
    }

    TfrmExport* frmExport = nullptr;
    TfrmImport* frmImport = nullptr;
    TfrmImportVorschau* frmImportVorschau = nullptr;

    std::filesystem::path Pfad(const std::string& name) const { return Umgebung->Wurzel / name; }

    // The preview grid's rows as "a|b|...", as it shows them.
    std::vector<std::string> VorschauZeilen() const {
        const QAbstractItemModel* m = frmImportVorschau->strgrdVokabeln->model();
        std::vector<std::string> zeilen;
        for (int r = 0; r < m->rowCount(); ++r) {
            std::string zeile;
            for (int c = 0; c < m->columnCount(); ++c)
                zeile += (c ? "|" : "") + m->index(r, c).data().toString().toStdString();
            zeilen.push_back(zeile);
        }
        return zeilen;
    }

    // Writes a file and chooses it in the import window as a user typing its name would; a name already
    // there is chosen again, so that the file written anew is read anew.
    std::filesystem::path DateiWaehlen(const std::string& inhalt, const std::string& name = "ein.csv") {
        const auto pfad = Pfad(name);
        DateiSchreiben(pfad, inhalt);
        frmImport->DateiWaehlen(QString::fromStdString(pfad.string()));
        SicherungenAbwarten(); // the file is read off the windows' thread
        return pfad;
    }
};
