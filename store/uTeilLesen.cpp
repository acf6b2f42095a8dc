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

std::size_t HoechstensTeile() {
    return std::clamp<std::size_t>(uSystem::Prozessorkerne(), 1, uGrenzen::MaxTeile);
}

std::size_t InTeilenLesen(uSqlite::TVerbindung& verbindung, const std::string& tabelle,
                          const std::string& schluessel, const std::string& sql, const TTeil& lesen,
                          const std::function<void()>& nebenbei) {
    const std::size_t teile = HoechstensTeile();
    const std::string pfad = verbindung.Pfad();
    auto ohneTeile = [&]() -> std::size_t {
        if (nebenbei)
            nebenbei();
        return 0;
    };
    // The parts see only what is in the file: not what a write group of this connection holds back.
    if (teile < 2 || pfad.empty() || sqlite3_txn_state(verbindung.Handle(), "main") == SQLITE_TXN_WRITE)
        return ohneTeile();
    // Reading the bounds takes the shared lock, and the read group keeps it until the parts are done: no
    // other program can write in between, so every part reads the same state as this connection.
    uSqlite::TLeseGruppe gruppe(verbindung);
    uSqlite::TAnweisung grenzen(verbindung, "SELECT (SELECT MIN(" + schluessel + ") FROM " + tabelle +
                                                "), (SELECT MAX(" + schluessel + ") FROM " + tabelle + ")");
    if (!grenzen.Schritt() || grenzen.IstNull(0))
        return ohneTeile();
    const int64_t erster = grenzen.Ganzzahl(0), letzter = grenzen.Ganzzahl(1);
    grenzen.Zuruecksetzen();
    if (letzter - erster + 1 < AbSchluesseln)
        return ohneTeile();

    if (uProtokoll::Eingeschaltet())
        uProtokoll::Schreiben(sql + " (in " + std::to_string(teile) + " Teilen)");
    const int64_t breite = (letzter - erster) / static_cast<int64_t>(teile) + 1;
    std::atomic<bool> gescheitert{false};
    // A stop of the caller's connection (a newer search, say) reaches the parts' connections as well: the
    // caller waits for them in short steps and passes it on.
    std::mutex schutz;
    std::condition_variable beendet;
    std::vector<uSqlite::TVerbindung*> laufende(teile, nullptr);
    std::size_t fertig = 0;
    bool angehalten = false;
    std::vector<std::thread> faeden;
    faeden.reserve(teile);
    for (std::size_t teil = 0; teil < teile; ++teil) {
        const int64_t von = erster + static_cast<int64_t>(teil) * breite;
        const int64_t bis = teil + 1 == teile ? letzter : von + breite - 1;
        faeden.emplace_back([&, teil, von, bis] {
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
                    laufende[teil] = &eigene;
                    if (angehalten)
                        eigene.Abbrechen();
                }
                const TAngemeldet angemeldet{schutz, laufende[teil]};
                uSqlite::TLeseGruppe eigeneGruppe(eigene);
                uSqlite::TAnweisung abfrage(eigene, sql);
                abfrage.Binden(1, von);
                abfrage.Binden(2, bis);
                lesen(abfrage, teil);
                abfrage.Zuruecksetzen();
            } catch (const std::exception&) {
                gescheitert = true;
            }
            const std::lock_guard sperre(schutz);
            ++fertig;
            beendet.notify_one();
        });
    }
    // The caller's own work meanwhile; what it throws comes once the parts are done.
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
        while (fertig < teile) {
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
        return 0;
    if (gescheitert) {
        uProtokoll::Schreiben("Lesen in Teilen gescheitert; es wird in einem Stück gelesen.");
        return 0;
    }
    return teile;
}

} // namespace uTeilLesen
