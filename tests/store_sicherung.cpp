// SPDX-License-Identifier: GPL-3.0-or-later
// Backups: the file names, which backups the rotation keeps, and backups of a real database made, listed,
// cleaned up and put back, also while another connection writes and where the folder cannot be written.
#include "sicherung_hilfen.h"
#include "store/uBenutzer.h"
#include "store/uSicherung.h"
#include "store/uVokabelDatenbank.h"
#include "store_ohneSchreibrecht.h"
#include "tests/support/uTestUmgebung.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono;
using uSicherung::TZeit;
using A = TSicherungsAnlass;

namespace {

// Only the nine permission bits are kept. The mode from stat also holds the file type, which would
// spoil a comparison with 0600 or 0700.
mode_t Rechte(const fs::path& pfad) {
    struct stat info {};
    stat(pfad.c_str(), &info);
    return info.st_mode & 0777;
}

} // namespace

TEST(store_sicherung, DateinamenHinUndZurueck) {
    // The times sit on edges of the calendar: the last second of a year and the leap day at
    // midnight.
    const struct {
        const char* Zeit;
        const char* Name;
        const char* Text;
    } faelle[] = {
        {"2024-05-01 08:15:30", "vokabeln-2024-05-01-081530.db", "01.05.2024 08:15:30"},
        {"2024-12-31 23:59:59", "vokabeln-2024-12-31-235959.db", "31.12.2024 23:59:59"},
        {"2024-02-29 00:00:00", "vokabeln-2024-02-29-000000.db", "29.02.2024 00:00:00"},
    };
    TTestUmgebung umgebung; // pins the date and time formats
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Zeit);
        EXPECT_EQ(uSicherung::DateiName(Z(fall.Zeit)), fall.Name);
        EXPECT_EQ(uSicherung::ZeitAusDateiName(fall.Name), Z(fall.Zeit));
        EXPECT_EQ(uSicherung::ZeitAlsText(Z(fall.Zeit)), fall.Text);
    }
    // Nearly every name breaks one rule: 2023 has no 29 February, 241530 would be hour 24, 086030
    // minute 60, and there is no month 13. The others lack a digit, differ in case, or carry the
    // additions of temporary and journal files. Such names must give no time, or they would pass
    // for finished backups.
    for (const char* fremd :
         {"vokabeln-2023-02-29-120000.db", "vokabeln-2024-05-01-241530.db", "vokabeln-2024-05-01-086030.db",
          "vokabeln-2024-13-01-081530.db", "vokabeln-2024-5-01-081530.db",
          ".vokabeln-2024-05-01-081530.db.tmp", "vokabeln-2024-05-01-081530.db-journal",
          "Vokabeln-2024-05-01-081530.db", "vokabeln-2024-05-01-08153x.db", "vokabeln.db", ""}) {
        SCOPED_TRACE(fremd);
        EXPECT_EQ(uSicherung::ZeitAusDateiName(fremd), std::nullopt);
    }
    // The folder lies beside the database and ends in a slash; the tests below append file names
    // to it directly.
    EXPECT_EQ(uSicherung::SicherungsOrdner("/home/anna/.local/share/Lernquirl/vokabeln.db"),
              "/home/anna/.local/share/Lernquirl/Sicherungen/");
}

