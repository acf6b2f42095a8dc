// The entry window: new entries typed in series under one subject and category.
#pragma once

#include <QDialog>

class TfrmEingabe : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEingabe(QWidget* eltern = nullptr);
};

extern TfrmEingabe* frmEingabe;
