// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's speech engine behind ISprecher. The engine starts in a thread of its own: connecting to the speech
// service can take seconds (the service may first have to be started) or, with a service that hangs,
// never return, and no window may wait for it. Until it has started, and when it never does, nothing is
// spoken and Grund says why.
#pragma once

#include "toolkit/uSprache.h"

#include <QList>
#include <QLocale>
#include <QTimer>

#include <optional>

class QThread;
class TStimme;

class TQtSprecher : public ISprecher {
    Q_OBJECT
public:
    // Long enough for the speech service to be started on first use (about three seconds here).
    static constexpr int StartFristMs = 15000;

    // motor: the name of a Qt speech plug-in (speechd, flite); empty for Qt's first one. A start that
    // takes longer than startFristMs counts as an engine that does not answer, until it ends after all.
    explicit TQtSprecher(const QString& motor = QString(), int startFristMs = StartFristMs,
                         QObject* eltern = nullptr);
    ~TQtSprecher() override;

    bool Verfuegbar() const override;
    QString Grund() const override;
    void Sprechen(const QString& text, const std::string& sprachcode) override;

private:
    QThread* Faden;
    TStimme* Stimme; // lives in Faden
    bool Bereit = false;
    QString FehlerGrund;
    QTimer Frist; // after it a start still running counts as an engine that does not answer
    void Gestartet(bool bereit, const QString& grund);
};

// Of the engine's languages the one for the code: the same locale (fr_FR for fr, as QLocale completes a
// bare language), else the first of the same language; nothing for an empty or unknown code.
std::optional<QLocale> PassendeSprache(const QList<QLocale>& vorhanden, const QString& sprachcode);
