// SPDX-License-Identifier: GPL-3.0-or-later
// An export that cannot finish: a full disk (a file size limit stands in for it), a folder that takes no
// new file, a store that fails while the rows are read. The earlier file of that name stays as it was, and
// nothing else is left in its folder.
#include "csv/uImportExport.h"
#include "store/uVokabelDatenbank.h"
#include "store_ohneSchreibrecht.h"
#include "tests/support/uTestUmgebung.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string Alt = "Fach;Kategorie\r\nalt;alt\r\n";

class ExportFehler : public DatenbankTest {
protected:
    fs::path Ordner, Ziel;
    TFeldAuswahl Alle{};

    void SetUp() override {
        DatenbankTest::SetUp();
        Alle.fill(true);
        Ordner = Umgebung->Wurzel / "ausgabe";
        fs::create_directories(Ordner);
        Ziel = Ordner / "vokabeln.csv";
        DateiSchreiben(Ziel, Alt);
        TSchreibGruppe gruppe(*DB);
        for (int i = 0; i < 3000; ++i)
            Hinzufuegen("Englisch", "Tiere", "der Hund " + std::to_string(i), "the dog", 1 + i % 6);
        gruppe.Abschliessen();
    }

    // The export as the window runs it: streamed from the store.
    void Exportieren(TVokabelDatenbank& db) {
        TExporter exporter(Ziel.string(), true, Alle);
        exporter.Exportieren([&](const TVokabelEmpfaenger& jede) {
            db.VokabelnDurchlaufen("SELECT * FROM <benutzer>", jede);
        });
    }

    std::vector<std::string> Dateien() const {
        std::vector<std::string> namen;
        for (const auto& eintrag : fs::directory_iterator(Ordner))
            namen.push_back(eintrag.path().filename().string());
        return namen;
    }
};

} // namespace

TEST_F(ExportFehler, EineVollePlatteLaesstDieAlteDateiStehen) {
    const pid_t kind = fork();
    if (kind == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit voll{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &voll);
        // A connection of its own: SQLite's must not cross a fork.
        auto db = Umgebung->NeueDatenbank();
        db->SetBenutzer("Anna");
        try {
            Exportieren(*db);
        } catch (const std::runtime_error& fehler) {
            _exit(std::string(fehler.what()) == "Unable to write file \"" + Ziel.string() + "\"" ? 0 : 2);
        }
        _exit(1);
    }
    int status = 0;
    waitpid(kind, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no error, 2: another message";
    EXPECT_EQ(DateiLesen(Ziel), Alt);
    EXPECT_EQ(Dateien(), std::vector<std::string>{"vokabeln.csv"});

    // With room again the export replaces the file.
    Exportieren(*DB);
    EXPECT_GT(fs::file_size(Ziel), 64u * 1024);
    EXPECT_EQ(Dateien(), std::vector<std::string>{"vokabeln.csv"});
}

TEST_F(ExportFehler, EinOrdnerOhneSchreibrechtLaesstDieAlteDateiStehen) {
    OhneSchreibrecht(Umgebung->Wurzel, [&] {
        chmod(Ordner.c_str(), 0555);
        auto db = Umgebung->NeueDatenbank();
        db->SetBenutzer("Anna");
        std::string meldung = "no error";
        try {
            Exportieren(*db);
        } catch (const std::runtime_error& fehler) {
            meldung = fehler.what();
        }
        chmod(Ordner.c_str(), 0755);
        return Vergleich("Meldung", meldung, "Unable to create file \"" + Ziel.string() + "\"") +
               Vergleich("Datei", DateiLesen(Ziel), Alt) +
               Vergleich("Dateien", std::to_string(Dateien().size()), "1");
    });
}

TEST_F(ExportFehler, EinFehlerDesSpeichersLaesstDieAlteDateiStehen) {
    TExporter exporter(Ziel.string(), true, Alle);
    int geschrieben = 0;
    EXPECT_THROW(exporter.Exportieren([&](const TVokabelEmpfaenger& jede) {
        DB->VokabelnDurchlaufen("SELECT * FROM <benutzer>", [&](const TVokabel& vokabel) {
            if (++geschrieben == 2500)
                throw std::runtime_error("database disk image is malformed");
            jede(vokabel);
        });
    }),
                 std::runtime_error);
    EXPECT_EQ(DateiLesen(Ziel), Alt);
    EXPECT_EQ(Dateien(), std::vector<std::string>{"vokabeln.csv"});
}
