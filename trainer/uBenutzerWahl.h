// The user selection window: log in, create or delete a user.
#pragma once

#include <QDialog>

class TfrmBenutzerWahl : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBenutzerWahl(QWidget* eltern = nullptr);
};

extern TfrmBenutzerWahl* frmBenutzerWahl;
