// The fixture of the CSV window tests: a logged-in user, the program-wide database, the three windows
// created as at program start, and every box and dialog scripted.
#pragma once

#include "csv/uExport.h"
#include "tests/support/uFensterTest.h"
#include "csv/uImport.h"
#include "csv/uImportVorschau.h"
#include "trainer/uMain.h"
#include "store/uVokabelDatenbank.h"

#include <QLineEdit>

#include <memory>

class CsvFensterTest : public FensterTest {
protected:
    void SetUp() override {
        FensterTest::SetUp();
        frmExport = new TfrmExport;
        frmImport = new TfrmImport;
        frmImportVorschau = new TfrmImportVorschau;
    }

    void TearDown() override {
        delete frmImportVorschau;
        delete frmImport;
        delete frmExport;
        frmImportVorschau = nullptr;
        frmImport = nullptr;
        frmExport = nullptr;
        FensterTest::TearDown();
    }

    std::filesystem::path Pfad(const std::string& name) const { return Umgebung->Wurzel / name; }

    // Writes a file and chooses it in the import window as a user typing its name would.
    std::filesystem::path DateiWaehlen(const std::string& inhalt, const std::string& name = "ein.csv") {
        const auto pfad = Pfad(name);
        DateiSchreiben(pfad, inhalt);
        frmImport->Dateiedt->setText(QString::fromStdString(pfad.string()));
        return pfad;
    }
};
