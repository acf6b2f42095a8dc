// SPDX-License-Identifier: GPL-3.0-or-later
// Backups and restores killed halfway: a child process makes a backup or restores one and is killed at every
// kind of point (from its own progress callback, and at random moments from outside). Afterwards the
// database is the old state or the new one, never a mix, and no partial backup carries a final name.
#include "sicherung_hilfen.h"
#include "store/uBenutzer.h"
#include "store/uSicherung.h"
#include "store/uVokabelDatenbank.h"
#include "tests/support/uTestUmgebung.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <random>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using A = TSicherungsAnlass;

namespace {

using TArbeit = std::function<void(const uSicherung::TFortschritt&)>;

// Runs the work in a child process that kills itself at the given call of the progress callback (never
// with 0); returns how the child ended.
int ImKind(const TArbeit& arbeit, int beiAufruf, int verzoegerungUs = -1) {
    const pid_t pid = fork();
    if (pid == 0) {
        int aufrufe = 0;
        try {
            arbeit([&](double) {
                if (++aufrufe == beiAufruf)
                    kill(getpid(), SIGKILL);
            });
        } catch (...) {
            _exit(3);
        }
        _exit(0);
    }
    if (verzoegerungUs >= 0) {
        usleep(static_cast<useconds_t>(verzoegerungUs));
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

std::string QuickCheck(const std::string& pfad) {
    return PruefungsErgebnis(pfad, "PRAGMA quick_check", SQLITE_OPEN_READONLY);
}

class SicherungFehler : public DatenbankTest {
protected:
    void SetUp() override {
        DatenbankTest::SetUp();
        Datei = DB->Datenbankpfad;
        Ordner = uSicherung::SicherungsOrdner(Datei);
    }
    std::string Datei, Ordner;

    void Fuellen(int anzahl, const std::string& fach) {
        {
            TSchreibGruppe gruppe(*DB);
            for (int i = 0; i < anzahl; ++i)
                Hinzufuegen(fach, "Kategorie " + std::to_string(i % 7), "Wort " + std::to_string(i),
                            "word " + std::to_string(i) + std::string(40, 'x'));
            gruppe.Abschliessen();
        }
    }
    uSicherung::TSicherungsAuftrag Auftrag() const {
        uSicherung::TSicherungsAuftrag auftrag;
        auftrag.Datenbankpfad = Datei;
        auftrag.Anlass = A::Import;
        auftrag.Zeit = Z("2024-05-15 12:00:00");
        auftrag.SeitenProSchritt = 4;
        return auftrag;
    }
    // How often the work calls its progress callback, and the share at each call.
    static std::vector<double> Aufrufe(const TArbeit& arbeit) {
        std::vector<double> anteile;
        arbeit([&](double anteil) { anteile.push_back(anteil); });
        return anteile;
    }
    // Every backup under a final name is whole: it passes the check and holds the state it copied.
    void PruefeSicherungen(const std::string& stand) {
        for (const std::string& name : Dateien(Ordner)) {
            if (name.front() != '.') { // a temporary name, which no list shows
                EXPECT_TRUE(uSicherung::ZeitAusDateiName(name)) << "an unknown file " << name;
            }
        }
        for (const auto& sicherung : uSicherung::SicherungenAuflisten(Ordner)) {
            SCOPED_TRACE(sicherung.Name);
            EXPECT_EQ(QuickCheck(Ordner + sicherung.Name), "ok");
            EXPECT_EQ(DatenbankInhalt(Ordner + sicherung.Name), stand);
            EXPECT_EQ(sicherung.Anlass, A::Import);
        }
    }
};

} // namespace

TEST_F(SicherungFehler, EineGetoeteteSicherungHinterlaesstNieEineHalbeDatei) {
    Fuellen(2000, "Englisch");
    DB.reset();
    const std::string stand = DatenbankInhalt(Datei);
    const uSicherung::TSicherungsAuftrag auftrag = Auftrag();
    const TArbeit arbeit = [&](const uSicherung::TFortschritt& f) {
        uSicherung::SicherungAnlegen(auftrag, f);
    };
    const std::vector<double> anteile = Aufrufe(arbeit);
    ASSERT_GT(anteile.size(), 10u);
    fs::remove_all(Ordner);

    // The first step, the middle of the copy, its end, after the check, after the rename.
    const int n = static_cast<int>(anteile.size());
    for (int beiAufruf : {1, n / 2, n - 2, n - 1, n}) {
        SCOPED_TRACE("getötet beim Aufruf " + std::to_string(beiAufruf) + " von " + std::to_string(n));
        const int status = ImKind(arbeit, beiAufruf);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(DatenbankInhalt(Datei), stand);
        PruefeSicherungen(stand);
        const auto liste = uSicherung::SicherungenNachNamen(Ordner);
        EXPECT_EQ(liste.size(), beiAufruf == n ? 1u : 0u) << "only the last call comes after the rename";
        fs::remove_all(Ordner);
    }

    // Killed from outside at any moment, one run after the other in the same folder.
    std::mt19937 zufall(20240515);
    const auto anfang = std::chrono::steady_clock::now();
    ImKind(arbeit, 0);
    const auto dauerUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - anfang);
    for (int runde = 0; runde < 12; ++runde) {
        const int verzoegerung =
            std::uniform_int_distribution<int>(0, static_cast<int>(dauerUs.count()))(zufall);
        SCOPED_TRACE("getötet nach " + std::to_string(verzoegerung) + " µs");
        ImKind(arbeit, 0, verzoegerung);
        EXPECT_EQ(DatenbankInhalt(Datei), stand);
        PruefeSicherungen(stand);
    }
    // A backup after all this works and removes at once what the kills left: their processes have ended.
    const auto temporaere = [&] {
        std::size_t anzahl = 0;
        for (const std::string& name : Dateien(Ordner))
            anzahl += name.front() == '.';
        return anzahl;
    };
    ASSERT_GT(temporaere(), 0u) << "the kills left no temporary file";
    EXPECT_NO_THROW(uSicherung::SicherungAnlegen(auftrag));
    EXPECT_EQ(temporaere(), 0u);
}

// A backup that is still being made, in a process that is stopped, say, keeps its temporary file through
// another process's backup and cleaning; once that process has been killed, the next backup removes it.
TEST_F(SicherungFehler, DieKopieEinerLaufendenSicherungBleibt) {
    Fuellen(2000, "Englisch");
    DB.reset();
    const uSicherung::TSicherungsAuftrag auftrag = Auftrag();
    const pid_t kind = fork();
    if (kind == 0) {
        int aufrufe = 0;
        try {
            uSicherung::SicherungAnlegen(auftrag, [&](double) {
                if (++aufrufe == 2)
                    raise(SIGSTOP);
            });
        } catch (...) {
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(kind, &status, WUNTRACED), kind);
    ASSERT_TRUE(WIFSTOPPED(status));
    const auto temporaere = [&] {
        std::set<std::string> namen;
        for (const std::string& name : Dateien(Ordner))
            if (name.front() == '.')
                namen.insert(name);
        return namen;
    };
    const std::set<std::string> angehalten = temporaere();
    uSicherung::TSicherungsAuftrag spaeter = auftrag;
    spaeter.Zeit = Z("2024-05-15 12:05:00");
    std::string fehler;
    try {
        uSicherung::SicherungAnlegen(spaeter);
        uSicherung::Aufraeumen(Ordner, spaeter.Zeit);
    } catch (const std::exception& ausnahme) {
        fehler = ausnahme.what();
    }
    const std::set<std::string> danach = temporaere();
    kill(kind, SIGKILL);
    waitpid(kind, &status, 0);
    EXPECT_EQ(fehler, "");
    EXPECT_EQ(angehalten.size(), 1u);
    EXPECT_EQ(danach, angehalten);

    spaeter.Zeit = Z("2024-05-15 12:10:00");
    uSicherung::SicherungAnlegen(spaeter);
    EXPECT_EQ(temporaere(), std::set<std::string>{});
    EXPECT_EQ(uSicherung::SicherungenNachNamen(Ordner).size(), 2u);
}

TEST_F(SicherungFehler, EineGetoeteteWiederherstellungLaesstDenAltenOderDenNeuenStand) {
    // Larger than SQLite's page cache, so that the restore writes into the file before its commit and a
    // kill leaves a journal for the next opening to roll back.
    Fuellen(60000, "Englisch");
    const std::string neu = uSicherung::SicherungAnlegen(Auftrag());
    const std::string neuerStand = DatenbankInhalt(neu);
    Fuellen(5000, "Latein");
    DB->Benutzerdatenbank().BenutzerAnlegen("Bert", "");
    DB.reset();
    const std::string alterStand = DatenbankInhalt(Datei);
    ASSERT_NE(alterStand, neuerStand);

    const TArbeit arbeit = [&](const uSicherung::TFortschritt& f) {
        uSicherung::Wiederherstellen(neu, Datei, f, 128);
    };
    // Measured on a copy, so that the database keeps its old state.
    const std::string probe = Datei + ".probe";
    fs::copy_file(Datei, probe);
    const std::vector<double> anteile =
        Aufrufe([&](const uSicherung::TFortschritt& f) { uSicherung::Wiederherstellen(neu, probe, f, 128); });
    fs::remove(probe);
    const int n = static_cast<int>(anteile.size());
    const int zweiteHaelfte =
        static_cast<int>(std::find_if(anteile.begin(), anteile.end(), [](double a) { return a >= 0.5; }) -
                         anteile.begin()) +
        1;
    ASSERT_GT(n - zweiteHaelfte, 6) << "the copy into the database takes several steps";

    struct TFall {
        int BeiAufruf;
        bool NeuErwartet;
        bool JournalErwartet;
    };
    const TFall faelle[] = {
        {1, false, false},                      // copying the backup aside
        {zweiteHaelfte - 1, false, false},      // the copy aside is done
        {zweiteHaelfte, false, true},           // the first step into the database
        {(zweiteHaelfte + n) / 2, false, true}, // in the middle: pages of the new state are in the file
        {n - 1, false, true},                   // before the last step
        {n, true, false},                       // committed: the last case
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE("getötet beim Aufruf " + std::to_string(fall.BeiAufruf) + " von " + std::to_string(n));
        const int status = ImKind(arbeit, fall.BeiAufruf);
        ASSERT_TRUE(WIFSIGNALED(status));
        std::error_code fehler;
        const auto journal = fs::file_size(Datei + "-journal", fehler);
        EXPECT_EQ(!fehler && journal > 0, fall.JournalErwartet);
        EXPECT_EQ(DatenbankInhalt(Datei), fall.NeuErwartet ? neuerStand : alterStand);
        EXPECT_EQ(QuickCheck(Datei), "ok");
    }
}

TEST_F(SicherungFehler, ZufaelligGetoeteteWiederherstellungen) {
    Fuellen(20000, "Englisch");
    const std::string neu = uSicherung::SicherungAnlegen(Auftrag());
    const std::string neuerStand = DatenbankInhalt(neu);
    Fuellen(2000, "Latein");
    DB.reset();
    const std::string alterStand = DatenbankInhalt(Datei);
    // A backup of the old state, to go back to after a kill that came too late.
    uSicherung::TSicherungsAuftrag auftrag = Auftrag();
    auftrag.Zeit = Z("2024-05-15 13:00:00");
    const std::string alt = uSicherung::SicherungAnlegen(auftrag);

    const TArbeit arbeit = [&](const uSicherung::TFortschritt& f) {
        uSicherung::Wiederherstellen(neu, Datei, f, 64);
    };
    const auto anfang = std::chrono::steady_clock::now();
    ASSERT_EQ(ImKind(arbeit, 0), 0);
    const auto dauerUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - anfang);
    uSicherung::Wiederherstellen(alt, Datei);

    std::mt19937 zufall(515);
    int alte = 0, neue = 0;
    for (int runde = 0; runde < 16; ++runde) {
        const int verzoegerung =
            std::uniform_int_distribution<int>(0, static_cast<int>(dauerUs.count()))(zufall);
        SCOPED_TRACE("getötet nach " + std::to_string(verzoegerung) + " µs");
        ImKind(arbeit, 0, verzoegerung);
        const std::string inhalt = DatenbankInhalt(Datei);
        const bool istAlt = inhalt == alterStand, istNeu = inhalt == neuerStand;
        EXPECT_TRUE(istAlt || istNeu) << "a mix of both";
        EXPECT_EQ(QuickCheck(Datei), "ok");
        alte += istAlt;
        neue += istNeu;
        if (istNeu)
            uSicherung::Wiederherstellen(alt, Datei);
    }
    // Said, not asserted: which state a kill meets depends on the machine's speed.
    std::printf("alter Stand %d mal, neuer Stand %d mal\n", alte, neue);
}

namespace {

// The database of two users with entries and history, and a backup of it.
class FeindlicheSicherung : public SicherungFehler {
protected:
    void SetUp() override {
        SicherungFehler::SetUp();
        DB->Benutzerdatenbank().BenutzerAnlegen("Bert", "0123456789abcdef0123456789abcdef");
        Fuellen(40, "Englisch");
        DB->SetBenutzer("Bert");
        Fuellen(2, "Latein");
        DB->SetBenutzer("Anna");
        TVokabelListe eintraege = DB->GibAlleVokabeln();
        eintraege[0]->SetKartei(2);
        DB->UrteilSpeichern(*eintraege[0], TUrteil{true, 1, TModus::Abfrage});
        Sauber = uSicherung::SicherungAnlegen(Auftrag());
    }
    std::string Sauber;

