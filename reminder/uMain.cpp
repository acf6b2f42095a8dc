// SPDX-License-Identifier: GPL-3.0-or-later
#include "reminder/uMain.h"

#include "store/uBenutzer.h"
#include "store/uProtokoll.h"
#include "store/uUtils.h"
#include "store/uVokabelDatenbank.h"
#include "toolkit/uAnwendung.h"
#include "toolkit/uBildschirmleser.h"
#include "toolkit/uFensterHilfen.h"
#include "toolkit/uHilfe.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>

#include <cerrno>
#include <exception>
#include <memory>
#include <unistd.h>

TFaelligeListe FaelligeListe;
TfrmMain* frmMain = nullptr;

void FaelligeZaehlen(const std::string& programmpfad, TFaelligeListe& liste) {
    auto einstellungen = std::make_unique<TEinstellungen>(programmpfad);
    einstellungen->Laden();
    SetDatenordner(QString::fromStdString(einstellungen->Speicherpfad));
    TVokabelDatenbank datenbank(std::move(einstellungen));
    for (const std::string& benutzer : datenbank.Benutzerdatenbank().Benutzerliste) {
        datenbank.SetBenutzer(benutzer);
        // The database counts the rows the due template selects; the entries themselves are never needed.
        const auto anzahl = static_cast<int32_t>(datenbank.GibFaelligeAnzahl());
        if (anzahl == 0)
            continue;
        liste.push_back({benutzer, anzahl});
        uProtokoll::Schreiben(benutzer + std::to_string(anzahl));
    }
}

TFaelligeListe FaelligeZaehlen(const std::string& programmpfad) {
    TFaelligeListe liste;
    FaelligeZaehlen(programmpfad, liste);
    return liste;
}

QString TrainerpfadErmitteln(const QString& programmpfad) {
    const QFileInfo programm(programmpfad);
    const QString endung = programm.suffix();
    return programm.absolutePath() + QStringLiteral("/Lernquirl") +
           (endung.isEmpty() ? QString() : QStringLiteral(".") + endung);
}

namespace {

// The system's error number of a start that did not come about. QProcess names only the kind of failure;
// for a program that failed to start, the file itself tells the usual reasons: missing or not to be run
// (access gives the number), a folder, or nothing the system can load as a program.
int StartFehlernummer(const QString& pfad, QProcess::ProcessError fehler) {
    if (fehler != QProcess::FailedToStart)
        return ETIMEDOUT; // Timedout, the only other failure waitForStarted knows
    if (access(QFile::encodeName(pfad).constData(), X_OK) != 0)
        return errno;
    if (QFileInfo(pfad).isDir())
        return EACCES;
    return ENOEXEC;
}

} // namespace

int ProgrammAusfuehren(const QString& pfad) {
    QProcess prozess;
    // The trainer talks to the same terminal as the reminder; nothing of its output is collected here.
    prozess.setProcessChannelMode(QProcess::ForwardedChannels);
    prozess.setInputChannelMode(QProcess::ForwardedInputChannel);
    prozess.start(pfad, QStringList());
    if (!prozess.waitForStarted(-1))
        return StartFehlernummer(pfad, prozess.error());
    prozess.waitForFinished(-1);
    return 0;
}

TfrmMain::TfrmMain(const QString& programmpfad, QWidget* eltern) : TFormular(eltern) {
    setWindowTitle(QStringLiteral("Lernquirl - Fällige Vokabeln"));
    setFixedSize(374, 240);

    Label1 = Ueberschrift(QStringLiteral("Fällige Vokabeln"), QRect(8, 8, 182, 23), this);

    Label2 = new QLabel(QStringLiteral("Heute sind für die folgenden Benutzer Vokabeln fällig:"), this);
    Label2->setGeometry(16, 40, 337, 15);

    strgrdBenutzer = new QTableWidget(0, 2, this);
    strgrdBenutzer->setGeometry(16, 64, 344, 120);
    strgrdBenutzer->setHorizontalHeaderLabels(
        {QStringLiteral("Benutzer"), QStringLiteral("Anzahl Vokabeln")});
    strgrdBenutzer->setColumnWidth(0, 200);
    strgrdBenutzer->setColumnWidth(1, 110);
    strgrdBenutzer->verticalHeader()->hide();
    strgrdBenutzer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Benennen(*strgrdBenutzer, *Label2);

    btnBeenden = Knopf(this, QStringLiteral("Beenden"), QRect(16, 192, 120, 42));
    btnStarten = Knopf(this, QStringLiteral("Lernquirl starten"), QRect(200, 192, 160, 42));

    ReturnNurAufKnopf(*this);
    HilfeTaste(*this, QStringLiteral("erinnerung"));

    connect(btnBeenden, &QPushButton::clicked, this, MitBericht(this, &TfrmMain::btnBeendenClick));
    connect(btnStarten, &QPushButton::clicked, this, MitBericht(this, &TfrmMain::btnStartenClick));

    BildschirmMitte(*this);

    FormCreate(programmpfad.isEmpty() ? QCoreApplication::applicationFilePath() : programmpfad);
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::FormCreate(const QString& programmpfad) {
    Trainerpfad = TrainerpfadErmitteln(programmpfad);
    FaelligeListe.clear();
    // Created outside the event loop, so the error report is called here rather than by the application.
    // The users counted before a failure stay listed.
    try {
        FaelligeZaehlen(programmpfad.toStdString(), FaelligeListe);
    } catch (const std::exception& fehler) {
        FehlerMelden(fehler.what());
    }
    // With nobody due the program entry ends at once and never shows this window.
}

void TfrmMain::FormShow() {
    strgrdBenutzer->setRowCount(static_cast<int>(FaelligeListe.size()));
    for (std::size_t i = 0; i < FaelligeListe.size(); ++i) {
        const auto zeile = static_cast<int>(i);
        strgrdBenutzer->setItem(zeile, 0,
                                new QTableWidgetItem(QString::fromStdString(FaelligeListe[i].Benutzer)));
        strgrdBenutzer->setItem(zeile, 1, new QTableWidgetItem(QString::number(FaelligeListe[i].Anzahl)));
    }
}

void TfrmMain::btnBeendenClick() {
    QCoreApplication::quit();
}

void TfrmMain::btnStartenClick() {
    hide();
    QCoreApplication::processEvents();
    const int fehlernummer = ProgrammAusfuehren(Trainerpfad);
    if (fehlernummer == 0) {
        close();
        // A hidden window's closing alone does not end the application.
        QCoreApplication::quit();
        return;
    }
    FehlerMelden("Failed to execute " + Trainerpfad.toStdString() + " : " + std::to_string(fehlernummer));
    // Hidden and without a trainer nothing would ever end the reminder: the user gets the list back.
    show();
}
