// The statistics window: the number of entries in each card box.
#pragma once

#include <QDialog>

class TfrmStatistik : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStatistik(QWidget* eltern = nullptr);
};

extern TfrmStatistik* frmStatistik;
