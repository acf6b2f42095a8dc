// The edit window: one entry, handed in by the review or management window.
#pragma once

#include <QDialog>

class TVokabel;

class TfrmVokabelBearbeiten : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVokabelBearbeiten(QWidget* eltern = nullptr);

    TVokabel* Vokabel = nullptr; // the entry to edit; set by the caller before every showing, never owned
};

extern TfrmVokabelBearbeiten* frmVokabelBearbeiten;
