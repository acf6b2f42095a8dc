// SPDX-License-Identifier: GPL-3.0-or-later
// The export window: which entries (all, or one subject and/or category) of the current user and which of
// the seven fields go into a CSV file, and whether the first row carries the field names. TExporter writes
// the file.
#pragma once

#include "toolkit/uFormular.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

class TSitzung;
class TfrmDrucken;

class TfrmExport : public TFormular<QDialog> {
    Q_OBJECT
public:
    // The entries come from the session's database.
    explicit TfrmExport(TSitzung& sitzung, QWidget* eltern = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QComboBox* cbbFach;
    QLabel* Label3;
    QComboBox* cbbKategorie;
    QLabel* Label4;
    QListWidget* cklstbFelder;
    QCheckBox* ckbUeberschrift;
    QPushButton* btnZurueck;
    QPushButton* btnExport;
    QPushButton* btnDrucken;
    TfrmDrucken* frmDrucken = nullptr; // made when first asked for

    void FormShow() override;
    void btnZurueckClick();
    void btnExportClick();
    // Prints the entries of the chosen subject and category.
    void btnDruckenClick();

    // The query template for the chosen subject and category.
    std::string ExportVorlage() const;

private:
    TSitzung& Sitzung;
};
