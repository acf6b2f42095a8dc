#include "uVerwaltung.h"

TfrmVerwaltung* frmVerwaltung = nullptr;

TfrmVerwaltung::TfrmVerwaltung(QWidget* eltern) : QDialog(eltern) {}
