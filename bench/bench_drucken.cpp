// SPDX-License-Identifier: GPL-3.0-or-later
// Printing long lists into a PDF file as the print window does it: each layout at 10 000 and at 100 000
// entries, each print in a fresh process of this program, with its time, its pages and the peak resident
// memory of that process. The print goes page by page, so the peak must not grow with the list beyond the
// database's page cache (which the store caps); the last line sets the peaks against each other.
//
//   bench_drucken [anzahl ...]      (default 10000 100000)
#include "bench/uMessen.h"
#include "store/uBenutzer.h"
#include "store/uSystem.h"
#include "store/uUtils.h"
#include "store/uVokabelDatenbank.h"
#include "trainer/uDruckSatz.h"

#include <QApplication>
#include <QLocale>
#include <QPrinter>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Fills one database with a separate user for each list length, then prints every pairing of
// layout and length in a forked child. The database is filled and closed before the first fork, so
// each child opens its own connection and its own QApplication. A child sends one line of four
// numbers through a pipe; the parent parses it, prints a table row and keeps the peak for the
// closing comparison. The user name built here links the two sides: 10000 entries are stored and
// later read under n10000.
std::string Benutzer(int anzahl) {
    return "n" + std::to_string(anzahl);
}

std::unique_ptr<TVokabelDatenbank> Oeffnen(const fs::path& wurzel) {
    auto einstellungen = std::make_unique<TEinstellungen>((wurzel / "programm" / "Lernquirl").string());
    einstellungen->Laden();
    return std::make_unique<TVokabelDatenbank>(std::move(einstellungen));
}

void Anlegen(const fs::path& wurzel, int anzahl) {
    auto db = Oeffnen(wurzel);
    db->Benutzerdatenbank().BenutzerAnlegen(Benutzer(anzahl), "");
    db->SetBenutzer(Benutzer(anzahl));
    TSchreibGruppe gruppe(*db);
    for (int i = 0; i < anzahl; ++i) {
        const std::string n = std::to_string(i);
        // Lessons cycle through 50 names and boxes through 1 to 6: entry 57 goes to Lektion 7 and
        // box 1 + 57 % 6 = 4. Both dates are fixed numbers, so the list does not depend on the day
        // of the run.
        db->VokabelHinzufuegen(TVokabel(0, "Englisch", "Lektion " + std::to_string(i % 50), "Bär Nummer " + n,
                                        "bear number " + n, 1 + i % 6, 45000, 45000,
                                        db->Einstellungen.get()));
    }
    gruppe.Abschliessen();
}

// The switch has no default, so the compiler can warn when a layout is added; Karten breaks out to
// the final return, which gives every path a value.
const char* Name(TDruckLayout layout) {
    switch (layout) {
    case TDruckLayout::Liste:
        return "Liste";
    case TDruckLayout::Test:
        return "Test";
    case TDruckLayout::Karten:
        break;
    }
    return "Karten";
}

// In the child: prints and writes "spitzeKiB ms seiten bytes" to the pipe.
int Kind(const fs::path& wurzel, int anzahl, TDruckLayout layout, int rohr) {
    // QApplication keeps referring to argc and argv, so these locals must outlive it.
    int argc = 1;
    char name[] = "bench_drucken";
    char* argv[] = {name, nullptr};
    QApplication anwendung(argc, argv);
    auto db = Oeffnen(wurzel);
    db->SetBenutzer(Benutzer(anzahl));
    const fs::path ziel = wurzel / (std::string(Name(layout)) + std::to_string(anzahl) + ".pdf");
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setPageLayout(Seitenlayout(QLocale(QLocale::German, QLocale::Germany)));
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(QString::fromStdString(ziel.string()));
    TDruckAuftrag auftrag;
    auftrag.Layout = layout;
    auftrag.Fach = QStringLiteral("Englisch");
    auftrag.Datum = QStringLiteral("01.01.2024");
    int seiten = 0;
    // Only the print and the reading of its entries are timed; opening the database, logging in
    // and setting up the printer stay outside.
    const double ms = uMessen::Millisekunden([&] {
        seiten = Drucken(
            drucker, auftrag,
            [&](const TVokabelEmpfaenger& jede) { db->VokabelnDurchlaufen(AlleVorlage, jede); },
            db->GibAnzahl(AlleVorlage));
    });
    // The order of the four numbers must match the sscanf in ImKind. Fractions are cut off: 1234.9
    // ms is sent as 1234.
    const std::string zeile = std::to_string(static_cast<long>(uMessen::SpitzeMiB() * 1024)) + " " +
                              std::to_string(static_cast<long>(ms)) + " " + std::to_string(seiten) + " " +
                              std::to_string(fs::file_size(ziel)) + "\n";
    fs::remove(ziel);
    // A short or failed write ends the child with status 1, which ImKind turns into an exception.
    return write(rohr, zeile.data(), zeile.size()) == static_cast<ssize_t>(zeile.size()) ? 0 : 1;
}

