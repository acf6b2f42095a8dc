// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uSicherung.h"

#include "store/uEigeneTabellen.h"
#include "store/uSqlite.h"
#include "store/uSystem.h"
#include "store/uUtils.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <signal.h>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace uSicherung {

namespace {

using namespace std::chrono;
namespace fs = std::filesystem;

constexpr std::string_view Vorsilbe = "vokabeln-";
constexpr std::string_view Endung = ".db";
constexpr std::string_view TempEndung = ".tmp";
constexpr const char* WiederherstellungsName = "wiederherstellung.db";
// About as many rows of a users' table as one page holds: a restore copies its rows in steps of as many
// as the backup's pages in one of its steps.
constexpr int ZeilenJeSeite = 32;
constexpr int WartezeitMs = static_cast<int>(milliseconds(uGrenzen::SicherungsWartezeit).count());

// The pinned time lives in a function-local static; while it is empty, Jetzt reads the system
// clock.
std::optional<TZeit>& GepinntesJetzt() {
    static std::optional<TZeit> zeit;
    return zeit;
}

// Reads errno, so it must be called before anything else can change it; a caller that has to clean
// up first saves errno and puts it back, as Syncen does.
[[noreturn]] void SystemFehler(const std::string& pfad) {
    throw std::runtime_error(pfad + ": " + std::strerror(errno));
}

// Turns "a/b/" into "a/b" but leaves the root "/" alone. Besides tidier messages, OrdnerAnlegen
// needs this: parent_path of "a/b/" would be "a/b" itself and not "a".
std::string OhneSchraegstrich(std::string pfad) {
    if (pfad.size() > 1 && pfad.back() == '/')
        pfad.pop_back();
    return pfad;
}

// A connection of the raw C API to the database itself: backups are copied on worker threads, away from the
// logged statements of the program's own connection.
class TDb {
public:
    TDb(const std::string& pfad, int flags) {
        const int rc = sqlite3_open_v2(pfad.c_str(), &Db, flags, nullptr);
        if (rc != SQLITE_OK) {
            const std::string text =
                uSqlite::Fehlertext(rc, Db ? sqlite3_errmsg(Db) : sqlite3_errstr(rc), pfad);
            sqlite3_close(Db);
            throw std::runtime_error(text);
        }
        sqlite3_busy_timeout(Db, WartezeitMs);
    }
    ~TDb() { sqlite3_close_v2(Db); }
    TDb(const TDb&) = delete;
    TDb& operator=(const TDb&) = delete;

    sqlite3* Db = nullptr;
};

// Splits the time at midnight into a date and a time of day. Every field has a fixed width with
// leading zeros, which DateiName relies on when it edits the text by position.
std::string IsoZeit(TZeit zeit) {
    const auto tag = floor<days>(zeit);
    const year_month_day datum{tag};
    const hh_mm_ss uhr{zeit - tag};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02ld:%02ld:%02ld", static_cast<int>(datum.year()),
                  static_cast<unsigned>(datum.month()), static_cast<unsigned>(datum.day()),
                  static_cast<long>(uhr.hours().count()), static_cast<long>(uhr.minutes().count()),
                  static_cast<long>(uhr.seconds().count()));
    return text;
}

