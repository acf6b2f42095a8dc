// SPDX-License-Identifier: GPL-3.0-or-later
// The progress figures and the history writer at 1 000 000 entries and 1 000 000 history rows per user, in
// two collections: a typical one (review dates spread over 260 days, history over two years, a run of 730
// days) and the hardest one (every entry overdue, all history within the 90 days). Prints the figures'
// time, the progress window shown and painted offscreen, a judgement's write against a plain entry write,
// and the query plan of every statement the figures run.
#include "bench/uMessen.h"
#include "store/uBenutzer.h"
#include "store/uLernverlauf.h"
#include "store/uProtokoll.h"
#include "store/uSqlite.h"
#include "store/uSystem.h"
#include "store/uVokabelDatenbank.h"
#include "trainer/uFenster.h"
#include "trainer/uLernverlauf.h"
#include "trainer/uSitzung.h"

#include <QApplication>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int Eintraege = 1000000;
constexpr int Zeilen = 1000000;

using namespace uMessen;

void Pruefen(sqlite3* db, int rc) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

void Ausfuehren(sqlite3* db, const std::string& sql) {
    Pruefen(db, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr));
}

struct TSammlung {
    const char* Name;
    bool Schwer; // every entry overdue, all history within the 90 days
};

// The entries through the store, the history rows bare (the store writes them one judgement at a time).
void Anlegen(TVokabelDatenbank& db, sqlite3* roh, const TSammlung& sammlung) {
    std::mt19937 zufall(4711);
    const double heute = uSystem::Heute();
    db.Benutzerdatenbank().BenutzerAnlegen(sammlung.Name, "");
    db.SetBenutzer(sammlung.Name);
    {
        TSchreibGruppe gruppe(db);
        for (int i = 0; i < Eintraege; ++i) {
            const int kartei = static_cast<int>(zufall() % (sammlung.Schwer ? 5 : 6)) + 1;
            const double abfrage = sammlung.Schwer ? heute - 1 - static_cast<double>(zufall() % 60)
                                                   : heute - 60 + static_cast<double>(zufall() % 260);
            TVokabel vokabel(0, "Englisch", "Lektion " + std::to_string(i % 50), "Wort " + std::to_string(i),
                             "word " + std::to_string(i), kartei, heute - 700, abfrage,
                             db.Einstellungen.get());
            db.VokabelHinzufuegen(vokabel);
        }
        gruppe.Abschliessen();
    }
    const int64_t id = db.Benutzerdatenbank().BenutzerID(sammlung.Name);
    Ausfuehren(roh, "BEGIN");
    sqlite3_stmt* einfuegen = nullptr;
    Pruefen(roh, sqlite3_prepare_v2(roh,
                                    "INSERT INTO Verlauf (Benutzer, VokNr, Zeitpunkt, Richtig, KarteiVorher, "
                                    "KarteiNachher, Modus) VALUES (?, ?, ?, ?, ?, ?, 0)",
                                    -1, &einfuegen, nullptr));
    const double tage = sammlung.Schwer ? 90 : 730;
    for (int i = 0; i < Zeilen; ++i) {
        // In the order of time, as judgements come.
        const double zeitpunkt = heute + 1 - tage + tage * (i + 0.5) / Zeilen;
        const bool richtig = zufall() % 4 != 0;
        const int vorher = static_cast<int>(zufall() % 6) + 1;
        sqlite3_bind_int64(einfuegen, 1, id);
        sqlite3_bind_int64(einfuegen, 2, 1 + static_cast<int64_t>(zufall() % Eintraege));
        sqlite3_bind_double(einfuegen, 3, zeitpunkt);
        sqlite3_bind_int(einfuegen, 4, richtig ? 1 : 0);
        sqlite3_bind_int(einfuegen, 5, vorher);
        sqlite3_bind_int(einfuegen, 6, richtig ? std::min(vorher + 1, 6) : 1);
        Pruefen(roh, sqlite3_step(einfuegen));
        sqlite3_reset(einfuegen);
    }
    sqlite3_finalize(einfuegen);
    Ausfuehren(roh, "COMMIT");
}