TEST(store_sicherung, RotationUeberDaten) {
    // Wednesday; this week began on Monday 13 May.
    const TZeit jetzt = Z("2024-05-15 12:00:00");
    // Behalten names the times that stay. What must be deleted is worked out from it in the loop
    // at the end, so a backup left out of Behalten is expected to go.
    struct TFall {
        const char* Name;
        std::vector<std::pair<std::string, A>> Sicherungen;
        std::set<std::string> Behalten;
    };
    // Two cases show how days and weeks meet. Seven days back from 15 May reach to 9 May; 8 May
    // lies outside, and its week from 6 May already has the backup of the 9th, so it goes. In the
    // next case 6 May is the newest of its week, while Sunday 5 May belongs to the week before and
    // stands for that one, which leaves no place for 4 May. The fourth week back begins on 22
    // April, so one second before it is too old.
    std::vector<TFall> faelle = {
        {"keine Sicherungen", {}, {}},
        {"mehrere an einem Tag: die neueste bleibt",
         {{"2024-05-14 08:00:00", A::Anmeldung}, {"2024-05-14 20:00:00", A::Unbekannt}},
         {"2024-05-14 20:00:00"}},
        {"die Grenze der sieben Tage, die Woche ist schon vertreten",
         {{"2024-05-09 08:00:00", A::Anmeldung},
          {"2024-05-08 08:00:00", A::Anmeldung},
          {"2024-05-07 08:00:00", A::Anmeldung}},
         {"2024-05-09 08:00:00"}},
        {"Wochen beginnen am Montag",
         {{"2024-05-06 08:00:00", A::Anmeldung},
          {"2024-05-05 08:00:00", A::Anmeldung},
          {"2024-05-04 08:00:00", A::Anmeldung}},
         {"2024-05-06 08:00:00", "2024-05-05 08:00:00"}},
        {"die Grenze der vier Wochen",
         {{"2024-04-22 08:00:00", A::Anmeldung}, {"2024-04-21 23:59:59", A::Anmeldung}},
         {"2024-04-22 08:00:00"}},
        {"aus der Zukunft bleibt und nimmt keinem vor einer Änderung den Platz",
         {{"2024-06-01 08:00:00", A::Import}, {"2024-05-15 12:00:01", A::Anmeldung}},
         {"2024-06-01 08:00:00", "2024-05-15 12:00:01"}},
        {"aus der Zukunft bleibt, auch die ältere zweier am selben Tag, und nimmt dem Tag keinen Platz",
         {{"2024-05-15 13:00:00", A::Anmeldung},
          {"2024-05-15 12:30:00", A::Anmeldung},
          {"2024-05-15 11:00:00", A::Anmeldung}},
         {"2024-05-15 13:00:00", "2024-05-15 12:30:00", "2024-05-15 11:00:00"}},
    };
    // The two reasons share one limit of ten. Of the times 10:00 to 10:11, the ten newest are
    // 10:02 to 10:11. They don't use up the place of the day, which goes to 10:01, so only 10:00
    // is deleted.
    TFall zwoelf{"zwölf vor Änderungen heute: die elfte ist die des Tages", {}, {}};
    for (int i = 0; i < 12; ++i) {
        char zeit[32];
        std::snprintf(zeit, sizeof zeit, "2024-05-15 10:%02d:00", i);
        zwoelf.Sicherungen.push_back({zeit, i % 2 ? A::Import : A::Verwaltung});
        if (i > 0)
            zwoelf.Behalten.insert(zeit);
    }
    faelle.push_back(zwoelf);
    // Eleven backups from January to November 2023 are far outside the days and weeks, so only the
    // limit of ten protects them, and January's goes.
    TFall alt{"die zehn neuesten vor Änderungen bleiben, wie alt sie auch sind", {}, {}};
    for (int monat = 1; monat <= 11; ++monat) {
        char zeit[32];
        std::snprintf(zeit, sizeof zeit, "2023-%02d-10 09:00:00", monat);
        alt.Sicherungen.push_back({zeit, A::BenutzerLoeschen});
        if (monat > 1)
            alt.Behalten.insert(zeit);
    }
    // The newest of this case, yet it is expected to go: a login backup has no claim to the ten
    // places and is too old for a day or a week.
    alt.Sicherungen.push_back({"2023-12-24 09:00:00", A::Anmeldung});
    faelle.push_back(alt);
    TFall vierzig{"eine Anmeldung täglich über vierzig Tage", {}, {}};
    for (int tag = 0; tag < 40; ++tag) {
        // Subtracting whole days before splitting the date lets the calendar handle the change of
        // month: the forty days run from 15 May back to 6 April.
        const year_month_day datum{floor<days>(jetzt) - days{tag}};
        char zeit[32];
        std::snprintf(zeit, sizeof zeit, "%04d-%02u-%02u 08:00:00", static_cast<int>(datum.year()),
                      static_cast<unsigned>(datum.month()), static_cast<unsigned>(datum.day()));
        vierzig.Sicherungen.push_back({zeit, A::Anmeldung});
    }
    // Seven days from 9 to 15 May, then one for each week they don't cover: 5 May is the Sunday
    // ending the week from 29 April, 28 April the one ending the week from 22 April. The weeks
    // from 13 and 6 May already have theirs among the days.
    vierzig.Behalten = {"2024-05-15 08:00:00", "2024-05-14 08:00:00", "2024-05-13 08:00:00",
                        "2024-05-12 08:00:00", "2024-05-11 08:00:00", "2024-05-10 08:00:00",
                        "2024-05-09 08:00:00", "2024-05-05 08:00:00", "2024-04-28 08:00:00"};
    faelle.push_back(vierzig);

    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        std::vector<uSicherung::TSicherung> sicherungen;
        std::set<std::string> geloeschtErwartet;
        for (const auto& [zeit, anlass] : fall.Sicherungen) {
            // Names are made from the times, because ZuLoeschen answers with names while the cases
            // are written as times.
            sicherungen.push_back({uSicherung::DateiName(Z(zeit.c_str())), Z(zeit.c_str()), anlass});
            if (!fall.Behalten.count(zeit))
                geloeschtErwartet.insert(sicherungen.back().Name);
        }
        const std::vector<std::string> geloescht = uSicherung::ZuLoeschen(sicherungen, jetzt);
        EXPECT_EQ(std::set<std::string>(geloescht.begin(), geloescht.end()), geloeschtErwartet);
        // The sets above ignore the order and would also hide a name returned twice; the count
        // catches that.
        EXPECT_EQ(geloescht.size(), geloeschtErwartet.size());
    }
}

