#include "uAbfrage.h"

TfrmAbfrage* frmAbfrage = nullptr;

TfrmAbfrage::TfrmAbfrage(QWidget* eltern) : QDialog(eltern) {}
