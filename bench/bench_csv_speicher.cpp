// SPDX-License-Identifier: GPL-3.0-or-later
// The memory that reading a CSV file costs: files of 50 MB in the shapes that cost the reader most (one line
// of short cells, one line without a separator, nothing but separators, nothing but line breaks, ordinary
// rows, Windows-1252 and UTF-16 text) are read each in a fresh process of this program, and the peak
// resident memory of that process beyond what it held before reading is set against the file's size. The
// last line gives the one-line file of short cells, the shape the reader once needed 2 GB for. Before it, a
// KVTML file of 8 000 entries in 8 000 lessons nested in each other (1.5 MB; its reader once took 1.4 GB).
//
//   bench_csv_speicher [megabytes]         (default 50)
//   bench_csv_speicher --kvtml DATEI       writes that KVTML file, for measuring by hand:
//   /usr/bin/time -v bench_csv_speicher --lesen DATEI
#include "bench/uMessen.h"
#include "csv/uCsvDokument.h"
#include "csv/uKvtml.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The resident memory of this process now, in KiB.
long RssKiB() {
    std::ifstream status("/proc/self/status");
    std::string zeile;
    while (std::getline(status, zeile))
        if (zeile.rfind("VmRSS:", 0) == 0)
            return std::atol(zeile.c_str() + 6);
    return 0;
}

// Reads the file and prints the memory held before, the cells read and the time: the parent adds the peak.
int Lesen(const char* pfad) {
    const long vorher = RssKiB();
    TCsvDokument dokument;
    const double ms = uMessen::Millisekunden([&] {
        if (IstKvtmlName(pfad))
            KvtmlLaden(pfad, dokument);
        else
            dokument.Laden(pfad);
    });
    std::printf("%ld %d %d %.0f %ld\n", vorher, dokument.Zeilenanzahl(), dokument.MaxZellenanzahl(), ms,
                RssKiB());
    return 0;
}

struct TForm {
    const char* Name;
    std::function<void(std::string&)> Stueck; // appends a piece; repeated up to the size
};

void Schreiben(const fs::path& pfad, const TForm& form, std::size_t bytes, const std::string& anfang) {
    std::ofstream datei(pfad, std::ios::binary);
    datei << anfang;
    std::size_t geschrieben = anfang.size();
    std::string stueck;
    while (geschrieben < bytes) {
        stueck.clear();
        while (stueck.size() < 65536)
            form.Stueck(stueck);
        const std::size_t n = std::min(stueck.size(), bytes - geschrieben);
        datei.write(stueck.data(), static_cast<std::streamsize>(n));
        geschrieben += n;
    }
    if (!datei)
        throw std::runtime_error("cannot write " + pfad.string());
}

constexpr int LektionenTiefe = 8000;

// Each lesson holds the next one and one entry: the category of the deepest names every lesson above it.
void KvtmlSchreiben(const fs::path& pfad, int anzahl) {
    std::ofstream datei(pfad, std::ios::binary);
    datei << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\">\n"
             "<information><title>Tiefe Lektionen</title></information>\n<entries>\n";
    for (int i = 0; i < anzahl; ++i)
        datei << "<entry id=\"" << i << "\"><translation id=\"0\"><text>Wort " << i
              << "</text></translation><translation id=\"1\"><text>word " << i
              << "</text></translation></entry>\n";
    datei << "</entries>\n<lessons>\n";
    for (int i = 0; i < anzahl; ++i)
        datei << "<container><name>Lektion " << i << "</name><entry id=\"" << i << "\"/>\n";
    for (int i = 0; i < anzahl; ++i)
        datei << "</container>";
    datei << "\n</lessons>\n</kvtml>\n";
    if (!datei)
        throw std::runtime_error("cannot write " + pfad.string());
}

struct TErgebnis {
    double Verhaeltnis, Ms;
    int Zeilen, Zellen;
};

