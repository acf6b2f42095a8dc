// SPDX-License-Identifier: GPL-3.0-or-later
// The reminder: which users it counts and lists, its diagnostic lines, its list window, and how it starts
// the trainer (present, absent, not executable).
#include "reminder/uMain.h"

#include "store/uBenutzer.h"
#include "store/uProtokoll.h"
#include "store/uUtils.h"
#include "store/uVokabelDatenbank.h"
#include "tests/support/uFensterRundgang.h"
#include "tests/support/uSkript.h"
#include "tests/support/uTestUmgebung.h"
#include "toolkit/uAnwendung.h"
#include "toolkit/uHilfe.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <thread>

namespace fs = std::filesystem;

namespace {

// An entry reduced to the two values the counts depend on; Anlegen gives each entry the same
// texts.
struct TEintrag {
    int Kartei;
    double Abfragedatum;
};

// A user with an empty Eintraege list is still created, which gives the case of a user without
// words.
struct TBenutzerDaten {
    std::string Name;
    std::vector<TEintrag> Eintraege;
};

// VokabelHinzufuegen takes no user, so each entry goes to the user set last; SetBenutzer must
// therefore follow BenutzerAnlegen and come before that user's entries.
void Anlegen(const TTestUmgebung& umgebung, const std::vector<TBenutzerDaten>& benutzer) {
    auto db = umgebung.NeueDatenbank();
    for (const auto& daten : benutzer) {
        db->Benutzerdatenbank().BenutzerAnlegen(daten.Name, "d41d8cd98f00b204e9800998ecf8427e");
        db->SetBenutzer(daten.Name);
        for (const auto& eintrag : daten.Eintraege)
            db->VokabelHinzufuegen(TVokabel(0, "Englisch", "Tiere", "Hund", "dog", eintrag.Kartei, TestHeute,
                                            eintrag.Abfragedatum, db->Einstellungen.get()));
    }
}

// Puts the list on one line so that a single comparison checks names, counts and order. Each row
// ends in a blank, the last one too: Bernd with 1 and Zora with 3 give "Bernd:1 Zora:3 ", and an
// empty list gives "".
std::string AlsText(const TFaelligeListe& liste) {
    std::string text;
    for (const auto& zeile : liste)
        text += zeile.Benutzer + ":" + std::to_string(zeile.Anzahl) + " ";
    return text;
}

std::string ReminderPfad(const TTestUmgebung& umgebung) {
    return (umgebung.Programmordner / "LernquirlFaellig").string();
}

// Both stand ahead of ZweiBenutzer because its initialiser reads them, and objects in one source
// file are initialised in the order they are defined.
const double Gestern = TestHeute - 1, Morgen = TestHeute + 1;

// Three users, of whom two are to be listed. Zora has 3 due: boxes 1, 3 and 5 with dates up to
// today, while box 2 is for tomorrow. Carl has none, since box 6 does not count however old its
// date is and box 4 is for tomorrow. Bernd has 1, his box 6 entry being left out.
const std::vector<TBenutzerDaten> ZweiBenutzer = {
    // Created out of order: the registry lists by name.
    {"Zora", {{1, TestHeute}, {3, Gestern}, {5, TestHeute - 400}, {2, Morgen}}},
    {"Carl", {{6, Gestern}, {4, Morgen}}},
    {"Bernd", {{1, TestHeute}, {6, TestHeute}}},
};

} // namespace

