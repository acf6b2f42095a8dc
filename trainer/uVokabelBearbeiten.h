// The edit window: one entry, handed in by the review or management window.
#pragma once

#include <QDialog>

class TfrmVokabelBearbeiten : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVokabelBearbeiten(QWidget* eltern = nullptr);
};

extern TfrmVokabelBearbeiten* frmVokabelBearbeiten;