namespace {

// Gives each test a database with three entries, on which the counts further down rely (3 in a
// listing, 2003 after the bulk insert). The base class must be set up first, since DB and its path
// come from there.
class SicherungTest : public DatenbankTest {
protected:
    void SetUp() override {
        DatenbankTest::SetUp();
        Hinzufuegen("Englisch", "Tiere", "Hund", "dog");
        Hinzufuegen("Englisch", "Tiere", "Katze", "cat", 2);
        Hinzufuegen("Französisch", "Essen", "Käse", "fromage", 3);
        Datei = DB->Datenbankpfad;
        Ordner = uSicherung::SicherungsOrdner(Datei);
    }
    std::string Datei, Ordner;

    // The time is passed in rather than taken from the clock, which makes the file name
    // predictable. Fields not set here keep their defaults, so a test that needs others changes
    // the returned copy.
    uSicherung::TSicherungsAuftrag Auftrag(const char* zeit, A anlass = A::Import) const {
        uSicherung::TSicherungsAuftrag auftrag;
        auftrag.Datenbankpfad = Datei;
        auftrag.Anlass = anlass;
        auftrag.Zeit = Z(zeit);
        return auftrag;
    }
};

} // namespace

TEST_F(SicherungTest, AnlegenAuflistenUndWiederherstellen) {
    DB->Benutzerdatenbank().BenutzerAnlegen("Bert", "");
    // The content with both users, taken before the backup; the backup and later the restored
    // database are compared with it.
    const std::string stand = DatenbankInhalt(Datei);

    uSicherung::TSicherungsAuftrag auftrag = Auftrag("2024-05-15 12:00:00");
    auftrag.NurFuerBesitzer = true;
    // One page per step makes the callback run often enough for the checks of the progress below.
    auftrag.SeitenProSchritt = 1;
    std::vector<double> fortschritt;
    const std::string pfad =
        uSicherung::SicherungAnlegen(auftrag, [&](double a) { fortschritt.push_back(a); });

    EXPECT_EQ(pfad, Ordner + "vokabeln-2024-05-15-120000.db");
    EXPECT_EQ(Dateien(Ordner), std::set<std::string>{"vokabeln-2024-05-15-120000.db"});
    EXPECT_EQ(Rechte(pfad), 0600u);
    EXPECT_EQ(Rechte(Ordner), 0700u);
    EXPECT_EQ(DatenbankInhalt(pfad), stand);
    ASSERT_GT(fortschritt.size(), 2u);
    // Equal neighbours are allowed, but progress must not fall back, and it has to end at exactly
    // 1.0.
    EXPECT_TRUE(std::is_sorted(fortschritt.begin(), fortschritt.end()));
    EXPECT_EQ(fortschritt.back(), 1.0);

    const auto liste = uSicherung::SicherungenAuflisten(Ordner);
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0].Name, "vokabeln-2024-05-15-120000.db");
    EXPECT_EQ(liste[0].Anlass, A::Import);
    // Anna and Bert, with the three entries from SetUp. The figures are those of the backup, so
    // the changes made below don't touch them.
    EXPECT_EQ(liste[0].Benutzer, 2);
    EXPECT_EQ(liste[0].Eintraege, 3);
    EXPECT_EQ(liste[0].Groesse, fs::file_size(pfad));

    // Changed after the backup, while the program's own connection stays open.
    Hinzufuegen("Latein", "Verben", "lieben", "amare");
    DB->Benutzerdatenbank().BenutzerLoeschen("Bert");
    // Without a real difference the comparison after the restore would hold even if nothing had
    // been restored.
    ASSERT_NE(DatenbankInhalt(Datei), stand);

    uSicherung::Wiederherstellen(pfad, Datei);
    EXPECT_EQ(DatenbankInhalt(Datei), stand);
    // The restore leaves neither a temporary file nor a further backup in the folder.
    EXPECT_EQ(Dateien(Ordner), std::set<std::string>{"vokabeln-2024-05-15-120000.db"});
    // The list of users is loaded again before it is compared, as the object last worked with the
    // state without Bert.
    DB->Benutzerdatenbank().BenutzerLaden();
    EXPECT_EQ(DB->Benutzerdatenbank().Benutzerliste, (TStringArray{"Anna", "Bert"}));
    EXPECT_EQ(DB->GibAlleVokabeln().size(), 3u);
    // The record of why the backup was made stays in the backup.
    sqlite3* db = nullptr;
    // A separate read-only connection looks at the file itself and can neither change it nor
    // create it.
    sqlite3_open_v2(Datei.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'Sicherung'", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    // The backup must still tell its reason: leaving the record out of the database must not
    // remove it from the file restored from.
    EXPECT_EQ(uSicherung::SicherungenAuflisten(Ordner).at(0).Anlass, A::Import);
}