// Copies page by page, so that the caller sees the progress and other connections may write in between;
// a write by another connection makes SQLite start the copy again, so the copy is always one state.
void Kopieren(sqlite3* quelle, sqlite3* ziel, int seitenProSchritt, const TFortschritt& fortschritt) {
    sqlite3_backup* kopie = sqlite3_backup_init(ziel, "main", quelle, "main");
    if (!kopie)
        throw std::runtime_error(uSqlite::Fehlertext(ziel));
    int neustarts = 0;
    int rest = -1;
    std::optional<steady_clock::time_point> wartetSeit;
    for (;;) {
        const int rc = sqlite3_backup_step(kopie, neustarts < uGrenzen::MaxNeustarts ? seitenProSchritt : -1);
        const int jetztRest = sqlite3_backup_remaining(kopie);
        const int gesamt = sqlite3_backup_pagecount(kopie);
        if (fortschritt && gesamt > 0)
            fortschritt(static_cast<double>(gesamt - jetztRest) / gesamt);
        if (rc == SQLITE_DONE)
            break;
        if (rc == SQLITE_OK) {
            if (rest >= 0 && jetztRest > rest)
                ++neustarts;
            rest = jetztRest;
            wartetSeit.reset();
            continue;
        }
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
            if (!wartetSeit)
                wartetSeit = steady_clock::now();
            if (steady_clock::now() - *wartetSeit < uGrenzen::SicherungsWartezeit) {
                std::this_thread::sleep_for(milliseconds{20});
                continue;
            }
        }
        sqlite3_backup_finish(kopie);
        throw std::runtime_error(uSqlite::Fehlertext(rc));
    }
    if (sqlite3_backup_finish(kopie) != SQLITE_OK)
        throw std::runtime_error(uSqlite::Fehlertext(ziel));
}

// A copy that nobody reads until it has its final name needs no journal; it is synced once at the end.
void KopieOhneJournal(uSqlite::TVerbindung& kopie) {
    kopie.Ausfuehren("PRAGMA journal_mode = OFF");
    kopie.Ausfuehren("PRAGMA synchronous = OFF");
}

void Pruefen(uSqlite::TVerbindung& kopie) {
    uSqlite::TAnweisung pruefung(kopie, "PRAGMA quick_check");
    const std::string ergebnis = pruefung.Schritt() ? pruefung.Text(0) : std::string();
    if (ergebnis != "ok")
        throw std::runtime_error("Die Prüfung der Kopie meldet: " + ergebnis);
}

// Forces a file, or with ordner a directory's entries, to disk. A rename or a new file is durable
// only once the directory holding it has been synced too.
void Syncen(const std::string& pfad, bool ordner) {
    const int fd = open(pfad.c_str(), O_RDONLY | O_CLOEXEC | (ordner ? O_DIRECTORY : 0));
    if (fd < 0)
        SystemFehler(OhneSchraegstrich(pfad));
    const int rc = fsync(fd);
    // close may overwrite errno, so the value from fsync is kept and restored before SystemFehler
    // reads it.
    const int fehler = errno;
    close(fd);
    if (rc != 0) {
        errno = fehler;
        SystemFehler(OhneSchraegstrich(pfad));
    }
}

// A folder that exists is accepted with the permissions it has; modus, reduced by the umask,
// applies only to one made here. Missing parent folders are not created.
void OrdnerAnlegen(const std::string& ordner, mode_t modus) {
    if (mkdir(ordner.c_str(), modus) == 0) {
        // The new folder's own name must be durable before anything in it can be.
        const fs::path eltern = fs::path(OhneSchraegstrich(ordner)).parent_path();
        // A relative folder without a parent lies in the working directory, so "." is synced for
        // it.
        Syncen(eltern.empty() ? std::string(".") : eltern.string(), true);
        return;
    }
    if (errno != EEXIST)
        SystemFehler(OhneSchraegstrich(ordner));
}

