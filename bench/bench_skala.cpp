// SPDX-License-Identifier: GPL-3.0-or-later
// Every screen path of the trainer at 1 000, 100 000 and 1 000 000 entries, all of them due, with as many
// rows of review history: the real windows, offscreen, driven in one process the way a user goes through
// them. Each path is timed from the click to the first screenful (the window shown and painted with its
// first rows or figures) and to the complete window (every background read delivered, painted again),
// with the longest stall of the event loop meanwhile. Beside each figure: its growth from 1 000 entries,
// the least work bare SQLite needs for what the screen shows (measured in the same run on the same file)
// and the peak memory while the path ran. Then the start of the trainer to its login window against an
// empty Qt window and the due reminder with nothing due, both as processes of their own.
//
// The collections are made once and kept in build/bench-daten (or $LERNQUIRL_BENCH_DATEN), keyed by the
// version of the generator and the schema the store makes; each run works on a copy. With --kerne N the
// whole run, its threads and the processes it starts, keeps to N of the cores the process may use.
#include "bench/uMessen.h"
#include "store/uBenutzer.h"
#include "store/uSystem.h"
#include "store/uUtils.h"
#include "store/uVokabelDatenbank.h"
#include "store/uVokabeln.h"
#include "toolkit/uAnwendung.h"
#include "toolkit/uDateidialog.h"
#include "toolkit/uMeldung.h"
#include "toolkit/uModal.h"
#include "trainer/uAbfrage.h"
#include "trainer/uBenutzerWahl.h"
#include "trainer/uExport.h"
#include "trainer/uFenster.h"
#include "trainer/uHintergrund.h"
#include "trainer/uImport.h"
#include "trainer/uLernverlauf.h"
#include "trainer/uMain.h"
#include "trainer/uSicherungFenster.h"
#include "trainer/uSitzung.h"
#include "trainer/uStatistik.h"
#include "trainer/uVerwaltung.h"
#include "trainer/uVerwaltungModell.h"
#include "trainer/uVorAbfrage.h"
#include "trainer/uVorVokabeltest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sched.h>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Raised whenever the generator below changes; the schema the store makes is part of the key as well.
constexpr int GeneratorVersion = 2;
constexpr int Groessen[] = {1000, 100000, 1000000};
constexpr int Wiederholungen = 3;
const char* const Benutzer = "Bench";
const char* const LeeresPasswort = "d41d8cd98f00b204e9800998ecf8427e";

using uMessen::Median;
using uMessen::Millisekunden;
using uMessen::Uhr;

// --- memory: the peak of the resident set since the last reset (Linux' VmHWM) ---

void SpitzeZuruecksetzen() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

double SpitzeMB() {
    std::ifstream status("/proc/self/status");
    std::string zeile;
    while (std::getline(status, zeile))
        if (zeile.rfind("VmHWM:", 0) == 0)
            return std::atof(zeile.c_str() + 6) / 1024.0;
    return 0;
}

// --- the collections ---

const char* const Faecher[20] = {"Englisch", "Französisch", "Spanisch",       "Italienisch", "Latein",
                                 "Russisch", "Schwedisch",  "Niederländisch", "Polnisch",    "Türkisch",
                                 "Biologie", "Chemie",      "Physik",         "Geschichte",  "Erdkunde",
                                 "Medizin",  "Recht",       "Musik",          "Informatik",  "Wirtschaft"};
const char* const Artikel[] = {"der", "die", "das", "ein", "eine"};
const char* const Adjektive[] = {"alte",   "neue",  "große",   "kleine",  "schöne", "schnelle", "grüne",
                                 "dunkle", "helle", "frühe",   "späte",   "kalte",  "warme",    "müde",
                                 "ruhige", "laute", "leichte", "schwere", "weite",  "enge"};
const char* const Nomen[] = {
    "Haus",      "Baum",     "Straße",  "Tisch",      "Stuhl",   "Fenster", "Tür",       "Buch",
    "Schule",    "Lehrerin", "Bahnhof", "Zeitung",    "Brücke",  "Garten",  "Küche",     "Bäckerei",
    "Flughafen", "Wohnung",  "Kirche",  "Wolke",      "Sonne",   "Mond",    "Fluss",     "Berg",
    "Stadt",     "Dorf",     "Freund",  "Kind",       "Arbeit",  "Urlaub",  "Frühstück", "Abend",
    "Morgen",    "Woche",    "Monat",   "Geschichte", "Sprache", "Zukunft", "Rechnung",  "Erfahrung"};
const char* const Verben[] = {"gehen",  "laufen",  "lesen",   "schreiben", "sprechen",  "fahren",
                              "kaufen", "kochen",  "spielen", "arbeiten",  "schlafen",  "denken",
                              "tragen", "bringen", "finden",  "verstehen", "vergessen", "erzählen"};
const char* const Woerter[] = {
    "house",   "tree",  "street", "table",    "chair",   "window",  "door",    "book",  "school", "teacher",
    "station", "paper", "bridge", "garden",   "kitchen", "bakery",  "airport", "flat",  "church", "cloud",
    "sun",     "moon",  "river",  "mountain", "town",    "village", "friend",  "child", "work",   "holiday"};
const char* const Eigenschaften[] = {"old",   "new",    "big",   "small", "nice", "fast",  "green",
                                     "dark",  "bright", "early", "late",  "cold", "warm",  "tired",
                                     "quiet", "loud",   "light", "heavy", "wide", "narrow"};

template <typename T, std::size_t N> const char* Wahl(std::mt19937& zufall, const T (&liste)[N]) {
    return liste[std::uniform_int_distribution<std::size_t>(0, N - 1)(zufall)];
}

std::string BekanntText(std::mt19937& zufall) {
    switch (zufall() % 4) {
    case 0:
        return Wahl(zufall, Verben);
    case 1:
        return std::string(Wahl(zufall, Artikel)) + " " + Wahl(zufall, Nomen);
    case 2:
        return std::string(Wahl(zufall, Artikel)) + " " + Wahl(zufall, Adjektive) + " " + Wahl(zufall, Nomen);
    default:
        return std::string("mit dem ") + Wahl(zufall, Nomen) + " " + Wahl(zufall, Verben);
    }
}

std::string FremdText(std::mt19937& zufall) {
    switch (zufall() % 3) {
    case 0:
        return std::string("the ") + Wahl(zufall, Woerter);
    case 1:
        return std::string("a ") + Wahl(zufall, Eigenschaften) + " " + Wahl(zufall, Woerter);
    default:
        return std::string("to ") + Wahl(zufall, Eigenschaften) + " the " + Wahl(zufall, Woerter);
    }
}

// The folder of a program run over a collection: its program path and its data home.
struct TOrdner {
    fs::path Wurzel;
    fs::path Programm() const { return Wurzel / "programm" / "Lernquirl"; }
    fs::path DatenHeim() const { return Wurzel / "daten"; }
    fs::path Datenbank() const { return DatenHeim() / "Lernquirl" / "vokabeln.db"; }
};

