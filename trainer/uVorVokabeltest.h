// SPDX-License-Identifier: GPL-3.0-or-later
// The vocabulary test set-up window: entries of any box and date, chosen by subject, category and creation
// period in any combination.
#pragma once

#include "toolkit/uFormular.h"
#include "trainer/uLernHilfen.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TDatumFeld;

class TSitzung;

class TfrmVorVokabeltest : public TFormular<QDialog> {
    Q_OBJECT
public:
    explicit TfrmVorVokabeltest(TSitzung& sitzung, QWidget* eltern = nullptr);

    QLabel* lblUeberschrift;
    QCheckBox* ckbFach;
    QComboBox* cbbFach;
    QCheckBox* ckbKategorie;
    QComboBox* cbbKategorie;
    QCheckBox* ckbDatum;
    QLabel* Label1;
    TDatumFeld* dtedtVon;
    QLabel* Label2;
    TDatumFeld* dtedtBis;
    QPushButton* btnZuruck;
    QPushButton* btnWeiter;
    TAbfrageWahl Wahl; // how the test asks

    void FormShow() override;
    void ckbFachChange();
    void ckbKategorieChange();
    void ckbDatumChange();
    void btnZuruckClick();
    void btnWeiterClick();

    // The template of the filters in force; the bare start text when none is.
    std::string Vorlage() const;

private:
    TSitzung& Sitzung;
    void WeiterFreigeben();
};

inline constexpr const char* VokabeltestAnfang = "SELECT * FROM <benutzer> WHERE";