// An empty file created for this run alone, under a name that fails when it exists.
bool DateiExklusivAnlegen(const std::string& pfad, mode_t modus) {
    // O_EXCL makes the check and the creation one step, so two runs cannot both obtain the name.
    // On false, errno tells the reason, and FreiesZiel looks for EEXIST in it.
    const int fd = open(pfad.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modus);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

// The computer in the names of temporary files, as a name can hold it.
std::string Rechner() {
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    std::string rechner;
    for (const char* zeichen = name; *zeichen && rechner.size() < 64; ++zeichen)
        rechner += std::isalnum(static_cast<unsigned char>(*zeichen)) || *zeichen == '-' ? *zeichen : '_';
    return rechner.empty() ? std::string("_") : rechner;
}

// ".<name>.<computer>.<process id>.tmp": whoever finds it can tell whether the process that writes it still
// runs.
std::string TemporaererName(const std::string& name) {
    return "." + name + "." + Rechner() + "." + std::to_string(getpid()) + std::string(TempEndung);
}

// Whether a temporary file was left by a process of this computer that has ended. A file of another
// computer that shares the folder, or of an older copy of the program, tells no process.
bool VonBeendetemProzess(const std::string& name) {
    std::string rest = name.substr(0, name.size() - TempEndung.size());
    const std::size_t punkt = rest.rfind('.');
    if (punkt == std::string::npos)
        return false;
    const std::string nummer = rest.substr(punkt + 1);
    if (nummer.empty() || nummer.size() > 9 ||
        !std::all_of(nummer.begin(), nummer.end(), [](char z) { return z >= '0' && z <= '9'; }))
        return false;
    rest.erase(punkt);
    const std::size_t vorher = rest.rfind('.');
    if (vorher == std::string::npos || rest.substr(vorher + 1) != Rechner())
        return false;
    const pid_t prozess = static_cast<pid_t>(std::stol(nummer));
    return prozess > 0 && kill(prozess, 0) != 0 && errno == ESRCH;
}

bool IstTemporaer(const std::string& name) {
    return name.size() > 1 + TempEndung.size() && name.front() == '.' && name.ends_with(TempEndung);
}

// The backup whose second a temporary file holds; empty for other files.
std::string GehalteneSicherung(const std::string& name) {
    const std::size_t laenge = DateiName(TZeit{}).size();
    if (!IstTemporaer(name) || name.size() <= laenge + 1 || name[laenge + 1] != '.')
        return {};
    const std::string sicherung = name.substr(1, laenge);
    return ZeitAusDateiName(sicherung) ? sicherung : std::string();
}

// A temporary file whose process has ended, or, where that cannot be told or the process id went to
// another process since, one that has not changed for so long that no copy can still be writing it.
bool IstVerwaisteKopie(const fs::directory_entry& eintrag, bool auchUnveraenderte) {
    const std::string name = eintrag.path().filename().string();
    if (!IstTemporaer(name))
        return false;
    if (VonBeendetemProzess(name))
        return true;
    if (!auchUnveraenderte)
        return false;
    std::error_code fehler;
    const auto geaendert = fs::last_write_time(eintrag.path(), fehler);
    return !fehler && fs::file_time_type::clock::now() - geaendert > uGrenzen::VerwaisteKopie;
}

// Returns the reasons of what could not be deleted.
std::vector<std::string> VerwaisteEntfernen(const std::string& ordner, bool auchUnveraenderte) {
    std::vector<std::string> fehler;
    std::error_code lesefehler;
    for (const auto& eintrag : fs::directory_iterator(ordner, lesefehler))
        if (IstVerwaisteKopie(eintrag, auchUnveraenderte) && unlink(eintrag.path().c_str()) != 0 &&
            errno != ENOENT)
            fehler.push_back(eintrag.path().string() + ": " + std::strerror(errno));
    return fehler;
}

// Zeit may be some seconds later than the time asked for; Temporaer is the full path of the file
// already created.
struct TZiel {
    TZeit Zeit;
    std::string Temporaer;
};

// The first second from zeit on whose final and temporary names are both free; the temporary file is
// created.
TZiel FreiesZiel(const std::string& ordner, TZeit zeit, mode_t modus) {
    // The second of a copy that another run is making is taken, too.
    std::set<std::string> gehalten;
    std::error_code lesefehler;
    for (const auto& eintrag : fs::directory_iterator(ordner, lesefehler))
        gehalten.insert(GehalteneSicherung(eintrag.path().filename().string()));
    for (int versuch = 0; versuch < uGrenzen::NamensSekunden; ++versuch, zeit += seconds{1}) {
        const std::string name = DateiName(zeit);
        if (gehalten.count(name) || uSystem::Dateiart(ordner + name) != uSystem::TDateiart::Fehlt)
            continue;
        TZiel ziel{zeit, ordner + TemporaererName(name)};
        if (DateiExklusivAnlegen(ziel.Temporaer, modus))
            return ziel;
        if (errno != EEXIST)
            SystemFehler(OhneSchraegstrich(ordner));
    }
    throw std::runtime_error("Kein freier Name in " + OhneSchraegstrich(ordner));
}

// Gives the finished copy its final name, never over an existing file.
std::string Umbenennen(const std::string& temporaer, const std::string& ordner, TZeit zeit) {
    for (int versuch = 0; versuch < uGrenzen::NamensSekunden; ++versuch, zeit += seconds{1}) {
        const std::string ziel = ordner + DateiName(zeit);
        if (renameat2(AT_FDCWD, temporaer.c_str(), AT_FDCWD, ziel.c_str(), RENAME_NOREPLACE) == 0)
            return ziel;
        if (errno == EEXIST)
            continue;
        // A file system that cannot refuse to replace: the name was checked just before.
        if ((errno == EINVAL || errno == ENOSYS) && uSystem::Dateiart(ziel) == uSystem::TDateiart::Fehlt &&
            std::rename(temporaer.c_str(), ziel.c_str()) == 0)
            return ziel;
        SystemFehler(ziel);
    }
    throw std::runtime_error("Kein freier Name in " + OhneSchraegstrich(ordner));
}

// The counts stay in the record for older copies of the program, whose list shows them from there.
void AnlassEintragen(uSqlite::TVerbindung& kopie, TSicherungsAnlass anlass, TZeit zeit) {
    const uEigeneTabellen::TBestand bestand = uEigeneTabellen::Erkennen(kopie, "main");
    const int64_t eintraege = uEigeneTabellen::EintraegeZaehlen(kopie, "main", bestand);
    const std::string tabelle = SqlBezeichner("Sicherung");
    kopie.Ausfuehren("DROP TABLE IF EXISTS " + tabelle);
    kopie.Ausfuehren("CREATE TABLE " + tabelle + " (" + SqlBezeichner("Anlass") + " VARCHAR, " +
                     SqlBezeichner("Zeitpunkt") + " VARCHAR, " + SqlBezeichner("Benutzer") + " INTEGER, " +
                     SqlBezeichner("Eintraege") + " INTEGER)");
    kopie.Ausfuehren("INSERT INTO " + tabelle + " VALUES (" + SqlText(AnlassSchluessel(anlass)) + ", " +
                     SqlText(IsoZeit(zeit)) + ", " + std::to_string(bestand.Benutzer) + ", " +
                     std::to_string(eintraege) + ")");
}

// The reason a backup records, and where asked its users and entries, counted in the file: a file that
// anyone may have put there could record anything.
TSicherungsInhalt Lesen(const std::string& ordner, const TSicherung& sicherung, bool zahlen) {
    TSicherungsInhalt inhalt;
    static_cast<TSicherung&>(inhalt) = sicherung;
    std::error_code fehler;
    inhalt.Groesse = fs::file_size(ordner + sicherung.Name, fehler);
    if (fehler)
        inhalt.Groesse = 0;
    try {
        uSqlite::TVerbindung db(":memory:", WartezeitMs, uSqlite::TVerbindung::TArbeitsdatei{});
        uEigeneTabellen::Anhaengen(db, ordner + sicherung.Name);
        try {
            const std::string tabelle = uEigeneTabellen::Tabelle(db, uEigeneTabellen::Quelle, "Sicherung");
            if (!tabelle.empty()) {
                uSqlite::TAnweisung anlass(db, "SELECT " + SqlBezeichner("Anlass") + " FROM " +
                                                   SqlBezeichner(uEigeneTabellen::Quelle) + "." +
                                                   SqlBezeichner(tabelle) + " LIMIT 1");
                if (anlass.Schritt())
                    inhalt.Anlass = AnlassAusSchluessel(anlass.Text(0));
            }
        } catch (const std::exception&) {
            inhalt.Anlass = TSicherungsAnlass::Unbekannt;
        }
        if (zahlen) {
            const uEigeneTabellen::TBestand bestand = uEigeneTabellen::Erkennen(db, uEigeneTabellen::Quelle);
            inhalt.Benutzer = bestand.Benutzer;
            inhalt.Eintraege = uEigeneTabellen::EintraegeZaehlen(db, uEigeneTabellen::Quelle, bestand);
        }
    } catch (const std::exception&) {
        inhalt.Benutzer = inhalt.Eintraege = -1;
    }
    return inhalt;
}

// Monday of the week: iso_encoding runs from 1 for Monday to 7 for Sunday. Wednesday 2024-05-01
// gives 3, two days are taken off, and the result is 2024-04-29.
local_days Wochenanfang(local_days tag) {
    return tag - days{(weekday{tag}.iso_encoding() - 1)};
}

} // namespace

