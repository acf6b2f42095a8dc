// SPDX-License-Identifier: GPL-3.0-or-later
// Faults across processes: a trainer killed in the middle of its writes, and the reminder reading while the
// trainer writes. Every test works on a real database file; children are forked processes with their own
// connection, as the two programs are.
#include "csv/uImportExport.h"
#include "store/uBenutzer.h"
#include "store/uProtokoll.h"
#include "store/uVokabelAnsicht.h"
#include "store/uVokabelDatenbank.h"
#include "tests/support/uTestUmgebung.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Runs `arbeit` in a child process that writes one line per finished step into a pipe; returns the pid
// and the read end.
template <typename F> std::pair<pid_t, FILE*> KindStarten(F arbeit) {
    int rohr[2];
    if (pipe(rohr) != 0)
        throw std::runtime_error("pipe");
    pid_t pid = fork();
    if (pid == 0) {
        close(rohr[0]);
        FILE* aus = fdopen(rohr[1], "w");
        setvbuf(aus, nullptr, _IOLBF, 0);
        int status = 0;
        try {
            arbeit(aus);
        } catch (const std::exception& fehler) {
            std::fprintf(aus, "FEHLER %s\n", fehler.what());
            status = 1;
        }
        std::fflush(aus);
        _exit(status);
    }
    close(rohr[1]);
    return {pid, fdopen(rohr[0], "r")};
}

std::string IntegritaetPruefen(const std::string& pfad) {
    // Read-write, as the next start of a program opens it: a hot journal left by the kill is rolled back.
    return PruefungsErgebnis(pfad, "PRAGMA integrity_check", SQLITE_OPEN_READWRITE);
}

class ProzessFehler : public DatenbankTest {
protected:
    void TearDown() override {
        uProtokoll::SetZiel({}); // a test may have captured the log
        DatenbankTest::TearDown();
    }
    void Fuellen(int anzahl) {
        TSchreibGruppe gruppe(*DB);
        for (int i = 0; i < anzahl; ++i)
            Hinzufuegen("Englisch", "Tiere", "Wort " + std::to_string(i), "word " + std::to_string(i));
        gruppe.Abschliessen();
    }
};

} // namespace

TEST_F(ProzessFehler, EinGetoeteterTrainerVerliertKeineGespeicherteAntwort) {
    Fuellen(2000);
    DB.reset(); // the child has the file to itself, as a running trainer would

    auto [pid, ein] = KindStarten([this](FILE* aus) {
        auto db = Umgebung->NeueDatenbank();
        db->SetBenutzer("Anna");
        TVokabelListe liste = db->GibVokabeln(FaelligVorlage);
        for (auto& vokabel : liste) {
            vokabel->SetKartei(vokabel->Kartei + 1);
            db->VokabelSpeichern(*vokabel);
            std::fprintf(aus, "%d\n", vokabel->VokNr);
        }
    });

    std::set<int> gemeldet;
    char zeile[256];
    while (gemeldet.size() < 300 && std::fgets(zeile, sizeof zeile, ein))
        gemeldet.insert(std::atoi(zeile));
    kill(pid, SIGKILL);
    // What the child reports after this point may or may not have reached the file; it is read, not counted.
    while (std::fgets(zeile, sizeof zeile, ein))
        gemeldet.insert(std::atoi(zeile));
    std::fclose(ein);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_GE(gemeldet.size(), 300u);

    EXPECT_EQ(IntegritaetPruefen(Umgebung->BenutzerOrdner() / "vokabeln.db"), "ok");
    DB = Umgebung->NeueDatenbank();
    DB->SetBenutzer("Anna");
    std::set<int> inKarteiZwei;
    for (auto& vokabel : DB->GibAlleVokabeln())
        if (vokabel->Kartei == 2)
            inKarteiZwei.insert(vokabel->VokNr);
    for (int vokNr : gemeldet)
        EXPECT_TRUE(inKarteiZwei.count(vokNr)) << "answer for entry " << vokNr << " was lost";
}

