// SPDX-License-Identifier: GPL-3.0-or-later
// Backups from the windows' side: the day's first one at login on a worker thread, the one before a change
// with its progress shown and a question when it fails, jobs that show their progress, and waiting for a
// backup still running when the program ends.
#pragma once

#include "store/uSicherung.h"

#include <QDialog>
#include <QString>

#include <string>

class QLabel;
class QProgressBar;
class QWidget;
class TVokabelDatenbank;

// At a login: unless a backup was made at a login today, one is made in the background, so that the login
// takes no longer. A failure only goes to the diagnostic log.
void SicherungBeiAnmeldung(const TVokabelDatenbank& datenbank);

// Before a change: makes a backup, after one still running in the background has ended. When it fails, the
// user is asked "Die Sicherung konnte nicht angelegt werden: <Grund>. Trotzdem fortfahren?" ("Nein" the
// default); false when the change is not to happen. Before a change in the management window a backup is
// made only when the newest one is older than uSicherung::VerwaltungsAbstand.
bool SicherungVorAenderung(TSicherungsAnlass anlass, const TVokabelDatenbank& datenbank, QWidget* eltern);

// The auftrag for a backup of this database now.
uSicherung::TSicherungsAuftrag SicherungsAuftrag(const TVokabelDatenbank& datenbank,
                                                 TSicherungsAnlass anlass);

// Runs the job on a worker thread once a backup still running in the background has ended. The windows
// keep being drawn; after a moment a window with the text and a progress bar shows that work goes on, and
// blocks the other windows until it is done. The message of the job's failure, empty on success.
std::string MitFortschritt(const QString& text, uSicherung::TLauf::TArbeit arbeit, QWidget* eltern);

// Waits for a backup still running in the background.
void SicherungenAbwarten();

// The window MitFortschritt shows. It cannot be closed: the work it stands for cannot be stopped halfway.
class TfrmFortschritt : public QDialog {
    Q_OBJECT
public:
    TfrmFortschritt(const QString& text, QWidget* eltern);

    QLabel* lblText;
    QProgressBar* pbFortschritt;

    void Setzen(double anteil);
    void reject() override;

protected:
    void closeEvent(QCloseEvent* ereignis) override;
};
