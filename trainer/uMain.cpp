// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uMain.h"

#include "csv/uExport.h"
#include "csv/uImport.h"
#include "store/uUtils.h"
#include "store/uVokabelDatenbank.h"
#include "store/uVokabeln.h"
#include "toolkit/uFensterHilfen.h"
#include "toolkit/uHilfe.h"
#include "toolkit/uModal.h"
#include "toolkit/uSchrift.h"
#include "toolkit/uSicherungFenster.h"
#include "trainer/uAbfrage.h"
#include "trainer/uBenutzerWahl.h"
#include "trainer/uEingabe.h"
#include "trainer/uEinstellungen.h"
#include "trainer/uFenster.h"
#include "trainer/uStatistik.h"
#include "trainer/uVerwaltung.h"
#include "trainer/uVorAbfrage.h"
#include "trainer/uVorVokabeltest.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include <chrono>
#include <memory>

TEinstellungen* Einstellungen = nullptr;
TVokabelDatenbank* VokabelDB = nullptr;
bool Angemeldet = false;
bool BenutzerGewaehlt = false;
std::string AbfrageSQL;
bool IstVokabeltest = false;
TfrmMain* frmMain = nullptr;

namespace {

uint32_t TickCount() {
    auto seit = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(seit).count());
}

// The windows are all created at start; a test that builds only a few of them still gets a main window
// whose buttons do nothing for the missing ones.
void Oeffnen(QDialog* fenster) {
    if (fenster)
        ModalZeigen(*fenster);
}

} // namespace

TfrmMain::TfrmMain(QWidget* eltern)
    : TfrmMain(QCoreApplication::applicationFilePath().toStdString(), eltern) {}

TfrmMain::TfrmMain(const std::string& programmpfad, QWidget* eltern) : QWidget(eltern) {
    ControlsAnlegen();
    FormCreate(programmpfad);
}

void TfrmMain::ControlsAnlegen() {
    setWindowTitle(QStringLiteral("Lernquirl II"));
    setFixedSize(497, 409);
    BildschirmMitte(*this);
    MitSchriftWachsen(*this);

    Label9 = TitelLabel(this, 8, 6);
    lblFaellig = Beschriftung(QStringLiteral("Fälligkeit..."), 16, 40, this);

    btnAbfrage = Knopf(this, QStringLiteral("Abfrage"), QRect(8, 64, 480, 40));
    btnEingabe = Knopf(this, QStringLiteral("Eingabe"), QRect(8, 112, 480, 40));
    btnVokabeltest = Knopf(this, QStringLiteral("Vokabeltest"), QRect(8, 160, 480, 40));
    btnVerwaltung = Knopf(this, QStringLiteral("Verwaltung"), QRect(8, 216, 480, 40));
    btnStatistik = Knopf(this, QStringLiteral("Statistik"), QRect(8, 264, 232, 40));
    btnEinstellungen = Knopf(this, QStringLiteral("Einstellungen"), QRect(256, 264, 232, 40));
    btnImport = Knopf(this, QStringLiteral("Import"), QRect(8, 312, 232, 40));
    btnExport = Knopf(this, QStringLiteral("Export"), QRect(256, 312, 232, 40));
    btnAbmelden = Knopf(this, QStringLiteral("<= Benutzer wechseln"), QRect(256, 360, 232, 40));

    Tabreihenfolge({btnAbfrage, btnEingabe, btnStatistik, btnVerwaltung, btnVokabeltest, btnEinstellungen,
                    btnImport, btnExport, btnAbmelden});
    ReturnNurAufKnopf(*this);
    HilfeTaste(*this, QStringLiteral("hauptfenster"));

    connect(btnAbfrage, &QPushButton::clicked, this, &TfrmMain::btnAbfrageClick);
    connect(btnEingabe, &QPushButton::clicked, this, &TfrmMain::btnEingabeClick);
    connect(btnVokabeltest, &QPushButton::clicked, this, &TfrmMain::btnVokabeltestClick);
    connect(btnVerwaltung, &QPushButton::clicked, this, &TfrmMain::btnVerwaltungClick);
    connect(btnStatistik, &QPushButton::clicked, this, &TfrmMain::btnStatistikClick);
    connect(btnEinstellungen, &QPushButton::clicked, this, &TfrmMain::btnEinstellungenClick);
    connect(btnImport, &QPushButton::clicked, this, &TfrmMain::btnImportClick);
    connect(btnExport, &QPushButton::clicked, this, &TfrmMain::btnExportClick);
    connect(btnAbmelden, &QPushButton::clicked, this, &TfrmMain::btnAbmeldenClick);
}

