// SPDX-License-Identifier: GPL-3.0-or-later
// Times the reminder's counting over 20 users of 5 000 entries each (a third due) against the same counts
// made bare with SELECT COUNT(*) through the SQLite C API, both opening the database themselves.
#include "reminder/uMain.h"

#include "store/uBenutzer.h"
#include "store/uSystem.h"
#include "store/uUtils.h"
#include "store/uVokabelDatenbank.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Vorbereiten and BlossZaehlen both loop up to this number, so each table that gets filled is also
// counted: 20 * 5000 = 100 000 entries.
constexpr int Benutzerzahl = 20;
constexpr int EintraegeJeBenutzer = 5000;
// Odd, so that Median finds a true middle value: index 9 / 2 = 4 has four values on either side.
constexpr int Durchlaeufe = 9;

// Pads to two digits, so 3 gives "Benutzer03". Filling and bare counting both take the name from
// here, and the table name follows from it, so the two must go on sharing this function.
std::string BenutzerName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "Benutzer%02d", i);
    return name;
}

// A third due (boxes 1 to 5, today or up to 9 days late); a third due later; a third learned, in box 6
// with a past date, so that the box rule has to do its part.
void Vorbereiten(const std::string& programmpfad, double heute) {
    auto einstellungen = std::make_unique<TEinstellungen>(programmpfad);
    einstellungen->Laden();
    TVokabelDatenbank db(std::move(einstellungen));
    for (int b = 0; b < Benutzerzahl; ++b) {
        const std::string name = BenutzerName(b);
        db.Benutzerdatenbank().BenutzerAnlegen(name, "d41d8cd98f00b204e9800998ecf8427e");
        db.SetBenutzer(name);
        // One group per user, declared inside the loop so that it has ended before the next user
        // is set.
        TSchreibGruppe gruppe(db);
        for (int i = 0; i < EintraegeJeBenutzer; ++i) {
            int kartei = 1 + i % 5;
            // i % 10 == 0 gives today itself, which tests the edge of the "<=" in the count.
            // Traced: i = 6 is due in box 2 since 6 days, i = 4 moves to today + 5, and i = 5 goes
            // to box 6 with a date 5 days past. That leaves 1667 due entries per user, 33 340 in
            // all.
            double abfragedatum = heute - i % 10;
            if (i % 3 == 1)
                abfragedatum = heute + 1 + i % 30;
            else if (i % 3 == 2)
                kartei = 6;
            db.VokabelHinzufuegen(TVokabel(0, "Fach" + std::to_string(i % 7), "Kategorie",
                                           "bekannt " + std::to_string(i), "fremd " + std::to_string(i),
                                           kartei, heute - 100, abfragedatum, db.Einstellungen.get()));
        }
        gruppe.Abschliessen();
    }
}