// The local wall clock as a plain calendar time without a zone. File names and day limits
// therefore follow the user's day, and the value can jump when the clocks change.
TZeit Jetzt() {
    if (GepinntesJetzt())
        return *GepinntesJetzt();
    const std::time_t jetzt = std::time(nullptr);
    std::tm ortszeit{};
    localtime_r(&jetzt, &ortszeit);
    const local_days tag{year{ortszeit.tm_year + 1900} / (ortszeit.tm_mon + 1) / ortszeit.tm_mday};
    // tm_sec can be 60 in a leap second; capped at 59 it stays within a minute that
    // ZeitAusDateiName accepts.
    return tag + hours{ortszeit.tm_hour} + minutes{ortszeit.tm_min} + seconds{std::min(ortszeit.tm_sec, 59)};
}

// Pins the time that Jetzt returns; an empty value goes back to the system clock.
void SetJetzt(std::optional<TZeit> zeit) {
    GepinntesJetzt() = zeit;
}

std::string DateiName(TZeit zeit) {
    std::string iso = IsoZeit(zeit); // "2024-05-01 08:15:30"
    // Takes the colons out of the time part, leaving "2024-05-01 081530"; the blank at position 10
    // then becomes a hyphen, for vokabeln-2024-05-01-081530.db.
    iso.erase(std::remove(iso.begin() + 10, iso.end(), ':'), iso.end());
    iso[10] = '-';
    return std::string(Vorsilbe) + iso + std::string(Endung);
}