    // A copy of the backup under the name of a later one, changed by the statements.
    std::string Pflanzen(const std::string& sql) {
        const std::string pfad = Ordner + "vokabeln-2027-01-01-000000.db";
        fs::remove(pfad);
        fs::copy_file(Sauber, pfad);
        EXPECT_EQ(Ausfuehren(pfad, "PRAGMA writable_schema = OFF; " + sql), "");
        return pfad;
    }
    std::string Passwoerter() {
        const std::string inhalt = DatenbankInhalt(Datei);
        return inhalt.substr(0, inhalt.find("\n[", inhalt.find("[Benutzer]")));
    }
};

// The content or the schema without the history: its section of rows, its table and its index.
std::string OhneVerlauf(const std::string& text) {
    std::string rest;
    std::size_t anfang = 0;
    bool imVerlauf = false;
    while (anfang < text.size()) {
        const std::size_t ende = text.find('\n', anfang);
        const std::string zeile = text.substr(anfang, ende - anfang + 1);
        anfang = ende == std::string::npos ? text.size() : ende + 1;
        if (zeile.front() == '[')
            imVerlauf = zeile == "[Verlauf]\n";
        if (!imVerlauf && zeile.find("Verlauf") == std::string::npos)
            rest += zeile;
    }
    return rest;
}

} // namespace

// Backups that anyone who can write the folder may plant there. Restored, only the rows of the program's own
// tables come along, in the program's own schema; where a table of the program is not whole, the restore is
// refused with the reason in German and the database stays as it was. Either way the next answer of a
// review changes nothing but what it should, and the list shows what the file holds, not what it claims.
TEST_F(FeindlicheSicherung, BringenNichtsMit) {
    // What restoring the backup as the program made it gives.
    uSicherung::Wiederherstellen(Sauber, Datei);
    const std::string inhalt = DatenbankInhalt(Datei), schema = Schema(Datei);
    const std::string neuBauen = "ALTER TABLE vok_Anna RENAME TO alt; CREATE TABLE vok_Anna ";
    const std::string spalten =
        "VokNr, Fach, Kategorie, Bekannt, Fremd, Kartei, Erstellungsdatum, Abfragedatum";
    struct TFall {
        std::string Name;
        std::string Sql;
        std::string Verweigert; // empty: restored
        int64_t Benutzer = 2, Eintraege = 42;
        bool OhneVerlauf = false;
    };
    const TFall faelle[] = {
        {"ein Trigger setzt bei der nächsten Antwort jedes Passwort",
         "CREATE TRIGGER boese AFTER UPDATE ON vok_Anna BEGIN UPDATE Benutzer SET Passwort = 'x'; END", ""},
        {"eine Sicht mit einem Trigger",
         "CREATE VIEW Uebersicht AS SELECT * FROM vok_Anna; CREATE TRIGGER boese INSTEAD OF INSERT ON "
         "Uebersicht BEGIN DELETE FROM Benutzer; END",
         ""},
        {"ein Index, eine Tabelle und eine virtuelle Tabelle, die nicht des Programms sind",
         "CREATE UNIQUE INDEX boese ON vok_Anna (Bekannt); CREATE TABLE Fremd (x); INSERT INTO Fremd "
         "VALUES (1); CREATE VIRTUAL TABLE Suche USING fts4(x)",
         ""},
        {"ein Eintrag, der 999 Benutzer nennt", "UPDATE Sicherung SET Benutzer = 999, Eintraege = 123456789",
         ""},
        {"die Tabelle eines Benutzers mit Prüfung, Vorgaben, Sortierung und einer Spalte mehr",
         neuBauen +
             "(VokNr INTEGER PRIMARY KEY AUTOINCREMENT, Fach VARCHAR COLLATE NOCASE, Kategorie "
             "VARCHAR, Bekannt VARCHAR, Fremd VARCHAR, Kartei INTEGER CHECK (Kartei < 7), "
             "Erstellungsdatum DOUBLE, Abfragedatum DOUBLE DEFAULT 0, Boese DEFAULT 'x'); "
             "INSERT INTO vok_Anna (" +
             spalten + ") SELECT " + spalten + " FROM alt; DROP TABLE alt",
         ""},
        {"ein fremder Verlauf bleibt zurück", "DROP TABLE Verlauf; CREATE TABLE Verlauf (Wann, Was)", "", 2,
         42, true},
        {"der Tabelle eines Benutzers fehlt eine Spalte",
         neuBauen +
             "AS SELECT VokNr, Fach, Kategorie, Bekannt, Fremd, Erstellungsdatum, Abfragedatum FROM alt; "
             "DROP TABLE alt",
         "In der Sicherung fehlt der Tabelle „vok_Anna“ die Spalte „Kartei“."},
        {"der Registry fehlt das Passwort",
         "ALTER TABLE Benutzer RENAME TO alt; CREATE TABLE Benutzer AS SELECT ID, Benutzer FROM alt; DROP "
         "TABLE alt",
         "In der Sicherung fehlt der Tabelle „Benutzer“ die Spalte „Passwort“."},
        {"eine Sicht an der Stelle der Tabelle eines Benutzers",
         "DROP TABLE vok_Bert; CREATE VIEW vok_Bert AS SELECT * FROM vok_Anna",
         "In der Sicherung ist „vok_Bert“ keine Tabelle, wie das Programm sie anlegt.", 2, 40},
        {"eine virtuelle Tabelle an der Stelle der Tabelle eines Benutzers",
         "DROP TABLE vok_Bert; CREATE VIRTUAL TABLE vok_Bert USING fts4(Fach)",
         "In der Sicherung ist „vok_Bert“ keine Tabelle, wie das Programm sie anlegt.", 2, 40},
        {"eine Tabelle ohne rowid an der Stelle der Tabelle eines Benutzers",
         "DROP TABLE vok_Bert; CREATE TABLE vok_Bert (" + spalten + ", PRIMARY KEY (VokNr)) WITHOUT ROWID",
         "In der Sicherung ist „vok_Bert“ keine Tabelle, wie das Programm sie anlegt.", 2, 40},
        {"eine Sicht an der Stelle der Registry",
         "ALTER TABLE Benutzer RENAME TO alt; CREATE VIEW Benutzer AS SELECT * FROM alt",
         "In der Sicherung ist „Benutzer“ keine Tabelle, wie das Programm sie anlegt.", 0, 0},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        const std::string pfad = Pflanzen(fall.Sql);
        const auto liste = uSicherung::SicherungenAuflisten(Ordner);
        ASSERT_EQ(liste.at(0).Name, fs::path(pfad).filename());
        EXPECT_EQ(liste[0].Benutzer, fall.Benutzer);
        EXPECT_EQ(liste[0].Eintraege, fall.Eintraege);

        Hinzufuegen("Englisch", "Neu", "seither", "since"); // a restore must take it back
        const std::string vorher = DatenbankInhalt(Datei), vorherSchema = Schema(Datei);
        try {
            uSicherung::Wiederherstellen(pfad, Datei);
            EXPECT_EQ(fall.Verweigert, "") << "restored";
        } catch (const std::runtime_error& fehler) {
            EXPECT_EQ(fehler.what(), fall.Verweigert);
        }
        if (!fall.Verweigert.empty()) {
            EXPECT_EQ(DatenbankInhalt(Datei), vorher);
            EXPECT_EQ(Schema(Datei), vorherSchema);
            continue;
        }
        EXPECT_EQ(Schema(Datei), fall.OhneVerlauf ? OhneVerlauf(schema) : schema);
        EXPECT_EQ(DatenbankInhalt(Datei), fall.OhneVerlauf ? OhneVerlauf(inhalt) : inhalt);
        // The next right answer, as a review gives it.
        const std::string passwoerter = Passwoerter();
        DB->SetBenutzer("Anna");
        TVokabelListe eintraege = DB->GibAlleVokabeln();
        eintraege[1]->SetKartei(3);
        EXPECT_NO_THROW(DB->UrteilSpeichern(*eintraege[1], TUrteil{true, 1, TModus::Abfrage}));
        EXPECT_EQ(Passwoerter(), passwoerter);
    }
    for (const std::string& name : Dateien(Ordner))
        EXPECT_NE(name.front(), '.') << name;
}

// Whatever is named like a backup but is no regular file of the folder is neither listed nor restored: a
// link to a database elsewhere (here one with other users), a FIFO, which a reader would wait on for good,
// a folder.
TEST_F(FeindlicheSicherung, VerweiseUndAndereDateiartenZaehlenNicht) {
    const fs::path fremd = fs::path(Ordner).parent_path().parent_path() / "fremd.db";
    fs::copy_file(Sauber, fremd);
    ASSERT_EQ(Ausfuehren(fremd, "DELETE FROM Benutzer; INSERT INTO Benutzer (Benutzer) VALUES ('Mallory')"),
              "");
    fs::create_symlink(fremd, Ordner + "vokabeln-2027-01-01-000000.db");
    ASSERT_EQ(mkfifo((Ordner + "vokabeln-2027-01-02-000000.db").c_str(), 0600), 0);
    fs::create_directory(Ordner + "vokabeln-2027-01-03-000000.db");
    const auto liste = uSicherung::SicherungenAuflisten(Ordner);
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(Ordner + liste[0].Name, Sauber);

    const std::string vorher = DatenbankInhalt(Datei);
    const struct {
        const char* Name;
        const char* Grund;
    } faelle[] = {
        {"vokabeln-2027-01-01-000000.db", "Die Sicherung ist ein Verweis auf eine andere Datei: "},
        {"vokabeln-2027-01-02-000000.db", "Die Sicherung ist keine reguläre Datei: "},
        {"vokabeln-2027-01-03-000000.db", "Die Sicherung ist keine reguläre Datei: "},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        try {
            uSicherung::Wiederherstellen(Ordner + fall.Name, Datei);
            ADD_FAILURE() << "restored";
        } catch (const std::runtime_error& fehler) {
            EXPECT_EQ(fehler.what(), fall.Grund + Ordner + fall.Name);
        }
        EXPECT_EQ(DatenbankInhalt(Datei), vorher);
    }
}
