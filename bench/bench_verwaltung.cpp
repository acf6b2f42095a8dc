// SPDX-License-Identifier: GPL-3.0-or-later
// The management window over 100 000 entries, offscreen: opening it, one keystroke in the search field
// (text changed, query run, grid reset, first screen painted) against the same SELECT run bare through
// the SQLite C API, a change of the sort order and a bulk change of 1 000 marked rows.
#include "bench/uMessen.h"
#include "store/uBenutzer.h"
#include "store/uSystem.h"
#include "store/uUtils.h"
#include "store/uVokabelDatenbank.h"
#include "trainer/uMain.h"
#include "trainer/uVerwaltung.h"

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QTableView>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The bulk change further down marks rows 0 to 999, so this has to stay at 1000 or more.
constexpr int Anzahl = 100000;
// This is also the size of the list of search texts. With fewer texts than this, the remaining
// entries would be null pointers, and the typing loop takes the last character of each text.
constexpr int Tastendruecke = 20;

using namespace uMessen;

// The explicit size matches the i % 20 that picks the subject while the collection is filled; both
// have to change together.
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

// N is deduced from the array, so a list can grow without a count to maintain. Both bounds of the
// distribution are inclusive, hence N - 1.
template <typename T, std::size_t N> const char* Wahl(std::mt19937& zufall, const T (&liste)[N]) {
    return liste[std::uniform_int_distribution<std::size_t>(0, N - 1)(zufall)];
}

// The first draw picks the shape of the text, from a single verb to an article, adjective and
// noun, so that the entries differ in length and search texts match different numbers of rows.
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

// The fixed seed makes repeated runs of one build draw the same sequence, which keeps their
// figures comparable; the dates shift with the current day.
void SammlungAnlegen(TVokabelDatenbank& db) {
    std::mt19937 zufall(4711);
    const double heute = uSystem::Heute();
    // Opened before the first insert and completed after the last one, so that all the inserts
    // belong to a single group.
    TSchreibGruppe gruppe(db);
    for (int i = 0; i < Anzahl; ++i) {
        // Subject and category both follow from i, so their combination of subject and number
        // repeats after 100 entries. For i = 107 the subject is number 7 and the category "Lektion
        // 8"; for i = 130 it is subject 10 and an adjective followed by "Wörter 30".
        const int fach = i % 20;
        const std::string kategorie =
            i % 50 < 25 ? "Lektion " + std::to_string(i % 50 + 1)
                        : std::string(Wahl(zufall, Adjektive)) + " Wörter " + std::to_string(i % 50);
        const int kartei = static_cast<int>(zufall() % 6) + 1;
        const double erstellt = heute - static_cast<double>(zufall() % 700);
        // Entries in box 6 reuse their creation date. For the others the value runs from heute -
        // 30 to heute + 199, so a part of them lies before today and the larger part after it.
        const double abfrage = kartei == 6 ? erstellt : heute - 30 + static_cast<double>(zufall() % 230);
        TVokabel vokabel(0, Faecher[fach], kategorie, BekanntText(zufall), FremdText(zufall), kartei,
                         erstellt, abfrage, db.Einstellungen.get());
        db.VokabelHinzufuegen(vokabel);
    }
    gruppe.Abschliessen();
}

