// SPDX-License-Identifier: GPL-3.0-or-later
// The progress figures and the history writer at 1 000 000 entries and 1 000 000 history rows per user, in
// two collections: a typical one (review dates spread over 260 days, history over two years, a run of 730
// days) and the hardest one (every entry overdue, all history within the 90 days). Prints, on the cores the
// process may use (limit them with taskset), the progress window's opening the first time and again: shown
// and painted offscreen, its figures in, and the longest stall of the event loop meanwhile; the figures'
// time read directly, a judgement's write against a plain entry write, and the query plan of every
// statement the figures run.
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
#include <QLabel>
#include <QTimer>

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

// Both counts apply per user. Anlegen runs once for each of the two collections, so the file ends
// up with two million entries and two million history rows.
constexpr int Eintraege = 1000000;
constexpr int Zeilen = 1000000;

using namespace uMessen;

// Accepts the three success codes, so one check serves sqlite3_exec, prepare and step alike. Call
// it directly after the SQLite call it checks, because sqlite3_errmsg describes the most recent
// call on that connection.
void Pruefen(sqlite3* db, int rc) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

void Ausfuehren(sqlite3* db, const std::string& sql) {
    Pruefen(db, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr));
}

// Name is both the user the data is stored under and the label in the printed lines.
struct TSammlung {
    const char* Name;
    bool Schwer; // every entry overdue, all history within the 90 days
};

// The entries through the store, the history rows bare (the store writes them one judgement at a time).
void Anlegen(TVokabelDatenbank& db, sqlite3* roh, const TSammlung& sammlung) {
    // The fixed seed and the plain remainders make every run draw the same numbers. The order of
    // the draws is part of the data: an extra draw anywhere shifts all that follow.
    std::mt19937 zufall(4711);
    const double heute = uSystem::Heute();
    db.Benutzerdatenbank().BenutzerAnlegen(sammlung.Name, "");
    db.SetBenutzer(sammlung.Name);
    {
        TSchreibGruppe gruppe(db);
        for (int i = 0; i < Eintraege; ++i) {
            const int kartei = static_cast<int>(zufall() % (sammlung.Schwer ? 5 : 6)) + 1;
            // Hardest: heute - 60 to heute - 1, so each date is past. Typical: heute - 60 to heute
            // + 199, which puts about 60 of 260 entries, or 23 %, before today.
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
    // The bare connection starts writing only after the store's group is closed, since SQLite lets
    // one connection write to a database at a time. One transaction around all rows avoids a
    // commit per row.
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
        // Relies on the user's entries being numbered from 1 without gaps, as UrteilMessen does
        // with its first 21.
        sqlite3_bind_int64(einfuegen, 2, 1 + static_cast<int64_t>(zufall() % Eintraege));
        sqlite3_bind_double(einfuegen, 3, zeitpunkt);
        sqlite3_bind_int(einfuegen, 4, richtig ? 1 : 0);
        sqlite3_bind_int(einfuegen, 5, vorher);
        // A right answer moves one box up and stops at 6; a wrong one goes back to 1. From box 4
        // that gives 5 or 1.
        sqlite3_bind_int(einfuegen, 6, richtig ? std::min(vorher + 1, 6) : 1);
        Pruefen(roh, sqlite3_step(einfuegen));
        // A statement must be reset before it can be bound again. Reset keeps the old bindings,
        // which is harmless here because all six are set on each pass.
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
        // A read in parts is logged with their number behind it, and its ranges bound as ?1 and ?2.
        std::string anweisung = sql;
        if (const auto teile = sql.rfind(" (in "); teile != std::string::npos && sql.ends_with(" Teilen)"))
            anweisung.resize(teile);
        sqlite3_stmt* plan = nullptr;
        Pruefen(roh,
                sqlite3_prepare_v2(roh, ("EXPLAIN QUERY PLAN " + anweisung).c_str(), -1, &plan, nullptr));
        while (sqlite3_step(plan) == SQLITE_ROW)
            std::printf("verlauf:     %s\n", reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
        sqlite3_finalize(plan);
    }
    sqlite3_close(roh);
}

std::string IndexNamen(sqlite3* db, const char* tabelle) {
    sqlite3_stmt* abfrage = nullptr;
    Pruefen(db, sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?",
                                   -1, &abfrage, nullptr));
    sqlite3_bind_text(abfrage, 1, tabelle, -1, SQLITE_STATIC);
    std::string namen;
    while (sqlite3_step(abfrage) == SQLITE_ROW)
        namen += (namen.empty() ? "" : ", ") +
                 std::string(reinterpret_cast<const char*>(sqlite3_column_text(abfrage, 0)));
    sqlite3_finalize(abfrage);
    return namen;
}

struct TOeffnen {
    double Gezeigt = 0; // show() to the window painted
    double Fertig = 0;  // show() to the figures in
    double Stau = 0;    // the longest time the event loop did not return meanwhile
};

// Shows the window and runs the event loop until its figures are in (its line of the days in a row is set
// with them), while a probe timer every 5 ms records the longest gap.
TOeffnen Oeffnen(TfrmLernverlauf& fenster) {
    fenster.hide();
    fenster.lblSerie->clear();
    TOeffnen ergebnis;
    const auto anfang = Uhr::now();
    auto letzte = anfang;
    auto luecke = [&] {
        const auto jetzt = Uhr::now();
        ergebnis.Stau =
            std::max(ergebnis.Stau, std::chrono::duration<double, std::milli>(jetzt - letzte).count());
        letzte = jetzt;
    };
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, luecke);
    probe.start();
    fenster.show();
    (void)fenster.grab();
    ergebnis.Gezeigt = Millisekunden(anfang);
    while (fenster.lblSerie->text().isEmpty())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    luecke();
    ergebnis.Fertig = Millisekunden(anfang);
    return ergebnis;
}

