#include "uEinstellungen.h"

TfrmEinstellungen* frmEinstellungen = nullptr;

TfrmEinstellungen::TfrmEinstellungen(QWidget* eltern) : QDialog(eltern) {}