// The statement run bare: prepared, every row stepped and every column read, as the store has to.
double RoheAbfrage(sqlite3* verbindung, const std::string& sql, int& zeilen) {
    // Preparing and finalizing the statement lie inside the timed part, so the figure covers the
    // complete life of the query.
    return Millisekunden([&] {
        sqlite3_stmt* anweisung = nullptr;
        if (sqlite3_prepare_v2(verbindung, sql.c_str(), -1, &anweisung, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(verbindung));
        std::size_t summe = 0;
        zeilen = 0;
        while (sqlite3_step(anweisung) == SQLITE_ROW) {
            // The query is a SELECT *, so these numbers depend on the column order of the table: 1
            // to 4 are read as text, 0 and 5 as integers, 6 and 7 as floating point. The text is
            // fetched before its byte count, so that the count is that of the UTF-8 form.
            for (int spalte : {1, 2, 3, 4}) {
                summe += reinterpret_cast<std::uintptr_t>(sqlite3_column_text(anweisung, spalte)) & 1;
                summe += static_cast<std::size_t>(sqlite3_column_bytes(anweisung, spalte));
            }
            summe += static_cast<std::size_t>(sqlite3_column_int64(anweisung, 0) +
                                              sqlite3_column_int64(anweisung, 5));
            summe += static_cast<std::size_t>(sqlite3_column_double(anweisung, 6) +
                                              sqlite3_column_double(anweisung, 7));
            ++zeilen;
        }
        sqlite3_finalize(anweisung);
        // The comparison makes the output depend on the sum, so every value read above counts as
        // used. The number compared with has no meaning for the result.
        if (summe == 42)
            std::puts("");
    });
}

// Reads the clauses the window holds at this moment, so it has to be called after the change whose
// query is to be compared. It goes through the global VokabelDB, which must be set by then.
std::string AktuelleAbfrage(const TfrmVerwaltung& fenster) {
    return VokabelDB->BenutzerEinsetzen("SELECT * FROM <benutzer> " + fenster.SuchKlausel + " " +
                                        fenster.SortierKlausel);
}

// grab() paints the widget and its children into a pixmap before it returns. The program starts no
// event loop of its own, so this is what brings the painting into the timed part.
void Zeichnen(TfrmVerwaltung& fenster) {
    (void)fenster.grab();
}

// sendEvent delivers directly and does not take ownership, so both events can live on the stack
// and the field has handled them on return. The field inserts the event's text; the key code stays
// unknown.
void Tippen(QLineEdit* feld, QChar zeichen) {
    QKeyEvent druecken(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(zeichen));
    QKeyEvent loslassen(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(zeichen));
    QApplication::sendEvent(feld, &druecken);
    QApplication::sendEvent(feld, &loslassen);
}

int Messen() {
    std::string muster = (fs::temp_directory_path() / "lernquirl-bench-XXXXXX").string();
    // mkdtemp replaces the six X in place, so it needs the writable buffer, and muster holds the
    // real path afterwards.
    if (!mkdtemp(muster.data()))
        throw std::runtime_error("mkdtemp");
    const fs::path wurzel = muster;
    fs::create_directories(wurzel / "programm");
    fs::create_directories(wurzel / "daten");
    // Set before the settings and the database are created, so that a data home looked up by them
    // is already the temporary one.
    setenv("XDG_DATA_HOME", (wurzel / "daten").c_str(), 1);
    uSystem::SetKurzesDatumsformat(uSystem::DatumsformatAusMuster("%d.%m.%Y"));
    uSystem::SetLangesZeitformat("%H:%M:%S");

    auto einstellungen = std::make_unique<TEinstellungen>((wurzel / "programm" / "Lernquirl").string());
    einstellungen->Laden();
    // Taken before the move below, which leaves the local pointer empty. The object keeps its
    // address, and the database owns it from then on.
    Einstellungen = einstellungen.get();
    auto db = std::make_unique<TVokabelDatenbank>(std::move(einstellungen));
    VokabelDB = db.get();
    db->Benutzerdatenbank().BenutzerAnlegen("Bench", "d41d8cd98f00b204e9800998ecf8427e");
    db->SetBenutzer("Bench");
    // The collection is filled while the arguments are evaluated; the line is printed once that is
    // done.
    std::printf("verwaltung: creating %d entries: %.0f ms\n", Anzahl,
                Millisekunden([&] { SammlungAnlegen(*db); }));

    sqlite3* roh = nullptr;
    // A second connection of its own, opened after the entries are written. Read-only, it cannot
    // create a missing file or alter the data the window works on.
    if (sqlite3_open_v2(db->Datenbankpfad.c_str(), &roh, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("sqlite3_open_v2");

    {
        // The window lives in a block of its own, so that it is destroyed before the globals are
        // cleared and the database goes away.
        TfrmVerwaltung fenster;
        fenster.resize(930, 505);
        const double oeffnen = Millisekunden([&] {
            fenster.show();
            Zeichnen(fenster);
        });
        int zeilen = 0;
        const double oeffnenBar = RoheAbfrage(roh, AktuelleAbfrage(fenster), zeilen);
        std::printf("verwaltung: opening the window (%zu rows): %.1f ms (its query bare: %.1f ms)\n",
                    static_cast<std::size_t>(fenster.strgrdListe->model()->rowCount()), oeffnen, oeffnenBar);

        const char* const suchtexte[Tastendruecke] = {"haus", "en", "sch", "der", "ung", "Ta", "ei",
                                                      "ab",   "st", "mo",  "ge",  "le",  "ra", "Buch",
                                                      "ie",   "ü",  "te",  "un",  "er",  "zu"};
        std::vector<double> tastendruck, bar;
        for (const char* suchtext : suchtexte) {
            const QString text = QString::fromUtf8(suchtext);
            // All but the last character is set and painted outside the timing: "haus" starts as
            // "hau" and only the "s" is measured. Cutting the QString rather than the bytes
            // matters for "ü", which is two bytes in UTF-8 but one character here.
            fenster.edtSuche->setText(text.left(text.size() - 1));
            Zeichnen(fenster);
            tastendruck.push_back(Millisekunden([&] {
                Tippen(fenster.edtSuche, text.back());
                // Called directly, so that the search runs inside the timed part, whatever the
                // typing itself has set off.
                fenster.SucheAusfuehren();
                Zeichnen(fenster);
            }));
            const std::string sql = db->BenutzerEinsetzen("SELECT * FROM <benutzer> " + fenster.SuchKlausel +
                                                          " " + fenster.SortierKlausel);
            int zeilen = 0;
            bar.push_back(RoheAbfrage(roh, sql, zeilen));
            // The two times compare only if both sides deliver the same rows, so a different count
            // ends the run.
            if (static_cast<std::size_t>(zeilen) !=
                static_cast<std::size_t>(fenster.strgrdListe->model()->rowCount()))
                throw std::runtime_error("the grid and the bare query disagree for " + sql);
            std::printf("verwaltung:   \"%s\": %d rows, keystroke %.1f ms, bare query %.1f ms\n", suchtext,
                        zeilen, tastendruck.back(), bar.back());
        }

        fenster.edtSuche->clear();
        std::vector<double> sortieren, sortierenBar;
        // Neighbouring indexes differ, because a combo box signals a change only when its index
        // really changes.
        for (int index : {2, 5, 4, 0}) {
            sortieren.push_back(Millisekunden([&] {
                fenster.cbbSortieren1->setCurrentIndex(index);
                Zeichnen(fenster);
            }));
            sortierenBar.push_back(RoheAbfrage(roh, AktuelleAbfrage(fenster), zeilen));
        }
        std::printf(
            "verwaltung: sort change over %zu rows: median %.1f ms of %zu (the query bare: %.1f ms)\n",
            static_cast<std::size_t>(fenster.strgrdListe->model()->rowCount()), Median(sortieren),
            sortieren.size(), Median(sortierenBar));

        const QAbstractItemModel* modell = fenster.strgrdListe->model();
        // Both corners are inclusive, which gives exactly 1000 rows. The Rows flag extends the
        // selection over complete rows, and ClearAndSelect drops an earlier one.
        fenster.strgrdListe->selectionModel()->select(
            QItemSelection(modell->index(0, 0), modell->index(999, 6)),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        fenster.cbbFach->setEditText(QStringLiteral("Sammelfach"));
        const double sammel = Millisekunden([&] {
            fenster.btnFachClick();
            Zeichnen(fenster);
        });
        std::printf(
            "verwaltung: \"Fach setzen\" on 1000 marked rows (write, reload, lists, paint): %.1f ms\n",
            sammel);

        // The ratio printed below is that of the two medians, not the median of the ratios per
        // search text.
        const double tasteMedian = Median(tastendruck);
        const double barMedian = Median(bar);
        // The connection closes here because each bare query has finalized its statement; an open
        // one would make sqlite3_close refuse.
        sqlite3_close(roh);
        fenster.hide();
        // This is the highest value since the process started, so it includes filling the
        // collection as well as the window.
        const double spitze = SpitzeMiB();
        std::printf("verwaltung: %d entries, keystroke %.1f ms, bare query %.1f ms, ratio %.2f, peak memory "
                    "%.1f MiB\n",
                    Anzahl, tasteMedian, barMedian, tasteMedian / barMedian, spitze);
    }
    // The globals are cleared before the database is destroyed, since Einstellungen points to an
    // object the database owns.
    VokabelDB = nullptr;
    Einstellungen = nullptr;
    db.reset();
    std::error_code fehler;
    // With the error code passed in, a folder that cannot be removed does not turn a finished
    // measurement into a failure.
    fs::remove_all(wurzel, fehler);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Each figure as it is measured, and the summary last even when Qt writes to standard error.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Qt chooses its platform while QApplication is constructed, so this has to come first. A
    // value already in the environment wins, which allows a run on a real screen.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication anwendung(argc, argv);
    try {
        return Messen();
    } catch (const std::exception& fehler) {
        std::fprintf(stderr, "bench_verwaltung: %s\n", fehler.what());
        return 1;
    }
}