struct TErgebnis {
    TOeffnen Erstes, Wieder;
    double Zahlen = 0;
};

TErgebnis Messen(TSitzung& sitzung, const TSammlung& sammlung) {
    TVokabelDatenbank& db = sitzung.DB;
    db.SetBenutzer(sammlung.Name);
    TErgebnis ergebnis;
    {
        // The first showing for this user, then again, each with a new window as after a new start.
        TfrmLernverlauf fenster(sitzung);
        ergebnis.Erstes = Oeffnen(fenster);
    }
    std::vector<TOeffnen> wieder;
    TfrmLernverlauf fenster(sitzung);
    for (int i = 0; i < 5; ++i)
        wieder.push_back(Oeffnen(fenster));
    fenster.hide();
    auto median = [&](double TOeffnen::*feld) {
        std::vector<double> werte;
        for (const TOeffnen& o : wieder)
            werte.push_back(o.*feld);
        return Median(werte);
    };
    ergebnis.Wieder = {median(&TOeffnen::Gezeigt), median(&TOeffnen::Fertig), median(&TOeffnen::Stau)};
    for (const auto& [wann, o] :
         {std::pair{"first time", ergebnis.Erstes}, std::pair{"again", ergebnis.Wieder}})
        std::printf("verlauf: %s: window %s: shown and painted %.1f ms, figures in %.1f ms, longest stall of "
                    "the event loop %.1f ms%s\n",
                    sammlung.Name, wann, o.Gezeigt, o.Fertig, o.Stau,
                    wann[0] == 'a' ? " (medians of 5)" : "");

    TLernverlauf zahlen;
    std::vector<double> mal;
    for (int i = 0; i < 5; ++i)
        mal.push_back(Millisekunden([&] { zahlen = db.GibLernverlauf(); }));
    ergebnis.Zahlen = Median(mal);
    std::printf(
        "verlauf: %s: the figures alone %.1f ms (median of 5); due today %lld, run %lld days, answers "
        "today %lld\n",
        sammlung.Name, ergebnis.Zahlen, static_cast<long long>(zahlen.Faellig[0]),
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
    return ergebnis;
}

// Both calls from Bench work on the same 21 entries, so the second starts from the boxes the first
// one saved.
double UrteilMessen(TVokabelDatenbank& db, bool mitVerlauf) {
    TVokabelListe vokabeln = db.GibVokabeln("SELECT * FROM <benutzer> WHERE VokNr <= 21");
    std::vector<double> mal;
    for (auto& vokabel : vokabeln) {
        // Built before SetKartei, so that it holds the box from before the answer.
        const TUrteil urteil{true, vokabel->Kartei, TModus::Abfrage};
        // Going round to 1 after the last box means that every write carries a changed box.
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
    // What the indexes on the user's table cost a bulk change of the box, after the window was shown.
    const double kartei =
        Millisekunden([&] { Ausfuehren(roh, "UPDATE vok_Typisch SET Kartei = 7 - Kartei"); });
    std::printf(
        "verlauf: the box of all %d entries changed in one UPDATE %.0f ms, indexes on the table: %s\n",
        Eintraege, kartei, IndexNamen(roh, "vok_Typisch").c_str());
    sqlite3_close(roh);
    db.reset();
    std::error_code fehler;
    fs::remove_all(wurzel, fehler);
    const TErgebnis& t = ergebnisse[0];
    const TErgebnis& s = ergebnisse[1];
    std::printf(
        "verlauf: %d entries, %d history rows, %u cores: window shown %.1f / %.1f ms the first time, "
        "%.1f / %.1f ms again; figures in %.0f / %.0f ms the first time, %.0f / %.0f ms again; longest "
        "stall %.0f / %.0f ms the first time, %.0f / %.0f ms again (typical / hardest); figures alone "
        "%.1f / %.1f ms; judgement %.2f ms; peak memory %.1f MiB\n",
        Eintraege, Zeilen, uSystem::Prozessorkerne(), t.Erstes.Gezeigt, s.Erstes.Gezeigt, t.Wieder.Gezeigt,
        s.Wieder.Gezeigt, t.Erstes.Fertig, s.Erstes.Fertig, t.Wieder.Fertig, s.Wieder.Fertig, t.Erstes.Stau,
        s.Erstes.Stau, t.Wieder.Stau, s.Wieder.Stau, t.Zahlen, s.Zahlen, urteil, SpitzeMiB());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Line buffering shows each result as soon as it is printed, even when the output goes to a
    // file or pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Must be set before QApplication is constructed, which is when Qt picks its platform. A value
    // already in the environment wins.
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
