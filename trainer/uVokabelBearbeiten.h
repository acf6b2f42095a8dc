// SPDX-License-Identifier: GPL-3.0-or-later
// The edit window: one entry, handed in by the review or management window, changed in place and written
// back to the store.
#pragma once

#include "toolkit/uFormular.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TDatumFeld;
class TVokabel;

class TSitzung;

class TfrmVokabelBearbeiten : public TFormular<QDialog> {
    Q_OBJECT
public:
    explicit TfrmVokabelBearbeiten(TSitzung& sitzung, QWidget* eltern = nullptr);

    TVokabel* Vokabel = nullptr; // the entry to edit; set by the caller before every showing, never owned

    QLabel* Label1;
    QLabel* Label2;
    QComboBox* cbbFach;
    QLabel* Label3;
    QComboBox* cbbKategorie;
    QLabel* Label4;
    QSpinBox* spnKartei;
    QLabel* Label5;
    TDatumFeld* dtedtAbfrage;
    QLabel* Label6;
    QPlainTextEdit* mmoBekannt;
    QLabel* Label7;
    QPlainTextEdit* mmoFremd;
    QPushButton* btnZurueck;
    QPushButton* btnSpeichern;

    void FormShow() override;
    void FachUndKategorieAktualisieren();
    void btnSpeichernClick();
    void btnZurueckClick();

private:
    TSitzung& Sitzung;
};