std::unique_ptr<TVokabelDatenbank> DatenbankOeffnen(const TOrdner& ordner) {
    setenv("XDG_DATA_HOME", ordner.DatenHeim().c_str(), 1);
    auto einstellungen = std::make_unique<TEinstellungen>(ordner.Programm().string());
    einstellungen->Laden();
    return std::make_unique<TVokabelDatenbank>(std::move(einstellungen));
}

void Ausfuehren(sqlite3* db, const std::string& sql) {
    char* fehler = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &fehler) != SQLITE_OK) {
        const std::string text = std::string(fehler ? fehler : "?") + ": " + sql;
        sqlite3_free(fehler);
        throw std::runtime_error(text);
    }
}

// As many judgements as entries, over the last 400 days, on random entries. The store makes the history
// table with the first one, so that its schema is the store's; the others go in directly, which is quicker.
void VerlaufAnlegen(TVokabelDatenbank& db, TVokabel erste, const TOrdner& ordner, int anzahl) {
    erste.VokNr = 1;
    db.UrteilSpeichern(erste, TUrteil{true, erste.Kartei, TModus::Abfrage});
    sqlite3* roh = nullptr;
    sqlite3_open(ordner.Datenbank().c_str(), &roh);
    std::mt19937 zufall(815);
    const double heute = uSystem::Heute();
    sqlite3_stmt* einfuegen = nullptr;
    Ausfuehren(roh, "BEGIN");
    if (sqlite3_prepare_v2(
            roh,
            "INSERT INTO Verlauf (Benutzer, VokNr, Zeitpunkt, Richtig, KarteiVorher, KarteiNachher, "
            "Modus) VALUES ((SELECT Benutzer FROM Verlauf WHERE ID = 1), ?, ?, ?, ?, ?, ?)",
            -1, &einfuegen, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(roh));
    for (int i = 1; i < anzahl; ++i) {
        const int vorher = static_cast<int>(zufall() % 5) + 1;
        const bool richtig = zufall() % 3 != 0;
        sqlite3_bind_int(einfuegen, 1, static_cast<int>(zufall() % static_cast<unsigned>(anzahl)) + 1);
        sqlite3_bind_double(einfuegen, 2,
                            heute - static_cast<double>(zufall() % 400) + (zufall() % 86400) / 86400.0);
        sqlite3_bind_int(einfuegen, 3, richtig ? 1 : 0);
        sqlite3_bind_int(einfuegen, 4, vorher);
        sqlite3_bind_int(einfuegen, 5, richtig ? std::min(vorher + 1, 6) : 1);
        sqlite3_bind_int(einfuegen, 6, zufall() % 4 == 0 ? 1 : 0);
        if (sqlite3_step(einfuegen) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(roh));
        sqlite3_reset(einfuegen);
    }
    sqlite3_finalize(einfuegen);
    Ausfuehren(roh, "COMMIT");
    sqlite3_close(roh);
}

// Every entry due: boxes 1 to 5, the review date up to 400 days ago.
void SammlungAnlegen(const TOrdner& ordner, int anzahl) {
    fs::create_directories(ordner.Wurzel / "programm");
    auto db = DatenbankOeffnen(ordner);
    db->Benutzerdatenbank().BenutzerAnlegen(Benutzer, LeeresPasswort);
    db->SetBenutzer(Benutzer);
    std::mt19937 zufall(4711);
    const double heute = uSystem::Heute();
    std::optional<TVokabel> erste;
    TSchreibGruppe gruppe(*db);
    for (int i = 0; i < anzahl; ++i) {
        const std::string kategorie =
            i % 50 < 25 ? "Lektion " + std::to_string(i % 50 + 1)
                        : std::string(Wahl(zufall, Adjektive)) + " Wörter " + std::to_string(i % 50);
        const int kartei = static_cast<int>(zufall() % 5) + 1;
        const double erstellt = heute - 400 - static_cast<double>(zufall() % 700);
        const double abfrage = heute - static_cast<double>(zufall() % 400);
        const TVokabel vokabel(0, Faecher[i % 20], kategorie, BekanntText(zufall), FremdText(zufall), kartei,
                               erstellt, abfrage, db->Einstellungen.get());
        db->VokabelHinzufuegen(vokabel);
        if (!erste)
            erste = vokabel;
    }
    gruppe.Abschliessen();
    VerlaufAnlegen(*db, *erste, ordner, anzahl);
}

// What the store makes of a new user's table, so that a collection made by another schema is made anew.
std::string SchemaSchluessel(const TOrdner& ordner) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(ordner.Datenbank().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string schema;
    sqlite3_stmt* abfrage = nullptr;
    sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY name", -1, &abfrage,
                       nullptr);
    while (abfrage && sqlite3_step(abfrage) == SQLITE_ROW)
        schema += reinterpret_cast<const char*>(sqlite3_column_text(abfrage, 0)) + std::string("\n");
    sqlite3_finalize(abfrage);
    sqlite3_close(db);
    return std::to_string(std::hash<std::string>()(schema));
}

