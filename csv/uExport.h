// The export window: which entries and fields go into a CSV file.
#pragma once

#include <QDialog>

class TfrmExport : public QDialog {
    Q_OBJECT
public:
    explicit TfrmExport(QWidget* eltern = nullptr);
};

extern TfrmExport* frmExport;
