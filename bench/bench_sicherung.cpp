// SPDX-License-Identifier: GPL-3.0-or-later
// Backups of a database with 1 000 000 entries (about 100 MB): a backup before a change as the worker
// thread makes it (copy, record, check, sync, rename), the login's share of the login backup and how long
// that backup takes in the background while the program writes answers, the list of backups, and a restore.
#include "bench/uMessen.h"
#include "store/uBenutzer.h"
#include "store/uSicherung.h"
#include "store/uSystem.h"
#include "store/uUtils.h"
#include "store/uVokabelDatenbank.h"
#include "trainer/uSicherungFenster.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using uMessen::Millisekunden;
using uMessen::Uhr;

namespace {

// Builds a large collection for several users in a working folder of its own and times the backup
// service on it, in one process and on one open database. The steps depend on their order: the
// backup made first is the one restored at the end, and the writes without a backup give the
// figure to compare the login rounds with. In those rounds the main thread goes on saving entries
// while the service works, and the longest save shows how far the backup holds the user up.
constexpr int Anzahl = 1000000;
// Each user gets 1000000 / 4 = 250000 entries; a count that does not divide evenly would store
// fewer entries than the printed figures say.
constexpr int Benutzer = 4;
const char* const Faecher[] = {"Englisch", "Französisch", "Spanisch", "Italienisch", "Latein"};

void SammlungAnlegen(TVokabelDatenbank& db) {
    // The fixed seed gives the same sequence of numbers on every run; the dates are set relative
    // to today.
    std::mt19937 zufall(4711);
    const double heute = uSystem::Heute();
    for (int b = 0; b < Benutzer; ++b) {
        const std::string name = "Benutzer " + std::to_string(b + 1);
        db.Benutzerdatenbank().BenutzerAnlegen(name, "d41d8cd98f00b204e9800998ecf8427e");
        db.SetBenutzer(name);
        TSchreibGruppe gruppe(db);
        for (int i = 0; i < Anzahl / Benutzer; ++i) {
            const int kartei = static_cast<int>(zufall() % 6) + 1;
            // Since 40 is a multiple of 5, a lesson number always falls to the same subject: i = 7
            // and i = 47 both give Spanisch, Lektion 8. Review dates run from 30 days ago to 29
            // days ahead.
            TVokabel vokabel(0, Faecher[i % 5], "Lektion " + std::to_string(i % 40 + 1),
                             "das Wort Nummer " + std::to_string(i) + " auf Deutsch",
                             "the word number " + std::to_string(zufall() % 100000) + " in English", kartei,
                             heute - static_cast<double>(zufall() % 700),
                             heute - 30 + static_cast<double>(zufall() % 60), db.Einstellungen.get());
            db.VokabelHinzufuegen(vokabel);
        }
        gruppe.Abschliessen();
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication anwendung(argc, argv);
    const fs::path wurzel = uMessen::Arbeitsordner();

    auto einstellungen = std::make_unique<TEinstellungen>((wurzel / "programm" / "Lernquirl").string());
    einstellungen->Laden();
    auto db = std::make_unique<TVokabelDatenbank>(std::move(einstellungen));
    std::printf("sicherung: creating %d entries for %d users: %.0f ms\n", Anzahl, Benutzer,
                Millisekunden([&] { SammlungAnlegen(*db); }));
    const std::string ordner = uSicherung::SicherungsOrdner(db->Datenbankpfad);
    std::printf("sicherung: vokabeln.db %.1f MB\n",
                static_cast<double>(fs::file_size(db->Datenbankpfad)) / 1e6);

    uSicherung::SetJetzt(uSicherung::Jetzt());
    // The order is prepared outside the timer, and pfad is kept for the restore at the end.
    uSicherung::TSicherungsAuftrag auftrag = SicherungsAuftrag(*db, TSicherungsAnlass::Import);
    std::string pfad;
    const double anlegen = Millisekunden([&] { pfad = uSicherung::SicherungAnlegen(auftrag); });
    std::printf("sicherung: backup before a change (copy, record, quick_check, fsync, rename): %.0f ms\n",
                anlegen);

    // Filling the collection left the last user selected, so the first one is chosen before
    // entries are read and changed.
    db->SetBenutzer("Benutzer 1");
    TVokabelListe liste = db->GibVokabeln("SELECT * FROM <benutzer> LIMIT 1000");
    // The box moves on with each call (3 to 4, 5 to 1, 6 to 2), so every save has a changed value
    // to store. The number wraps round at the end of the list, and only the save itself is timed.
    const auto schreiben = [&](int nummer) {
        TVokabel& vokabel = *liste[static_cast<std::size_t>(nummer) % liste.size()];
        vokabel.SetKartei(vokabel.Kartei % 5 + 1);
        return Millisekunden([&] { db->VokabelSpeichern(vokabel); });
    };
    double ohneSicherung = 0;
    for (int i = 0; i < 10; ++i) {
        ohneSicherung = std::max(ohneSicherung, schreiben(i));
        std::this_thread::sleep_for(std::chrono::milliseconds{100});
    }
    std::printf("sicherung: the longest of 10 writes without a backup running: %.1f ms\n", ohneSicherung);
    // The login: the call returns at once, and the backup runs while the user answers, one answer every
    // abstand milliseconds; each run on a day of its own, since the login backup is made once a day.
    double anmeldung = 0;
    TSicherungsDienst sicherungen(*db);
    for (int abstand : {2000, 500, 100}) {
        uSicherung::SetJetzt(uSicherung::Jetzt() + std::chrono::days{1});
        // Counted before the login call: a backup finished before the count would go unnoticed,
        // and the loop would run to its limit of 60 seconds.
        const std::size_t vorher = uSicherung::SicherungenNachNamen(ordner).size();
        const auto start = Uhr::now();
        anmeldung = std::max(anmeldung, Millisekunden([&] { sicherungen.BeiAnmeldung(); }));
        double laengster = 0;
        int schreibvorgaenge = 0;
        // A new backup is looked for only between two answers, so the time printed is coarse by up
        // to one pause: at 2000 ms, a backup that ends just after a check is noticed about 2
        // seconds later.
        while (uSicherung::SicherungenNachNamen(ordner).size() == vorher && Millisekunden(start) < 60000) {
            laengster = std::max(laengster, schreiben(schreibvorgaenge++));
            std::this_thread::sleep_for(std::chrono::milliseconds{abstand});
        }
        // The service has to be idle before the next round moves the date on and starts another
        // backup.
        sicherungen.Abwarten();
        std::printf("sicherung: login backup with an answer every %d ms: done after %.0f ms, %d answers "
                    "meanwhile, the longest %.1f ms\n",
                    abstand, Millisekunden(start), schreibvorgaenge, laengster);
    }
    std::printf("sicherung: the login hook returns after %.2f ms at most\n", anmeldung);

    std::size_t anzahl = 0;
    const double auflisten = Millisekunden([&] { anzahl = uSicherung::SicherungenAuflisten(ordner).size(); });
    std::printf("sicherung: listing %zu backups with their users and entries: %.1f ms\n", anzahl, auflisten);

    // This backup dates from before the writes above, so the restore has changed entries to take
    // back.
    const double wiederherstellen =
        Millisekunden([&] { uSicherung::Wiederherstellen(pfad, db->Datenbankpfad); });
    std::printf("sicherung: restore into the open database: %.0f ms\n", wiederherstellen);

    fs::remove_all(wurzel);
    std::printf("sicherung: backup %.0f ms, login %.2f ms, restore %.0f ms at %d entries\n", anlegen,
                anmeldung, wiederherstellen, Anzahl);
    return 0;
}