// The collection of this size, made once; the version of the generator and the schema name it.
TOrdner Sammlung(const fs::path& ablage, int anzahl) {
    // The schema of a new user's table as this build makes it, from a collection of one entry.
    const TOrdner probe{ablage / "probe"};
    fs::remove_all(probe.Wurzel);
    SammlungAnlegen(probe, 1);
    const std::string name =
        "v" + std::to_string(GeneratorVersion) + "-" + SchemaSchluessel(probe) + "-" + std::to_string(anzahl);
    const TOrdner ordner{ablage / name};
    if (!fs::exists(ordner.Wurzel / "fertig")) {
        fs::remove_all(ordner.Wurzel);
        const auto anfang = Uhr::now();
        SammlungAnlegen(ordner, anzahl);
        // Nothing due: every date far ahead (the reminder's case).
        const TOrdner nichts{ordner.Wurzel / "nichts-faellig"};
        fs::create_directories(nichts.Datenbank().parent_path());
        fs::create_directories(nichts.Wurzel / "programm");
        fs::copy_file(ordner.Datenbank(), nichts.Datenbank());
        sqlite3* db = nullptr;
        sqlite3_open(nichts.Datenbank().c_str(), &db);
        sqlite3_exec(db, "UPDATE \"vok_Bench\" SET Abfragedatum = Abfragedatum + 100000", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
        std::ofstream(ordner.Wurzel / "fertig") << "";
        std::printf("made the collection of %d entries in %.0f ms\n", anzahl, Millisekunden(anfang));
    }
    return ordner;
}

// A working copy, so that bulk changes leave the collection as it was.
TOrdner Arbeitskopie(const TOrdner& sammlung, const fs::path& arbeit) {
    const TOrdner kopie{arbeit};
    fs::remove_all(arbeit);
    fs::create_directories(kopie.Datenbank().parent_path());
    fs::create_directories(kopie.Wurzel / "programm");
    fs::copy_file(sammlung.Datenbank(), kopie.Datenbank());
    return kopie;
}

// --- bare SQLite: the least work for what a screen shows ---

class TRoh {
public:
    // With the page cache the store gives its own connection.
    explicit TRoh(const fs::path& datei) {
        if (sqlite3_open(datei.c_str(), &Db) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(Db));
        sqlite3_exec(Db, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);
    }
    ~TRoh() { sqlite3_close(Db); }
    // Every row stepped and every column read, best of three.
    double Lesen(const std::string& sql) {
        double bestes = 1e9;
        for (int lauf = 0; lauf < Wiederholungen; ++lauf)
            bestes = std::min(bestes, Durchlaufen(sql, nullptr));
        return bestes;
    }
    // The same, each row written to a file as a line of its columns, best of three.
    double Ausgeben(const std::string& sql, const fs::path& datei) {
        double bestes = 1e9;
        for (int lauf = 0; lauf < Wiederholungen; ++lauf) {
            std::FILE* ziel = std::fopen(datei.c_str(), "w");
            if (!ziel)
                throw std::runtime_error("cannot write " + datei.string());
            bestes = std::min(bestes, Durchlaufen(sql, ziel));
        }
        return bestes;
    }
    // The least of several ways to the same rows.
    double Lesen(std::initializer_list<std::string> varianten) {
        double bestes = 1e9;
        for (const std::string& sql : varianten)
            bestes = std::min(bestes, Lesen(sql));
        return bestes;
    }
    double Schreiben(const std::string& sql) {
        const auto anfang = Uhr::now();
        if (sqlite3_exec(Db, ("BEGIN; " + sql + "; COMMIT").c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(Db));
        return Millisekunden(anfang);
    }

    // The names and statements of the indexes made on the user's table.
    std::vector<std::pair<std::string, std::string>> Indizes() {
        std::vector<std::pair<std::string, std::string>> indizes;
        sqlite3_stmt* abfrage = nullptr;
        sqlite3_prepare_v2(
            Db,
            "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'vok_Bench' "
            "AND sql IS NOT NULL ORDER BY name",
            -1, &abfrage, nullptr);
        while (sqlite3_step(abfrage) == SQLITE_ROW)
            indizes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(abfrage, 0)),
                                 reinterpret_cast<const char*>(sqlite3_column_text(abfrage, 1)));
        sqlite3_finalize(abfrage);
        return indizes;
    }

private:
    sqlite3* Db = nullptr;
    // What was read goes here, so that the compiler keeps the reading.
    static inline volatile std::size_t Senke = 0;

    // Closes ziel, when given, once every row is in it.
    double Durchlaufen(const std::string& sql, std::FILE* ziel) {
        const auto anfang = Uhr::now();
        sqlite3_stmt* anweisung = nullptr;
        if (sqlite3_prepare_v2(Db, sql.c_str(), -1, &anweisung, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(Db)) + ": " + sql);
        std::size_t summe = 0;
        while (sqlite3_step(anweisung) == SQLITE_ROW) {
            for (int spalte = 0; spalte < sqlite3_column_count(anweisung); ++spalte) {
                const unsigned char* text = ziel ? sqlite3_column_text(anweisung, spalte) : nullptr;
                const auto laenge = static_cast<std::size_t>(sqlite3_column_bytes(anweisung, spalte));
                summe += laenge;
                if (ziel) {
                    std::fwrite(text, 1, laenge, ziel);
                    std::fputc(';', ziel);
                }
            }
            if (ziel)
                std::fputc('\n', ziel);
        }
        sqlite3_finalize(anweisung);
        if (ziel)
            std::fclose(ziel);
        Senke = summe;
        return Millisekunden(anfang);
    }
};

const std::string Tabelle = "\"vok_Bench\"";

std::string Heute() {
    return std::to_string(static_cast<long long>(uSystem::Heute()));
}

std::string Faellig() {
    return " WHERE Abfragedatum <= " + Heute() + " AND Kartei < 6";
}

// The least work for the due count: counting the due rows, or all rows less the others.
double FaelligBloss(TRoh& roh) {
    const std::string zaehlen = "SELECT COUNT(*) FROM " + Tabelle;
    return std::min(roh.Lesen(zaehlen + Faellig()),
                    roh.Lesen(zaehlen) +
                        roh.Lesen(zaehlen + " WHERE Abfragedatum > " + Heute() + " AND Kartei < 6") +
                        roh.Lesen(zaehlen + " WHERE Kartei >= 6 OR Kartei IS NULL OR Abfragedatum IS NULL"));
}

// The least work for the distinct values of a column: SELECT DISTINCT, or a walk from value to value
// along an index that begins with the column.
double VerschiedeneBloss(TRoh& roh, const std::string& spalte) {
    return roh.Lesen({"SELECT DISTINCT " + spalte + " FROM " + Tabelle,
                      "WITH RECURSIVE w(v) AS (SELECT MIN(" + spalte + ") FROM " + Tabelle +
                          " UNION ALL SELECT (SELECT MIN(" + spalte + ") FROM " + Tabelle + " WHERE " +
                          spalte + " > w.v) FROM w WHERE w.v IS NOT NULL) SELECT v FROM w"});
}

// --- driving the windows ---

struct TMessung {
    double ErsteMs = 0;    // to the first screenful; 0: not a window's path
    double Ms = 0;         // to the complete window
    double StockungMs = 0; // the longest the event loop stood still; 0: not measured
    double BlossMs = 0;    // 0: no bare figure
    double SpitzeMB = 0;
};

using TErgebnisse = std::map<std::string, std::map<int, TMessung>>; // path, size
std::vector<std::string> Pfadfolge;                                 // the paths in the order measured

void Eintragen(TErgebnisse& ergebnisse, const std::string& pfad, int groesse, TMessung messung) {
    if (std::find(Pfadfolge.begin(), Pfadfolge.end(), pfad) == Pfadfolge.end())
        Pfadfolge.push_back(pfad);
    ergebnisse[pfad][groesse] = messung;
    std::printf("  %-52s first %8.1f   complete %8.1f ms   stall %8.1f ms   bare %8.1f ms   peak %6.0f MB\n",
                pfad.c_str(), messung.ErsteMs, messung.Ms, messung.StockungMs, messung.BlossMs,
                messung.SpitzeMB);
}

void Zeichnen(QWidget& fenster) {
    QCoreApplication::processEvents();
    (void)fenster.grab();
}

// Runs the event loop, as the program's own loop would, until fertig() holds. A run that never gets there
// has no figure: the benchmark ends.
void Warten(const std::function<bool()>& fertig) {
    QTimer wecker; // the loop wakes at least this often to ask again
    wecker.start(5);
    const auto anfang = Uhr::now();
    while (!fertig()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (Millisekunden(anfang) > 600000) {
            std::fprintf(stderr, "bench_skala: still busy after ten minutes\n");
            std::_Exit(2);
        }
    }
}

// True while a window's background reader reads; a window without one (nullptr) never does.
bool Liest(const THintergrundLeser* leser) {
    return leser && leser->Beschaeftigt();
}

struct TZeiten {
    double Erste = 0;
    double Fertig = 0;
    double Stockung = 0;
};

