// The import window: maps the columns of a CSV file onto the fields.
#pragma once

#include <QDialog>

class TfrmImport : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImport(QWidget* eltern = nullptr);
};

extern TfrmImport* frmImport;