TEST(ReminderZaehlen, ListetNurBenutzerMitFaelligenInRegistryReihenfolge) {
    struct TFall {
        const char* Name;
        std::vector<TBenutzerDaten> Benutzer;
        std::string Erwartet;
    };
    const std::vector<TFall> faelle = {
        {"keine Benutzer", {}, ""},
        {"ein Benutzer ohne Vokabeln", {{"Anna", {}}}, ""},
        {"fällige nur in Kartei 6", {{"Anna", {{6, TestHeute}, {6, Gestern}, {6, TestHeute - 100}}}}, ""},
        {"heute zählt, morgen nicht", {{"Anna", {{1, TestHeute}, {2, Morgen}, {3, Gestern}}}}, "Anna:2 "},
        {"zwei Benutzer mit eigenen Zahlen", ZweiBenutzer, "Bernd:1 Zora:3 "},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        // A fresh environment for each case, so that users of the case before cannot turn up in
        // this count.
        TTestUmgebung umgebung;
        Anlegen(umgebung, fall.Benutzer);
        const fs::path datenbank = umgebung.BenutzerOrdner() / "vokabeln.db";
        const fs::path einstellungen = umgebung.BenutzerOrdner() / EinstellungsDateiName;
        // Both files are read after the setup and before the count, so any byte that differs later
        // was changed by the count itself.
        const std::string vorher = DateiLesen(datenbank), einstellungenVorher = DateiLesen(einstellungen);

        const TFaelligeListe liste = FaelligeZaehlen(ReminderPfad(umgebung));
        EXPECT_EQ(AlsText(liste), fall.Erwartet);

        // The reminder only reads.
        EXPECT_EQ(DateiLesen(datenbank), vorher);
        EXPECT_EQ(DateiLesen(einstellungen), einstellungenVorher);

        // The counts are those of the rows the due template selects.
        auto db = umgebung.NeueDatenbank();
        // Users missing from the list get 0 through operator[] below. The loop goes over the whole
        // registry, so it also proves that a user who was left out has no row matching the
        // template, not just that the listed numbers are right.
        std::map<std::string, int32_t> gezaehlt;
        for (const auto& zeile : liste)
            gezaehlt[zeile.Benutzer] = zeile.Anzahl;
        for (const auto& name : db->Benutzerdatenbank().Benutzerliste) {
            db->SetBenutzer(name);
            EXPECT_EQ(static_cast<int32_t>(db->GibVokabeln(FaelligVorlage).size()), gezaehlt[name]) << name;
        }
    }
}

// Here Anlegen is not called, so the count itself has to create the settings and the database, and
// then returns an empty list instead of failing.
TEST(ReminderZaehlen, OhneDatenWerdenEinstellungenUndDatenbankAngelegt) {
    TTestUmgebung umgebung;
    EXPECT_EQ(AlsText(FaelligeZaehlen(ReminderPfad(umgebung))), "");
    EXPECT_TRUE(fs::exists(umgebung.BenutzerOrdner() / EinstellungsDateiName));
    EXPECT_TRUE(fs::exists(umgebung.BenutzerOrdner() / "vokabeln.db"));
}

TEST(ReminderZaehlen, SchreibtJeGelistetemBenutzerEineProtokollzeile) {
    TTestUmgebung umgebung;
    Anlegen(umgebung, ZweiBenutzer);
    std::vector<std::string> zeilen;
    // The target holds a reference to the local zeilen, so it has to be taken away again before
    // this test ends; otherwise a later log line would write into a destroyed vector.
    uProtokoll::SetZiel([&zeilen](const std::string& zeile) { zeilen.push_back(zeile); });
    FaelligeZaehlen(ReminderPfad(umgebung));
    uProtokoll::SetZiel({});
    // The store logs its statements as well; only the lines that are a user name and a number count here.
    std::vector<std::string> benutzerzeilen;
    // A line passes if it begins with a name and has nothing but digits after it, at least one.
    // "Bernd1" passes; "Bernd" alone fails on its length, which has to be checked because an empty
    // rest contains no wrong character either. Carl is among the names so that a line "Carl0"
    // would be caught and fail the comparison.
    for (const auto& zeile : zeilen)
        for (const char* name : {"Bernd", "Carl", "Zora"})
            if (zeile.starts_with(name) && zeile.size() > std::strlen(name) &&
                zeile.find_first_not_of("0123456789", std::strlen(name)) == std::string::npos)
                benutzerzeilen.push_back(zeile);
    EXPECT_EQ(benutzerzeilen, (std::vector<std::string>{"Bernd1", "Zora3"}));
}