// One run of a path, begun at the click (or the key). A timer on the windows' thread ticks every 5 ms
// while the event loop comes round; while a handler, a read or a paint holds the thread, no tick comes.
// The longest time between two ticks, the run's start and end included, is the longest the window was
// frozen, to within the timer's 5 ms.
class TLauf {
public:
    TLauf() {
        Sonde.setTimerType(Qt::PreciseTimer);
        QObject::connect(&Sonde, &QTimer::timeout, [this] { Ticken(); });
        Sonde.start(5);
    }
    TLauf(const TLauf&) = delete;
    TLauf& operator=(const TLauf&) = delete;

    // The loop runs until zuSehen() holds (the first rows read, say), then the window is painted: the
    // first screenful. Then the loop runs until beschaeftigt() no longer holds and the window is painted
    // again: the complete window. A delivery may start the next read (the lists after the grid), so the
    // loop goes on until none follows. The run ends.
    TZeiten Abschliessen(QWidget& fenster, const std::function<bool()>& zuSehen = {},
                         const std::function<bool()>& beschaeftigt = {}) {
        if (zuSehen)
            Warten(zuSehen);
        Zeichnen(fenster);
        Zeiten.Erste = Zeiten.Fertig = Millisekunden(Anfang);
        if (beschaeftigt && beschaeftigt()) {
            do {
                Warten([&] { return !beschaeftigt(); });
                QCoreApplication::processEvents();
            } while (beschaeftigt());
            Zeichnen(fenster);
            Zeiten.Fertig = Millisekunden(Anfang);
        }
        Ticken();
        Sonde.stop();
        return Zeiten;
    }

private:
    QTimer Sonde;
    const Uhr::time_point Anfang = Uhr::now();
    Uhr::time_point Letzter = Anfang;
    TZeiten Zeiten;

    void Ticken() {
        const auto jetzt = Uhr::now();
        Zeiten.Stockung =
            std::max(Zeiten.Stockung, std::chrono::duration<double, std::milli>(jetzt - Letzter).count());
        Letzter = jetzt;
    }
};

// A path in a window that is open already: the run begins with handlung (the click, the key).
TZeiten Durchlauf(const std::function<void()>& handlung, QWidget& fenster,
                  const std::function<bool()>& zuSehen = {}, const std::function<bool()>& beschaeftigt = {}) {
    TLauf lauf;
    handlung();
    return lauf.Abschliessen(fenster, zuSehen, beschaeftigt);
}

// True while any window reads in the background or the backup service works: a run begins once that is
// over, so that what a path before left going does not share its cores.
std::function<bool()> Nebenher;

// Runs a path several times and keeps the median of each figure and the peak memory of all runs.
TMessung Messen(const std::function<TZeiten()>& lauf, int wiederholungen = Wiederholungen) {
    SpitzeZuruecksetzen();
    std::vector<double> erste, fertig, stockung;
    for (int i = 0; i < wiederholungen; ++i) {
        if (Nebenher)
            Warten([] { return !Nebenher(); });
        const TZeiten zeiten = lauf();
        erste.push_back(zeiten.Erste);
        fertig.push_back(zeiten.Fertig);
        stockung.push_back(zeiten.Stockung);
    }
    return {Median(erste), Median(fertig), Median(stockung), 0, SpitzeMB()};
}

void Taste(QWidget* ziel, int taste, Qt::KeyboardModifiers umschalter = Qt::NoModifier,
           const QString& text = QString()) {
    QKeyEvent druecken(QEvent::KeyPress, taste, umschalter, text);
    QKeyEvent loslassen(QEvent::KeyRelease, taste, umschalter, text);
    QApplication::sendEvent(ziel, &druecken);
    QApplication::sendEvent(ziel, &loslassen);
}

// What a modal window does when it is opened: the path's own steps, with the window shown.
std::map<QDialog*, std::function<void(QDialog&)>> ModalSchritte;

void ModalSkript() {
    SetModalFunktion([](QDialog& fenster) {
        const auto schritt = ModalSchritte.find(&fenster);
        fenster.show();
        if (schritt != ModalSchritte.end())
            schritt->second(fenster);
        fenster.hide();
        return 0;
    });
}

// Drops the indexes of the user's table that are not in vorher and makes each anew: the least work for
// making them.
double IndizesNeuAnlegen(TRoh& roh, const std::set<std::string>& vorher) {
    double zeit = 0;
    for (const auto& [name, sql] : roh.Indizes())
        if (!vorher.count(name)) {
            roh.Schreiben("DROP INDEX \"" + name + "\"");
            zeit += roh.Schreiben(sql);
        }
    return zeit;
}

// Drops every index of the user's table and returns them, to be made anew.
std::vector<std::pair<std::string, std::string>> IndizesEntfernen(TRoh& roh) {
    auto indizes = roh.Indizes();
    for (const auto& index : indizes)
        roh.Schreiben("DROP INDEX \"" + index.first + "\"");
    return indizes;
}

std::set<std::string> IndexNamen(TRoh& roh) {
    std::set<std::string> namen;
    for (const auto& index : roh.Indizes())
        namen.insert(index.first);
    return namen;
}