// The inverse of DateiName. It is strict, so that foreign files in the folder are neither listed
// nor deleted by Aufraeumen.
std::optional<TZeit> ZeitAusDateiName(std::string_view name) {
    // vokabeln-JJJJ-MM-TT-hhmmss.db
    constexpr std::string_view Muster = "vokabeln-0000-00-00-000000.db";
    if (name.size() != Muster.size())
        return std::nullopt;
    // A 0 in the pattern stands for any digit; every other character must match exactly.
    for (std::size_t i = 0; i < Muster.size(); ++i) {
        const bool ziffer = name[i] >= '0' && name[i] <= '9';
        if (Muster[i] == '0' ? !ziffer : name[i] != Muster[i])
            return std::nullopt;
    }
    const auto zahl = [&](std::size_t von, std::size_t laenge) {
        int wert = 0;
        for (std::size_t i = von; i < von + laenge; ++i)
            wert = wert * 10 + (name[i] - '0');
        return wert;
    };
    // The offsets count from the start of the name: the prefix takes 0 to 8, the year 9 to 12, the
    // month 14 and 15, the day 17 and 18, and the time begins at 20.
    const year_month_day datum{year{zahl(9, 4)}, month{static_cast<unsigned>(zahl(14, 2))},
                               day{static_cast<unsigned>(zahl(17, 2))}};
    const int stunde = zahl(20, 2), minute = zahl(22, 2), sekunde = zahl(24, 2);
    // Digits alone are not enough: ok() rejects dates such as 31 February, and the limits reject
    // times such as 24:00:00.
    if (!datum.ok() || stunde > 23 || minute > 59 || sekunde > 59)
        return std::nullopt;
    return local_days{datum} + hours{stunde} + minutes{minute} + seconds{sekunde};
}

