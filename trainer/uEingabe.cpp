#include "uEingabe.h"

TfrmEingabe* frmEingabe = nullptr;

TfrmEingabe::TfrmEingabe(QWidget* eltern) : QDialog(eltern) {}