// The trainer may be writing when the reminder starts at log-on: the count waits for its lock to go.
TEST(ReminderZaehlen, WartetAufDieSperreEinesSchreibenden) {
    TTestUmgebung umgebung;
    Anlegen(umgebung, ZweiBenutzer);
    const std::string datenbank = (umgebung.BenutzerOrdner() / "vokabeln.db").string();
    // Tells the test that the lock is held. Without it the count could be over before the thread
    // reached its BEGIN, and nothing would have been waited for.
    std::promise<void> gesperrt;
    std::thread schreibender([&] {
        sqlite3* verbindung = nullptr;
        sqlite3_open(datenbank.c_str(), &verbindung);
        sqlite3_exec(verbindung, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        gesperrt.set_value();
        // The lock is kept for 300 ms after the signal, so the count starts while it is held and
        // can only succeed by waiting.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(verbindung, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(verbindung);
    });
    gesperrt.get_future().wait();
    std::string liste;
    // An exception must not leave the test here: schreibender would be destroyed before its join,
    // and destroying a joinable std::thread ends the whole test program.
    EXPECT_NO_THROW(liste = AlsText(FaelligeZaehlen(ReminderPfad(umgebung))));
    schreibender.join();
    EXPECT_EQ(liste, "Bernd:1 Zora:3 ");
}

TEST(ReminderFenster, ZeigtDieListeInDerTabelle) {
    TTestUmgebung umgebung;
    // The users have to exist before the window does, because the window counts in its constructor
    // and not when it is shown.
    Anlegen(umgebung, ZweiBenutzer);
    TfrmMain fenster(QString::fromStdString(ReminderPfad(umgebung)));
    EXPECT_EQ(fenster.Trainerpfad, QString::fromStdString((umgebung.Programmordner / "Lernquirl").string()));
    fenster.show();
    EreignisseAbarbeiten();
    const QTableWidget& tabelle = *fenster.strgrdBenutzer;
    ASSERT_EQ(tabelle.rowCount(), 2);
    EXPECT_EQ(tabelle.horizontalHeaderItem(0)->text(), QStringLiteral("Benutzer"));
    EXPECT_EQ(tabelle.horizontalHeaderItem(1)->text(), QStringLiteral("Anzahl Vokabeln"));
    EXPECT_EQ(tabelle.item(0, 0)->text(), QStringLiteral("Bernd"));
    EXPECT_EQ(tabelle.item(0, 1)->text(), QStringLiteral("1"));
    EXPECT_EQ(tabelle.item(1, 0)->text(), QStringLiteral("Zora"));
    EXPECT_EQ(tabelle.item(1, 1)->text(), QStringLiteral("3"));
    EXPECT_EQ(fenster.windowTitle(), QStringLiteral("Lernquirl - Fällige Vokabeln"));
    EXPECT_EQ(fenster.size(), QSize(374, 240));
}

// A larger font scales the window, its buttons and its columns by the font's pixel size over 12; every text
// stays whole, and the grid has a name for a screen reader.
TEST(ReminderFenster, WaechstMitDerSchriftUndNenntSeineControls) {
    TTestUmgebung umgebung;
    Anlegen(umgebung, ZweiBenutzer);
    // Halves are rounded up by qRound. At 1.25 the width 374 gives 467.5 and so 468, the button
    // height 42 gives 52.5 and so 53, and the column 110 gives 137.5 and so 138; at 1.5 the window
    // is 561 by 360.
    for (const double faktor : {1.0, 1.25, 1.5}) {
        SCOPED_TRACE(faktor);
        // Set before the window is built and, being declared first, destroyed after it, so the
        // window has the same font for its whole life.
        const TSchriftGroesse schrift(faktor);
        TfrmMain fenster(QString::fromStdString(ReminderPfad(umgebung)));
        Vorbereiten(fenster);
        auto mal = [faktor](int wert) { return qRound(wert * faktor); };
        EXPECT_EQ(fenster.size(), QSize(mal(374), mal(240)));
        EXPECT_EQ(fenster.btnStarten->geometry(), QRect(mal(200), mal(192), mal(160), mal(42)));
        EXPECT_EQ(fenster.strgrdBenutzer->columnWidth(1), mal(110));
        // Comparing with an empty list, not just testing for emptiness, makes a failure print the
        // texts concerned.
        EXPECT_EQ(AbgeschnitteneTexte(fenster), std::vector<std::string>{});
        EXPECT_EQ(Ueberdeckungen(fenster), std::vector<std::string>{});
        EXPECT_EQ(NamenloseControls(fenster), std::vector<std::string>{});
    }
}

TEST(ReminderFenster, FehlerBeimZaehlenBehaeltDieSchonGezaehlten) {
    TTestUmgebung umgebung;
    Anlegen(umgebung, ZweiBenutzer);
    {
        auto db = umgebung.NeueDatenbank();
        sqlite3* verbindung = nullptr;
        ASSERT_EQ(sqlite3_open(db->Datenbankpfad.c_str(), &verbindung), SQLITE_OK);
        // The registry still names Zora but her table is gone, so her count must fail. She comes
        // last by name, which means Bernd has been counted by then and has to stay in the list.
        const std::string sql = "DROP TABLE \"" + TBenutzerDatenbank::TabellenName("Zora") + "\"";
        EXPECT_EQ(sqlite3_exec(verbindung, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(verbindung);
    }
    // Must exist before the window: the error is reported during the constructor, and the report
    // is expected right after it.
    TSkript skript;
    TfrmMain fenster(QString::fromStdString(ReminderPfad(umgebung)));
    ASSERT_EQ(skript.Fehlerberichte.size(), 1u);
    EXPECT_EQ(AlsText(FaelligeListe), "Bernd:1 ");
    fenster.show();
    EreignisseAbarbeiten();
    ASSERT_EQ(fenster.strgrdBenutzer->rowCount(), 1);
    EXPECT_EQ(fenster.strgrdBenutzer->item(0, 0)->text(), QStringLiteral("Bernd"));
}

TEST(ReminderFenster, EscapeTutNichtsF1ZeigtDieHilfeMitDemGelesenenDatenordner) {
    TTestUmgebung umgebung;
    Anlegen(umgebung, ZweiBenutzer);
    TfrmMain fenster(QString::fromStdString(ReminderPfad(umgebung)));
    fenster.show();
    QApplication::setActiveWindow(&fenster);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
    QTest::keyClick(&fenster, Qt::Key_Escape);
    EXPECT_TRUE(fenster.isVisible());

    QTest::keyClick(&fenster, Qt::Key_F1);
    TfrmHilfe* hilfe = Hilfefenster();
    ASSERT_NE(hilfe, nullptr);
    EXPECT_TRUE(hilfe->isVisible());
    EXPECT_EQ(hilfe->txtHilfe->source(), HilfeSeite(QStringLiteral("erinnerung")));
    EXPECT_EQ(hilfe->windowTitle(), QStringLiteral("Hilfe - Fällige Vokabeln"));
    QTest::mouseClick(hilfe->btnUeber, Qt::LeftButton);
    // Appending an empty path adds the closing separator, which the help text shows after the
    // folder.
    const std::string ordner = (umgebung.BenutzerOrdner() / "").string();
    EXPECT_TRUE(hilfe->txtHilfe->toPlainText().contains(QString::fromStdString("Datenordner: " + ordner)))
        << hilfe->txtHilfe->toPlainText().toStdString();
}

// Only the file name changes; the folder and the ending, if there is one, are kept.
TEST(ReminderFenster, NameMitEndungFindetDenTrainerMitDerselbenEndung) {
    EXPECT_EQ(TrainerpfadErmitteln(QStringLiteral("/opt/lq/LernquirlFaellig.exe")),
              QStringLiteral("/opt/lq/Lernquirl.exe"));
    EXPECT_EQ(TrainerpfadErmitteln(QStringLiteral("/opt/lq/LernquirlFaellig")),
              QStringLiteral("/opt/lq/Lernquirl"));
}

// The programs lie in a folder with a blank in its name, which a command line would split.
class ReminderStart : public ::testing::Test {
protected:
    void SetUp() override {
        Ordner = Umgebung.Wurzel / "mein programm";
        // Differs from the program folder so that a test can tell which of the two the trainer was
        // started in.
        Arbeitsordner = Umgebung.Wurzel / "arbeit";
        fs::create_directories(Ordner);
        fs::create_directories(Arbeitsordner);
        AlterOrdner = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(Arbeitsordner.string()));
        Fenster = std::make_unique<TfrmMain>(QString::fromStdString((Ordner / "LernquirlFaellig").string()));
        Fenster->show();
        EreignisseAbarbeiten();
    }
    // The window goes first, then the old working folder is restored. Umgebung is a member and is
    // destroyed after TearDown, so the process has already left its folder by then.
    void TearDown() override {
        Fenster.reset();
        QDir::setCurrent(AlterOrdner);
    }
    TTestUmgebung Umgebung;
    TSkript Skript;
    fs::path Ordner, Arbeitsordner;
    QString AlterOrdner;
    std::unique_ptr<TfrmMain> Fenster;
};

TEST_F(ReminderStart, StartetDenTrainerOhneArgumenteImEigenenArbeitsordnerUndEndet) {
    const fs::path trainer = Ordner / "Lernquirl";
    fs::copy_file(TESTTRAINER, trainer);
    // Set in the test's own process before the click, so it reaches the trainer only by
    // inheritance; it is removed afterwards so that later tests do not see it.
    setenv("LERNQUIRL_TESTMARKE", "geerbt", 1);
    QTest::mouseClick(Fenster->btnStarten, Qt::LeftButton);
    unsetenv("LERNQUIRL_TESTMARKE");

    // The file is read straight after the click without waiting, so the click may not return
    // before the trainer has written it.
    EXPECT_EQ(DateiLesen(Ordner / "aufruf.txt"),
              "programm=" + trainer.string() + "\nordner=" + Arbeitsordner.string() + "\nmarke=geerbt\n");
    EXPECT_TRUE(Skript.Fehlerberichte.empty());
    EXPECT_FALSE(Fenster->isVisible());
}

TEST_F(ReminderStart, ReturnDruecktDenKnopfMitDemFokus) {
    QApplication::setActiveWindow(Fenster.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Fenster.get()));
    // With no trainer in the folder, the single error report below is the proof that the key
    // really set off the button.
    Fenster->btnStarten->setFocus();
    QTest::keyClick(Fenster->btnStarten, Qt::Key_Return);
    EreignisseAbarbeiten();
    ASSERT_EQ(Skript.Fehlerberichte.size(), 1u); // no trainer in the folder
    EXPECT_TRUE(Fenster->isVisible());
}

TEST_F(ReminderStart, FehlschlagMeldetPfadUndFehlernummerUndZeigtDasFensterWieder) {
    // Returns a function that creates a file with this content and these rights. It captures by
    // value because it is called long after datei has returned; the content pointer stays valid
    // since it points to a string literal.
    const auto datei = [](const char* inhalt, fs::perms rechte) {
        return [=](const fs::path& pfad) {
            DateiSchreiben(pfad, inhalt);
            fs::permissions(pfad, rechte);
        };
    };
    struct TFall {
        const char* Name;
        // Puts in place whatever is to be found at the trainer's path; an empty function leaves
        // the path missing.
        std::function<void(const fs::path&)> Anlegen;
        int Fehlernummer;
    };
    // Each case fails for a different reason: no file, a script without the execute right, a file
    // that has the right but no format the system can run, and a directory, which is refused with
    // EACCES like the script.
    const TFall faelle[] = {
        {"fehlt", [](const fs::path&) {}, ENOENT},
        {"nicht ausführbar", datei("#!/bin/sh\n", fs::perms::owner_read | fs::perms::owner_write), EACCES},
        {"kein Programm", datei("kein Programm\n", fs::perms::owner_all), ENOEXEC},
        {"ein Ordner", [](const fs::path& pfad) { fs::create_directory(pfad); }, EACCES},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        const fs::path trainer = Ordner / "Lernquirl";
        // Clears away what the case before left; it copes with a file, a directory or nothing at
        // all.
        fs::remove_all(trainer);
        fall.Anlegen(trainer);
        // Emptied each time, so the one report expected below belongs to this case.
        Skript.Fehlerberichte.clear();
        Fenster->btnStartenClick();
        EreignisseAbarbeiten();
        ASSERT_EQ(Skript.Fehlerberichte.size(), 1u);
        // The message ends in the bare error number, so for the missing file on Linux it closes
        // with "Lernquirl : 2".
        EXPECT_EQ(Skript.Fehlerberichte[0], FehlerberichtText("Failed to execute " + trainer.string() +
                                                              " : " + std::to_string(fall.Fehlernummer)));
        EXPECT_TRUE(Fenster->isVisible());
    }
}
