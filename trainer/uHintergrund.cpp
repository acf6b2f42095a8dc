// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uHintergrund.h"

#include "store/uVokabelDatenbank.h"
#include "toolkit/uAnwendung.h"

#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <stdexcept>
#include <string>

struct THintergrundLeser::TLauf {
    uint64_t Nummer = 0;
    QFutureWatcher<std::function<void()>> Waechter;
};

THintergrundLeser::THintergrundLeser(const TVokabelDatenbank& vorbild, QObject* eltern)
    : QObject(eltern), Vorbild(vorbild) {
    // One thread: the reader's connection serves one job at a time.
    Faden.setMaxThreadCount(1);
}

THintergrundLeser::~THintergrundLeser() {
    Abbrechen();
    Faden.waitForDone();
}

void THintergrundLeser::Starten(TAuftrag auftrag) {
    if (!Leser)
        Leser = std::make_shared<TVokabelDatenbank>(Vorbild, TVokabelDatenbank::TNurLesen{});
    // What an older job still reads is of no use any more.
    Abbrechen();
    auto lauf = std::make_unique<TLauf>();
    lauf->Nummer = ++*Neueste;
    connect(&lauf->Waechter, &QFutureWatcher<std::function<void()>>::finished, this,
            [this, nummer = lauf->Nummer] { Liefern(nummer); });
    lauf->Waechter.setFuture(QtConcurrent::run(
        &Faden,
        [auftrag = std::move(auftrag), leser = Leser, neueste = Neueste, nummer = lauf->Nummer,
         benutzer = Vorbild.AktuellerBenutzer]() -> std::function<void()> {
            // Lifted before the look at the number: a stop asked for after it is this job's.
            leser->Fortsetzen();
            if (neueste->load() != nummer)
                return {};
            // An error is raised again on the windows' thread, where the report can show it. Whatever the job
            // left, the reader holds no lock afterwards.
            std::function<void()> liefern;
            try {
                leser->AktuellerBenutzer = benutzer;
                liefern = auftrag(*leser);
            } catch (const std::exception& fehler) {
                liefern = [meldung = std::string(fehler.what())] { throw std::runtime_error(meldung); };
            } catch (...) {
                liefern = [] { throw std::runtime_error("Unbekannter Fehler"); };
            }
            leser->Fortsetzen();
            return liefern;
        }));
    Laufend = std::move(lauf);
}

void THintergrundLeser::Liefern(uint64_t nummer) {
    if (!Laufend || Laufend->Nummer != nummer)
        return;
    const std::function<void()> liefern = Laufend->Waechter.future().result();
    Laufend.reset();
    if (liefern)
        MitFehlerbericht(liefern);
    emit Geliefert();
}

void THintergrundLeser::Abbrechen() {
    if (!Laufend)
        return;
    ++*Neueste;
    Leser->Unterbrechen();
    Laufend.reset(); // its result is never delivered
}

bool THintergrundLeser::Beschaeftigt() const {
    return Laufend != nullptr;
}

void THintergrundLeser::Abwarten() {
    if (!Laufend)
        return;
    // Not QFuture::waitForFinished: it would run a job that has not begun on this thread, beside the one the
    // worker still runs on the same connection.
    const QFuture<std::function<void()>> zukunft = Laufend->Waechter.future();
    while (!zukunft.isFinished())
        QThread::msleep(1);
    Liefern(Laufend->Nummer);
}