// The keys of deleted rows stay given after a restore: the history names users and entries by them.
TEST_F(SicherungTest, WiederherstellenBehaeltDieZaehlerDerSchluessel) {
    // Bert takes key 2 and is deleted at once, so no remaining row shows that 2 was ever given.
    // Only the stored counter knows it.
    DB->Benutzerdatenbank().BenutzerAnlegen("Bert", "");
    DB->Benutzerdatenbank().BenutzerLoeschen("Bert");
    Hinzufuegen("Latein", "Verben", "lieben", "amare");
    // The entry added just above is the fourth after the three of SetUp. Deleting it leaves 3 as
    // the highest key in the table, while the counter stands at 4.
    ASSERT_EQ(Ausfuehren(Datei, "DELETE FROM vok_Anna WHERE VokNr = 4"), "");
    uSicherung::Wiederherstellen(uSicherung::SicherungAnlegen(Auftrag("2024-05-15 12:00:00")), Datei);

    DB->Benutzerdatenbank().BenutzerLaden();
    DB->Benutzerdatenbank().BenutzerAnlegen("Carla", "");
    // A counter rebuilt from the remaining rows would give Carla the 2 that was Bert's.
    EXPECT_EQ(DB->Benutzerdatenbank().BenutzerID("Carla"), 3);
    Hinzufuegen("Latein", "Verben", "sehen", "videre");
    const TVokabelListe eintraege = DB->GibAlleVokabeln();
    // Likewise 5 and not 4, the key of the deleted entry.
    EXPECT_EQ(eintraege.back()->VokNr, 5);
}