struct TErgebnis {
    long SpitzeKiB = 0, Ms = 0, Seiten = 0;
    long long Bytes = 0;
};

TErgebnis ImKind(const fs::path& wurzel, int anzahl, TDruckLayout layout) {
    int rohr[2];
    if (pipe(rohr) != 0)
        throw std::runtime_error("pipe");
    const pid_t kind = fork();
    if (kind == 0) {
        close(rohr[0]);
        // _exit drops the stdio buffers copied at the fork; with exit, text the parent had not yet
        // flushed would be printed twice.
        _exit(Kind(wurzel, anzahl, layout, rohr[1]));
    }
    // As long as the parent held its own copy of the write end, the read loop below would never
    // see the end of the pipe.
    close(rohr[1]);
    std::string text;
    char puffer[256];
    for (ssize_t n; (n = read(rohr[0], puffer, sizeof puffer)) > 0;)
        text.append(puffer, static_cast<std::size_t>(n));
    close(rohr[0]);
    int status = 0;
    waitpid(kind, &status, 0);
    TErgebnis e;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(text.c_str(), "%ld %ld %ld %lld", &e.SpitzeKiB, &e.Ms, &e.Seiten, &e.Bytes) != 4)
        throw std::runtime_error("the print failed");
    return e;
}

} // namespace

int main(int argc, char** argv) {
    try {
        // The 0 keeps a platform the caller has already set; the children inherit the value.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        std::vector<int> anzahlen;
        for (int i = 1; i < argc; ++i)
            anzahlen.push_back(std::atoi(argv[i]));
        if (anzahlen.empty())
            anzahlen = {10000, 100000};
        const fs::path wurzel = uMessen::Arbeitsordner();
        for (int anzahl : anzahlen)
            Anlegen(wurzel, anzahl);

        // This takes a copy of the path, since the temporary database is gone at the end of the
        // statement.
        const auto datenbank = Oeffnen(wurzel)->Datenbankpfad;
        std::printf("Datenbank mit allen Listen: %.1f MiB\n",
                    static_cast<double>(fs::file_size(datenbank)) / (1024.0 * 1024.0));
        std::printf("%-7s %8s %7s %8s %10s %12s\n", "Layout", "Eintr.", "Seiten", "s", "PDF MiB",
                    "Spitze MiB");
        std::vector<std::pair<std::string, std::vector<double>>> spitzen;
        for (TDruckLayout layout : {TDruckLayout::Liste, TDruckLayout::Test, TDruckLayout::Karten}) {
            std::vector<double> je;
            for (int anzahl : anzahlen) {
                const TErgebnis e = ImKind(wurzel, anzahl, layout);
                std::printf("%-7s %8d %7ld %8.1f %10.1f %12.1f\n", Name(layout), anzahl, e.Seiten,
                            e.Ms / 1000.0, static_cast<double>(e.Bytes) / (1024.0 * 1024.0),
                            e.SpitzeKiB / 1024.0);
                // Shows each row as soon as it is measured and leaves no buffered text for the
                // next fork to copy.
                std::fflush(stdout);
                je.push_back(e.SpitzeKiB / 1024.0);
            }
            spitzen.emplace_back(Name(layout), je);
        }
        // The peaks in je follow the order of anzahlen, so front and back belong to the first and
        // last length; with a single length both figures are the same.
        std::printf("Spitze bei %d gegen %d Einträge (MiB):", anzahlen.front(), anzahlen.back());
        for (const auto& [name, je] : spitzen)
            std::printf(" %s %.1f/%.1f", name.c_str(), je.front(), je.back());
        std::printf("\n");
        fs::remove_all(wurzel);
        return 0;
    } catch (const std::exception& fehler) {
        std::fprintf(stderr, "bench_drucken: %s\n", fehler.what());
        return 1;
    }
}