// On a connection of its own, opened after the figures made their index.
void PlaeneZeigen(const std::string& datei,
                  const std::map<std::string, std::pair<int, double>>& anweisungen) {
    sqlite3* roh = nullptr;
    if (sqlite3_open_v2(datei.c_str(), &roh, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("sqlite3_open_v2");
    for (const auto& [sql, zeit] : anweisungen) {
        std::printf("verlauf:   %.1f ms in %d run(s): %s\n", zeit.second, zeit.first, sql.c_str());
        if (sql.rfind("SELECT", 0) != 0)
            continue;
        sqlite3_stmt* plan = nullptr;
        Pruefen(roh, sqlite3_prepare_v2(roh, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &plan, nullptr));
        while (sqlite3_step(plan) == SQLITE_ROW)
            std::printf("verlauf:     %s\n", reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
        sqlite3_finalize(plan);
    }
    sqlite3_close(roh);
}

struct TErgebnis {
    double Erstes = 0, Zahlen = 0, Fenster = 0;
};

TErgebnis Messen(TSitzung& sitzung, const TSammlung& sammlung) {
    TVokabelDatenbank& db = sitzung.DB;
    db.SetBenutzer(sammlung.Name);
    TErgebnis ergebnis;
    TLernverlauf zahlen;
    ergebnis.Erstes = Millisekunden([&] { zahlen = db.GibLernverlauf(); });
    std::vector<double> mal;
    for (int i = 0; i < 5; ++i)
        mal.push_back(Millisekunden([&] { zahlen = db.GibLernverlauf(); }));
    ergebnis.Zahlen = Median(mal);
    std::printf("verlauf: %s: first showing (makes the box index) %.0f ms, then the figures %.1f ms "
                "(median of 5); due today %lld, run %lld days, answers today %lld\n",
                sammlung.Name, ergebnis.Erstes, ergebnis.Zahlen, static_cast<long long>(zahlen.Faellig[0]),
                static_cast<long long>(zahlen.Serie), static_cast<long long>(zahlen.ProTag.back().Gesamt()));

    // Each statement from its first step to the next statement's, summed over its runs: the log names
    // every statement as it starts.
    std::map<std::string, std::pair<int, double>> anweisungen;
    std::string laufend;
    auto seit = Uhr::now();
    auto abschliessen = [&] {
        const auto jetzt = Uhr::now();
        if (!laufend.empty()) {
            auto& [laeufe, ms] = anweisungen[laufend];
            ++laeufe;
            ms += std::chrono::duration<double, std::milli>(jetzt - seit).count();
        }
        seit = jetzt;
    };
    uProtokoll::SetZiel([&](const std::string& zeile) {
        abschliessen();
        laufend = zeile;
    });
    db.GibLernverlauf();
    abschliessen();
    uProtokoll::SetZiel({});
    PlaeneZeigen(db.Datenbankpfad, anweisungen);

    TfrmLernverlauf fenster(sitzung);
    mal.clear();
    for (int i = 0; i < 3; ++i) {
        mal.push_back(Millisekunden([&] {
            fenster.show();
            (void)fenster.grab();
        }));
        fenster.hide();
    }
    ergebnis.Fenster = Median(mal);
    std::printf("verlauf: %s: progress window shown and painted %.1f ms (median of 3)\n", sammlung.Name,
                ergebnis.Fenster);
    return ergebnis;
}

double UrteilMessen(TVokabelDatenbank& db, bool mitVerlauf) {
    TVokabelListe vokabeln = db.GibVokabeln("SELECT * FROM <benutzer> WHERE VokNr <= 21");
    std::vector<double> mal;
    for (auto& vokabel : vokabeln) {
        const TUrteil urteil{true, vokabel->Kartei, TModus::Abfrage};
        vokabel->SetKartei(vokabel->Kartei < KarteiAnzahl ? vokabel->Kartei + 1 : 1);
        mal.push_back(Millisekunden([&] {
            if (mitVerlauf)
                db.UrteilSpeichern(*vokabel, urteil);
            else
                db.VokabelSpeichern(*vokabel);
        }));
    }
    return Median(mal);
}

int Bench() {
    const fs::path wurzel = uMessen::Arbeitsordner();
    uSystem::SetKurzesDatumsformat(uSystem::DatumsformatAusMuster("%d.%m.%Y"));

    auto einstellungen = std::make_unique<TEinstellungen>((wurzel / "programm" / "Lernquirl").string());
    einstellungen->Laden();
    auto db = std::make_unique<TVokabelDatenbank>(std::move(einstellungen));
    sqlite3* roh = nullptr;
    if (sqlite3_open_v2(db->Datenbankpfad.c_str(), &roh, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error("sqlite3_open_v2");
    {
        // The history table as the first judgement makes it.
        uSqlite::TVerbindung verbindung(db->Datenbankpfad);
        uLernverlauf::VerlaufAnlegen(verbindung);
    }

    const TSammlung sammlungen[] = {{"Typisch", false}, {"Schwer", true}};
    for (const TSammlung& sammlung : sammlungen)
        std::printf("verlauf: %s: %d entries and %d history rows made in %.0f ms\n", sammlung.Name, Eintraege,
                    Zeilen, Millisekunden([&] { Anlegen(*db, roh, sammlung); }));
    std::vector<TErgebnis> ergebnisse;
    {
        // The window gets what it shows from a session on this database.
        TProgramm programm(*db);
        for (const TSammlung& sammlung : sammlungen)
            ergebnisse.push_back(Messen(programm.Sitzung(), sammlung));
    }

    db->SetBenutzer("Typisch");
    const double eintrag = UrteilMessen(*db, false);
    const double urteil = UrteilMessen(*db, true);
    std::printf("verlauf: one judgement written (entry and history row, one commit) %.2f ms, the entry alone "
                "%.2f ms (medians of 21)\n",
                urteil, eintrag);
    sqlite3_close(roh);
    db.reset();
    std::error_code fehler;
    fs::remove_all(wurzel, fehler);
    std::printf(
        "verlauf: %d entries, %d history rows: figures %.1f ms typical, %.1f ms hardest; window %.1f / "
        "%.1f ms; first showing %.0f / %.0f ms; judgement %.2f ms; peak memory %.1f MiB\n",
        Eintraege, Zeilen, ergebnisse[0].Zahlen, ergebnisse[1].Zahlen, ergebnisse[0].Fenster,
        ergebnisse[1].Fenster, ergebnisse[0].Erstes, ergebnisse[1].Erstes, urteil, SpitzeMiB());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication anwendung(argc, argv);
    try {
        return Bench();
    } catch (const std::exception& fehler) {
        std::fprintf(stderr, "bench_verlauf: %s\n", fehler.what());
        return 1;
    }
}
