// The review window: asks the entries of AbfrageSQL and judges the answers.
#pragma once

#include <QDialog>

class TfrmAbfrage : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbfrage(QWidget* eltern = nullptr);
};

extern TfrmAbfrage* frmAbfrage;
