// SPDX-License-Identifier: GPL-3.0-or-later
// Imports a CSV file of 100 000 rows through the importer into a fresh user's table of a real database, in
// one transaction as the import window does, and inserts the same rows bare through SQLite (one prepared
// statement, one transaction) in the same process; then exports the imported entries as the export window
// does (streamed from the store into a file beside the target, renamed over it) against reading them bare
// and writing their fields unquoted. The last two lines give the two ratios.
#include "bench/uMessen.h"
#include "csv/uImportExport.h"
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
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

using uMessen::Millisekunden;

namespace {

constexpr int Zeilen = 100000;
constexpr int Runden = 3;

// One row in the form both sides start from: main turns it into CSV cells, RohEinfuegen binds it
// directly. The dates are day numbers.
struct TZeile {
    std::string Fach, Kategorie, Bekannt, Fremd;
    int Kartei;
    double Erstellt, Abfrage;
};

// Builds the same rows on every run, with separators, quotes, outer spaces, umlauts and an empty
// category among them, so that the CSV code has quoting to do. Row 7, for example, is "Spanisch",
// "Küche", "die Größe 7", "the size 7", box 2, created on 40007 and due on 40014.
std::vector<TZeile> ZeilenErzeugen() {
    const char* faecher[] = {"Englisch", "Französisch", "Spanisch", "Latein", "Erdkunde; Länder"};
    const char* kategorien[] = {"Tiere", "Küche", "Verben", "Redewendungen; Alltag", "Sätze mit \"Zitat\"",
                                ""};
    const char* bekannt[] = {
        "der Hund",       "die Größe",         "über die Straße gehen", "„Guten Morgen“, sagte er",
        "Schlüssel; Tür", "äußerst wählerisch"};
    const char* fremd[] = {"the dog",   "the size",         "to cross the street", "he said \"good morning\"",
                           "key; door", " extremely picky "};
    std::vector<TZeile> zeilen;
    zeilen.reserve(Zeilen);
    for (int i = 0; i < Zeilen; ++i) {
        // Creation runs from 40000 to 43999 and the review follows at most 59 days later, so every
        // date lies before the 45292 that main sets as today.
        const double erstellt = 40000 + i % 4000;
        zeilen.push_back({faecher[i % 5], kategorien[i % 6],
                          std::string(bekannt[i % 6]) + " " + std::to_string(i),
                          std::string(fremd[(i / 6) % 6]) + " " + std::to_string(i), 1 + i % 6, erstellt,
                          erstellt + i % 60});
    }
    return zeilen;
}

// SQLITE_DONE counts as success because that is what sqlite3_step returns for a finished INSERT;
// the other calls checked here return SQLITE_OK.
void Pruefen(int rc, sqlite3* db, const char* was) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE)
        throw std::runtime_error(std::string(was) + ": " + sqlite3_errmsg(db));
}

// The same rows through the C API alone: one prepared statement, one transaction.
double RohEinfuegen(const std::string& datenbank, const std::string& tabelle,
                    const std::vector<TZeile>& zeilen) {
    sqlite3* db = nullptr;
    Pruefen(sqlite3_open(datenbank.c_str(), &db), db, "open");
    // Started after opening, since the store's connection is open as well before its import is
    // timed.
    const auto anfang = std::chrono::steady_clock::now();
    Pruefen(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "BEGIN");
    const std::string sql = "INSERT INTO " + SqlBezeichner(tabelle) +
                            " (Fach, Kategorie, Bekannt, Fremd, Kartei, Erstellungsdatum, Abfragedatum)"
                            " VALUES (?, ?, ?, ?, ?, ?, ?)";
    sqlite3_stmt* anweisung = nullptr;
    Pruefen(sqlite3_prepare_v2(db, sql.c_str(), -1, &anweisung, nullptr), db, "prepare");
    for (const TZeile& z : zeilen) {
        // SQLITE_STATIC makes SQLite use the string without copying it, so the rows must stay
        // unchanged until the step is done. The length is in bytes, without the closing zero.
        sqlite3_bind_text(anweisung, 1, z.Fach.c_str(), static_cast<int>(z.Fach.size()), SQLITE_STATIC);
        sqlite3_bind_text(anweisung, 2, z.Kategorie.c_str(), static_cast<int>(z.Kategorie.size()),
                          SQLITE_STATIC);
        sqlite3_bind_text(anweisung, 3, z.Bekannt.c_str(), static_cast<int>(z.Bekannt.size()), SQLITE_STATIC);
        sqlite3_bind_text(anweisung, 4, z.Fremd.c_str(), static_cast<int>(z.Fremd.size()), SQLITE_STATIC);
        sqlite3_bind_int(anweisung, 5, z.Kartei);
        sqlite3_bind_double(anweisung, 6, z.Erstellt);
        sqlite3_bind_double(anweisung, 7, z.Abfrage);
        Pruefen(sqlite3_step(anweisung), db, "step");
        // A statement that has been stepped must be reset before it takes new values. The old
        // bindings survive the reset, but all seven are overwritten in the next pass.
        sqlite3_reset(anweisung);
    }
    sqlite3_finalize(anweisung);
    // Inside the measured time, because the commit is where the transaction is made durable; the
    // import below is timed up to its own commit too.
    Pruefen(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "COMMIT");
    const double ms = Millisekunden(anfang);
    sqlite3_close(db);
    return ms;
}

