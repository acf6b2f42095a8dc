// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uSicherungFenster.h"

#include "store/uProtokoll.h"
#include "store/uSicherungsPlan.h"
#include "store/uSystem.h"
#include "store/uVokabelDatenbank.h"
#include "toolkit/uAnwendung.h"
#include "toolkit/uFensterHilfen.h"
#include "toolkit/uFormular.h"
#include "toolkit/uMeldung.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFutureWatcher>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <exception>
#include <stdexcept>

namespace {

using namespace std::chrono;

// So long a job may run without a sign; input meanwhile waits in the queue.
constexpr milliseconds Augenblick{200};
constexpr int Takt = 30; // ms between two looks at the progress
// Resolution of the bar: a share of 0.25 becomes the value 250 of 1000.
constexpr int Schritte = 1000;

const QString TextAnlegen = QStringLiteral("Sicherung wird angelegt …");

// Backups of a database in the per-user folder are for the owner's eyes only.
bool ImBenutzerOrdner(const std::string& datenbankpfad) {
    // The closing slash keeps a sibling folder out: with the folder "/a/daten", a database under
    // "/a/daten2/" does not match the prefix.
    const std::string ordner = uSystem::BenutzerDatenOrdner() + "/";
    return datenbankpfad.compare(0, ordner.size(), ordner) == 0;
}

// Takes the first entry for the newest, so it depends on SicherungenNachNamen listing the newest
// first. Without a backup the result is nullopt, not an error.
std::optional<uSicherung::TZeit> Neueste(const std::string& ordner) {
    const std::vector<uSicherung::TSicherung> sicherungen = uSicherung::SicherungenNachNamen(ordner);
    if (sicherungen.empty())
        return std::nullopt;
    return sicherungen.front().Zeit;
}

// Old backups that stay behind are no failure here: each one returned becomes a line in the log,
// led by vorsatz.
void Aufraeumen(const std::string& ordner, uSicherung::TZeit jetzt, const std::string& vorsatz) {
    for (const std::string& rest : uSicherung::Aufraeumen(ordner, jetzt))
        uProtokoll::Schreiben(vorsatz + rest);
}

// Until a job's window shows, clicks, keys and the window system's close wait: the change it comes before
// must not be asked for twice, nor anything else begun meanwhile, nor the window closed that the change
// belongs to. Painting and timers go on.
class TEingabeSperre : public QObject {
public:
    // Installed on the application object, the filter sees the events of all the windows. Qt drops
    // a filter when its object is destroyed, so the lifetime of this object is the length of the
    // block.
    TEingabeSperre() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* /*ziel*/, QEvent* ereignis) override {
        switch (ereignis->type()) {
        case QEvent::Close:
            // A close() called by the program is not spontaneous and goes through; only the close
            // that comes from the window system is held back.
            if (!ereignis->spontaneous())
                return false;
            // A close event starts out accepted, so it must be ignored as well as filtered, or the
            // window would still close.
            ereignis->ignore();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

// The time is taken when the job is asked for, not when it runs. A job that waits behind others is
// therefore judged by the moment of the request.
uSicherung::TSicherungsAuftrag SicherungsAuftrag(const TVokabelDatenbank& datenbank,
                                                 TSicherungsAnlass anlass) {
    uSicherung::TSicherungsAuftrag auftrag;
    auftrag.Datenbankpfad = datenbank.Datenbankpfad;
    auftrag.Anlass = anlass;
    auftrag.Zeit = uSicherung::Jetzt();
    auftrag.NurFuerBesitzer = ImBenutzerOrdner(datenbank.Datenbankpfad);
    return auftrag;
}

// One job: its work on a worker thread, its window once it takes longer than a moment, and what follows.
struct TSicherungsDienst::TJob {
    QString Text; // empty: in the background, without a window
    QString Titel = QStringLiteral("Sicherung");
    bool Abbrechbar = false;
    // Shared between the job, the worker thread and the button's handler, so that none of them
    // depends on the job object still being there.
    std::shared_ptr<std::atomic<bool>> Abbruch = std::make_shared<std::atomic<bool>>(false);
    QPointer<QWidget> Eltern;
    uSicherung::TArbeit Arbeit;
    TDanach Danach;

    // Written by the worker thread and read by the timer on the windows' thread, hence atomic. The
    // start value -1 stands for "no share reported yet".
    std::shared_ptr<std::atomic<double>> Anteil = std::make_shared<std::atomic<double>>(-1.0);
    QFutureWatcher<std::string> Waechter;
    QTimer Uhr;
    QElapsedTimer Seit;
    std::unique_ptr<TEingabeSperre> Sperre;
    std::unique_ptr<TfrmFortschritt> Fenster;

    // The timer is only prepared here. It starts in Sperren, so a job without a text has no ticks
    // and can never open a window unless MitFenster gives it a text.
    void Beobachten() {
        Seit.start();
        Uhr.setInterval(Takt);
        QObject::connect(&Uhr, &QTimer::timeout, &Uhr, [this] { Zeigen(); });
        if (!Text.isEmpty())
            Sperren();
    }

    // A job asked for with a window makes the one it waits for show that window.
    void MitFenster(const QString& text, QWidget* eltern) {
        // A job that already has a text keeps it, along with its parent and its clock.
        if (!Text.isEmpty())
            return;
        Text = text;
        Eltern = eltern;
        // The moment counts from this request, not from the start of the job: a background job
        // that has run for ten seconds still gets 200 ms to end before its window appears.
        Seit.start();
        Sperren();
    }

    void Sperren() {
        Sperre = std::make_unique<TEingabeSperre>();
        Uhr.start();
    }

    // Called at every tick. With ticks 30 ms apart and a limit of 200 ms the window comes at about
    // the seventh, near 210 ms; a job that ends sooner shows none.
    void Zeigen() {
        if (!Fenster && Seit.elapsed() >= Augenblick.count()) {
            // The window is modal: it takes over from the filter.
            Sperre.reset();
            Fenster = std::make_unique<TfrmFortschritt>(Titel, Text, Eltern);
            if (Abbrechbar)
                Fenster->AbbrechenAnbieten([abbruch = Abbruch] { abbruch->store(true); });
            Fenster->show();
        }
        if (Fenster)
            Fenster->Setzen(Anteil->load());
    }
};

TSicherungsDienst::TSicherungsDienst(const TVokabelDatenbank& datenbank) : Datenbank(datenbank) {
    // One job at a time runs.
    Faden.setMaxThreadCount(1);
}

// Jobs that still wait are dropped without having started.
TSicherungsDienst::~TSicherungsDienst() {
    Wartend.clear();
    if (Laufend)
        Laufend->Waechter.waitForFinished();
}

void TSicherungsDienst::BeiAnmeldung() {
    const uSicherung::TSicherungsAuftrag auftrag = SicherungsAuftrag(Datenbank, TSicherungsAnlass::Anmeldung);
    // A check from memory alone, which spares a second login on the same day the job.
    if (!uSicherung::AnmeldeSicherungFaellig(AnmeldungErledigt, auftrag.Zeit))
        return;
    // Noted before the job runs, so a backup that fails is not tried again at the next login of
    // the same day in this run.
    AnmeldungErledigt = floor<days>(auftrag.Zeit);
    ImHintergrund(
        [auftrag](const uSicherung::TFortschritt& fortschritt) {
            const std::string ordner = uSicherung::SicherungsOrdner(auftrag.Datenbankpfad);
            // The folder also knows backups from earlier runs of the program today, which
            // AnmeldungErledigt cannot. Looking there is left to the worker thread.
            if (uSicherung::AnmeldeSicherungVom(ordner, auftrag.Zeit))
                return;
            uSicherung::SicherungAnlegen(auftrag, fortschritt);
            const std::vector<std::string> fehler = uSicherung::Aufraeumen(ordner, auftrag.Zeit);
            if (!fehler.empty())
                throw std::runtime_error("Alte Sicherungen bleiben: " + fehler.front());
        },
        [](const std::string& fehler) {
            if (!fehler.empty())
                uProtokoll::Schreiben("Die Sicherung bei der Anmeldung konnte nicht angelegt werden: " +
                                      fehler);
        });
}

void TSicherungsDienst::ImHintergrund(uSicherung::TArbeit arbeit, TDanach danach) {
    // No text: no window, and nothing held back meanwhile.
    MitFortschritt(QString(), std::move(arbeit), nullptr, std::move(danach));
}

void TSicherungsDienst::VorAenderung(TSicherungsAnlass anlass, QWidget* eltern,
                                     std::function<void()> weiter) {
    const uSicherung::TSicherungsAuftrag auftrag = SicherungsAuftrag(Datenbank, anlass);
    const std::string ordner = uSicherung::SicherungsOrdner(auftrag.Datenbankpfad);
    // Decided once the jobs before it are done: the backup of the login may be the newest by then.
    auto arbeit = [auftrag, ordner](const uSicherung::TFortschritt& fortschritt) {
        // Returning without a backup counts as success: the message stays empty and weiter runs
        // without a question.
        if (!uSicherung::SicherungVorAenderungFaellig(auftrag.Anlass, Neueste(ordner), auftrag.Zeit))
            return;
        uSicherung::SicherungAnlegen(auftrag, fortschritt);
        // Here too: deleting old backups of a large collection takes a while. The backup is made whatever
        // the rotation finds.
        if (uSicherung::NachSicherungAufraeumen(auftrag.Anlass)) {
            // An exception that left the job here would be taken for a failed backup and bring up
            // the question, although the backup exists.
            try {
                Aufraeumen(ordner, auftrag.Zeit, "Alte Sicherung bleibt: ");
            } catch (const std::exception& fehler) {
                uProtokoll::Schreiben(std::string("Alte Sicherungen bleiben: ") + fehler.what());
            }
        }
    };
    // The window may be destroyed while the job runs; the pointer is then null instead of
    // dangling.
    QPointer<QWidget> fenster = eltern;
    auto danach = [fenster, weiter = std::move(weiter)](const std::string& fehler) {
        if (fehler.empty()) {
            weiter();
            return;
        }
        uProtokoll::Schreiben("Die Sicherung konnte nicht angelegt werden: " + fehler);
        QString grund = QString::fromStdString(fehler);
        // The question puts its own full stop after the reason: "Kein Platz." is cut to "Kein
        // Platz" so that two do not follow each other.
        while (grund.endsWith(QLatin1Char('.')))
            grund.chop(1);
        if (Meldung(QStringLiteral("Die Sicherung konnte nicht angelegt werden: %1. Trotzdem fortfahren?")
                        .arg(grund),
                    QStringLiteral("Sicherung"), TSymbol::Warnung, TKnoepfe::JaNein, fenster,
                    TAntwort::Nein) == TAntwort::Ja)
            weiter();
    };
    MitFortschritt(TextAnlegen, std::move(arbeit), eltern, std::move(danach));
}

// Returns without waiting for the job. Its outcome reaches the caller only through danach, which
// Beenden calls later.
void TSicherungsDienst::MitFortschritt(const QString& text, uSicherung::TArbeit arbeit, QWidget* eltern,
                                       TDanach danach, const QString& titel, bool abbrechbar) {
    auto job = std::make_unique<TJob>();
    job->Text = text;
    job->Titel = titel;
    job->Abbrechbar = abbrechbar;
    job->Eltern = eltern;
    job->Arbeit = std::move(arbeit);
    job->Danach = std::move(danach);
    Einreihen(std::move(job));
}

bool TSicherungsDienst::Beschaeftigt() const {
    // False while the last job's danach runs, unless that has asked for another job: Beenden
    // empties Laufend first.
    return Laufend || !Wartend.empty();
}

// The blocked thread delivers no finished signal, so Beenden is called directly. It starts the
// next job, which carries the loop through the whole queue, including jobs that a danach adds.
void TSicherungsDienst::Abwarten() {
    while (Laufend) {
        Laufend->Waechter.waitForFinished();
        Beenden();
    }
}

void TSicherungsDienst::Einreihen(std::unique_ptr<TJob> job) {
    // Has to come before the move below, which leaves job empty.
    if (Laufend && !job->Text.isEmpty())
        Laufend->MitFenster(job->Text, job->Eltern);
    Wartend.push_back(std::move(job));
    if (!Laufend)
        Starten();
}

// Call only while Laufend is empty; the assignment would otherwise destroy a job whose thread is
// still at work.
void TSicherungsDienst::Starten() {
    if (Wartend.empty())
        return;
    Laufend = std::move(Wartend.front());
    Wartend.pop_front();
    TJob& job = *Laufend;
    // Connected before the future is set, so that the end of a very short job is not missed.
    connect(&job.Waechter, &QFutureWatcher<std::string>::finished, this,
            MitBericht(this, &TSicherungsDienst::Beenden));
    // The thread gets the work itself and shares of the two flags, never the job, which belongs to
    // the windows' thread.
    job.Waechter.setFuture(QtConcurrent::run(&Faden, [arbeit = std::move(job.Arbeit), anteil = job.Anteil,
                                                      abbruch = job.Abbruch, haken = BeiFortschritt] {
        try {
            // Cancelling works only through these reports: the exception rises out of the job's
            // own call, so work that reports nothing more runs to its end.
            arbeit([anteil, abbruch, &haken](double wert) {
                anteil->store(wert);
                if (haken)
                    haken();
                if (abbruch->load())
                    throw uSicherung::TAbgebrochen();
            });
            return std::string();
        } catch (const std::exception& fehler) {
            // Exceptions end here and travel on as text, since an empty string is what marks
            // success.
            return std::string(fehler.what());
        } catch (...) {
            return std::string("Unbekannter Fehler");
        }
    }));
    job.Beobachten();
}

void TSicherungsDienst::Beenden() {
    // Abwarten may have ended the job before the watcher's signal arrives.
    if (!Laufend || !Laufend->Waechter.future().isFinished())
        return;
    // Laufend is emptied before danach is called, so a job asked for there can start at once
    // instead of waiting for this one.
    std::unique_ptr<TJob> job = std::move(Laufend);
    // A cancel clicked after the last report leaves this empty: the work is complete, and what
    // follows it still runs.
    const std::string fehler = job->Waechter.future().result();
    // A job the user cancelled has taken back what it did: nothing follows it.
    TDanach danach = job->Abbruch->load() && !fehler.empty() ? TDanach() : std::move(job->Danach);
    job.reset(); // the window goes before what follows asks anything
    if (danach)
        MitFehlerbericht([&] { danach(fehler); });
    // What followed may already have started a job, and Starten must not replace it.
    if (!Laufend)
        Starten();
    if (!Laufend)
        uSystem::SpeicherZurueckgeben();
    // Comes after every job, cancelled ones too, and possibly with the next already running;
    // Beschaeftigt tells whether all are done.
    emit Fertig();
}

TfrmFortschritt::TfrmFortschritt(const QString& titel, const QString& text, QWidget* eltern)
    : TFormular(eltern) {
    setWindowTitle(titel);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(360, 88);
    lblText = new QLabel(text, this);
    lblText->setGeometry(16, 12, 328, 24);
    pbFortschritt = new QProgressBar(this);
    pbFortschritt->setGeometry(16, 44, 328, 24);
    // With both ends at 0 Qt shows a busy bar without a value.
    pbFortschritt->setRange(0, 0);
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    // This lies below the window's height of 88; AbbrechenAnbieten makes room by raising it to
    // 120.
    btnAbbrechen->setGeometry(252, 80, 92, 28);
    btnAbbrechen->hide();
    if (eltern)
        UeberFensterMitte(*this, *eltern->window());
}

void TfrmFortschritt::Setzen(double anteil) {
    if (anteil < 0) {
        pbFortschritt->setRange(0, 0);
        return;
    }
    pbFortschritt->setRange(0, Schritte);
    // A share above 1 is held at the full bar: 1.2 gives 1000, and 0.4567 gives 456.
    pbFortschritt->setValue(static_cast<int>(std::min(anteil, 1.0) * Schritte));
}

void TfrmFortschritt::AbbrechenAnbieten(std::function<void()> abbrechen) {
    setFixedSize(360, 120);
    btnAbbrechen->show();
    // The click only asks for the end. The button is disabled against a second click, and the
    // window stays until the job has stopped and Beenden destroys it.
    connect(btnAbbrechen, &QPushButton::clicked, this, MitBericht([this, abbrechen = std::move(abbrechen)] {
                abbrechen();
                btnAbbrechen->setEnabled(false);
                lblText->setText(QStringLiteral("Wird abgebrochen …"));
            }));
}

// Escape calls reject, which in QDialog would hide the window and free the others while the job
// still runs.
void TfrmFortschritt::reject() {}
