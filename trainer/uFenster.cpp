// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uFenster.h"

#include "csv/uExport.h"
#include "csv/uImport.h"
#include "csv/uImportVorschau.h"
#include "toolkit/uAnwendung.h"
#include "toolkit/uFensterHilfen.h"
#include "trainer/uAbfrage.h"
#include "trainer/uBenutzerWahl.h"
#include "trainer/uEingabe.h"
#include "trainer/uEinstellungen.h"
#include "trainer/uLernverlauf.h"
#include "trainer/uMain.h"
#include "trainer/uStatistik.h"
#include "trainer/uVerwaltung.h"
#include "trainer/uVokabelBearbeiten.h"
#include "trainer/uVorAbfrage.h"
#include "trainer/uVorVokabeltest.h"

#include <QCoreApplication>
#include <QEvent>
#include <QRect>
#include <QTimer>

#include <exception>
#include <utility>

namespace {

std::function<void()> ProgrammEndeFunktion;

template <typename T> void Freigeben(T*& fenster) {
    delete fenster;
    fenster = nullptr;
}

void HauptfensterErzeugen(const std::string& programmpfad) {
    // The main window creates the settings and the database object; every later window may use both.
    frmMain = programmpfad.empty() ? new TfrmMain : new TfrmMain(programmpfad);
}

template <typename T, typename... Argumente> void Erzeugen(T*& fenster, Argumente&&... argumente) {
    if (!fenster)
        fenster = new T(std::forward<Argumente>(argumente)...);
}

// Makes the other windows in the first pause after the login was drawn, and is gone.
class TNachDemErstenBild : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override {
        if (ereignis->type() == QEvent::Paint) {
            ziel->removeEventFilter(this);
            QTimer::singleShot(0, frmMain, [] { UebrigeFensterErzeugen(); });
            deleteLater();
        }
        return false;
    }
};

} // namespace

void FensterErzeugen(const std::string& programmpfad) {
    HauptfensterErzeugen(programmpfad);
    UebrigeFensterErzeugen();
}

void UebrigeFensterErzeugen() {
    Erzeugen(frmVorAbfrage, frmMain);
    Erzeugen(frmAbfrage, frmMain);
    Erzeugen(frmEingabe, frmMain);
    Erzeugen(frmStatistik, frmMain);
    Erzeugen(frmVorVokabeltest, frmMain);
    Erzeugen(frmEinstellungen, frmMain);
    Erzeugen(frmExport, *VokabelDB, frmMain);
    if (!frmImport) {
        frmImport = new TfrmImport(*VokabelDB, frmMain);
        // However the import window is left, the main window comes back with the due line of what was
        // imported.
        QObject::connect(frmImport, &TfrmImport::Geschlossen, frmMain, [haupt = frmMain] {
            haupt->show();
            haupt->raise();
            haupt->FaelligeAnzeigen();
        });
    }
    // The login stands alone: it has its own task-bar button while the main window is hidden.
    Erzeugen(frmBenutzerWahl);
    Erzeugen(frmImportVorschau, frmMain);
    Erzeugen(frmVerwaltung, frmMain);
    Erzeugen(frmVokabelBearbeiten, frmMain);
    Erzeugen(frmLernverlauf, frmMain);
}

void FensterFreigeben() {
    // In reverse order, so that no window outlives the database object its destructor may still use.
    Freigeben(frmLernverlauf);
    Freigeben(frmVokabelBearbeiten);
    Freigeben(frmVerwaltung);
    Freigeben(frmImportVorschau);
    Freigeben(frmBenutzerWahl);
    Freigeben(frmImport);
    Freigeben(frmExport);
    Freigeben(frmEinstellungen);
    Freigeben(frmVorVokabeltest);
    Freigeben(frmStatistik);
    Freigeben(frmEingabe);
    Freigeben(frmAbfrage);
    Freigeben(frmVorAbfrage);
    Freigeben(frmMain);
}

bool ProgrammStarten(const std::string& programmpfad, bool uebrigeSpaeter) {
    try {
        if (!uebrigeSpaeter) {
            FensterErzeugen(programmpfad);
            return true;
        }
        HauptfensterErzeugen(programmpfad);
        Erzeugen(frmBenutzerWahl);
        // Made once the login has drawn itself; the main window makes them should the login end before.
        frmBenutzerWahl->installEventFilter(new TNachDemErstenBild(frmBenutzerWahl));
        return true;
    } catch (const std::exception& fehler) {
        FehlerMelden(fehler.what());
    }
    FensterFreigeben();
    return false;
}

void ProgrammBeenden() {
    if (ProgrammEndeFunktion)
        ProgrammEndeFunktion();
    else
        QCoreApplication::exit(0); // leaves every nested modal loop as well
}

void SetProgrammEndeFunktion(std::function<void()> funktion) {
    ProgrammEndeFunktion = std::move(funktion);
}

QLabel* TitelLabel(QWidget* eltern, int links, int oben) {
    return Ueberschrift(QStringLiteral("Lernquirl II"), QRect(links, oben, 183, 23), eltern);
}