// The rows of a table read bare and written with their fields joined, nothing quoted or formatted: what an
// export costs at the least.
double RohExportieren(const std::string& datenbank, const std::string& tabelle, const std::string& pfad) {
    sqlite3* db = nullptr;
    Pruefen(sqlite3_open(datenbank.c_str(), &db), db, "open");
    const auto anfang = std::chrono::steady_clock::now();
    const std::string sql =
        "SELECT Fach, Kategorie, Bekannt, Fremd, Kartei, Erstellungsdatum, Abfragedatum FROM " +
        SqlBezeichner(tabelle);
    sqlite3_stmt* anweisung = nullptr;
    Pruefen(sqlite3_prepare_v2(db, sql.c_str(), -1, &anweisung, nullptr), db, "prepare");
    std::FILE* datei = std::fopen(pfad.c_str(), "wb");
    if (!datei)
        throw std::runtime_error("cannot write " + pfad);
    while (sqlite3_step(anweisung) == SQLITE_ROW) {
        for (int spalte = 0; spalte < 7; ++spalte) {
            if (spalte > 0)
                std::fputc(';', datei);
            // The text is fetched before the length: this call turns numbers into text, and
            // sqlite3_column_bytes then gives the size of that text. Dates therefore stay plain
            // numbers here.
            const auto* text = sqlite3_column_text(anweisung, spalte);
            std::fwrite(text, 1, static_cast<std::size_t>(sqlite3_column_bytes(anweisung, spalte)), datei);
        }
        std::fputs("\r\n", datei);
    }
    // Writes out what is still buffered, so it belongs to the measured time.
    std::fclose(datei);
    sqlite3_finalize(anweisung);
    const double ms = Millisekunden(anfang);
    sqlite3_close(db);
    return ms;
}

// Takes every entry and keeps nothing: what the importer costs without the database.
class TZaehler : public IVokabelHinzufuegen {
public:
    int Anzahl = 0;
    // The importer reaches its target through this interface, so it does the same conversion here
    // as with the database.
    void VokabelHinzufuegen(const TVokabel&) override { ++Anzahl; }
};

} // namespace