TEST_F(ProzessFehler, DieErinnerungLiestWaehrendDerTrainerSchreibt) {
    Fuellen(1000);
    DB->Benutzerdatenbank().BenutzerAnlegen("Bert", "d41d8cd98f00b204e9800998ecf8427e");

    // The reminder's side: counting every user's due entries over and over on its own connection.
    auto [pid, ein] = KindStarten([this](FILE* aus) {
        auto db = Umgebung->NeueDatenbank();
        for (int runde = 0; runde < 100000; ++runde) {
            for (const std::string& name : db->Benutzerdatenbank().Benutzerliste) {
                db->SetBenutzer(name);
                db->GibAnzahl(FaelligVorlage);
            }
            if (runde == 0)
                std::fprintf(aus, "bereit\n");
        }
    });
    char zeile[512];
    ASSERT_TRUE(std::fgets(zeile, sizeof zeile, ein));
    ASSERT_STREQ(zeile, "bereit\n");

    TVokabelListe liste = DB->GibVokabeln(FaelligVorlage);
    ASSERT_EQ(liste.size(), 1000u);
    // One write after another, as fast as a person answers many times over; back to back without a
    // breath, a thousand commits on a busy disk could keep the reader out for longer than its timeout,
    // which no use of the trainer does.
    for (auto& vokabel : liste) {
        vokabel->SetKartei(3);
        ASSERT_NO_THROW(DB->VokabelSpeichern(*vokabel));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(pid, SIGKILL);
    while (std::fgets(zeile, sizeof zeile, ein))
        EXPECT_EQ(std::string(zeile).rfind("FEHLER", 0), std::string::npos) << zeile;
    std::fclose(ein);
    waitpid(pid, nullptr, 0);

    EXPECT_EQ(DB->GibAnzahl("SELECT * FROM <benutzer> WHERE Kartei = 3"), 1000);
}

TEST_F(ProzessFehler, EinGetoeteterImportLaesstDieDateiHeilUndDasVorherGespeicherte) {
    Fuellen(50);
    DB.reset();

    auto [pid, ein] = KindStarten([this](FILE* aus) {
        TCsvDokument dokument;
        for (int zeile = 0; zeile < 100000; ++zeile) {
            dokument.SetZelle(feFach, zeile, "Französisch");
            dokument.SetZelle(feKategorie, zeile, "Verben");
            dokument.SetZelle(feBekannt, zeile, "gehen " + std::to_string(zeile));
            dokument.SetZelle(feFremd, zeile, "aller " + std::to_string(zeile));
            dokument.SetZelle(feKartei, zeile, "2");
            dokument.SetZelle(feErstellungsdatum, zeile, "01.01.2024");
            dokument.SetZelle(feAbfragedatum, zeile, "01.01.2024");
        }
        auto db = Umgebung->NeueDatenbank();
        db->SetBenutzer("Anna");
        TImportEinstellung einstellung;
        einstellung.DatumTrenner = '.';
        TImporter importer(einstellung, *db, dokument);
        std::fprintf(aus, "start\n");
        TSchreibGruppe gruppe(*db);
        importer.Importieren();
        gruppe.Abschliessen();
        std::fprintf(aus, "fertig\n");
    });
    char zeile[512];
    ASSERT_TRUE(std::fgets(zeile, sizeof zeile, ein));
    ASSERT_STREQ(zeile, "start\n");
    usleep(150 * 1000);
    kill(pid, SIGKILL);
    const bool fertig = std::fgets(zeile, sizeof zeile, ein) && std::string(zeile) == "fertig\n";
    std::fclose(ein);
    waitpid(pid, nullptr, 0);

    EXPECT_EQ(IntegritaetPruefen(Umgebung->BenutzerOrdner() / "vokabeln.db"), "ok");
    DB = Umgebung->NeueDatenbank();
    DB->SetBenutzer("Anna");
    // The import is one transaction: it is there whole or not at all, and what was there before stays.
    const int64_t anzahl = DB->GibAnzahl("SELECT * FROM <benutzer>");
    EXPECT_TRUE(anzahl == 50 || (fertig && anzahl == 100050)) << anzahl;
    EXPECT_EQ(DB->GibAnzahl("SELECT * FROM <benutzer> WHERE Fach = 'Englisch'"), 50);
}

TEST_F(ProzessFehler, EineGetoeteteMassenaenderungLaesstDenAltenOderDenNeuenStand) {
    // Enough rows for the change to drop the box indexes, write, and make them anew.
    const int zeilen = static_cast<int>(TVokabelAnsicht::StandardIndexNeuAb) * 3;
    Fuellen(zeilen);
    auto indizes = [this] {
        return std::stoi(PruefungsErgebnis(Umgebung->BenutzerOrdner() / "vokabeln.db",
                                           "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND "
                                           "tbl_name = 'vok_Anna'",
                                           SQLITE_OPEN_READONLY));
    };
    const int vorher = indizes();
    ASSERT_GE(vorher, 3);
    DB.reset();
    std::set<std::string> gesehen;
    // Killed at once, while it writes, while it makes the indexes, and after it is done.
    for (const int ms : {0, 5, 20, 40, 80, 160, 400}) {
        SCOPED_TRACE(ms);
        auto [pid, ein] = KindStarten([this](FILE* aus) {
            auto db = Umgebung->NeueDatenbank();
            db->SetBenutzer("Anna");
            TVokabelAnsicht ansicht(*db, "", TSortierung());
            const int32_t neu = db->GibVokabel(1)->Kartei == 4 ? 2 : 4;
            std::fprintf(aus, "start\n");
            ansicht.Setzen(feKartei, neu, {{0, ansicht.Anzahl() - 1}});
            std::fprintf(aus, "fertig\n");
        });
        char zeile[512];
        ASSERT_TRUE(std::fgets(zeile, sizeof zeile, ein));
        ASSERT_STREQ(zeile, "start\n");
        usleep(ms * 1000);
        kill(pid, SIGKILL);
        std::fclose(ein);
        waitpid(pid, nullptr, 0);

        EXPECT_EQ(IntegritaetPruefen(Umgebung->BenutzerOrdner() / "vokabeln.db"), "ok");
        // Every row in one box, the old or the new one, and every index there again.
        const std::string boxen = PruefungsErgebnis(Umgebung->BenutzerOrdner() / "vokabeln.db",
                                                    "SELECT group_concat(Kartei || ':' || n) FROM (SELECT "
                                                    "Kartei, COUNT(*) AS n FROM vok_Anna GROUP BY Kartei)",
                                                    SQLITE_OPEN_READONLY);
        const std::string alle = std::to_string(zeilen);
        EXPECT_TRUE(boxen == "1:" + alle || boxen == "2:" + alle || boxen == "4:" + alle) << boxen;
        gesehen.insert(boxen);
        EXPECT_EQ(indizes(), vorher);
    }
    // The kills came both before and after the change was written.
    EXPECT_GE(gesehen.size(), 2u);
}

TEST_F(ProzessFehler, EinFehlgeschlagenesFestschreibenLaesstNichtsOffen) {
    Fuellen(2);
    // The lock below is never released in time: a short wait is enough to see the commit fail.
    DB = Umgebung->NeueDatenbank(50);
    std::vector<std::string> protokoll;
    uProtokoll::SetZiel([&](const std::string& zeile) { protokoll.push_back(zeile); });
    struct TFall {
        const char* Name;
        bool FehlerInDerGruppe; // else the group goes through and only its commit fails
        const char* Meldung;
    };
    for (const TFall& fall :
         {TFall{"commit fails", false,
                "Die Datenbank ist gerade von einem anderen Programm gesperrt (database is locked)"},
          TFall{"a write fails, then the commit", true, "Es ist kein Benutzer angegeben!"}}) {
        SCOPED_TRACE(fall.Name);
        DB->SetBenutzer("Anna");
        protokoll.clear();
        // Another program keeps reading for longer than the busy timeout, so the group's commit must fail.
        sqlite3* leser = nullptr;
        ASSERT_EQ(sqlite3_open((Umgebung->BenutzerOrdner() / "vokabeln.db").c_str(), &leser), SQLITE_OK);
        sqlite3_stmt* lesen = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(leser, "SELECT * FROM \"vok_Anna\"", -1, &lesen, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(lesen), SQLITE_ROW); // holds the read lock while the statement is open
        try {
            TSchreibGruppe gruppe(*DB);
            Hinzufuegen("Import", "x", "eins", "one");
            Hinzufuegen("Import", "x", "zwei", "two");
            if (fall.FehlerInDerGruppe) {
                DB->SetBenutzer("Niemand");
                Hinzufuegen("Import", "x", "drei", "three");
            }
            gruppe.Abschliessen();
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& fehler) {
            // The error that ended the group reaches the caller, not the commit's that followed it.
            EXPECT_STREQ(fehler.what(), fall.Meldung);
        }
        sqlite3_finalize(lesen);
        sqlite3_close(leser);
        EXPECT_EQ(std::count(protokoll.begin(), protokoll.end(),
                             "Schreibgruppe zurückgenommen: Die Datenbank ist gerade von einem anderen "
                             "Programm gesperrt (database is locked)"),
                  fall.FehlerInDerGruppe ? 1 : 0);

        // Nothing of the failed group is pending: the next single write stores only itself.
        DB->SetBenutzer("Anna");
        Hinzufuegen("Einzeln", "x", "vier", "four");
    }
    auto frisch = Umgebung->NeueDatenbank();
    frisch->SetBenutzer("Anna");
    EXPECT_EQ(frisch->GibAnzahl("SELECT * FROM <benutzer>"), 4);
    EXPECT_EQ(frisch->GibAnzahl("SELECT * FROM <benutzer> WHERE Fach = 'Import'"), 0);
}
