// SPDX-License-Identifier: GPL-3.0-or-later
// The print window, opened by the export window with the entries of its subject and category choice: one of
// the three layouts (uDruckSatz), a preview of its first pages, and the print itself, on a printer or into a
// PDF file, off the windows' thread with its progress shown. The paper is A4, or Letter where the locale
// measures in inches; the print dialog may change it.
#pragma once

#include "toolkit/uFormular.h"
#include "trainer/uDruckSatz.h"

#include <QDialog>

#include <memory>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPrinter;
class QPushButton;
class QRadioButton;

class TSitzung;

class TfrmDrucken : public TFormular<QDialog> {
    Q_OBJECT
public:
    explicit TfrmDrucken(TSitzung& sitzung, QWidget* eltern = nullptr);
    ~TfrmDrucken() override;

    QLabel* Label1;
    QLabel* lblAuswahl;
    QGroupBox* rgrpLayout;
    QRadioButton* rbListe;
    QRadioButton* rbTest;
    QRadioButton* rbKarten;
    QCheckBox* ckbFremdGefragt; // the test the other way round, as the review may ask
    QLabel* lblLayout;
    QPushButton* btnZurueck;
    QPushButton* btnVorschau;
    QPushButton* btnPdf;
    QPushButton* btnDrucken;

    // What is printed: the entries of the query template, under the subject and category chosen ("Alle"
    // for every one).
    void Setzen(const std::string& vorlage, const QString& fach, const QString& kategorie);

    void FormShow() override;
    void btnZurueckClick();
    void btnVorschauClick();
    void btnPdfClick();
    void btnDruckenClick();

    TDruckAuftrag Auftrag() const;
    QPrinter& Drucker() { return *DruckerWert; }

private:
    TSitzung& Sitzung;
    std::string Vorlage;
    QString Fach;
    // Shared with a print that runs, which may outlast the window at the program's end.
    std::shared_ptr<QPrinter> DruckerWert;
    bool NachVorschauDrucken = false;

    void LayoutGewaehlt();
    void VorschauMalen(QPrinter* drucker);
    void DruckStarten(std::shared_ptr<QPrinter> drucker);
};
