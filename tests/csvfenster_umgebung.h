// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture of the CSV window tests: the fixture's database with the user Anna, the three windows created
// on it as at program start, and every box and dialog scripted. The windows stand alone: no main window.
#pragma once

#include "csv/uExport.h"
#include "csv/uImport.h"
#include "csv/uImportVorschau.h"
#include "store/uVokabelDatenbank.h"
#include "tests/support/uSkript.h"
#include "tests/support/uTestUmgebung.h"

#include <QLineEdit>

#include <memory>

class CsvFensterTest : public DatenbankTest {
protected:
    void SetUp() override {
        DatenbankTest::SetUp();
        Skript = std::make_unique<TSkript>();
        frmExport = new TfrmExport(*DB);
        frmImport = new TfrmImport(*DB);
        frmImportVorschau = new TfrmImportVorschau;
    }

    void TearDown() override {
        delete frmImportVorschau;
        delete frmImport;
        delete frmExport;
        frmImportVorschau = nullptr;
        frmImport = nullptr;
        frmExport = nullptr;
        Skript.reset();
        DatenbankTest::TearDown();
    }

    std::unique_ptr<TSkript> Skript;

    std::filesystem::path Pfad(const std::string& name) const { return Umgebung->Wurzel / name; }

    // Writes a file and chooses it in the import window as a user typing its name would.
    std::filesystem::path DateiWaehlen(const std::string& inhalt, const std::string& name = "ein.csv") {
        const auto pfad = Pfad(name);
        DateiSchreiben(pfad, inhalt);
        frmImport->Dateiedt->setText(QString::fromStdString(pfad.string()));
        return pfad;
    }
};