void GroesseMessen(const TOrdner& ordner, int groesse, TErgebnisse& ergebnisse) {
    std::printf("%d entries\n", groesse);
    SpitzeZuruecksetzen();
    const double spitzeAnfang = SpitzeMB();
    setenv("XDG_DATA_HOME", ordner.DatenHeim().c_str(), 1);
    auto programm = std::make_unique<TProgramm>(ordner.Programm().string());
    programm->Erzeugen();
    TFensterVerzeichnis& f = programm->Fenster();
    TSitzung& sitzung = programm->Sitzung();
    TRoh roh(ordner.Datenbank());
    ModalSkript();
    const auto sicherungen = [&] { return sitzung.Sicherungen.Beschaeftigt(); };
    Nebenher = [&] {
        return sicherungen() || Liest(f.frmMain->Leser) || Liest(f.frmVerwaltung->Leser) ||
               Liest(f.frmStatistik->Leser) || Liest(f.frmLernverlauf->Leser) || Liest(f.frmAbfrage->Leser);
    };

    // A path that opens a modal window: its run begins at the click and ends in the window's step.
    std::optional<TLauf> laufend;
    TZeiten zeiten;
    const auto oeffnen = [&](QAbstractButton* knopf) {
        return [&laufend, &zeiten, knopf] {
            laufend.emplace();
            knopf->click();
            return zeiten;
        };
    };
    const auto zeigen = [&](std::function<bool()> zuSehen = {}, std::function<bool()> beschaeftigt = {}) {
        return [&laufend, &zeiten, zuSehen, beschaeftigt](QDialog& fenster) {
            zeiten = laufend->Abschliessen(fenster, zuSehen, beschaeftigt);
        };
    };

    // Login: "Weiter =>" to the main window with its due line, painted.
    std::function<void()> vorWeiter; // what becomes of the file before the login
    ModalSchritte[f.frmBenutzerWahl] = [&](QDialog&) {
        f.frmBenutzerWahl->cbbBenutzer->setEditText(QString::fromUtf8(Benutzer));
        if (vorWeiter)
            vorWeiter();
        laufend.emplace();
        f.frmBenutzerWahl->btnWeiter->click();
    };
    // The due line is counted in the background.
    const auto hauptLiest = [&] { return Liest(f.frmMain->Leser); };
    std::function<bool()> nachAnmeldung = hauptLiest; // what the login goes on doing in the background
    const auto anmelden = [&] {
        f.frmMain->btnAbmeldenClick();
        return laufend->Abschliessen(*f.frmMain, {}, nachAnmeldung);
    };
    TMessung anmeldung = Messen(anmelden);
    anmeldung.BlossMs = FaelligBloss(roh);
    Eintragen(ergebnisse, "login -> main window with due line", groesse, anmeldung);
    // The day's first login made its backup in the background; it ends before the next paths are timed.
    sitzung.Sicherungen.Abwarten();

    // The management window, opened once; inside it the search, the sort and the bulk change.
    TfrmVerwaltung& verwaltung = *f.frmVerwaltung;
    verwaltung.resize(930, 505);
    const auto verwaltungLiest = [&] { return Liest(verwaltung.Leser); };
    const auto ruhig = [&] { Warten([&] { return !verwaltungLiest(); }); };
    // The grid shows its first rows once they are read, or once it is known that there are none.
    const auto rasterGezeigt = [&] {
        return verwaltung.strgrdListe->model()->rowCount() > 0 || !verwaltungLiest();
    };
    ModalSchritte[f.frmVerwaltung] = zeigen(rasterGezeigt, verwaltungLiest);
    // Opened as it was left: first in its first order, then sorted by the known text (no index serves it).
    for (const auto& [index, pfad] : std::vector<std::pair<int, std::string>>{
             {0, "open management (grid shown)"}, {2, "open management sorted by Bekannt"}}) {
        verwaltung.cbbSortieren1->setCurrentIndex(index);
        ruhig();
        TMessung messung = Messen(oeffnen(f.frmMain->btnVerwaltung));
        const std::string reihenfolge =
            std::string(Feldnamen[VerwaltungsSpalten[static_cast<std::size_t>(index)]]) + ", Kategorie";
        messung.BlossMs =
            roh.Lesen({"SELECT * FROM " + Tabelle + " ORDER BY " + reihenfolge + " LIMIT 20",
                       "SELECT * FROM " + Tabelle + " NOT INDEXED ORDER BY " + reihenfolge + " LIMIT 20"});
        Eintragen(ergebnisse, pfad, groesse, messung);
    }
    verwaltung.cbbSortieren1->setCurrentIndex(0);
    ruhig();

    ModalSchritte[f.frmVerwaltung] = [&](QDialog&) {
        ruhig();
        Zeichnen(verwaltung);
        verwaltung.cbbSuche->setCurrentIndex(2);
        ruhig();
        // A word typed key by key: the last key, the pause over, the grid painted.
        auto suchen = [&](const char* wort, const std::string& pfad) {
            const QString text = QString::fromUtf8(wort);
            TMessung messung = Messen([&] {
                verwaltung.edtSuche->clear();
                verwaltung.SucheAusfuehren();
                ruhig();
                for (int i = 0; i + 1 < text.size(); ++i)
                    Taste(verwaltung.edtSuche, Qt::Key_unknown, Qt::NoModifier, text.mid(i, 1));
                return Durchlauf(
                    [&] {
                        Taste(verwaltung.edtSuche, Qt::Key_unknown, Qt::NoModifier, text.right(1));
                        verwaltung.SucheAusfuehren();
                    },
                    verwaltung, rasterGezeigt, verwaltungLiest);
            });
            // The screen shows the first rows and, in its scroll bar, how many there are.
            const std::string muster = " WHERE Bekannt LIKE '%" + std::string(wort) + "%'";
            messung.BlossMs =
                roh.Lesen({"SELECT * FROM " + Tabelle + muster + " ORDER BY Fach, Kategorie LIMIT 40",
                           "SELECT * FROM " + Tabelle + " NOT INDEXED" + muster +
                               " ORDER BY Fach, Kategorie LIMIT 40"}) +
                roh.Lesen("SELECT COUNT(*) FROM " + Tabelle + muster);
            Eintragen(ergebnisse, pfad, groesse, messung);
        };
        suchen("haus", "one search keystroke (many matches)");
        suchen("xyz", "one search keystroke (no match)");
        verwaltung.edtSuche->clear();
        verwaltung.SucheAusfuehren();
        ruhig();

        // Sort changes: by the known text, the review date, the box, and back to the subject.
        for (const auto& [index, name] : std::vector<std::pair<int, std::string>>{
                 {2, "Bekannt"}, {5, "Abfragedatum"}, {4, "Kartei"}, {0, "Fach"}}) {
            TMessung messung = Messen([&] {
                verwaltung.cbbSortieren1->setCurrentIndex(index == 0 ? 1 : 0);
                ruhig();
                Zeichnen(verwaltung);
                return Durchlauf([&] { verwaltung.cbbSortieren1->setCurrentIndex(index); }, verwaltung,
                                 rasterGezeigt, verwaltungLiest);
            });
            const std::string reihenfolge =
                std::string(Feldnamen[VerwaltungsSpalten[static_cast<std::size_t>(index)]]) + ", Kategorie";
            messung.BlossMs = roh.Lesen(
                {"SELECT * FROM " + Tabelle + " ORDER BY " + reihenfolge + " LIMIT 20",
                 "SELECT * FROM " + Tabelle + " NOT INDEXED ORDER BY " + reihenfolge + " LIMIT 20"});
            Eintragen(ergebnisse, "sort change to " + name, groesse, messung);
        }

        // Ctrl+A in the grid, then "Kartei setzen": every row gets another box each time. The change is
        // made once the backup before it (if one is due) has ended; then the grid is read anew.
        int kartei = 3;
        TMessung sammel = Messen([&] {
            verwaltung.strgrdListe->setFocus();
            Taste(verwaltung.strgrdListe, Qt::Key_A, Qt::ControlModifier);
            verwaltung.spnKartei->setValue(kartei);
            kartei = kartei == 3 ? 4 : 3;
            return Durchlauf([&] { verwaltung.btnKartei->click(); }, verwaltung,
                             [&] { return !sicherungen() && rasterGezeigt(); },
                             [&] { return sicherungen() || verwaltungLiest(); });
        });
        std::vector<double> bloss;
        for (int i = 0; i < Wiederholungen; ++i) {
            const std::string wert = std::to_string(kartei);
            kartei = kartei == 3 ? 4 : 3;
            bloss.push_back(roh.Schreiben("UPDATE " + Tabelle + " SET Kartei = " + wert));
        }
        sammel.BlossMs = Median(bloss);
        Eintragen(ergebnisse, "\"Kartei setzen\" on all rows (Ctrl+A)", groesse, sammel);
        // The same change against one UPDATE on the table without any index: what the indexes cost.
        const auto indizes = IndizesEntfernen(roh);
        std::vector<double> ohneIndizes;
        for (int i = 0; i < Wiederholungen; ++i) {
            const std::string wert = std::to_string(kartei);
            kartei = kartei == 3 ? 4 : 3;
            ohneIndizes.push_back(roh.Schreiben("UPDATE " + Tabelle + " SET Kartei = " + wert));
        }
        for (const auto& index : indizes)
            roh.Schreiben(index.second);
        TMessung gegenOhne = sammel;
        gegenOhne.BlossMs = Median(ohneIndizes);
        Eintragen(ergebnisse, "\"Kartei setzen\" against one UPDATE without indexes", groesse, gegenOhne);
    };
    f.frmMain->btnVerwaltung->click();

    // The statistics and the three set-up windows, each opened from the main window and painted.
    auto einrichtung = [&](QDialog* fenster, QAbstractButton* knopf, const std::string& pfad, double bloss,
                           std::function<bool()> beschaeftigt = {}) {
        ModalSchritte[fenster] = zeigen({}, std::move(beschaeftigt));
        TMessung messung = Messen(oeffnen(knopf));
        messung.BlossMs = bloss;
        Eintragen(ergebnisse, pfad, groesse, messung);
        ModalSchritte.erase(fenster);
    };
    const double verschieden = VerschiedeneBloss(roh, "Fach") + VerschiedeneBloss(roh, "Kategorie");
    einrichtung(f.frmVorVokabeltest, f.frmMain->btnVokabeltest, "open vocabulary test set-up", verschieden);
    einrichtung(f.frmExport, f.frmMain->btnExport, "open export set-up", verschieden);
    const auto statistikLiest = [&] { return Liest(f.frmStatistik->Leser); };
    einrichtung(f.frmStatistik, f.frmMain->btnStatistik, "open statistics",
                roh.Lesen("SELECT Kartei, COUNT(*) FROM " + Tabelle + " GROUP BY Kartei"), statistikLiest);
    // The review set-up shows its subjects; the review itself is measured below.
    einrichtung(f.frmVorAbfrage, f.frmMain->btnAbfrage, "open review set-up",
                roh.Lesen("SELECT DISTINCT Fach FROM " + Tabelle + Faellig()));

    // The history, opened from the statistics window once its counts are shown. What the first showing
    // makes (an index, say) the bare figure makes as well. Bare: the boxes, the due entries of the next 30
    // days by day, the answers of the last 90 days by day and box.
    ModalSchritte[f.frmStatistik] = [&](QDialog& fenster) {
        Warten([&] { return !statistikLiest(); });
        Zeichnen(fenster);
        laufend.emplace();
        f.frmStatistik->btnLernverlauf->click();
    };
    ModalSchritte[f.frmLernverlauf] = zeigen({}, [&] { return Liest(f.frmLernverlauf->Leser); });
    const std::string heute = Heute();
    const double verlaufBloss =
        roh.Lesen("SELECT Kartei, COUNT(*) FROM " + Tabelle + " GROUP BY Kartei") +
        roh.Lesen("SELECT Abfragedatum, COUNT(*) FROM " + Tabelle + " WHERE Kartei < 6 AND Abfragedatum < " +
                  heute + " + 30 GROUP BY Abfragedatum") +
        roh.Lesen(
            "SELECT CAST(Zeitpunkt AS INTEGER), KarteiVorher, SUM(Richtig), COUNT(*) FROM Verlauf WHERE "
            "Benutzer = (SELECT Benutzer FROM Verlauf WHERE ID = 1) AND Zeitpunkt >= " +
            heute + " - 89 GROUP BY 1, 2");
    const std::set<std::string> ohneVerlaufIndex = IndexNamen(roh);
    TMessung verlaufErst = Messen(oeffnen(f.frmMain->btnStatistik), 1);
    verlaufErst.BlossMs = verlaufBloss + IndizesNeuAnlegen(roh, ohneVerlaufIndex);
    Eintragen(ergebnisse, "open \"Lernverlauf\", first time", groesse, verlaufErst);
    TMessung verlaufWieder = Messen(oeffnen(f.frmMain->btnStatistik));
    verlaufWieder.BlossMs = verlaufBloss;
    Eintragen(ergebnisse, "open \"Lernverlauf\", again", groesse, verlaufWieder);
    ModalSchritte.erase(f.frmStatistik);
    ModalSchritte.erase(f.frmLernverlauf);

    // The review of every due entry: opened with its first entry painted, closed with "<= Zurück" to the
    // main window's due line.
    sitzung.AbfrageSQL = FaelligVorlage;
    sitzung.Modus = TModus::Abfrage;
    // Its first entry shows once the keys are read.
    const auto abfrageLiest = [&] { return Liest(f.frmAbfrage->Leser); };
    TMessung abfrage = Messen([&] {
        const TZeiten gezeigt = Durchlauf([&] { f.frmAbfrage->show(); }, *f.frmAbfrage,
                                          [&] { return !abfrageLiest(); }, abfrageLiest);
        f.frmAbfrage->hide();
        return gezeigt;
    });
    abfrage.BlossMs = roh.Lesen({"SELECT VokNr FROM " + Tabelle + Faellig(),
                                 "SELECT VokNr FROM " + Tabelle + " NOT INDEXED" + Faellig()});
    Eintragen(ergebnisse, "open review of every due entry", groesse, abfrage);
    TMessung zurueck = Messen([&] {
        f.frmAbfrage->show();
        Warten([&] { return !abfrageLiest(); });
        return Durchlauf([&] { f.frmAbfrage->btnZuruck->click(); }, *f.frmMain, {}, hauptLiest);
    });
    zurueck.BlossMs = FaelligBloss(roh);
    Eintragen(ergebnisse, "close review (due line again)", groesse, zurueck);

    TfrmImport& import = *f.frmImport;
    TMessung schliessen = Messen([&] {
        import.show();
        QCoreApplication::processEvents();
        return Durchlauf([&] { import.close(); }, *f.frmMain, {}, hauptLiest);
    });
    schliessen.BlossMs = zurueck.BlossMs;
    Eintragen(ergebnisse, "close import (due line over the table)", groesse, schliessen);

    // The export of every entry with every field and the row of names, into the file the import reads
    // below.
    const fs::path alle = ordner.Wurzel / "alle.csv";
    SetDateidialogFunktion(
        [&](const TDateidialogAufruf&, bool) { return QString::fromStdString(alle.string()); });
    ModalSchritte[f.frmExport] = [&](QDialog& fenster) {
        Zeichnen(fenster);
        f.frmExport->ckbUeberschrift->setChecked(true);
        zeiten = Durchlauf([&] { f.frmExport->btnExport->click(); }, fenster, {}, sicherungen);
    };
    TMessung ausfuhr = Messen([&] {
        f.frmMain->btnExport->click();
        return zeiten;
    });
    std::string felder;
    for (const char* feld : Feldnamen)
        felder += (felder.empty() ? "" : ", ") + std::string(feld);
    ausfuhr.BlossMs = roh.Ausgeben("SELECT " + felder + " FROM " + Tabelle, ordner.Wurzel / "bloss.csv");
    Eintragen(ergebnisse, "export of all rows", groesse, ausfuhr);
    ModalSchritte.erase(f.frmExport);

    // The first login on a file made before the indexes: the login makes them, once (the day's backup is
    // made already, so the backup service has nothing else to do).
    const auto indizes = roh.Indizes();
    vorWeiter = [&] { IndizesEntfernen(roh); };
    nachAnmeldung = [&] { return hauptLiest() || sicherungen(); };
    TMessung ohneIndizes = Messen(anmelden, 1);
    vorWeiter = nullptr;
    nachAnmeldung = hauptLiest;
    ohneIndizes.BlossMs = anmeldung.BlossMs + IndizesNeuAnlegen(roh, {});
    // The indexes that other windows make come back as they were.
    const std::set<std::string> angelegt = IndexNamen(roh);
    for (const auto& [name, sql] : indizes)
        if (!angelegt.count(name))
            roh.Schreiben(sql);
    Eintragen(ergebnisse, "first login on a file without the indexes", groesse, ohneIndizes);
    sitzung.Sicherungen.Abwarten();

    // The import of that file: read, then imported after the backup before it, the question answered "Ja".
    import.show();
    Zeichnen(import);
    TMessung lesen = Messen(
        [&] {
            return Durchlauf([&] { import.Dateiedt->setText(QString::fromStdString(alle.string())); }, import,
                             {}, sicherungen);
        },
        1);
    Eintragen(ergebnisse, "import: the file of all rows read", groesse, lesen);
    TMessung einlesen =
        Messen([&] { return Durchlauf([&] { import.btnImport->click(); }, import, {}, sicherungen); }, 1);
    einlesen.BlossMs = roh.Schreiben("INSERT INTO " + Tabelle + " (" + felder + ") SELECT " + felder +
                                     " FROM " + Tabelle + " ORDER BY VokNr LIMIT " + std::to_string(groesse));
    Eintragen(ergebnisse, "import of all rows (backup first)", groesse, einlesen);
    import.close();
    QCoreApplication::processEvents();

    f.frmMain->hide();
    Nebenher = nullptr;
    ModalSchritte.clear();
    SetModalFunktion({});
    SetDateidialogFunktion({});
    programm.reset();
    double spitze = spitzeAnfang;
    for (const auto& [pfad, je] : ergebnisse)
        if (je.count(groesse))
            spitze = std::max(spitze, je.at(groesse).SpitzeMB);
    Eintragen(ergebnisse, "peak memory of the whole run", groesse, {.SpitzeMB = spitze});
}

