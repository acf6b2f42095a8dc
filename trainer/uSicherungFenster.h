// SPDX-License-Identifier: GPL-3.0-or-later
// Backups from the windows' side: the day's first one at login in the background, the one before a change
// with its progress shown and a question when it fails, and other jobs of the kind (a restore) that show
// their progress. Each job runs on a worker thread while the windows keep being drawn; what follows it runs
// on the window's thread once it has ended. One job runs at a time, in the order they were asked for.
#pragma once

#include "store/uSicherung.h"
#include "toolkit/uFormular.h"

#include <QDialog>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;
class TVokabelDatenbank;

// The job for a backup of this database now.
uSicherung::TSicherungsAuftrag SicherungsAuftrag(const TVokabelDatenbank& datenbank,
                                                 TSicherungsAnlass anlass);

class TSicherungsDienst : public QObject {
    Q_OBJECT
public:
    // What follows a job, with the message of its failure (empty on success).
    using TDanach = std::function<void(const std::string& fehler)>;

    explicit TSicherungsDienst(const TVokabelDatenbank& datenbank);
    ~TSicherungsDienst() override; // waits for the job that runs; what was to follow it no longer happens

    // At a login: unless a backup was made at a login today, one is made in the background, so that the
    // login takes no longer. A failure only goes to the diagnostic log.
    void BeiAnmeldung();
    // A job in the background, without a window, like the day's backup: in turn with the others.
    void ImHintergrund(uSicherung::TArbeit arbeit, TDanach danach = {});

    // Before a change: makes a backup, once the jobs before it have ended, then runs weiter. When it fails,
    // the user is asked "Die Sicherung konnte nicht angelegt werden: <Grund>. Trotzdem fortfahren?" ("Nein"
    // the default), and weiter runs only on "Ja". Before a change in the management window a backup is
    // made only when the newest one is older than uSicherung::VerwaltungsAbstand; weiter then runs as soon
    // as the jobs before it are done.
    void VorAenderung(TSicherungsAnlass anlass, QWidget* eltern, std::function<void()> weiter);

    // Runs the job once the jobs before it have ended; after a moment a window titled titel with the text
    // and a progress bar shows that work goes on, and blocks the other windows until it is done. Then
    // danach. The bar moves as the job reports its share; until it reports one it only shows that work goes
    // on. A job that writes through the windows' own database object may do so: nothing else uses it
    // meanwhile, as long as the window that asked reads nothing from it (a grid shows no rows meanwhile).
    // With abbrechbar the window offers "Abbrechen": the job's progress then raises uSicherung::TAbgebrochen,
    // the job takes back what it did, and danach does not run.
    void MitFortschritt(const QString& text, uSicherung::TArbeit arbeit, QWidget* eltern, TDanach danach,
                        const QString& titel = QStringLiteral("Sicherung"), bool abbrechbar = false);

    // Runs on a job's thread at each of its reports of progress, before it looks whether it was cancelled:
    // tests hold a job there until they have clicked. Empty otherwise; taken by each job as it starts.
    static inline std::function<void()> BeiFortschritt;

    // True while a job runs or waits.
    bool Beschaeftigt() const;
    // Waits for every job that runs or waits, each followed by what follows it (tests, the end of a run).
    void Abwarten();

signals:
    // A job and what followed it have ended.
    void Fertig();

private:
    struct TJob;
    const TVokabelDatenbank& Datenbank;
    // A thread of the service's own, not one of Qt's shared pool: on a machine with one core that pool has
    // one thread, and the painting of the windows, which hands work to it, would wait for the job.
    QThreadPool Faden;
    std::unique_ptr<TJob> Laufend;
    std::deque<std::unique_ptr<TJob>> Wartend;
    // The day whose login backup this run has seen to.
    std::optional<std::chrono::local_days> AnmeldungErledigt;

    void Einreihen(std::unique_ptr<TJob> job);
    void Starten();
    void Beenden();
};

// The window a job shows while it runs. It cannot be closed: the work it stands for cannot be stopped
// halfway.
class TfrmFortschritt : public TFormular<QDialog> {
    Q_OBJECT
public:
    TfrmFortschritt(const QString& titel, const QString& text, QWidget* eltern);

    QLabel* lblText;
    QProgressBar* pbFortschritt;
    QPushButton* btnAbbrechen; // only where the job can be cancelled

    void FormShow() override {}
    void FormCloseQuery(bool& schliessen) override { schliessen = false; }
    // The share done, 0 to 1; below 0: not known, the bar only shows that work goes on.
    void Setzen(double anteil);
    // Shows "Abbrechen" below the bar; a click calls abbrechen once and says that the job is being ended.
    void AbbrechenAnbieten(std::function<void()> abbrechen);
    void reject() override;
};
