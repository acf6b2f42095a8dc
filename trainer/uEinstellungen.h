// The settings window: storage location and the six box intervals.
#pragma once

#include <QDialog>

class TfrmEinstellungen : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEinstellungen(QWidget* eltern = nullptr);
};

extern TfrmEinstellungen* frmEinstellungen;