std::string ZeitAlsText(TZeit zeit) {
    const auto tag = floor<days>(zeit);
    const year_month_day datum{tag};
    const hh_mm_ss uhr{zeit - tag};
    std::string text = uSystem::DatumAlsText(uSystem::TagesNummer(static_cast<int>(datum.year()),
                                                                  static_cast<unsigned>(datum.month()),
                                                                  static_cast<unsigned>(datum.day())));
    // Only hour, minute and second are filled in, so the time format can rely on no date fields.
    std::tm ortszeit{};
    ortszeit.tm_hour = static_cast<int>(uhr.hours().count());
    ortszeit.tm_min = static_cast<int>(uhr.minutes().count());
    ortszeit.tm_sec = static_cast<int>(uhr.seconds().count());
    char puffer[64];
    // strftime returns 0 when the result is empty or does not fit the buffer; the text then
    // consists of the date alone.
    if (const std::size_t laenge =
            std::strftime(puffer, sizeof puffer, uSystem::LangesZeitformat().c_str(), &ortszeit))
        text += ' ' + std::string(puffer, laenge);
    return text;
}

// Keeps the database path up to and including its last slash; a bare file name gives a folder
// relative to the working directory. The result ends in a slash, and callers append file names to
// it directly.
std::string SicherungsOrdner(const std::string& datenbankpfad) {
    const std::size_t trenner = datenbankpfad.rfind('/');
    const std::string ordner =
        trenner == std::string::npos ? std::string() : datenbankpfad.substr(0, trenner + 1);
    return ordner + OrdnerName + "/";
}

namespace {

struct TAnlassName {
    TSicherungsAnlass Anlass;
    const char* Schluessel;
    const char* Text;
};

// The second column is written into the backups: changing a key would make existing files read as
// Unbekannt. The third is text for display and can change freely.
constexpr TAnlassName AnlassNamen[] = {
    {TSicherungsAnlass::Anmeldung, "Anmeldung", "Erste Anmeldung des Tages"},
    {TSicherungsAnlass::Import, "Import", "Vor einem Import"},
    {TSicherungsAnlass::BenutzerLoeschen, "BenutzerLoeschen", "Vor dem Löschen eines Benutzers"},
    {TSicherungsAnlass::Verwaltung, "Verwaltung", "Vor einer Änderung in der Verwaltung"},
    {TSicherungsAnlass::Wiederherstellung, "Wiederherstellung", "Vor einer Wiederherstellung"},
};

} // namespace

// Unbekannt has no row in the table and gets the fallback text, which AnlassAusSchluessel in turn
// maps back to Unbekannt.
std::string AnlassSchluessel(TSicherungsAnlass anlass) {
    for (const TAnlassName& name : AnlassNamen)
        if (name.Anlass == anlass)
            return name.Schluessel;
    return "Unbekannt";
}

// A key that is empty or not in the table yields Unbekannt instead of an error, so such a backup
// can still be listed.
TSicherungsAnlass AnlassAusSchluessel(std::string_view schluessel) {
    for (const TAnlassName& name : AnlassNamen)
        if (schluessel == name.Schluessel)
            return name.Anlass;
    return TSicherungsAnlass::Unbekannt;
}

std::string AnlassText(TSicherungsAnlass anlass) {
    for (const TAnlassName& name : AnlassNamen)
        if (name.Anlass == anlass)
            return name.Text;
    return "Unbekannt";
}

// Phrased as an exclusion, so a reason newly added to the enumeration counts as one before a
// change unless it is named here.
bool VorAenderung(TSicherungsAnlass anlass) {
    return anlass != TSicherungsAnlass::Anmeldung && anlass != TSicherungsAnlass::Unbekannt;
}

