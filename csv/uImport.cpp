#include "uImport.h"

TfrmImport* frmImport = nullptr;

TfrmImport::TfrmImport(QWidget* eltern) : QDialog(eltern) {}
