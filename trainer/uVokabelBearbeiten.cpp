#include "uVokabelBearbeiten.h"

TfrmVokabelBearbeiten* frmVokabelBearbeiten = nullptr;

TfrmVokabelBearbeiten::TfrmVokabelBearbeiten(QWidget* eltern) : QDialog(eltern) {}