// Returns the names that no rule keeps and deletes nothing itself. Kept are backups dated after
// jetzt, the newest BehalteneVorAenderung made before a change, and the newest of each recent day
// and each recent week.
std::vector<std::string> ZuLoeschen(const std::vector<TSicherung>& sicherungen, TZeit jetzt) {
    std::vector<const TSicherung*> neuesteZuerst;
    for (const TSicherung& sicherung : sicherungen)
        neuesteZuerst.push_back(&sicherung);
    std::stable_sort(neuesteZuerst.begin(), neuesteZuerst.end(),
                     [](const TSicherung* a, const TSicherung* b) { return a->Zeit > b->Zeit; });

    // Holds pointers into the caller's vector, so two entries with the same time remain distinct.
    std::set<const TSicherung*> behalten;
    std::size_t vorAenderung = 0;
    // The counter rises only for past backups made before a change, because the conditions are
    // evaluated left to right. Those beyond the quota are not lost yet: the day and week rules
    // below may still keep them.
    for (const TSicherung* sicherung : neuesteZuerst)
        if (sicherung->Zeit > jetzt ||
            (VorAenderung(sicherung->Anlass) && vorAenderung++ < BehalteneVorAenderung))
            behalten.insert(sicherung);

    const local_days heute = floor<days>(jetzt);
    const local_days dieseWoche = Wochenanfang(heute);
    std::set<local_days> tageVergeben, wochenVergeben;
    for (const TSicherung* sicherung : neuesteZuerst) {
        // A backup that is already kept does not use up its day or week, so another one of that
        // day can be kept as well.
        if (behalten.count(sicherung))
            continue;
        const local_days tag = floor<days>(sicherung->Zeit);
        const local_days woche = Wochenanfang(tag);
        // The newest of a day and the newest of a week are often the same backup.
        if ((heute - tag).count() < BehalteneTage && tageVergeben.insert(tag).second)
            behalten.insert(sicherung);
        // insert succeeds only for the first backup of a week, which is the newest because of the
        // order. With copies from 20:00 and 08:00 of one day, the first claims day and week, the
        // second gets neither and is deleted. The condition stands apart from the day rule so that
        // one backup can claim both.
        if ((dieseWoche - woche).count() < 7 * BehalteneWochen && wochenVergeben.insert(woche).second)
            behalten.insert(sicherung);
    }

    std::vector<std::string> namen;
    for (const TSicherung* sicherung : neuesteZuerst)
        if (!behalten.count(sicherung))
            namen.push_back(sicherung->Name);
    return namen;
}

std::vector<TSicherung> SicherungenNachNamen(const std::string& ordner) {
    std::vector<TSicherung> sicherungen;
    std::error_code fehler;
    for (const auto& eintrag : fs::directory_iterator(ordner, fehler)) {
        const std::string name = eintrag.path().filename().string();
        // A link could bring any file of the computer into the list, and into the database.
        if (const auto zeit = ZeitAusDateiName(name);
            zeit && eintrag.symlink_status(fehler).type() == fs::file_type::regular)
            sicherungen.push_back({name, *zeit, TSicherungsAnlass::Unbekannt});
    }
    std::sort(sicherungen.begin(), sicherungen.end(),
              [](const TSicherung& a, const TSicherung& b) { return a.Zeit > b.Zeit; });
    return sicherungen;
}

// Opens every backup and counts those without a record, so it can take time with many or large
// files.
std::vector<TSicherungsInhalt> SicherungenAuflisten(const std::string& ordner) {
    std::vector<TSicherungsInhalt> liste;
    for (const TSicherung& sicherung : SicherungenNachNamen(ordner))
        liste.push_back(Lesen(ordner, sicherung, true));
    return liste;
}

// Compares the day from the name first, so only the backups of that day are opened.
bool AnmeldeSicherungVom(const std::string& ordner, TZeit tag) {
    for (const TSicherung& sicherung : SicherungenNachNamen(ordner))
        if (floor<days>(sicherung.Zeit) == floor<days>(tag) &&
            Lesen(ordner, sicherung, false).Anlass == TSicherungsAnlass::Anmeldung)
            return true;
    return false;
}