void TfrmMain::FormCreate(const std::string& programmpfad) {
    // The review window's shuffling relies on this seed.
    ZufallInitialisieren(TickCount());
    // Held here until the database object takes it: a failure to open the database must not leave
    // the settings behind.
    auto einstellungen = std::make_unique<TEinstellungen>(programmpfad);
    einstellungen->Laden();
    TEinstellungen* geladen = einstellungen.get();
    VokabelDB = new TVokabelDatenbank(std::move(einstellungen));
    Einstellungen = geladen;
    SetDatenordner(QString::fromStdString(geladen->Speicherpfad));
    Angemeldet = false;
}

TfrmMain::~TfrmMain() {
    SicherungenAbwarten();
    delete VokabelDB;
    VokabelDB = nullptr;
    Einstellungen = nullptr;
}

void TfrmMain::showEvent(QShowEvent* ereignis) {
    QWidget::showEvent(ereignis);
    if (ereignis->spontaneous())
        return;
    // The login hides this window, which must not happen while Qt is still showing it: it starts from the
    // event loop instead. Once logged in, showing only refreshes the due line, which may happen right away.
    if (Angemeldet)
        FormShow();
    else
        QTimer::singleShot(0, this, &TfrmMain::FormShow);
}

void TfrmMain::FormShow() {
    Anmelden();
    if (Angemeldet)
        FaelligeAnzeigen();
}

void TfrmMain::closeEvent(QCloseEvent* ereignis) {
    // Until the settings are written the window stays: an error on the way leaves it open.
    ereignis->ignore();
    bool schliessen = true;
    FormCloseQuery(schliessen);
    if (!schliessen)
        return;
    ereignis->accept();
    ProgrammBeenden();
}

void TfrmMain::FormCloseQuery(bool& schliessen) {
    Einstellungen->Speichern();
    schliessen = true;
}

void TfrmMain::Anmelden() {
    if (Angemeldet)
        return;
    hide();
    ModalZeigen(*frmBenutzerWahl);
    if (!BenutzerGewaehlt)
        return; // the login asked for the end of the program
    // Where the program started with the login alone and the login ended at once.
    UebrigeFensterErzeugen();
    // A file made by an older copy gets the indexes of the lists and counts here, once.
    VokabelDB->IndizesAnlegen();
    Angemeldet = true;
    SicherungBeiAnmeldung(*VokabelDB);
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TfrmMain::FaelligeAnzeigen() {
    // Counted by the database: the entries themselves are not needed.
    const int64_t anzahl = VokabelDB->GibFaelligeAnzahl();
    if (anzahl == 0)
        lblFaellig->setText(QStringLiteral("Heute sind keine Vokabeln fällig."));
    else if (anzahl == 1)
        lblFaellig->setText(QStringLiteral("Heute ist 1 Vokabel fällig."));
    else
        lblFaellig->setText(QStringLiteral("Heute sind %1 Vokabeln fällig.").arg(anzahl));
    lblFaellig->adjustSize();
}

// The review window refreshes the due line itself, however it is left.
void TfrmMain::btnAbfrageClick() {
    Oeffnen(frmVorAbfrage);
}

void TfrmMain::btnEingabeClick() {
    Oeffnen(frmEingabe);
    FaelligeAnzeigen();
}

void TfrmMain::btnVokabeltestClick() {
    Oeffnen(frmVorVokabeltest);
}

void TfrmMain::btnVerwaltungClick() {
    Oeffnen(frmVerwaltung);
}

void TfrmMain::btnStatistikClick() {
    Oeffnen(frmStatistik);
}

void TfrmMain::btnEinstellungenClick() {
    Oeffnen(frmEinstellungen);
    Anmelden(); // a restore from the settings window has logged the user out
}

// Closing the import window brings the main window back with a fresh due line (wired in FensterErzeugen).
void TfrmMain::btnImportClick() {
    Oeffnen(frmImport);
}

void TfrmMain::btnExportClick() {
    Oeffnen(frmExport);
}

void TfrmMain::btnAbmeldenClick() {
    Angemeldet = false;
    frmBenutzerWahl->Abmelden();
    Anmelden();
}