// The same time is asked for three times. The name moves on by one second for a finished backup as
// well as for a temporary file, so the third run skips 12:00:02 and ends at 12:00:03, and no
// earlier backup is overwritten.
TEST_F(SicherungTest, EinBelegterNameRuecktZurNaechstenFreienSekunde) {
    EXPECT_EQ(uSicherung::SicherungAnlegen(Auftrag("2024-05-15 12:00:00")),
              Ordner + "vokabeln-2024-05-15-120000.db");
    EXPECT_EQ(uSicherung::SicherungAnlegen(Auftrag("2024-05-15 12:00:00")),
              Ordner + "vokabeln-2024-05-15-120001.db");
    // Another run that is still copying holds its temporary name.
    DateiSchreiben(Ordner + ".vokabeln-2024-05-15-120002.db.tmp", "");
    EXPECT_EQ(uSicherung::SicherungAnlegen(Auftrag("2024-05-15 12:00:00")),
              Ordner + "vokabeln-2024-05-15-120003.db");
    // NurFuerBesitzer is not set here, so only the owner's rights to read and write are checked;
    // the bits of group and others are left open.
    EXPECT_EQ(Rechte(Ordner + "vokabeln-2024-05-15-120003.db") & 0600u, 0600u);
    for (const auto& sicherung : uSicherung::SicherungenAuflisten(Ordner))
        EXPECT_EQ(sicherung.Eintraege, 3) << sicherung.Name;
}

// A day counts as covered only by a backup made for a login. The import on the 16th leaves that
// day open, while the login backup from 08:00 covers the 15th up to its last second.
TEST_F(SicherungTest, AnmeldeSicherungDesTages) {
    EXPECT_FALSE(uSicherung::AnmeldeSicherungVom(Ordner, Z("2024-05-15 07:00:00")));
    uSicherung::SicherungAnlegen(Auftrag("2024-05-15 08:00:00", A::Anmeldung));
    uSicherung::SicherungAnlegen(Auftrag("2024-05-16 08:00:00", A::Import));
    EXPECT_TRUE(uSicherung::AnmeldeSicherungVom(Ordner, Z("2024-05-15 23:59:59")));
    EXPECT_FALSE(uSicherung::AnmeldeSicherungVom(Ordner, Z("2024-05-16 09:00:00")));
}

TEST_F(SicherungTest, AufraeumenNachDerRotationUndVerwaisteKopien) {
    for (int i = 0; i < 12; ++i) {
        char zeit[32];
        std::snprintf(zeit, sizeof zeit, "2024-05-15 10:%02d:00", i);
        uSicherung::SicherungAnlegen(Auftrag(zeit, A::Verwaltung));
    }
    DateiSchreiben(Ordner + ".vokabeln-2024-05-15-090000.db.tmp", "alt");
    // The file is made an hour old, which is enough for an abandoned copy to be removed; the one
    // written next is fresh and must stay.
    fs::last_write_time(Ordner + ".vokabeln-2024-05-15-090000.db.tmp",
                        fs::file_time_type::clock::now() - hours{1});
    DateiSchreiben(Ordner + ".vokabeln-2024-05-15-110000.db.tmp", "kopiert gerade");
    DateiSchreiben(Ordner + "notiz.txt", "fremd");

    EXPECT_TRUE(uSicherung::Aufraeumen(Ordner, Z("2024-05-15 12:00:00")).empty());
    const std::set<std::string> danach = Dateien(Ordner);
    // Thirteen are left: eleven backups, the fresh temporary file and the foreign note. As in the
    // rotation test, the ten newest stay, 10:01 is kept for the day, and 10:00 goes.
    EXPECT_EQ(danach.size(), 13u);
    EXPECT_FALSE(danach.count("vokabeln-2024-05-15-100000.db"));
    EXPECT_TRUE(danach.count("vokabeln-2024-05-15-100100.db"));
    EXPECT_FALSE(danach.count(".vokabeln-2024-05-15-090000.db.tmp"));
    EXPECT_TRUE(danach.count(".vokabeln-2024-05-15-110000.db.tmp"));
    EXPECT_TRUE(danach.count("notiz.txt"));
}