TErgebnis Messen(const fs::path& pfad) {
    int rohr[2];
    if (pipe(rohr) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t kind = fork();
    if (kind == 0) {
        dup2(rohr[1], STDOUT_FILENO);
        close(rohr[0]);
        execl("/proc/self/exe", "bench_csv_speicher", "--lesen", pfad.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(rohr[1]);
    char ausgabe[256] = {};
    const ssize_t n = read(rohr[0], ausgabe, sizeof ausgabe - 1);
    close(rohr[0]);
    int status = 0;
    rusage nutzung{};
    wait4(kind, &status, 0, &nutzung);
    long vorher = 0, danach = 0;
    TErgebnis e{};
    if (n <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(ausgabe, "%ld %d %d %lf %ld", &vorher, &e.Zeilen, &e.Zellen, &e.Ms, &danach) != 5)
        throw std::runtime_error("reading " + pfad.string() + " failed");
    e.Verhaeltnis =
        static_cast<double>(nutzung.ru_maxrss - vorher) * 1024.0 / static_cast<double>(fs::file_size(pfad));
    return e;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--lesen")
        return Lesen(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--kvtml") {
        KvtmlSchreiben(argv[2], LektionenTiefe);
        return 0;
    }
    try {
        const std::size_t megabytes = argc > 1 ? std::stoul(argv[1]) : 50;
        const std::size_t bytes = megabytes * 1000 * 1000;
        const fs::path wurzel = uMessen::NeuerOrdner();
        int n = 0;
        const std::vector<std::pair<TForm, std::string>> formen = {
            {{"ordinary rows, 7 cells",
              [&](std::string& s) {
                  s += "Englisch;Tiere;der Hund " + std::to_string(n++ % 100000) +
                       ";the dog;2;05.03.2012;06.03.2012\r\n";
              }},
             ""},
            {{"one line without a separator", [](std::string& s) { s += "abcdefghij"; }}, ""},
            {{"only separators", [](std::string& s) { s += ";;;;;;;;;;"; }}, ""},
            {{"only line breaks", [](std::string& s) { s += "\n\n\n\n\n\n\n\n\n\n"; }}, ""},
            {{"one line, Windows-1252",
              [](std::string& s) {
                  s += "M\xE4"
                       "dchen;Stra\xDF"
                       "e;\x80;";
              }},
             ""},
            {{"UTF-16 LE rows",
              [](std::string& s) { s += std::string("H\0u\0n\0d\0;\0d\0o\0g\0\r\0\n\0", 20); }},
             "\xFF\xFE"},
            {{"one line of short cells", [](std::string& s) { s += "Hund;dog;"; }}, ""},
        };
        std::printf("reading files of %zu MB, peak memory beyond the process before reading / file size\n",
                    megabytes);
        TErgebnis letztes{};
        for (const auto& [form, anfang] : formen) {
            const fs::path pfad = wurzel / "datei.csv";
            Schreiben(pfad, form, bytes, anfang);
            letztes = Messen(pfad);
            std::printf("%-30s %9d rows %9d cells in the longest  %6.0f ms  peak %.2f x file size\n",
                        form.Name, letztes.Zeilen, letztes.Zellen, letztes.Ms, letztes.Verhaeltnis);
            fs::remove(pfad);
        }
        const fs::path kvtml = wurzel / "lektionen.kvtml";
        KvtmlSchreiben(kvtml, LektionenTiefe);
        const TErgebnis lektionen = Messen(kvtml);
        std::printf(
            "KVTML, 8 000 entries in 8 000 nested lessons (%.2f MB)  %6.0f ms  peak %.2f x file size\n",
            static_cast<double>(fs::file_size(kvtml)) / 1e6, lektionen.Ms, lektionen.Verhaeltnis);
        fs::remove_all(wurzel);
        std::printf("one line of %zu MB in short cells: peak %.2f x file size\n", megabytes,
                    letztes.Verhaeltnis);
        return 0;
    } catch (const std::exception& fehler) {
        std::fprintf(stderr, "bench_csv_speicher: %s\n", fehler.what());
        return 1;
    }
}
