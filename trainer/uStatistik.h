// The statistics window: the number of entries in each card box, counted anew at every showing.
#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

class TfrmStatistik : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStatistik(QWidget* eltern = nullptr);

    QLabel* Label1;
    QListWidget* lstStatistik;
    QPushButton* btnZuruck;

    void FormShow();
    void btnZuruckClick();

protected:
    void showEvent(QShowEvent* ereignis) override;
};

extern TfrmStatistik* frmStatistik;
