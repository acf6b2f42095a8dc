// SPDX-License-Identifier: GPL-3.0-or-later
// What the operating system tells the store: today, the locale's date and time formats, the per-user
// data folder. Each value can be pinned by tests, so that no test depends on the machine's clock or locale.
#pragma once

#include <optional>
#include <string>

namespace uSystem {

// The order and shape of the locale's short date format, read once from the C library (D_FMT).
struct TDatumsformat {
    std::string Reihenfolge = "TMJ"; // order of day (T), month (M) and year (J)
    char Trenner = '.';
    bool VierstelligesJahr = true;
    bool FuehrendeNullen = true; // "05.03.2012" rather than "5.3.2012"
};

// Reads the locale (setlocale(LC_ALL, "")) once; both programs call it at start.
void SystemInitialisieren();
// Limits the allocator's arenas (uGrenzen::MallocArenen). Both programs call it first thing in main, before
// any thread starts: the allocator settles how many it makes once threads have asked for more than a few.
void SpeicherEinrichten();

double Heute(); // today's local date as a whole day number (days since 30 December 1899)
void SetHeute(std::optional<double> tag); // tests pin today; std::nullopt returns to the clock
// Now as a day number whose fraction is the local time of day, on the day Heute names.
double Jetzt();
void SetJetzt(std::optional<double> zeitpunkt); // tests pin the moment; std::nullopt returns to the clock

const TDatumsformat& KurzesDatumsformat();
void SetKurzesDatumsformat(const TDatumsformat& format);
// Turns a C library pattern such as "%d.%m.%Y" or "%m/%d/%y" into our description.
TDatumsformat DatumsformatAusMuster(const std::string& muster);

std::string LangesZeitformat(); // strftime pattern of the locale's long time format, e.g. "%H:%M:%S"
void SetLangesZeitformat(const std::string& muster);

// $XDG_DATA_HOME, else $HOME/.local/share; without a trailing delimiter.
std::string BenutzerDatenOrdner();

// The cores this process may run on (its affinity mask, which taskset and the desktop's limits set), at
// least 1: the machine may have more than the program gets.
unsigned Prozessorkerne();
// Gives the memory that freed blocks leave in the allocator's pools back to the system: after a job of a
// million rows the worker threads' pools keep tens of megabytes that nothing uses until the next such job.
void SpeicherZurueckgeben();

// What a path names, links followed: nothing (also a path that cannot be examined), a regular file, or
// something else such as a folder, a pipe or a device.
enum class TDateiart { Fehlt, Regulaer, Andere };
TDateiart Dateiart(const std::string& pfad);

// Calendar arithmetic on day numbers (proleptic Gregorian calendar).
double TagesNummer(int jahr, unsigned monat, unsigned tag);
bool GueltigesDatum(int jahr, unsigned monat, unsigned tag);
void Kalenderdatum(double tagesNummer, int& jahr, unsigned& monat, unsigned& tag);

// A day number in the short date format ("05.03.2012"); with the long time format appended when the
// number has a time of day.
std::string DatumAlsText(double tagesNummer);
// The year that a year written with at most two digits names: the one in the hundred years that begin fifty
// years before heuteJahr (in 2012, 61 is 2061 and 62 is 1962). Date fields and imported files read it alike.
int ZweistelligesJahr(int zweiStellen, int heuteJahr);
// Reads a text in the short date format (blanks around it ignored); std::nullopt when it is empty or
// unreadable.
std::optional<double> TextAlsDatum(const std::string& text);

// A number in the general format with at most `stellen` significant digits ("45292", "0.5").
std::string ZahlAlsText(double zahl, int stellen);

} // namespace uSystem
