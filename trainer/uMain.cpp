#include "uMain.h"

#include "uUtils.h"
#include "uVokabelDatenbank.h"

TEinstellungen* Einstellungen = nullptr;
TVokabelDatenbank* VokabelDB = nullptr;
bool Angemeldet = false;
bool BenutzerGewaehlt = false;
std::string AbfrageSQL;
bool IstVokabeltest = false;
TfrmMain* frmMain = nullptr;

TfrmMain::TfrmMain(QWidget* eltern) : QWidget(eltern) {}

TfrmMain::~TfrmMain() = default;

void TfrmMain::FaelligeAnzeigen() {}

void TfrmMain::Anmelden() {}