int main() {
    try {
        const fs::path wurzel = uMessen::Arbeitsordner();
        // Fixed, so that the dates in the file don't depend on the machine's settings. The '.'
        // must match DatumTrenner below, or the importer would look for another separator than the
        // one written.
        uSystem::SetKurzesDatumsformat(uSystem::DatumsformatAusMuster("%d.%m.%Y"));
        uSystem::SetHeute(45292);

        const std::vector<TZeile> zeilen = ZeilenErzeugen();
        const std::string csvPfad = (wurzel / "vokabeln.csv").string();
        {
            // In a block of its own, so that this document is gone before the measuring starts and
            // each round reads the file anew.
            TCsvDokument dokument;
            for (int i = 0; i < Zeilen; ++i) {
                const TZeile& z = zeilen[static_cast<std::size_t>(i)];
                dokument.SetZelle(feFach, i, z.Fach);
                dokument.SetZelle(feKategorie, i, z.Kategorie);
                dokument.SetZelle(feBekannt, i, z.Bekannt);
                dokument.SetZelle(feFremd, i, z.Fremd);
                dokument.SetZelle(feKartei, i, std::to_string(z.Kartei));
                dokument.SetZelle(feErstellungsdatum, i, uSystem::DatumAlsText(z.Erstellt));
                dokument.SetZelle(feAbfragedatum, i, uSystem::DatumAlsText(z.Abfrage));
            }
            dokument.Speichern(csvPfad);
        }
        std::printf("file: %d rows, %ju bytes\n", Zeilen, static_cast<uintmax_t>(fs::file_size(csvPfad)));

        auto einstellungen = std::make_unique<TEinstellungen>((wurzel / "programm" / "Lernquirl").string());
        einstellungen->Laden();
        TVokabelDatenbank db(std::move(einstellungen));
        const std::string leer = "d41d8cd98f00b204e9800998ecf8427e";
        TImportEinstellung einstellung;
        einstellung.DatumTrenner = '.';
        // The machine may be busy with other work: each figure is the best of a few rounds, each round into
        // fresh tables.
        double roh = 1e300, import = 1e300, laden = 0, ohneDatenbank = 1e300;
        for (int runde = 1; runde <= Runden; ++runde) {
            const std::string nummer = std::to_string(runde);
            db.Benutzerdatenbank().BenutzerAnlegen("Roh" + nummer, leer);
            db.Benutzerdatenbank().BenutzerAnlegen("Import" + nummer, leer);
            // Uses a second connection to the same file. SQLite lets one connection write at a
            // time, so this has to be finished before the store's group begins.
            roh = std::min(roh, RohEinfuegen(db.Datenbankpfad, "vok_Roh" + nummer, zeilen));

            // Set before the group and the import, as the importer is never told a user.
            db.SetBenutzer("Import" + nummer);
            const auto anfang = std::chrono::steady_clock::now();
            TCsvDokument dokument;
            dokument.Laden(csvPfad);
            // Read from the same clock as the total, so the rest of the round can be had by
            // subtraction.
            const double gelesen = Millisekunden(anfang);
            TImporter importer(einstellung, db, dokument);
            TSchreibGruppe gruppe(db);
            importer.Importieren();
            gruppe.Abschliessen();
            // Both figures come from the same round: a best total of 500 ms with 120 ms of reading
            // leaves 380 ms for converting and storing. Separate minima could mix two rounds.
            if (const double ms = Millisekunden(anfang); ms < import) {
                import = ms;
                laden = gelesen;
            }

            // The document is already loaded, so this measures the conversion without reading the
            // file.
            const auto ohne = std::chrono::steady_clock::now();
            TZaehler zaehler;
            TImporter(einstellung, zaehler, dokument).Importieren();
            ohneDatenbank = std::min(ohneDatenbank, Millisekunden(ohne));
        }
        std::printf("import: reading the file %.1f ms, converting and storing %.1f ms (best of %d)\n", laden,
                    import - laden, Runden);
        std::printf("import without a database: converting %d rows %.1f ms\n", Zeilen, ohneDatenbank);

        auto anfang = std::chrono::steady_clock::now();
        TVokabelListe vokabeln = db.GibAlleVokabeln();
        const double lesen = Millisekunden(anfang);
        // A row lost on the way would make the ratios compare unequal work.
        if (vokabeln.size() != Zeilen)
            throw std::runtime_error("imported " + std::to_string(vokabeln.size()) + " rows");
        VokabelListeFreigeben(vokabeln);
        TFeldAuswahl alle;
        alle.fill(true);
        double export_ = 1e300, rohExport = 1e300;
        for (int runde = 1; runde <= Runden; ++runde) {
            anfang = std::chrono::steady_clock::now();
            TExporter exporter((wurzel / "export.csv").string(), true, alle);
            // The exporter passes in its receiver and the store calls it for one entry after
            // another, so no list of all entries is built. The user is still that of the last
            // round.
            exporter.Exportieren([&](const TVokabelEmpfaenger& jede) {
                db.VokabelnDurchlaufen("SELECT * FROM <benutzer>", jede);
            });
            export_ = std::min(export_, Millisekunden(anfang));
            // Reads the first round's table while the store exports the last one's; both were
            // filled from the same file, so the work is comparable.
            rohExport = std::min(
                rohExport, RohExportieren(db.Datenbankpfad, "vok_Import1", (wurzel / "roh.csv").string()));
        }
        std::printf("export: %d rows streamed from the store, %.1f ms (a list of them read whole: %.1f ms)\n",
                    Zeilen, export_, lesen);

        std::error_code fehler;
        fs::remove_all(wurzel, fehler);
        std::printf("export: %d rows, %.0f ms, bare read and write %.0f ms, ratio %.2f\n", Zeilen, export_,
                    rohExport, export_ / rohExport);
        // Above 1 means slower than bare SQLite: 600 ms against 400 ms prints 1.50. The import
        // side includes reading the file, the bare side does not.
        std::printf("import: %d rows, %.0f ms, bare insert %.0f ms, ratio %.2f\n", Zeilen, import, roh,
                    import / roh);
        return 0;
    } catch (const std::exception& fehler) {
        std::fprintf(stderr, "bench_import: %s\n", fehler.what());
        return 1;
    }
}