// --- processes: the trainer's start, an empty window, the reminder ---

// Runs the program and waits until it writes to its descriptor 3 (or ends): the milliseconds from the
// start of the process.
double ProzessMessen(const std::vector<std::string>& aufruf,
                     const std::map<std::string, std::string>& umgebung) {
    int rohr[2];
    if (pipe(rohr) != 0)
        throw std::runtime_error("pipe");
    const auto anfang = Uhr::now();
    const pid_t kind = fork();
    if (kind == 0) {
        dup2(rohr[1], 3);
        close(rohr[0]);
        for (const auto& [name, wert] : umgebung)
            setenv(name.c_str(), wert.c_str(), 1);
        std::vector<char*> argumente;
        for (const std::string& teil : aufruf)
            argumente.push_back(const_cast<char*>(teil.c_str()));
        argumente.push_back(nullptr);
        execv(argumente[0], argumente.data());
        _exit(127);
    }
    close(rohr[1]);
    char zeichen = 0;
    (void)!read(rohr[0], &zeichen, 1);
    const double zeit = Millisekunden(anfang);
    close(rohr[0]);
    int status = 0;
    waitpid(kind, &status, 0);
    return zeit;
}

void Melden() {
    const char zeichen = 'x';
    (void)!write(3, &zeichen, 1);
    std::fflush(nullptr);
    _exit(0);
}

