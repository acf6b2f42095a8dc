// SPDX-License-Identifier: GPL-3.0-or-later
// The reminder's one window: counts the entries due today for every registered user when it is created,
// lists the users that have any, and starts the trainer on request, waiting for it to end.
#pragma once

#include "toolkit/uFormular.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

struct TFaelligeVokabeln {
    std::string Benutzer;
    int32_t Anzahl = 0; // at least 1
};

using TFaelligeListe = std::vector<TFaelligeVokabeln>;

// One element per user with due entries, in the order of the registry.
extern TFaelligeListe FaelligeListe;

// Opens the settings and the database for the given program file, counts the due entries of every
// registered user and closes both again; writes "<name><count>" to the diagnostic log per listed user. The
// data folder it read is the one the help's about page names.
TFaelligeListe FaelligeZaehlen(const std::string& programmpfad);
// The same, appending each listed user to liste as soon as it is counted, so that a failure on the way
// leaves the users counted before it in the list.
void FaelligeZaehlen(const std::string& programmpfad, TFaelligeListe& liste);

// "Lernquirl" with the extension of the given program file, in that file's directory.
QString TrainerpfadErmitteln(const QString& programmpfad);

// Runs the program without arguments, in this process's working directory and environment, and waits for
// its end. 0 when it ran; otherwise the system's error number of the failed start.
int ProgrammAusfuehren(const QString& pfad);

class TfrmMain : public TFormular<QWidget> {
    Q_OBJECT
public:
    // The program file decides where the settings are looked for and where the trainer is expected.
    explicit TfrmMain(const QString& programmpfad = QString(), QWidget* eltern = nullptr);
    ~TfrmMain() override;

    QLabel* Label1;
    QLabel* Label2;
    QTableWidget* strgrdBenutzer;
    QPushButton* btnBeenden;
    QPushButton* btnStarten;

    QString Trainerpfad;

    void FormCreate(const QString& programmpfad);
    void FormShow() override;
    void btnBeendenClick();
    void btnStartenClick();
};

extern TfrmMain* frmMain;
