/*
 * Defines the global dialog pointer, null at first, and a constructor that only passes its parent
 * to QDialog.
 */
#include "uImportVorschau.h"

TfrmImportVorschau* frmImportVorschau = nullptr;

TfrmImportVorschau::TfrmImportVorschau(QWidget* eltern) : QDialog(eltern) {}
