// SPDX-License-Identifier: GPL-3.0-or-later
// The import preview of a CSV file of 1 000 000 rows, as a user gets it: the file chosen in the import
// window (offscreen), then "Vorschau" clicked and the preview window shown and painted. Prints, for each
// run and as their median, the longest time the event loop stood still (a 5 ms timer that ticks while the
// loop comes round), the time from the click to the painted preview, the resident memory before the click
// and the peak while the preview is made and shown (VmHWM, reset before the click).
#include "bench/uMessen.h"
#include "store/uSystem.h"
#include "toolkit/uAnwendung.h"
#include "toolkit/uMeldung.h"
#include "toolkit/uModal.h"
#include "trainer/uFenster.h"
#include "trainer/uImport.h"
#include "trainer/uImportVorschau.h"
#include "trainer/uSicherungFenster.h"
#include "trainer/uSitzung.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

using uMessen::Millisekunden;
using uMessen::Uhr;

namespace {

constexpr int Zeilen = 1000000;
constexpr int Runden = 3;

// Rows of every kind the export writes: umlauts, quoted separators and quotes, a names row first.
void DateiSchreiben(const fs::path& pfad) {
    const char* faecher[] = {"Englisch", "Französisch", "Spanisch", "Latein", "\"Erdkunde; Länder\""};
    const char* kategorien[] = {"Tiere", "Küche", "Verben", "\"Redewendungen; Alltag\"", ""};
    std::ofstream datei(pfad, std::ios::binary);
    datei << "Fach;Kategorie;Bekannt;Fremd;Kartei;Erstellungsdatum;Abfragedatum\r\n";
    for (int i = 0; i < Zeilen; ++i) {
        const int tag = 1 + i % 28, monat = 1 + i % 12;
        datei << faecher[i % 5] << ';' << kategorien[i % 5] << ";die Größe " << i << ";\"the \"\"size\"\" "
              << i << "\";" << 1 + i % 6 << ';' << tag << '.' << monat << ".2012;" << tag << '.' << monat
              << ".2013\r\n";
    }
}

double MiB(const char* schluessel) {
    std::ifstream status("/proc/self/status");
    std::string zeile;
    const std::string vorne = schluessel;
    while (std::getline(status, zeile))
        if (zeile.rfind(vorne, 0) == 0)
            return std::atof(zeile.c_str() + vorne.size()) / 1024.0;
    return 0;
}

void SpitzeZuruecksetzen() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Runs the event loop as the program's own loop would, until fertig() holds.
void Warten(const std::function<bool()>& fertig) {
    QTimer wecker;
    wecker.start(5);
    while (!fertig())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

struct TLauf {
    double Stockung = 0, Gezeigt = 0, Vorher = 0, Spitze = 0;
    std::size_t Eintraege = 0;
};

} // namespace

int main(int argc, char** argv) {
    // The allocator as the trainer sets it up, before any thread.
    uSystem::SpeicherEinrichten();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const fs::path wurzel = uMessen::Arbeitsordner();
    TAnwendung anwendung(argc, argv, QStringLiteral("Lernquirl"));
    anwendung.setQuitOnLastWindowClosed(false);
    uSystem::SystemInitialisieren();
    uSystem::SetKurzesDatumsformat(uSystem::DatumsformatAusMuster("%d.%m.%Y"));
    uSystem::SetLangesZeitformat("%H:%M:%S");
    SetMeldungsFunktion([](const TMeldungsAufruf& aufruf) {
        std::fprintf(stderr, "bench_vorschau: message \"%s\"\n", aufruf.Text.toLocal8Bit().constData());
        return aufruf.Knoepfe == TKnoepfe::OK ? TAntwort::OK : aufruf.Standard;
    });
    SetFehlerbericht([](const QString&, const QString& text) {
        std::fprintf(stderr, "bench_vorschau: %s\n", text.toLocal8Bit().constData());
        std::_Exit(2);
        return TFehlerAntwort::Cancel;
    });
    const fs::path csv = wurzel / "alle.csv";
    DateiSchreiben(csv);
    std::printf("on %u cores, %d rows, %.0f MB file\n", uSystem::Prozessorkerne(), Zeilen,
                static_cast<double>(fs::file_size(csv)) / 1e6);

    {
        auto programm = std::make_unique<TProgramm>((wurzel / "programm" / "Lernquirl").string());
        programm->Erzeugen();
        TSitzung& sitzung = programm->Sitzung();
        TfrmImport& import = *programm->Fenster().frmImport;
        const auto ruhig = [&] { return !sitzung.Sicherungen.Beschaeftigt(); };
        import.show();
        import.Dateiedt->setText(QString::fromStdString(csv.string()));
        Warten(ruhig);
        import.spnZeile->setValue(1);

        // The preview, as shown: painted, then closed.
        Uhr::time_point klick;
        TLauf lauf;
        SetModalFunktion([&](QDialog& fenster) {
            fenster.show();
            QCoreApplication::processEvents();
            (void)fenster.grab();
            lauf.Gezeigt = Millisekunden(klick);
            lauf.Spitze = MiB("VmHWM:");
            lauf.Eintraege = programm->Fenster().frmImportVorschau->strgrdVokabeln->model()->rowCount();
            fenster.hide();
            return 0;
        });

        std::vector<double> stockung, gezeigt, spitze;
        for (int runde = 0; runde < Runden; ++runde) {
            lauf = {};
            SpitzeZuruecksetzen();
            lauf.Vorher = MiB("VmRSS:");
            Uhr::time_point letzter = Uhr::now();
            QTimer sonde;
            sonde.setTimerType(Qt::PreciseTimer);
            const auto ticken = [&] {
                const auto jetzt = Uhr::now();
                lauf.Stockung = std::max(lauf.Stockung,
                                         std::chrono::duration<double, std::milli>(jetzt - letzter).count());
                letzter = jetzt;
            };
            QObject::connect(&sonde, &QTimer::timeout, ticken);
            sonde.start(5);
            klick = Uhr::now();
            import.btnVorschau->click();
            Warten([&] { return lauf.Gezeigt > 0 && ruhig(); });
            ticken();
            sonde.stop();
            std::printf("  run %d: entries %zu   stall %7.1f ms   click to shown preview %7.1f ms   "
                        "memory before %6.0f MB   peak %6.0f MB\n",
                        runde + 1, lauf.Eintraege, lauf.Stockung, lauf.Gezeigt, lauf.Vorher, lauf.Spitze);
            stockung.push_back(lauf.Stockung);
            gezeigt.push_back(lauf.Gezeigt);
            spitze.push_back(lauf.Spitze);
        }
        std::printf("preview of %d rows: stall %.1f ms, shown after %.1f ms, peak %.0f MB (medians of %d)\n",
                    Zeilen, uMessen::Median(stockung), uMessen::Median(gezeigt), uMessen::Median(spitze),
                    Runden);
    }
    fs::remove_all(wurzel);
    return 0;
}
