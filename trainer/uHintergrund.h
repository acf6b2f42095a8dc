// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the database off the windows' thread: a window asks for what needs the whole table (a count, the
// figures of a chart, the keys of a review) and shows it once it is read, while it stays painted and
// answers meanwhile. Each reader has a database object of its own that only reads (its own connection to
// the file) and one worker thread, so that its jobs run one after the other; a newer job interrupts the one
// that runs, whose result is then dropped, and a reader that goes (with its window) ends its job first.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

class TVokabelDatenbank;

class THintergrundLeser : public QObject {
    Q_OBJECT
public:
    // Reads what vorbild reads, as its current user at the time of each job.
    explicit THintergrundLeser(const TVokabelDatenbank& vorbild, QObject* eltern = nullptr);
    ~THintergrundLeser() override; // interrupts the job that runs and waits for it; nothing is delivered

    // Runs arbeit(datenbank) on the worker; fertig(result) runs on the windows' thread once it is done,
    // unless a newer job or Abbrechen came meanwhile. An error of either goes to the error report.
    template <typename Arbeit, typename Fertig> void Lesen(Arbeit arbeit, Fertig fertig) {
        Starten([arbeit = std::move(arbeit),
                 fertig = std::move(fertig)](TVokabelDatenbank& datenbank) mutable -> std::function<void()> {
            auto ergebnis = arbeit(datenbank);
            return [fertig = std::move(fertig), ergebnis = std::move(ergebnis)]() mutable {
                fertig(std::move(ergebnis));
            };
        });
    }

    // Interrupts the job that runs; its result is dropped.
    void Abbrechen();
    // True from Lesen until its result was delivered or dropped.
    bool Beschaeftigt() const;
    // Waits for the job that runs and delivers its result at once (tests, and a window that needs the whole
    // before it can go on).
    void Abwarten();

signals:
    // A result was delivered.
    void Geliefert();

private:
    // Runs on the worker: reads, and gives back what is to happen on the windows' thread.
    using TAuftrag = std::function<std::function<void()>(TVokabelDatenbank& datenbank)>;
    struct TLauf;

    const TVokabelDatenbank& Vorbild;
    std::shared_ptr<TVokabelDatenbank> Leser;
    QThreadPool Faden;
    std::unique_ptr<TLauf> Laufend;
    // The number of the newest job; a job that was overtaken before it began does not begin.
    std::shared_ptr<std::atomic<uint64_t>> Neueste = std::make_shared<std::atomic<uint64_t>>(0);

    void Starten(TAuftrag auftrag);
    void Liefern(uint64_t nummer);
};
