#include "uBenutzerWahl.h"

TfrmBenutzerWahl* frmBenutzerWahl = nullptr;

TfrmBenutzerWahl::TfrmBenutzerWahl(QWidget* eltern) : QDialog(eltern) {}
