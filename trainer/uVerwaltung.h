// The management window: the whole collection, sorted, searched and bulk-edited.
#pragma once

#include <QDialog>

class TfrmVerwaltung : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVerwaltung(QWidget* eltern = nullptr);
};

extern TfrmVerwaltung* frmVerwaltung;
