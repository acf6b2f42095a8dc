// SPDX-License-Identifier: GPL-3.0-or-later
// The settings window: storage location and the six box intervals, written to the settings file at once.
#pragma once

#include "store/uUtils.h"
#include "toolkit/uFormular.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TSitzung;

class TfrmEinstellungen : public TFormular<QDialog> {
    Q_OBJECT
public:
    explicit TfrmEinstellungen(TSitzung& sitzung, QWidget* eltern = nullptr);

    QLabel* Label1;
    QGroupBox* rgrpSpeicherort;
    QRadioButton* rbProgrammverzeichnis;      // index 0
    QRadioButton* rbBenutzerdatenverzeichnis; // index 1
    QGroupBox* grb1;
    QLabel *Label2, *Label3, *Label4, *Label5, *Label6, *Label7; // "Kartei 1" ... "Kartei 6"
    QLineEdit *edtKartei1, *edtKartei2, *edtKartei3, *edtKartei4, *edtKartei5, *edtKartei6;
    QPushButton* btnAbbrechen;
    QPushButton* btnOK;

    // Index of the chosen storage location, -1 with none.
    int SpeicherortIndex() const;

    void FormShow() override;
    // True when the key press is to be discarded.
    static bool edtKarteiKeyPress(const QString& zeichen);
    void btnOKClick();
    void btnAbbrechenClick();

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    TSitzung& Sitzung;
    std::array<QLineEdit*, KarteiAnzahl> KarteiFelder() const;
};

// The decimal text of a signed 32-bit number; raises "\"<text>\" is an invalid integer" for anything else.
int32_t GanzzahlAusText(const std::string& text);
