#include "uVorVokabeltest.h"

TfrmVorVokabeltest* frmVorVokabeltest = nullptr;

TfrmVorVokabeltest::TfrmVorVokabeltest(QWidget* eltern) : QDialog(eltern) {}
