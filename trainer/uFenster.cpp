// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uFenster.h"

#include "store/uUtils.h"
#include "store/uVokabelDatenbank.h"
#include "store/uVokabeln.h"
#include "toolkit/uAnwendung.h"
#include "toolkit/uFensterHilfen.h"
#include "toolkit/uHilfe.h"
#include "trainer/uAbfrage.h"
#include "trainer/uBenutzerWahl.h"
#include "trainer/uDateiOeffnen.h"
#include "trainer/uEingabe.h"
#include "trainer/uEinstellungen.h"
#include "trainer/uExport.h"
#include "trainer/uImport.h"
#include "trainer/uImportVorschau.h"
#include "trainer/uIntervalle.h"
#include "trainer/uLernverlauf.h"
#include "trainer/uMain.h"
#include "trainer/uSicherungFenster.h"
#include "trainer/uSitzung.h"
#include "trainer/uStatistik.h"
#include "trainer/uVerwaltung.h"
#include "trainer/uVokabelBearbeiten.h"
#include "trainer/uVorAbfrage.h"
#include "trainer/uVorVokabeltest.h"

#include <QCoreApplication>
#include <QEvent>
#include <QRect>
#include <QTimer>

#include <chrono>
#include <exception>

namespace {

uint32_t TickCount() {
    auto seit = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(seit).count());
}

std::unique_ptr<TVokabelDatenbank> DatenbankOeffnen(const std::string& programmpfad) {
    // Held here until the database object takes it: a failure to open the database must not leave the
    // settings behind.
    auto einstellungen = std::make_unique<TEinstellungen>(
        programmpfad.empty() ? QCoreApplication::applicationFilePath().toStdString() : programmpfad);
    einstellungen->Laden();
    return std::make_unique<TVokabelDatenbank>(std::move(einstellungen));
}

template <typename T> void Freigeben(T*& fenster) {
    delete fenster;
    fenster = nullptr;
}

template <typename T, typename... Argumente> void Erzeugen(T*& fenster, Argumente&&... argumente) {
    if (!fenster)
        fenster = new T(std::forward<Argumente>(argumente)...);
}

} // namespace

TNachEreignis::TNachEreignis(QObject& ziel, QEvent::Type art, std::function<void()> danach)
    : QObject(&ziel), Art(art), Danach(std::move(danach)) {
    ziel.installEventFilter(this);
}

bool TNachEreignis::eventFilter(QObject* ziel, QEvent* ereignis) {
    if (ereignis->type() == Art && ziel == parent()) {
        ziel->removeEventFilter(this);
        QTimer::singleShot(0, ziel, MitBericht(std::move(Danach)));
        deleteLater();
    }
    return false;
}

TProgramm::TProgramm(const std::string& programmpfad) : EigeneDB(DatenbankOeffnen(programmpfad)) {
    Datenbank = EigeneDB.get();
    SitzungAnlegen();
}

TProgramm::TProgramm(TVokabelDatenbank& datenbank) : Datenbank(&datenbank) {
    SitzungAnlegen();
}

void TProgramm::SitzungAnlegen() {
    // The review window's shuffling relies on this seed.
    ZufallInitialisieren(TickCount());
    SetDatenordner(QString::fromStdString(Datenbank->Einstellungen->Speicherpfad));
    Sicherungen = std::make_unique<TSicherungsDienst>(*Datenbank);
    SitzungWert = std::make_unique<TSitzung>(*Datenbank, *Sicherungen);
}

TProgramm::~TProgramm() {
    Freigeben();
}

TVokabelDatenbank& TProgramm::DB() {
    return *Datenbank;
}

TFensterVerzeichnis& TProgramm::Fenster() {
    return SitzungWert->Fenster;
}

TDateiOeffnen& TProgramm::Dateien() {
    return *DateienWert;
}

void TProgramm::Erzeugen(bool alle) {
    TFensterVerzeichnis& f = Fenster();
    // The main window is every other window's parent; the login stands alone, with its own task-bar
    // button while the main window is hidden.
    if (!f.frmMain) {
        f.frmMain = new TfrmMain(Sitzung());
        // Where the program started with the login alone and the login ended at once.
        QObject::connect(f.frmMain, &TfrmMain::FensterBenoetigt, f.frmMain,
                         MitBericht([this] { UebrigeErzeugen(); }));
        DateienWert = new TDateiOeffnen(Sitzung(), f.frmMain);
        DateiAblageAnnehmen(*f.frmMain,
                            [dateien = DateienWert](const QString& pfad) { dateien->Oeffnen(pfad); });
    }
    ::Erzeugen(f.frmBenutzerWahl, Sitzung(), f.frmMain);
    if (alle)
        UebrigeErzeugen();
    else
        // In the first pause after the login was drawn.
        new TNachEreignis(*f.frmBenutzerWahl, QEvent::Paint, [this] { UebrigeErzeugen(); });
}

