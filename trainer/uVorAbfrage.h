// The review set-up window: which subjects' due entries to review.
#pragma once

#include <QDialog>

class TfrmVorAbfrage : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVorAbfrage(QWidget* eltern = nullptr);
};

extern TfrmVorAbfrage* frmVorAbfrage;
