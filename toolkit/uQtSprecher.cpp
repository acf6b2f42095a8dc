// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/uQtSprecher.h"

#include "store/uProtokoll.h"
#include "toolkit/uAnwendung.h"

#include <QDeadlineTimer>
#include <QTextToSpeech>
#include <QThread>
#include <QVoice>

namespace {

// At the end of the program a start that still hangs is not waited for longer than this.
constexpr int EndeFristMs = 2000;

const QString Startet = QStringLiteral("Die Sprachausgabe wird gestartet ...");
const QString KeinModul =
    QStringLiteral("Vorlesen ist nicht möglich: Es ist keine Sprachausgabe installiert.");
const QString KeinDienst =
    QStringLiteral("Vorlesen ist nicht möglich: Der Sprachdienst speech-dispatcher ist nicht erreichbar.");
const QString StartFehler =
    QStringLiteral("Vorlesen ist nicht möglich: Die Sprachausgabe lässt sich nicht starten.");
const QString KeineStimme = QStringLiteral("Vorlesen ist nicht möglich: Die Sprachausgabe hat keine Stimme.");
const QString KeineAntwort = QStringLiteral("Vorlesen ist nicht möglich: Die Sprachausgabe antwortet nicht.");

} // namespace

// The engine and everything that touches it, in the speaker's thread.
class TStimme : public QObject {
    Q_OBJECT
public:
    void Starten(const QString& motor) {
        if (QTextToSpeech::availableEngines().isEmpty() ||
            (!motor.isEmpty() && !QTextToSpeech::availableEngines().contains(motor))) {
            emit Gestartet(false, KeinModul);
            return;
        }
        Sprache = new QTextToSpeech(motor, this);
        const bool fehler = Sprache->state() == QTextToSpeech::Error;
        if (fehler)
            uProtokoll::Schreiben("Sprachausgabe " + Sprache->engine().toStdString() + ": " +
                                  Sprache->errorString().toStdString());
        // A service without a synthesizer, or without a voice for any language, starts with a fault
        // in its configuration.
        if ((fehler && Sprache->errorReason() == QTextToSpeech::ErrorReason::Configuration) ||
            (!fehler && Sprache->availableLocales().isEmpty())) {
            emit Gestartet(false, KeineStimme);
            return;
        }
        if (fehler) {
            emit Gestartet(false, Sprache->engine() == QLatin1String("speechd") ? KeinDienst : StartFehler);
            return;
        }
        connect(Sprache, &QTextToSpeech::errorOccurred, this,
                [](QTextToSpeech::ErrorReason, const QString& text) {
                    uProtokoll::Schreiben("Sprachausgabe: " + text.toStdString());
                });
        EigeneSprache = Sprache->locale();
        EigeneStimme = Sprache->voice();
        emit Gestartet(true, QString());
    }

    void Sprechen(const QString& text, const QString& sprachcode) {
        if (const auto sprache = PassendeSprache(Sprache->availableLocales(), sprachcode)) {
            if (Sprache->locale() != *sprache)
                Sprache->setLocale(*sprache);
        } else if (Sprache->locale() != EigeneSprache || Sprache->voice() != EigeneStimme) {
            Sprache->setLocale(EigeneSprache);
            Sprache->setVoice(EigeneStimme);
        }
        Sprache->stop();
        Sprache->say(text);
    }

signals:
    void Gestartet(bool bereit, const QString& grund);

private:
    QTextToSpeech* Sprache = nullptr;
    QLocale EigeneSprache; // the engine's own language and voice, for subjects without one
    QVoice EigeneStimme;
};

TQtSprecher::TQtSprecher(const QString& motor, int startFristMs, QObject* eltern)
    : ISprecher(eltern), Faden(new QThread), Stimme(new TStimme), FehlerGrund(Startet) {
    Stimme->moveToThread(Faden);
    connect(Faden, &QThread::finished, Stimme, &QObject::deleteLater);
    // Queued: the answer comes from the other thread, and a signal is never delivered to a receiver
    // that is gone, which a call posted to this object could not promise.
    connect(Stimme, &TStimme::Gestartet, this, &TQtSprecher::Gestartet, Qt::QueuedConnection);
    Frist.setSingleShot(true);
    connect(&Frist, &QTimer::timeout, this, MitBericht([this] {
        FehlerGrund = KeineAntwort;
        emit Geaendert();
    }));
    Faden->start();
    QMetaObject::invokeMethod(
        Stimme, [stimme = Stimme, motor] { stimme->Starten(motor); }, Qt::QueuedConnection);
    Frist.start(startFristMs);
}

TQtSprecher::~TQtSprecher() {
    Faden->quit();
    if (Faden->wait(QDeadlineTimer(EndeFristMs))) {
        delete Faden;
        return;
    }
    // The engine still hangs in its start: thread and engine are left to the end of the process, since
    // a running thread must not be destroyed.
    uProtokoll::Schreiben("Sprachausgabe: der Start antwortet nicht, das Programm wartet nicht darauf");
}

bool TQtSprecher::Verfuegbar() const {
    return Bereit;
}

QString TQtSprecher::Grund() const {
    return Bereit ? QString() : FehlerGrund;
}

void TQtSprecher::Sprechen(const QString& text, const std::string& sprachcode) {
    if (!Bereit || text.isEmpty())
        return;
    QMetaObject::invokeMethod(
        Stimme,
        [stimme = Stimme, text, code = QString::fromStdString(sprachcode)] { stimme->Sprechen(text, code); },
        Qt::QueuedConnection);
}

void TQtSprecher::Gestartet(bool bereit, const QString& grund) {
    Frist.stop();
    Bereit = bereit;
    FehlerGrund = grund;
    emit Geaendert();
}

std::optional<QLocale> PassendeSprache(const QList<QLocale>& vorhanden, const QString& sprachcode) {
    const QString code = sprachcode.trimmed();
    if (code.isEmpty())
        return std::nullopt;
    const QLocale gewuenscht(code);
    // QLocale makes an unknown code the C locale.
    if (gewuenscht.language() == QLocale::C || gewuenscht.language() == QLocale::AnyLanguage)
        return std::nullopt;
    for (const QLocale& sprache : vorhanden)
        if (sprache.name() == gewuenscht.name())
            return sprache;
    for (const QLocale& sprache : vorhanden)
        if (sprache.language() == gewuenscht.language())
            return sprache;
    return std::nullopt;
}

#include "uQtSprecher.moc"
