// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uTeilLesen.h"

#include "store/uProtokoll.h"
#include "store/uSystem.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace uTeilLesen {

std::optional<std::pair<int64_t, int64_t>> Schluesselgrenzen(uSqlite::TVerbindung& verbindung,
                                                             const std::string& tabelle,
                                                             const std::string& schluessel) {
    uSqlite::TAnweisung grenzen(verbindung, "SELECT (SELECT MIN(" + schluessel + ") FROM " + tabelle +
                                                "), (SELECT MAX(" + schluessel + ") FROM " + tabelle + ")");
    std::optional<std::pair<int64_t, int64_t>> ergebnis;
    if (grenzen.Schritt() && !grenzen.IstNull(0))
        ergebnis.emplace(grenzen.Ganzzahl(0), grenzen.Ganzzahl(1));
    grenzen.Zuruecksetzen();
    return ergebnis;
}

std::size_t HoechstensTeile() {
    return std::clamp<std::size_t>(uSystem::Prozessorkerne(), 1, uGrenzen::MaxTeile);
}

namespace {

// Other connections can share the work: the machine has more than one core, the database is a file, and
// this connection holds no write back that they would not see.
bool TeileMoeglich(uSqlite::TVerbindung& verbindung) {
    return HoechstensTeile() > 1 && !verbindung.Pfad().empty() &&
           sqlite3_txn_state(verbindung.Handle(), "main") != SQLITE_TXN_WRITE;
}

} // namespace

bool Nebeneinander(uSqlite::TVerbindung& verbindung, std::size_t anzahl, const TArbeit& arbeit,
                   const std::function<void()>& nebenbei) {
    if (anzahl == 0 || !TeileMoeglich(verbindung)) {
        if (nebenbei)
            nebenbei();
        return false;
    }
    const std::string pfad = verbindung.Pfad();
    // The read group takes the shared lock and keeps it until the jobs are done: no other program can write
    // in between, so every job reads the same state as this connection.
    uSqlite::TLeseGruppe gruppe(verbindung);
    verbindung.Ausfuehren("SELECT 1 FROM sqlite_master LIMIT 1");
    std::atomic<bool> gescheitert{false};
    // A stop of the caller's connection (a newer search, say) reaches the jobs' connections as well: the
    // caller waits for them in short steps and passes it on.
    std::mutex schutz;
    std::condition_variable beendet;
    std::vector<uSqlite::TVerbindung*> laufende(anzahl, nullptr);
    std::size_t fertig = 0;
    bool angehalten = false;
    std::vector<std::thread> faeden;
    faeden.reserve(anzahl);
    for (std::size_t nummer = 0; nummer < anzahl; ++nummer) {
        faeden.emplace_back([&, nummer] {
            try {
                uSqlite::TVerbindung eigene(pfad, uGrenzen::TeilWartezeitMs, uSqlite::TVerbindung::THelfer{});
                struct TAngemeldet {
                    std::mutex& Schutz;
                    uSqlite::TVerbindung*& Platz;
                    ~TAngemeldet() {
                        const std::lock_guard sperre(Schutz);
                        Platz = nullptr;
                    }
                };
                {
                    const std::lock_guard sperre(schutz);
                    laufende[nummer] = &eigene;
                    if (angehalten)
                        eigene.Abbrechen();
                }
                const TAngemeldet angemeldet{schutz, laufende[nummer]};
                uSqlite::TLeseGruppe eigeneGruppe(eigene);
                arbeit(eigene, nummer);
            } catch (const std::exception&) {
                gescheitert = true;
            }
            const std::lock_guard sperre(schutz);
            ++fertig;
            beendet.notify_one();
        });
    }
    // The caller's own work meanwhile; what it throws comes once the jobs are done.
    std::exception_ptr nebenbeiFehler;
    if (nebenbei) {
        try {
            nebenbei();
        } catch (...) {
            nebenbeiFehler = std::current_exception();
        }
    }
    {
        std::unique_lock sperre(schutz);
        while (fertig < anzahl) {
            beendet.wait_for(sperre, std::chrono::milliseconds(2));
            if (!angehalten && verbindung.IstAbgebrochen()) {
                angehalten = true;
                for (uSqlite::TVerbindung* laufend : laufende)
                    if (laufend)
                        laufend->Abbrechen();
            }
        }
    }
    for (std::thread& faden : faeden)
        faden.join();
    if (nebenbeiFehler)
        std::rethrow_exception(nebenbeiFehler);
    // Stopped: the caller's own connection, stopped as well, ends the read at its next statement.
    if (angehalten)
        return false;
    if (gescheitert) {
        uProtokoll::Schreiben("Lesen in Teilen gescheitert; es wird in einem Stück gelesen.");
        return false;
    }
    return true;
}

std::size_t InTeilenLesen(uSqlite::TVerbindung& verbindung, const std::string& tabelle,
                          const std::string& schluessel, const std::string& sql, const TTeil& lesen,
                          const std::function<void()>& nebenbei) {
    const std::size_t teile = HoechstensTeile();
    auto ohneTeile = [&]() -> std::size_t {
        if (nebenbei)
            nebenbei();
        return 0;
    };
    // Not even the bounds are read where the parts cannot run.
    if (!TeileMoeglich(verbindung))
        return ohneTeile();
    // Reading the bounds takes the shared lock, which the read group keeps for the parts.
    uSqlite::TLeseGruppe gruppe(verbindung);
    const auto grenzen = Schluesselgrenzen(verbindung, tabelle, schluessel);
    if (!grenzen)
        return ohneTeile();
    const int64_t erster = grenzen->first, letzter = grenzen->second;
    if (letzter - erster + 1 < AbSchluesseln)
        return ohneTeile();

    if (uProtokoll::Eingeschaltet())
        uProtokoll::Schreiben(sql + " (in " + std::to_string(teile) + " Teilen)");
    const int64_t breite = (letzter - erster) / static_cast<int64_t>(teile) + 1;
    const bool gelesen = Nebeneinander(
        verbindung, teile,
        [&](uSqlite::TVerbindung& eigene, std::size_t teil) {
            const int64_t von = erster + static_cast<int64_t>(teil) * breite;
            const int64_t bis = teil + 1 == teile ? letzter : von + breite - 1;
            uSqlite::TAnweisung abfrage(eigene, sql);
            abfrage.Binden(1, von);
            abfrage.Binden(2, bis);
            lesen(abfrage, teil);
            abfrage.Zuruecksetzen();
        },
        nebenbei);
    return gelesen ? teile : 0;
}

} // namespace uTeilLesen