std::string SicherungAnlegen(const TSicherungsAuftrag& auftrag, const TFortschritt& fortschritt) {
    const auto melden = [&](double anteil) {
        if (fortschritt)
            fortschritt(anteil);
    };
    const std::string ordner = SicherungsOrdner(auftrag.Datenbankpfad);
    OrdnerAnlegen(ordner, auftrag.NurFuerBesitzer ? 0700 : 0755);
    // Before the copy, so that a killed copy's space is free for this one.
    VerwaisteEntfernen(ordner, false);
    const TZiel ziel = FreiesZiel(ordner, auftrag.Zeit, auftrag.NurFuerBesitzer ? 0600 : 0644);
    try {
        {
            TDb quelle(auftrag.Datenbankpfad, SQLITE_OPEN_READONLY);
            uSqlite::TVerbindung kopie(ziel.Temporaer, WartezeitMs, uSqlite::TVerbindung::TArbeitsdatei{});
            KopieOhneJournal(kopie);
            Kopieren(quelle.Db, kopie.Handle(), auftrag.SeitenProSchritt,
                     [&](double anteil) { melden(0.9 * anteil); });
            AnlassEintragen(kopie, auftrag.Anlass, ziel.Zeit);
            Pruefen(kopie);
        }
        melden(0.95);
        Syncen(ziel.Temporaer, false);
        const std::string endgueltig = Umbenennen(ziel.Temporaer, ordner, ziel.Zeit);
        Syncen(ordner, true);
        melden(1);
        return endgueltig;
    } catch (...) {
        unlink(ziel.Temporaer.c_str());
        throw;
    }
}

std::vector<std::string> Aufraeumen(const std::string& ordner, TZeit jetzt) {
    std::vector<TSicherung> sicherungen = SicherungenNachNamen(ordner);
    for (TSicherung& sicherung : sicherungen)
        sicherung.Anlass = Lesen(ordner, sicherung, false).Anlass;
    std::vector<std::string> fehler;
    const auto loeschen = [&](const std::string& pfad) {
        if (unlink(pfad.c_str()) != 0 && errno != ENOENT)
            fehler.push_back(pfad + ": " + std::strerror(errno));
    };
    for (const std::string& name : ZuLoeschen(sicherungen, jetzt))
        loeschen(ordner + name);
    for (std::string& rest : VerwaisteEntfernen(ordner, true))
        fehler.push_back(std::move(rest));
    return fehler;
}

void Wiederherstellen(const std::string& sicherungspfad, const std::string& datenbankpfad,
                      const TFortschritt& fortschritt, int seitenProSchritt) {
    const auto melden = [&](double von, double bis) {
        return [&fortschritt, von, bis](double anteil) {
            if (fortschritt)
                fortschritt(von + (bis - von) * anteil);
        };
    };
    const std::string ordner = SicherungsOrdner(datenbankpfad);
    OrdnerAnlegen(ordner, 0700);
    // What a killed restore left is nobody's: the database never depended on it. One under this process's
    // name is an earlier process's that had the same id.
    VerwaisteEntfernen(ordner, false);
    const std::string temporaer = ordner + TemporaererName(WiederherstellungsName);
    unlink(temporaer.c_str());
    if (!DateiExklusivAnlegen(temporaer, 0600))
        SystemFehler(OhneSchraegstrich(ordner));
    try {
        {
            // Only the rows of the program's own tables, in the program's own schema: the backup may come
            // from anyone who can write the folder.
            uSqlite::TVerbindung kopie(temporaer, WartezeitMs, uSqlite::TVerbindung::TArbeitsdatei{});
            uEigeneTabellen::Uebernehmen(kopie, sicherungspfad, melden(0, 0.45),
                                         seitenProSchritt * ZeilenJeSeite);
        }
        TDb quelle(temporaer, SQLITE_OPEN_READONLY);
        // The destination stays locked from the first step to the commit; SQLite's journal makes the
        // whole copy one transaction.
        TDb ziel(datenbankpfad, SQLITE_OPEN_READWRITE);
        Kopieren(quelle.Db, ziel.Db, seitenProSchritt, melden(0.5, 1));
    } catch (...) {
        unlink(temporaer.c_str());
        throw;
    }
    unlink(temporaer.c_str());
}

} // namespace uSicherung
