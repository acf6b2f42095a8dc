// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uMain.h"

#include "store/uUtils.h"
#include "store/uVokabelDatenbank.h"
#include "toolkit/uAnwendung.h"
#include "toolkit/uFensterHilfen.h"
#include "toolkit/uHilfe.h"
#include "toolkit/uModal.h"
#include "trainer/uBenutzerWahl.h"
#include "trainer/uEingabe.h"
#include "trainer/uEinstellungen.h"
#include "trainer/uExport.h"
#include "trainer/uHintergrund.h"
#include "trainer/uImport.h"
#include "trainer/uSicherungFenster.h"
#include "trainer/uSitzung.h"
#include "trainer/uStatistik.h"
#include "trainer/uVerwaltung.h"
#include "trainer/uVorAbfrage.h"
#include "trainer/uVorVokabeltest.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// The windows are all created at start; a test that builds only a few of them still gets a main window
// whose buttons do nothing for the missing ones.
void Oeffnen(QDialog* fenster) {
    if (fenster)
        ModalZeigen(*fenster);
}

} // namespace

TfrmMain::TfrmMain(TSitzung& sitzung, QWidget* eltern) : TFormular(eltern), Sitzung(sitzung) {
    ControlsAnlegen();
    Leser = new THintergrundLeser(Sitzung.DB, this);
}

void TfrmMain::ControlsAnlegen() {
    setWindowTitle(QStringLiteral("Lernquirl II"));
    setFixedSize(497, 409);
    BildschirmMitte(*this);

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
    Kurztaste(*this, QKeySequence(Qt::CTRL | Qt::Key_I), *btnImport);
    Kurztaste(*this, QKeySequence(Qt::CTRL | Qt::Key_E), *btnExport);

    connect(btnAbfrage, &QPushButton::clicked, this, MitBericht(this, &TfrmMain::btnAbfrageClick));
    connect(btnEingabe, &QPushButton::clicked, this, MitBericht(this, &TfrmMain::btnEingabeClick));
    connect(btnVokabeltest, &QPushButton::clicked, this, MitBericht(this, &TfrmMain::btnVokabeltestClick));
    connect(btnVerwaltung, &QPushButton::clicked, this, MitBericht(this, &TfrmMain::btnVerwaltungClick));
    connect(btnStatistik, &QPushButton::clicked, this, MitBericht(this, &TfrmMain::btnStatistikClick));
    connect(btnEinstellungen, &QPushButton::clicked, this,
            MitBericht(this, &TfrmMain::btnEinstellungenClick));
    connect(btnImport, &QPushButton::clicked, this, MitBericht(this, &TfrmMain::btnImportClick));
    connect(btnExport, &QPushButton::clicked, this, MitBericht(this, &TfrmMain::btnExportClick));
    connect(btnAbmelden, &QPushButton::clicked, this, MitBericht(this, &TfrmMain::btnAbmeldenClick));
}

void TfrmMain::FormShow() {
    // The login hides this window, which must not happen while Qt is still showing it: it starts from the
    // event loop instead. Once logged in, showing only refreshes the due line, which may happen right away.
    if (Sitzung.Angemeldet)
        FaelligeAnzeigen();
    else
        QTimer::singleShot(0, this, MitBericht(this, &TfrmMain::AnmeldenUndZeigen));
}

void TfrmMain::AnmeldenUndZeigen() {
    Anmelden();
    if (Sitzung.Angemeldet)
        FaelligeAnzeigen();
}

// Until the settings are written the window stays: an error on the way leaves it open.
void TfrmMain::FormCloseQuery(bool& schliessen) {
    Sitzung.Einstellungen.Speichern();
    schliessen = true;
    ProgrammBeenden();
}

void TfrmMain::Anmelden() {
    if (Sitzung.Angemeldet)
        return;
    hide();
    Oeffnen(Sitzung.Fenster.frmBenutzerWahl);
    if (!Sitzung.BenutzerGewaehlt)
        return; // the login asked for the end of the program
    emit FensterBenoetigt();
    // A file made by an older copy gets the indexes of the lists and counts here, once, in the background:
    // on a large file that takes seconds, and everything works without them meanwhile, only slower.
    Sitzung.Sicherungen.ImHintergrund(
        [pfad = Sitzung.DB.Datenbankpfad, benutzer = Sitzung.DB.AktuellerBenutzer](
            const uSicherung::TFortschritt&) { TVokabelDatenbank::IndizesAnlegen(pfad, benutzer); });
    Sitzung.Angemeldet = true;
    Sitzung.Sicherungen.BeiAnmeldung();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    emit AnmeldungFertig();
}

void TfrmMain::FaelligeAnzeigen() {
    // Counted by the database, off the windows' thread: on a large collection that reads much of the table;
    // the line shows what it showed until the count is there.
    Leser->Lesen([](TVokabelDatenbank& db) { return db.GibFaelligeAnzahl(); },
                 [this](int64_t anzahl) {
                     if (anzahl == 0)
                         lblFaellig->setText(QStringLiteral("Heute sind keine Vokabeln fällig."));
                     else if (anzahl == 1)
                         lblFaellig->setText(QStringLiteral("Heute ist 1 Vokabel fällig."));
                     else
                         lblFaellig->setText(QStringLiteral("Heute sind %1 Vokabeln fällig.").arg(anzahl));
                     lblFaellig->adjustSize();
                 });
}

// The review window refreshes the due line itself, however it is left.
void TfrmMain::btnAbfrageClick() {
    Oeffnen(Sitzung.Fenster.frmVorAbfrage);
}

void TfrmMain::btnEingabeClick() {
    Oeffnen(Sitzung.Fenster.frmEingabe);
    FaelligeAnzeigen();
}

void TfrmMain::btnVokabeltestClick() {
    Oeffnen(Sitzung.Fenster.frmVorVokabeltest);
}

void TfrmMain::btnVerwaltungClick() {
    Oeffnen(Sitzung.Fenster.frmVerwaltung);
}

void TfrmMain::btnStatistikClick() {
    Oeffnen(Sitzung.Fenster.frmStatistik);
}

void TfrmMain::btnEinstellungenClick() {
    Oeffnen(Sitzung.Fenster.frmEinstellungen);
    Anmelden(); // a restore from the settings window has logged the user out
}

// Closing the import window brings the main window back with a fresh due line (wired where the windows are
// made).
void TfrmMain::btnImportClick() {
    Oeffnen(Sitzung.Fenster.frmImport);
}

void TfrmMain::btnExportClick() {
    Oeffnen(Sitzung.Fenster.frmExport);
}

void TfrmMain::btnAbmeldenClick() {
    Sitzung.Abmelden();
    Anmelden();
}
