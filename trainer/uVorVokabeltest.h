// The vocabulary test set-up window: subject, category and creation period.
#pragma once

#include <QDialog>

class TfrmVorVokabeltest : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVorVokabeltest(QWidget* eltern = nullptr);
};

extern TfrmVorVokabeltest* frmVorVokabeltest;