int Kind(int argc, char** argv, const std::string& art) {
    if (art == "--start-leer" || art == "--start-beschriftet") {
        QApplication anwendung(argc, argv);
        QWidget fenster;
        fenster.resize(294, 290);
        if (art == "--start-beschriftet")
            (new QLabel(QStringLiteral("Benutzer:"), &fenster))->move(16, 78);
        fenster.show();
        QCoreApplication::processEvents();
        Melden();
    }
    // The trainer as its main() starts it, until the login window is shown.
    TAnwendung anwendung(argc, argv, QStringLiteral("Lernquirl"));
    anwendung.setQuitOnLastWindowClosed(false);
    uSystem::SystemInitialisieren();
    SetModalFunktion([](QDialog& fenster) {
        fenster.show();
        QCoreApplication::processEvents();
        Melden();
        return 0;
    });
    // As the program starts (the other windows once the login is drawn), or with every window made first,
    // to show what they cost.
    const std::unique_ptr<TProgramm> programm = ProgrammStarten({}, art != "--start-alle");
    if (!programm)
        return 1;
    programm->Fenster().frmMain->show();
    return anwendung.exec();
}

void ProzesseMessen(const std::string& selbst, const std::map<int, TOrdner>& sammlungen,
                    TErgebnisse& ergebnisse) {
    const std::string offscreen = "offscreen";
    auto median = [](const std::function<double()>& lauf) {
        std::vector<double> zeiten;
        for (int i = 0; i < 2 * Wiederholungen + 1; ++i)
            zeiten.push_back(lauf());
        return Median(zeiten);
    };
    const TOrdner& klein = sammlungen.at(Groessen[0]);
    const std::map<std::string, std::string> umgebung = {{"QT_QPA_PLATFORM", offscreen},
                                                         {"XDG_DATA_HOME", klein.DatenHeim().string()}};
    const double leer = median([&] { return ProzessMessen({selbst, "--start-leer"}, umgebung); });
    const double beschriftet = median([&] {
        return ProzessMessen({selbst, "--start-beschriftet"}, umgebung);
    });
    const double trainer = median([&] { return ProzessMessen({selbst, "--start-trainer"}, umgebung); });
    const double alle = median([&] { return ProzessMessen({selbst, "--start-alle"}, umgebung); });
    std::printf("start\n");
    Eintragen(ergebnisse, "start: an empty Qt window", Groessen[0], {.Ms = leer});
    Eintragen(ergebnisse, "start: a Qt window with one label", Groessen[0], {.Ms = beschriftet});
    Eintragen(ergebnisse, "start: trainer to its login window", Groessen[0],
              {.Ms = trainer, .BlossMs = leer});
    Eintragen(ergebnisse, "start: the same against the window with one label", Groessen[0],
              {.Ms = trainer, .BlossMs = beschriftet});
    Eintragen(ergebnisse, "start: the same with every window made before the login", Groessen[0],
              {.Ms = alle, .BlossMs = leer});

    const std::string erinnerung = (fs::path(selbst).parent_path() / "LernquirlFaellig").string();
    std::printf("reminder\n");
    for (const auto& [groesse, ordner] : sammlungen) {
        const TOrdner nichts{ordner.Wurzel / "nichts-faellig"};
        const std::map<std::string, std::string> hier = {{"QT_QPA_PLATFORM", offscreen},
                                                         {"XDG_DATA_HOME", nichts.DatenHeim().string()}};
        Eintragen(ergebnisse, "reminder with nothing due (process)", groesse,
                  {.Ms = median([&] { return ProzessMessen({erinnerung}, hier); }), .BlossMs = leer});
    }
}

