#include "uVorAbfrage.h"

TfrmVorAbfrage* frmVorAbfrage = nullptr;

TfrmVorAbfrage::TfrmVorAbfrage(QWidget* eltern) : QDialog(eltern) {}
