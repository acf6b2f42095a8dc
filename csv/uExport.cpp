/*
 * Constructs the export dialog and defines its global pointer, initially null.
 */
#include "uExport.h"

TfrmExport* frmExport = nullptr;

TfrmExport::TfrmExport(QWidget* eltern) : QDialog(eltern) {}