void TProgramm::UebrigeErzeugen() {
    TSitzung& sitzung = Sitzung();
    TFensterVerzeichnis& f = Fenster();
    ::Erzeugen(f.frmVorAbfrage, sitzung, f.frmMain);
    ::Erzeugen(f.frmAbfrage, sitzung, f.frmMain);
    ::Erzeugen(f.frmEingabe, sitzung, f.frmMain);
    ::Erzeugen(f.frmStatistik, sitzung, f.frmMain);
    ::Erzeugen(f.frmVorVokabeltest, sitzung, f.frmMain);
    ::Erzeugen(f.frmEinstellungen, sitzung, f.frmMain);
    ::Erzeugen(f.frmExport, sitzung, f.frmMain);
    ::Erzeugen(f.frmImport, sitzung, f.frmMain);
    ::Erzeugen(f.frmImportVorschau, f.frmMain);
    ::Erzeugen(f.frmVerwaltung, sitzung, f.frmMain);
    ::Erzeugen(f.frmVokabelBearbeiten, sitzung, f.frmMain);
    ::Erzeugen(f.frmLernverlauf, sitzung, f.frmMain);
    ::Erzeugen(f.frmIntervalle, sitzung, f.frmMain);
    MitHauptfensterVerbinden();
}

void TProgramm::MitHauptfensterVerbinden() {
    TFensterVerzeichnis& f = Fenster();
    if (!f.frmMain)
        return;
    // However the review is left, the main window's due line then tells what it has left due.
    if (f.frmAbfrage && VerbundeneAbfrage != f.frmAbfrage) {
        QObject::connect(f.frmAbfrage, &TfrmAbfrage::Verlassen, f.frmMain,
                         MitBericht(f.frmMain, &TfrmMain::FaelligeAnzeigen));
        VerbundeneAbfrage = f.frmAbfrage;
    }
    // However the import window is left, the main window comes back with the due line of what was
    // imported.
    if (f.frmImport && VerbundenerImport != f.frmImport) {
        QObject::connect(f.frmImport, &TfrmImport::Geschlossen, f.frmMain, MitBericht([haupt = f.frmMain] {
                             haupt->show();
                             haupt->raise();
                             haupt->FaelligeAnzeigen();
                         }));
        DateiAblageAnnehmen(*f.frmImport,
                            [import = f.frmImport](const QString& pfad) { import->DateiWaehlen(pfad); });
        VerbundenerImport = f.frmImport;
    }
}

void TProgramm::Freigeben() {
    if (SitzungWert) {
        TFensterVerzeichnis& f = Fenster();
        // In reverse order, so that no window outlives what its destructor may still use.
        ::Freigeben(f.frmIntervalle);
        ::Freigeben(f.frmLernverlauf);
        ::Freigeben(f.frmVokabelBearbeiten);
        ::Freigeben(f.frmVerwaltung);
        ::Freigeben(f.frmImportVorschau);
        ::Freigeben(f.frmImport);
        ::Freigeben(f.frmExport);
        ::Freigeben(f.frmEinstellungen);
        ::Freigeben(f.frmVorVokabeltest);
        ::Freigeben(f.frmStatistik);
        ::Freigeben(f.frmEingabe);
        ::Freigeben(f.frmAbfrage);
        ::Freigeben(f.frmVorAbfrage);
        ::Freigeben(f.frmBenutzerWahl);
        ::Freigeben(f.frmMain);
    }
    // The backups still running end before the database goes.
    SitzungWert.reset();
    Sicherungen.reset();
    EigeneDB.reset();
}

std::unique_ptr<TProgramm> ProgrammStarten(const std::string& programmpfad, bool uebrigeSpaeter) {
    try {
        auto programm = std::make_unique<TProgramm>(programmpfad);
        programm->Erzeugen(!uebrigeSpaeter);
        return programm;
    } catch (const std::exception& fehler) {
        FehlerMelden(fehler.what());
    }
    return nullptr;
}