// A copy's temporary name tells the computer and the process; what a process of this computer that has
// ended left goes at the next backup, before its copy begins, and what anyone else's may still be writing
// stays until it is old.
TEST_F(SicherungTest, TemporaereKopienNachIhremProzess) {
    std::string laufend;
    std::set<std::string> beimKopieren;
    // The temporary name exists only while a copy runs, so the folder has to be read from inside
    // the progress callback. Each call replaces beimKopieren, which afterwards holds the state at
    // the last step.
    const auto merken = [&](double) {
        beimKopieren = Dateien(Ordner);
        for (const std::string& name : beimKopieren)
            if (name.front() == '.')
                laufend = name;
    };
    uSicherung::SicherungAnlegen(Auftrag("2024-05-15 12:00:00"), merken);
    const std::string vorne = ".vokabeln-2024-05-15-120000.db.",
                      hinten = "." + std::to_string(getpid()) + ".tmp";
    // Must stop the test when it fails, because the next step cuts out the middle by the lengths
    // of these two parts.
    ASSERT_TRUE(laufend.starts_with(vorne) && laufend.ends_with(hinten)) << laufend;
    // What remains between the backup's name and the process id is this computer's name in the
    // form the program writes it. The made-up names below need exactly that form to count as
    // local.
    const std::string rechner = laufend.substr(vorne.size(), laufend.size() - vorne.size() - hinten.size());

    // No process has such an id.
    const std::string beendet = ".vokabeln-2024-05-15-110000.db." + rechner + ".999999999.tmp";
    // Each of these has its own reason to stay: a process id counts for nothing when the computer
    // is another one, the parent process is still running, and a name without computer and process
    // can only be judged by its age. All are written just now, so none is old yet.
    const std::set<std::string> bleiben = {
        ".vokabeln-2024-05-15-110001.db.anderer-rechner.999999999.tmp",
        ".vokabeln-2024-05-15-110002.db." + rechner + "." + std::to_string(getppid()) + ".tmp",
        ".vokabeln-2024-05-15-110003.db.tmp",
        ".wiederherstellung.db.anderer-rechner.999999999.tmp",
    };
    for (const std::string& name : bleiben)
        DateiSchreiben(Ordner + name, "");
    DateiSchreiben(Ordner + beendet, "");
    uSicherung::SicherungAnlegen(Auftrag("2024-05-15 13:00:00"), merken);
    // The callback saw the folder during the copy, so this shows that the leftover went before the
    // copying and not after it.
    EXPECT_FALSE(beimKopieren.count(beendet));
    // Written a second time to show that Aufraeumen removes such leftovers by itself, those of a
    // restore included.
    DateiSchreiben(Ordner + beendet, "");
    DateiSchreiben(Ordner + ".wiederherstellung.db." + rechner + ".999999999.tmp", "");
    EXPECT_TRUE(uSicherung::Aufraeumen(Ordner, Z("2024-05-15 13:00:00")).empty());
    std::set<std::string> temporaere;
    for (const std::string& name : Dateien(Ordner))
        if (name.front() == '.')
            temporaere.insert(name);
    // Equality checks both directions: the leftovers of the ended process are gone, all four
    // others are still there, and the two finished backups left no temporary file of their own.
    EXPECT_EQ(temporaere, bleiben);
}

