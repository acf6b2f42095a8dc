#include "uStatistik.h"

TfrmStatistik* frmStatistik = nullptr;

TfrmStatistik::TfrmStatistik(QWidget* eltern) : QDialog(eltern) {}
