// SPDX-License-Identifier: GPL-3.0-or-later
// The review set-up window: all of today's due entries or only those of one subject.
#pragma once

#include "store/uVokabelDatenbank.h"
#include "toolkit/uFormular.h"
#include "trainer/uLernHilfen.h"

#include <QDialog>

#include <string>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

inline const std::string FaelligFachVorlage =
    "SELECT * FROM <benutzer> WHERE Abfragedatum <= <datumStr> AND Fach LIKE <qryFach> AND " + NichtGelernt;

class TSitzung;

class TfrmVorAbfrage : public TFormular<QDialog> {
    Q_OBJECT
public:
    explicit TfrmVorAbfrage(TSitzung& sitzung, QWidget* eltern = nullptr);

    QLabel* Label2;
    QRadioButton* rbAlleFaecher;
    QRadioButton* rbEinFach;
    QLabel* Label1;
    QComboBox* ComboBox1;
    QPushButton* Button1;
    QPushButton* Button2;
    TAbfrageWahl Wahl; // how the review asks

    void FormShow() override;
    void rbAlleFaecherChange();
    void rbEinFachChange();
    void Button1Click();
    void Button2Click();

    // The template that "Weiter =>" hands to the review window.
    std::string Vorlage() const;

private:
    TSitzung& Sitzung;
};
