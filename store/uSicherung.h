// SPDX-License-Identifier: GPL-3.0-or-later
// Backups of vokabeln.db: complete copies made with SQLite's online backup API into the folder Sicherungen
// beside it, named by their local time and carrying in a table of their own why they were made; which of
// them are kept, the list of them, and putting one back in place of vokabeln.db. No Qt.
#pragma once

#include "store/uGrenzen.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Why a backup was made. Every reason but the login is a change that follows at once.
enum class TSicherungsAnlass {
    Unbekannt,
    Anmeldung,
    Import,
    BenutzerLoeschen,
    Verwaltung,
    Wiederherstellung
};

namespace uSicherung {

// A local wall-clock time to the second.
using TZeit = std::chrono::local_seconds;

inline constexpr const char* OrdnerName = "Sicherungen";
// Before a change in the management window a backup is made only when the newest one is older than
// VerwaltungsAbstand. The rotation keeps BehalteneVorAenderung of the backups made before a change, then one
// a day and one a week (their values and reasons are in uGrenzen.h).
using uGrenzen::BehalteneTage;
using uGrenzen::BehalteneVorAenderung;
using uGrenzen::BehalteneWochen;
using uGrenzen::VerwaltungsAbstand;

// The local time now; tests pin it.
TZeit Jetzt();
void SetJetzt(std::optional<TZeit> zeit);

// "vokabeln-2024-05-01-081530.db", and back; std::nullopt for any other name.
std::string DateiName(TZeit zeit);
std::optional<TZeit> ZeitAusDateiName(std::string_view name);
// The time in the short date format and the long time format ("01.05.2024 08:15:30").
std::string ZeitAlsText(TZeit zeit);

// The folder Sicherungen beside the database file, ending with '/'.
std::string SicherungsOrdner(const std::string& datenbankpfad);

// The key stored in a backup, and the text the list of backups shows for it.
std::string AnlassSchluessel(TSicherungsAnlass anlass);
TSicherungsAnlass AnlassAusSchluessel(std::string_view schluessel);
std::string AnlassText(TSicherungsAnlass anlass);
bool VorAenderung(TSicherungsAnlass anlass);

struct TSicherung {
    std::string Name; // inside the folder
    TZeit Zeit{};
    TSicherungsAnlass Anlass = TSicherungsAnlass::Unbekannt;
};

// The names of the backups that the rotation deletes: kept are the newest BehalteneVorAenderung made before
// a change, and of the rest the newest of each of the last BehalteneTage days (today among them) and of
// each of the last BehalteneWochen calendar weeks (Monday to Sunday, this one among them). A backup dated
// after jetzt (the clock was put back) is never deleted.
std::vector<std::string> ZuLoeschen(const std::vector<TSicherung>& sicherungen, TZeit jetzt);

// What the list of backups shows of one file: its users and entries counted in it (never taken from its
// record), -1 where the file cannot be read.
struct TSicherungsInhalt : TSicherung {
    std::uintmax_t Groesse = 0;
    int64_t Benutzer = -1;
    int64_t Eintraege = -1;
};

// The backups in the folder by their names, newest first, without opening them: regular files, never links.
std::vector<TSicherung> SicherungenNachNamen(const std::string& ordner);
// The same, each opened read-only for its reason, users and entries.
std::vector<TSicherungsInhalt> SicherungenAuflisten(const std::string& ordner);
// Whether a backup made at a login exists from the day of tag.
bool AnmeldeSicherungVom(const std::string& ordner, TZeit tag);

// The share done so far, 0 to 1. Called from the thread that runs the job. Where the user may cancel the
// job, it raises TAbgebrochen once the user has: the job takes back what it did and lets it pass.
using TFortschritt = std::function<void(double anteil)>;
// A job of that kind: a backup, a restore, an import, run by the windows' job service.
using TArbeit = std::function<void(const TFortschritt& fortschritt)>;
struct TAbgebrochen : std::runtime_error {
    TAbgebrochen() : std::runtime_error("Abgebrochen") {}
};

struct TSicherungsAuftrag {
    std::string Datenbankpfad;
    TSicherungsAnlass Anlass = TSicherungsAnlass::Unbekannt;
    TZeit Zeit{};
    // In the per-user folder backups are for the owner's eyes only (folder 0700, files 0600).
    bool NurFuerBesitzer = false;
    int SeitenProSchritt = 1024; // 4 MiB of the usual pages between two looks at the progress
};

// Copies the database into the folder Sicherungen under a temporary name, records why, checks the copy,
// syncs it and only then gives it its final name, which is the path returned. When that name is taken,
// the time in it moves on to the next free second. Raises std::runtime_error with the reason on failure;
// no partial file is ever left under a final name. The temporary name tells the computer and the process,
// so that the next backup removes at once what a killed one left.
std::string SicherungAnlegen(const TSicherungsAuftrag& auftrag, const TFortschritt& fortschritt = {});
// Deletes what ZuLoeschen names, and what a killed copy left behind under a temporary name: at once where
// its process has ended, else once it has not changed for uGrenzen::VerwaisteKopie. Returns the reasons of
// what could not be deleted.
std::vector<std::string> Aufraeumen(const std::string& ordner, TZeit jetzt);
// Puts the backup in place of the database: one write transaction over a connection of its own, so that
// every reader, and the file after a kill, sees the old state or the new one and never a mix. Only the
// rows of the program's own tables come along, into the program's own schema (see uEigeneTabellen); a
// link, or a backup whose tables lack the program's columns, is refused with a German reason. Raises
// std::runtime_error on failure, with the database unchanged.
void Wiederherstellen(const std::string& sicherungspfad, const std::string& datenbankpfad,
                      const TFortschritt& fortschritt = {}, int seitenProSchritt = 1024);

} // namespace uSicherung
