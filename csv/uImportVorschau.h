// The import preview: the entries an import would create.
#pragma once

#include <QDialog>

class TfrmImportVorschau : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImportVorschau(QWidget* eltern = nullptr);
};

extern TfrmImportVorschau* frmImportVorschau;