TEST_F(SicherungTest, DieKopieIstEinStandAuchWennEineAndereVerbindungSchreibt) {
    // Each write adds ten rows in one transaction: a copy that mixed two states would hold a remainder.
    {
        // The 2000 entries make the file large enough for a copy of many steps. Together with the
        // three of SetUp they give the 2003 used in the last check.
        TSchreibGruppe gruppe(*DB);
        for (int i = 0; i < 2000; ++i)
            Hinzufuegen("Englisch", "Zahlen", "Zahl " + std::to_string(i), "number " + std::to_string(i));
        gruppe.Abschliessen();
    }
    // Both are read and written by two threads, so they have to be atomic.
    std::atomic<bool> fertig{false};
    std::atomic<int> schreibvorgaenge{0};
    std::thread schreiber([&] {
        // The writer opens a database object of its own inside the thread, so the two threads
        // share no connection.
        auto db = Umgebung->NeueDatenbank();
        db->SetBenutzer("Anna");
        while (!fertig) {
            {
                TSchreibGruppe gruppe(*db);
                for (int i = 0; i < 10; ++i)
                    db->VokabelHinzufuegen(TVokabel(0, "Englisch", "Neu", "neu", "new", 1, TestHeute,
                                                    TestHeute, db->Einstellungen.get()));
                gruppe.Abschliessen();
            }
            // Counted only after the group is closed, so a higher count means that a whole write
            // of ten rows has gone through.
            ++schreibvorgaenge;
            // A pause as a person's writes have them: a writer that never lets go starves any reader.
            std::this_thread::sleep_for(milliseconds{2});
        }
    });
    uSicherung::TSicherungsAuftrag auftrag = Auftrag("2024-05-15 12:00:00");
    auftrag.SeitenProSchritt = 1;
    std::string pfad;
    try {
        bool ersterSchritt = true;
        pfad = uSicherung::SicherungAnlegen(auftrag, [&](double) {
            // After the first step the copy waits for one whole write, so that it must start again.
            if (ersterSchritt) {
                // Cleared first, so that the wait happens only once. The limit of ten seconds
                // keeps the test from hanging when the writer gets no turn.
                ersterSchritt = false;
                const int vorher = schreibvorgaenge;
                const auto bis = steady_clock::now() + seconds{10};
                while (schreibvorgaenge == vorher && steady_clock::now() < bis)
                    std::this_thread::sleep_for(milliseconds{1});
            }
            std::this_thread::sleep_for(microseconds{50});
        });
    } catch (...) {
        // The writer must be stopped and joined before the exception goes on: destroying a
        // std::thread that can still be joined ends the whole program.
        fertig = true;
        schreiber.join();
        throw;
    }
    fertig = true;
    schreiber.join();
    // Guards against a run in which nothing was written and the check below would hold without
    // proving anything.
    EXPECT_GT(schreibvorgaenge.load(), 0);
    const auto liste = uSicherung::SicherungenAuflisten(Ordner);
    ASSERT_EQ(liste.size(), 1u);
    // Whole writes leave no remainder: 2043 entries give 40 and pass, 2047 give 44 and a remainder
    // of 4, which means a write copied in part.
    EXPECT_EQ((liste[0].Eintraege - 2003) % 10, 0) << liste[0].Eintraege;
}

