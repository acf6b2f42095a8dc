// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics window: the number of entries in each card box, counted anew at every showing off the
// windows' thread (the heading shows at once, the six lines once they are counted), and the way to the
// progress window.
#pragma once

#include "toolkit/uFormular.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class THintergrundLeser;

class TSitzung;

class TfrmStatistik : public TFormular<QDialog> {
    Q_OBJECT
public:
    explicit TfrmStatistik(TSitzung& sitzung, QWidget* eltern = nullptr);

    QLabel* Label1;
    QListWidget* lstStatistik;
    QPushButton* btnZuruck;
    QPushButton* btnLernverlauf;
    THintergrundLeser* Leser; // counts the boxes

    void FormShow() override;
    void btnZuruckClick();
    void btnLernverlaufClick();

private:
    TSitzung& Sitzung;
};