// Adds up one COUNT per user's table, with the same date and box rule that Vorbereiten built the
// data around. Throws if the database can't be opened or a statement can't be prepared.
int64_t BlossZaehlen(const std::string& datenbankpfad, double heute) {
    sqlite3* verbindung = nullptr;
    // Read-only, so a wrong path fails here instead of creating an empty database.
    if (sqlite3_open_v2(datenbankpfad.c_str(), &verbindung, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(verbindung));
    int64_t summe = 0;
    // Cut to a whole number, since std::to_string of the double would put "45292.000000" into the
    // SQL.
    const std::string tag = std::to_string(static_cast<long long>(heute));
    for (int b = 0; b < Benutzerzahl; ++b) {
        // A table name can't be bound as a parameter, so it is quoted into the text and each user
        // needs a statement of their own.
        const std::string sql = "SELECT COUNT(*) FROM " +
                                SqlBezeichner(TBenutzerDatenbank::TabellenName(BenutzerName(b))) +
                                " WHERE Abfragedatum <= " + tag + " AND Kartei < 6";
        sqlite3_stmt* anweisung = nullptr;
        if (sqlite3_prepare_v2(verbindung, sql.c_str(), -1, &anweisung, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(verbindung));
        // COUNT(*) without GROUP BY gives a single row, so one step is enough.
        if (sqlite3_step(anweisung) == SQLITE_ROW)
            summe += sqlite3_column_int64(anweisung, 0);
        // Before the close: sqlite3_close refuses while a statement is still open.
        sqlite3_finalize(anweisung);
    }
    sqlite3_close(verbindung);
    return summe;
}

double Millisekunden(std::chrono::steady_clock::duration dauer) {
    return std::chrono::duration<double, std::milli>(dauer).count();
}

// Takes a copy because it sorts. The list must not be empty; with an even count the upper of the
// two middle values is returned.
double Median(std::vector<double> werte) {
    std::sort(werte.begin(), werte.end());
    return werte[werte.size() / 2];
}

} // namespace

int main() {
    // mkdtemp replaces the six X in place, so the pattern must end in them and the string must be
    // writable; afterwards it holds the folder's path.
    std::string muster = (fs::temp_directory_path() / "bench-erinnerung-XXXXXX").string();
    if (!mkdtemp(muster.data()))
        return 1;
    const fs::path wurzel = muster;
    fs::create_directories(wurzel / "programm");
    // Must come before the database is first opened: it puts the data below the temporary folder,
    // where datenbankpfad expects it.
    setenv("XDG_DATA_HOME", (wurzel / "daten").c_str(), 1);
    const std::string programmpfad = (wurzel / "programm" / "LernquirlFaellig").string();
    const double heute = uSystem::Heute();

    const auto vorbereitungBeginn = std::chrono::steady_clock::now();
    Vorbereiten(programmpfad, heute);
    const std::string datenbankpfad = (wurzel / "daten" / "Lernquirl" / "vokabeln.db").string();
    std::printf("prepared %d users of %d entries in %.0f ms\n", Benutzerzahl, EintraegeJeBenutzer,
                Millisekunden(std::chrono::steady_clock::now() - vorbereitungBeginn));

    std::vector<double> zaehlen, bloss;
    int64_t gezaehlt = 0, blossGezaehlt = 0;
    for (int lauf = 0; lauf < Durchlaeufe; ++lauf) {
        auto beginn = std::chrono::steady_clock::now();
        const TFaelligeListe liste = FaelligeZaehlen(programmpfad);
        zaehlen.push_back(Millisekunden(std::chrono::steady_clock::now() - beginn));
        // Set back in each run and summed after the clock was read, so the total is that of one
        // run and the summing costs no measured time.
        gezaehlt = 0;
        for (const auto& zeile : liste)
            gezaehlt += zeile.Anzahl;

        beginn = std::chrono::steady_clock::now();
        blossGezaehlt = BlossZaehlen(datenbankpfad, heute);
        bloss.push_back(Millisekunden(std::chrono::steady_clock::now() - beginn));
    }
    std::error_code fehler;
    // The error_code form doesn't throw, so a folder that can't be removed doesn't cost the
    // figures. It comes before the comparison so that the failing exit cleans up too.
    fs::remove_all(wurzel, fehler);
    // The ratio only means something if both sides counted the same entries.
    if (gezaehlt != blossGezaehlt) {
        std::printf("counts differ: reminder %lld, bare %lld\n", static_cast<long long>(gezaehlt),
                    static_cast<long long>(blossGezaehlt));
        return 1;
    }
    std::printf("due entries counted: %lld (median of %d runs each)\n", static_cast<long long>(gezaehlt),
                Durchlaeufe);
    const double z = Median(zaehlen), b = Median(bloss);
    std::printf("erinnerung: %d users, %d entries, counting %.1f ms, bare count %.1f ms, ratio %.2f\n",
                Benutzerzahl, Benutzerzahl * EintraegeJeBenutzer, z, b, z / b);
    return 0;
}