TEST_F(SicherungTest, FehlerNennenIhrenGrundUndHinterlassenNichts) {
    // An ordinary file takes the place of the folder, so the folder can neither be created nor
    // used.
    DateiSchreiben(Umgebung->BenutzerOrdner() / "Sicherungen", "eine Datei, kein Ordner");
    try {
        uSicherung::SicherungAnlegen(Auftrag("2024-05-15 12:00:00"));
        ADD_FAILURE() << "keine Ausnahme";
    } catch (const std::runtime_error& fehler) {
        // The message has to name the path and the system's own reason. The text is taken from
        // strerror and not written out, since it depends on the system and its language.
        EXPECT_NE(std::string(fehler.what()).find("Sicherungen: " + std::string(std::strerror(ENOTDIR))),
                  std::string::npos)
            << fehler.what();
    }
    // The file must go before the second half, which looks into a folder of that name.
    fs::remove(Umgebung->BenutzerOrdner() / "Sicherungen");

    uSicherung::TSicherungsAuftrag fehlt = Auftrag("2024-05-15 12:00:00");
    fehlt.Datenbankpfad = (Umgebung->BenutzerOrdner() / "fehlt.db").string();
    EXPECT_THROW(uSicherung::SicherungAnlegen(fehlt), std::runtime_error);
    EXPECT_TRUE(Dateien(Ordner).empty());
    // SQLite creates a missing file when it opens it for writing; a backup of a database that
    // isn't there must not leave an empty one behind.
    EXPECT_FALSE(fs::exists(fehlt.Datenbankpfad));
}

TEST_F(SicherungTest, OhneSchreibrechtImOrdnerEntstehtKeineSicherung) {
    const std::string pfad = uSicherung::SicherungAnlegen(Auftrag("2024-05-15 12:00:00"));
    // The owner may still list the folder but create nothing in it. The first backup was made
    // before, so there is something that must survive.
    fs::permissions(Ordner, fs::perms::owner_read | fs::perms::owner_exec);
    // The check runs in a child process, where a failed EXPECT would not reach this test, so it
    // reports by the text it returns. When the tests run as root, the tree is handed to the other
    // user first, and the owner's rights set above then apply to that user.
    OhneSchreibrecht(Umgebung->Wurzel, [&] {
        try {
            uSicherung::SicherungAnlegen(Auftrag("2024-05-15 13:00:00"));
            return std::string("keine Ausnahme\n");
        } catch (const std::runtime_error& fehler) {
            const std::string text = fehler.what();
            if (text.find(std::strerror(EACCES)) == std::string::npos)
                return "Grund: " + text + "\n";
        }
        // The folder must hold the first backup alone: no second one and no temporary file.
        return Dateien(Ordner) == std::set<std::string>{fs::path(pfad).filename().string()}
                   ? std::string()
                   : std::string("Dateien im Ordner\n");
    });
}

TEST_F(SicherungTest, WiederherstellenVerweigertFremdeDateien) {
    const std::string stand = DatenbankInhalt(Datei);
    fs::create_directories(Ordner);
    // The first of three kinds that must be refused: a file that is no database, a database with
    // none of the program's tables, and a name without a file.
    DateiSchreiben(Ordner + "vokabeln-2024-05-15-120000.db", std::string(4096, 'x'));
    {
        sqlite3* db = nullptr;
        sqlite3_open((Ordner + "vokabeln-2024-05-15-130000.db").c_str(), &db);
        // SQLite writes the file only with the first change, so the table is what makes it a real
        // database and not an empty file.
        sqlite3_exec(db, "CREATE TABLE Andere (x)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    for (const char* name : {"vokabeln-2024-05-15-120000.db", "vokabeln-2024-05-15-130000.db", "fehlt.db"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(uSicherung::Wiederherstellen(Ordner + name, Datei), std::runtime_error);
        EXPECT_EQ(DatenbankInhalt(Datei), stand);
        // Still the two files made above: the refusal leaves no temporary copy and doesn't create
        // the missing file.
        EXPECT_EQ(Dateien(Ordner).size(), 2u);
    }
    // The list runs from the newest to the oldest, so index 0 is the file of 13:00 and index 1 the
    // one of 12:00. Files that can't be restored are listed all the same, and the number of users
    // tells the two kinds apart.
    const auto liste = uSicherung::SicherungenAuflisten(Ordner);
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(liste[0].Anlass, A::Unbekannt);
    EXPECT_EQ(liste[0].Benutzer, 0);  // a database, but none of ours
    EXPECT_EQ(liste[1].Benutzer, -1); // not a database at all
}