// --- the table ---

std::string Zahl(double wert, const char* format = "%.1f") {
    if (wert <= 0)
        return "";
    char text[32];
    std::snprintf(text, sizeof text, format, wert);
    return text;
}

void TabelleDrucken(const TErgebnisse& ergebnisse) {
    std::printf("\nOn %u cores.\n", uSystem::Prozessorkerne());
    std::printf(
        "\n| path | entries | first screenful ms | complete ms | GUI stall ms | growth from 1 000 | bare "
        "SQLite ms | ratio to bare | peak MB |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const std::string& pfad : Pfadfolge) {
        const auto& je = ergebnisse.at(pfad);
        const auto erste = je.find(Groessen[0]);
        const double basis = erste != je.end() ? erste->second.Ms : 0;
        for (const auto& [groesse, m] : je) {
            const std::string wachstum =
                groesse != Groessen[0] && basis > 0 ? Zahl(m.Ms / basis, "%.2fx") : "";
            const std::string verhaeltnis = m.BlossMs > 0 && m.Ms > 0 ? Zahl(m.Ms / m.BlossMs, "%.2f") : "";
            std::printf("| %s | %d | %s | %s | %s | %s | %s | %s | %s |\n", pfad.c_str(), groesse,
                        Zahl(m.ErsteMs).c_str(), Zahl(m.Ms).c_str(), Zahl(m.StockungMs).c_str(),
                        wachstum.c_str(), Zahl(m.BlossMs, "%.2f").c_str(), verhaeltnis.c_str(),
                        Zahl(m.SpitzeMB, "%.0f").c_str());
        }
    }
}

// With nur, only the collection of that many entries is gone through, and the processes not.
int Messlauf(const std::string& selbst, std::optional<int> nur) {
    const char* eigene = std::getenv("LERNQUIRL_BENCH_DATEN");
    const fs::path ablage =
        eigene ? fs::path(eigene) : fs::path(selbst).parent_path().parent_path() / "bench-daten";
    fs::create_directories(ablage);
    uSystem::SetKurzesDatumsformat(uSystem::DatumsformatAusMuster("%d.%m.%Y"));
    uSystem::SetLangesZeitformat("%H:%M:%S");
    std::printf("on %u cores\n", uSystem::Prozessorkerne());
    // The import's question is answered "Ja"; any other message or error report is no part of a path.
    SetMeldungsFunktion([](const TMeldungsAufruf& aufruf) {
        if (aufruf.Titel == QStringLiteral("Importieren ausführen?"))
            return TAntwort::Ja;
        std::fprintf(stderr, "bench_skala: message \"%s\"\n", aufruf.Text.toLocal8Bit().constData());
        return aufruf.Knoepfe == TKnoepfe::OK ? TAntwort::OK : aufruf.Standard;
    });
    SetFehlerbericht([](const QString&, const QString& text) {
        std::fprintf(stderr, "bench_skala: %s\n", text.toLocal8Bit().constData());
        return TFehlerAntwort::Cancel;
    });

    std::map<int, TOrdner> sammlungen;
    for (int groesse : Groessen)
        if (!nur || *nur == groesse)
            sammlungen[groesse] = Sammlung(ablage, groesse);

    TErgebnisse ergebnisse;
    for (const auto& [groesse, sammlung] : sammlungen) {
        const TOrdner arbeit = Arbeitskopie(sammlung, ablage / "arbeit");
        GroesseMessen(arbeit, groesse, ergebnisse);
    }
    fs::remove_all(ablage / "arbeit");
    if (!nur)
        ProzesseMessen(selbst, sammlungen, ergebnisse);
    TabelleDrucken(ergebnisse);
    return 0;
}

// Keeps the process to the first n of the cores it may use. Called before any thread is started, so that
// every thread and every process started later inherits the mask.
void KerneBegrenzen(unsigned n) {
    cpu_set_t erlaubt;
    CPU_ZERO(&erlaubt);
    if (sched_getaffinity(0, sizeof erlaubt, &erlaubt) != 0)
        throw std::runtime_error("sched_getaffinity failed");
    cpu_set_t gewaehlt;
    CPU_ZERO(&gewaehlt);
    unsigned genommen = 0;
    for (int kern = 0; kern < CPU_SETSIZE && genommen < n; ++kern)
        if (CPU_ISSET(kern, &erlaubt)) {
            CPU_SET(kern, &gewaehlt);
            ++genommen;
        }
    if (n == 0 || genommen < n)
        throw std::runtime_error("--kerne " + std::to_string(n) + ": the process may use " +
                                 std::to_string(CPU_COUNT(&erlaubt)) + " cores");
    if (sched_setaffinity(0, sizeof gewaehlt, &gewaehlt) != 0)
        throw std::runtime_error("sched_setaffinity failed");
}

} // namespace

int main(int argc, char** argv) {
    // The allocator as the trainer sets it up, before any thread; the locale stays C, so that the figures
    // keep their points.
    uSystem::SpeicherEinrichten();
    // --kerne N: on N cores; --groesse N: only the collection of N entries (1000, 100000 or 1000000).
    std::optional<int> nur;
    while (argc > 2 && (std::strcmp(argv[1], "--kerne") == 0 || std::strcmp(argv[1], "--groesse") == 0)) {
        try {
            if (std::strcmp(argv[1], "--kerne") == 0)
                KerneBegrenzen(static_cast<unsigned>(std::stoul(argv[2])));
            else if (std::find(std::begin(Groessen), std::end(Groessen), std::stoi(argv[2])) !=
                     std::end(Groessen))
                nur = std::stoi(argv[2]);
            else
                throw std::runtime_error(std::string("--groesse ") + argv[2] +
                                         ": one of 1000, 100000, 1000000");
        } catch (const std::exception& fehler) {
            std::fprintf(stderr, "bench_skala: %s\n", fehler.what());
            return 1;
        }
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The offscreen platform's notes (no raise(), no runtime folder) are not figures.
    qInstallMessageHandler([](QtMsgType art, const QMessageLogContext&, const QString& text) {
        if (art >= QtCriticalMsg)
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    });
    const std::string selbst = fs::canonical("/proc/self/exe").string();
    if (argc > 1 && std::strncmp(argv[1], "--start-", 8) == 0)
        return Kind(argc, argv, argv[1]);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TAnwendung anwendung(argc, argv, QStringLiteral("Lernquirl"));
    anwendung.setQuitOnLastWindowClosed(false);
    try {
        return Messlauf(selbst, nur);
    } catch (const std::exception& fehler) {
        std::fprintf(stderr, "bench_skala: %s\n", fehler.what());
        return 1;
    }
}
