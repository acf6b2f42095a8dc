#include "uFenster.h"

#include "uAbfrage.h"
#include "uBenutzerWahl.h"
#include "uEingabe.h"
#include "uEinstellungen.h"
#include "uExport.h"
#include "uImport.h"
#include "uImportVorschau.h"
#include "uMain.h"
#include "uStatistik.h"
#include "uVerwaltung.h"
#include "uVokabelBearbeiten.h"
#include "uVorAbfrage.h"
#include "uVorVokabeltest.h"

void FensterErzeugen() {
    // The main window creates the settings and the database object; every later window may use both.
    frmMain = new TfrmMain;
    frmVorAbfrage = new TfrmVorAbfrage(frmMain);
    frmAbfrage = new TfrmAbfrage(frmMain);
    frmEingabe = new TfrmEingabe(frmMain);
    frmStatistik = new TfrmStatistik(frmMain);
    frmVorVokabeltest = new TfrmVorVokabeltest(frmMain);
    frmEinstellungen = new TfrmEinstellungen(frmMain);
    frmExport = new TfrmExport(frmMain);
    frmImport = new TfrmImport(frmMain);
    // The login stands alone: it has its own task-bar button while the main window is hidden.
    frmBenutzerWahl = new TfrmBenutzerWahl;
    frmImportVorschau = new TfrmImportVorschau(frmMain);
    frmVerwaltung = new TfrmVerwaltung(frmMain);
    frmVokabelBearbeiten = new TfrmVokabelBearbeiten(frmMain);
}
