// The statistics window: the number of entries in each card box, counted anew at every showing.
#pragma once

#include "toolkit/uFormular.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

class TfrmStatistik : public TFormular<QDialog> {
    Q_OBJECT
public:
    explicit TfrmStatistik(QWidget* eltern = nullptr);

    QLabel* Label1;
    QListWidget* lstStatistik;
    QPushButton* btnZuruck;

    void FormShow() override;
    void btnZuruckClick();
};

extern TfrmStatistik* frmStatistik;
