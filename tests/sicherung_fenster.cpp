// SPDX-License-Identifier: GPL-3.0-or-later
// Backups from the windows: before a change and at login, the question when one fails, the progress
// window, the hooks in the login, import and management windows, the button of the settings window, and
// the list of backups with its restore.
#include "csvfenster_umgebung.h"
#include "sicherung_hilfen.h"

#include "store/uBenutzer.h"
#include "store/uProtokoll.h"
#include "store/uSicherung.h"
#include "tests/support/uFensterTest.h"
#include "toolkit/uSicherungFenster.h"
#include "trainer/uBenutzerWahl.h"
#include "trainer/uEinstellungen.h"
#include "trainer/uFenster.h"
#include "trainer/uSicherungen.h"
#include "trainer/uVerwaltung.h"
#include "trainer/uVokabelBearbeiten.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono;
using uSicherung::TZeit;
using A = TSicherungsAnlass;

namespace {

// Every test pins a day of its own: the login backup is made once a day per program run.
class SicherungFensterTest : public CsvFensterTest {
protected:
    // The trainer's windows among these tests reach the database through the program-wide variables.
    void SetUp() override {
        // The base class sets up before DB is handed on, and TearDown takes the two steps back in
        // reverse order.
        CsvFensterTest::SetUp();
        ProgrammVariablenSetzen(DB.get());
    }
    void TearDown() override {
        // The login backup runs in the background. Waiting for it first means that no job is still
        // at work when the clock, the log target and the database variables are taken away.
        SicherungenAbwarten();
        uSicherung::SetJetzt(std::nullopt);
        uProtokoll::SetZiel({});
        ProgrammVariablenSetzen(nullptr);
        CsvFensterTest::TearDown();
    }
    // The result ends in a separator: the tests append a backup's file name to it directly.
    std::string Ordner() const { return uSicherung::SicherungsOrdner(DB->Datenbankpfad); }
    std::vector<uSicherung::TSicherungsInhalt> Liste() const {
        return uSicherung::SicherungenAuflisten(Ordner());
    }
    // From now on no backup can be made: where the folder would be, there is a file.
    void SicherungVerhindern() {
        // The old folder goes with everything in it. Because Ordner() ends in a separator,
        // parent_path() drops only that and names the folder itself, so the file lands exactly
        // where the folder would be. A test lifts the block by removing that same path.
        fs::remove_all(Ordner());
        DateiSchreiben(fs::path(Ordner()).parent_path(), "kein Ordner");
    }
    std::string Fehlertext() const {
        // Builds the expected question with ENOTDIR, the error for a path that runs through
        // something other than a directory. The path appears without its closing separator.
        return "Die Sicherung konnte nicht angelegt werden: " + fs::path(Ordner()).parent_path().string() +
               ": " + std::strerror(ENOTDIR) + ". Trotzdem fortfahren?";
    }
    // Checks the one question every caller of SicherungVorAenderung shares. Nein as the default
    // matters: a user who merely dismisses it does not go on without a backup.
    void PruefeFrage(const TMeldungsAufruf& frage) {
        EXPECT_EQ(frage.Text.toStdString(), Fehlertext());
        EXPECT_EQ(frage.Titel, "Sicherung");
        EXPECT_EQ(frage.Symbol, TSymbol::Warnung);
        EXPECT_EQ(frage.Knoepfe, TKnoepfe::JaNein);
        EXPECT_EQ(frage.Standard, TAntwort::Nein);
    }
};

} // namespace

TEST_F(SicherungFensterTest, VorEinerAenderungEineSicherungOderDieFrage) {
    uSicherung::SetJetzt(Z("2024-06-03 10:00:00"));
    // True means that the caller may go on with its change; a backup that works asks nothing.
    EXPECT_TRUE(SicherungVorAenderung(A::Import, *DB, nullptr));
    EXPECT_TRUE(Skript->Meldungen.empty());
    const auto liste = Liste();
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0].Name, "vokabeln-2024-06-03-100000.db");
    EXPECT_EQ(liste[0].Anlass, A::Import);
    struct stat info {};
    stat((Ordner() + liste[0].Name).c_str(), &info);
    // The mask removes the file type bits from st_mode, leaving the permissions: read and write
    // for the owner, nothing for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "in the per-user folder";

    SicherungVerhindern();
    // No answer is scripted here, so the question gets its default, Nein, and the change is
    // refused. With Ja scripted below, the same failure lets the change go ahead.
    EXPECT_FALSE(SicherungVorAenderung(A::Import, *DB, nullptr)) << "Nein is the default";
    Skript->Antworten.push_back(TAntwort::Ja);
    EXPECT_TRUE(SicherungVorAenderung(A::BenutzerLoeschen, *DB, nullptr));
    ASSERT_EQ(Skript->Meldungen.size(), 2u);
    PruefeFrage(Skript->Meldungen[0]);
    PruefeFrage(Skript->Meldungen[1]);
}

TEST_F(SicherungFensterTest, InDerVerwaltungNurWennDieNeuesteAelterAlsZehnMinutenIst) {
    // The first step finds no backup and makes one. At 10:09:59 it is 9:59 old, so none is added;
    // at 10:10:00 it is exactly ten minutes old, which is enough for a second. The import makes
    // its own after only 30 seconds, since the limit does not hold for it. At 10:15:00 that one is
    // 4:30 old, so the count stays at 3.
    const std::pair<const char*, A> schritte[] = {
        {"2024-06-04 10:00:00", A::Verwaltung}, {"2024-06-04 10:09:59", A::Verwaltung},
        {"2024-06-04 10:10:00", A::Verwaltung}, {"2024-06-04 10:10:30", A::Import},
        {"2024-06-04 10:15:00", A::Verwaltung},
    };
    const std::size_t erwartet[] = {1, 1, 2, 3, 3};
    for (std::size_t i = 0; i < std::size(schritte); ++i) {
        SCOPED_TRACE(schritte[i].first);
        uSicherung::SetJetzt(Z(schritte[i].first));
        // Also true where the backup is left out because a recent one exists: only a failure can
        // stop the change.
        EXPECT_TRUE(SicherungVorAenderung(schritte[i].second, *DB, nullptr));
        EXPECT_EQ(Liste().size(), erwartet[i]);
    }
}

TEST_F(SicherungFensterTest, BeiDerAnmeldungEinmalAmTagImHintergrund) {
    std::vector<std::string> protokoll;
    // The log lines are collected because a failure at login shows up there and not in a message.
    uProtokoll::SetZiel([&](const std::string& zeile) { protokoll.push_back(zeile); });
    uSicherung::SetJetzt(Z("2024-06-05 08:00:00"));
    SicherungBeiAnmeldung(*DB);
    // The call before only starts the job. Without this wait the clock could be moved, or the list
    // read, while the backup is still being made.
    SicherungenAbwarten();
    uSicherung::SetJetzt(Z("2024-06-05 09:00:00"));
    SicherungBeiAnmeldung(*DB);
    SicherungenAbwarten();
    auto liste = Liste();
    ASSERT_EQ(liste.size(), 1u);
    // The name carries 08:00, so the one backup comes from the first login and the one at 09:00
    // added nothing.
    EXPECT_EQ(liste[0].Name, "vokabeln-2024-06-05-080000.db");
    EXPECT_EQ(liste[0].Anlass, A::Anmeldung);

    // Another run of the program made today's already.
    uSicherung::TSicherungsAuftrag frueher = SicherungsAuftrag(*DB, A::Anmeldung);
    // The order gets its own time and goes straight to SicherungAnlegen, past
    // SicherungBeiAnmeldung. The login an hour later must therefore notice the backup that already
    // exists, not merely remember having made one.
    frueher.Zeit = Z("2024-06-06 07:00:00");
    uSicherung::SicherungAnlegen(frueher);
    uSicherung::SetJetzt(Z("2024-06-06 08:00:00"));
    SicherungBeiAnmeldung(*DB);
    SicherungenAbwarten();
    // One from 5 June and the one made by hand on 6 June; the login on the 6th added none.
    EXPECT_EQ(Liste().size(), 2u);

    SicherungVerhindern();
    // A new day is needed here: on the 6th the login would skip its backup, and there would be no
    // failure to log.
    uSicherung::SetJetzt(Z("2024-06-07 08:00:00"));
    SicherungBeiAnmeldung(*DB);
    SicherungenAbwarten();
    EXPECT_TRUE(Skript->Meldungen.empty()) << "the login never asks";
    ASSERT_FALSE(protokoll.empty());
    // rfind with position 0 tries only the start of the line, so this compares the prefix and
    // leaves the details after it open.
    EXPECT_EQ(protokoll.back().rfind("Die Sicherung bei der Anmeldung konnte nicht angelegt werden: ", 0), 0u)
        << protokoll.back();
}

TEST_F(SicherungFensterTest, EineAenderungWartetAufDieSicherungDerAnmeldung) {
    uSicherung::SetJetzt(Z("2024-06-13 08:00:00"));
    // Another program holds the file, so that the login backup cannot start copying.
    sqlite3* anderes = nullptr;
    sqlite3_open(DB->Datenbankpfad.c_str(), &anderes);
    ASSERT_EQ(sqlite3_exec(anderes, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    SicherungBeiAnmeldung(*DB);
    // The timer fires in this thread's event loop. The lock is thus released only if the call
    // below keeps handling events while it waits for the login backup; a plain blocking wait would
    // hold up the very commit it depends on.
    QTimer::singleShot(400, [anderes] { sqlite3_exec(anderes, "COMMIT", nullptr, nullptr, nullptr); });
    EXPECT_TRUE(SicherungVorAenderung(A::Import, *DB, nullptr));
    sqlite3_close(anderes);
    const auto liste = Liste();
    ASSERT_EQ(liste.size(), 2u);
    // The list has the newest first, so index 1 is the login backup. Both were made with the clock
    // at 08:00:00; the login backup took that name and the import moved on to 08:00:01, which also
    // proves their order.
    EXPECT_EQ(liste[1].Name, "vokabeln-2024-06-13-080000.db");
    EXPECT_EQ(liste[1].Anlass, A::Anmeldung);
    EXPECT_EQ(liste[0].Name, "vokabeln-2024-06-13-080001.db") << "the next free second";
    EXPECT_EQ(liste[0].Anlass, A::Import);
    EXPECT_TRUE(Skript->Meldungen.empty());
}

TEST_F(SicherungFensterTest, NachEinemAugenblickZeigtEinFensterDenFortschritt) {
    // The progress window exists only while MitFortschritt runs, so the timer notes what it sees
    // here and the checks follow after the return.
    struct {
        bool Gesehen = false;
        QString Titel, Text;
        int Wert = -1;
        bool Modal = false;
        bool BleibtOffen = false;
    } fenster;
    // 350 ms falls inside the 700 ms of work below: late enough for the window to have appeared,
    // early enough for the work to be still going on.
    QTimer::singleShot(350, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TfrmFortschritt*>(w); f && f->isVisible()) {
                fenster.Gesehen = true;
                fenster.Titel = f->windowTitle();
                fenster.Text = f->lblText->text();
                fenster.Wert = f->pbFortschritt->value();
                fenster.Modal = f->windowModality() == Qt::ApplicationModal;
                // Tries both ways of dismissing a dialog, then records whether it is still
                // visible.
                f->reject();
                f->close();
                fenster.BleibtOffen = f->isVisible();
            }
    });
    // The work blocks its thread by sleeping, yet the timer above has to fire meanwhile, so the
    // work runs on another thread while this one handles events. The return value is the error
    // text, empty on success.
    const std::string fehler = MitFortschritt(
        QStringLiteral("Sicherung wird angelegt …"),
        [](const uSicherung::TFortschritt& f) {
            // The share done is reported from 0 to 1 and the bar counts in thousandths: 0.5
            // becomes the 500 checked below.
            f(0.5);
            std::this_thread::sleep_for(milliseconds{700});
        },
        nullptr);
    EXPECT_EQ(fehler, "");
    ASSERT_TRUE(fenster.Gesehen);
    EXPECT_EQ(fenster.Titel, "Sicherung");
    EXPECT_EQ(fenster.Text, "Sicherung wird angelegt …");
    EXPECT_EQ(fenster.Wert, 500);
    EXPECT_TRUE(fenster.Modal);
    EXPECT_TRUE(fenster.BleibtOffen) << "the work cannot be stopped halfway";
    // The window must be gone by the time the call returns.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TfrmFortschritt*>(w) && w->isVisible());

    // An exception thrown by the work does not reach the caller as one; its text comes back as the
    // result.
    EXPECT_EQ(MitFortschritt(
                  QStringLiteral("x"),
                  [](const uSicherung::TFortschritt&) { throw std::runtime_error("kaputt"); }, nullptr),
              "kaputt");
}

TEST_F(SicherungFensterTest, VorDemLoeschenEinesBenutzers) {
    uSicherung::SetJetzt(Z("2024-06-08 10:00:00"));
    DB->Benutzerdatenbank().BenutzerAnlegen("Bert", PasswortDigest(""));
    frmBenutzerWahl = new TfrmBenutzerWahl;
    // The first answer confirms the deletion, the second is for the question after a failed backup
    // and stays unused when the backup works. Assigning the list, instead of appending to it,
    // drops any answer left from the previous call.
    const auto loeschen = [&](TAntwort beiFehler) {
        frmBenutzerWahl->BenutzerAnzeigen();
        frmBenutzerWahl->cbbBenutzer->setEditText(QStringLiteral("Bert"));
        Skript->Antworten = {TAntwort::Ja, beiFehler};
        frmBenutzerWahl->btnLoeschenClick();
    };
    SicherungVerhindern();
    loeschen(TAntwort::Nein);
    ASSERT_EQ(Skript->Meldungen.size(), 2u);
    PruefeFrage(Skript->Meldungen[1]);
    EXPECT_TRUE(DB->Benutzerdatenbank().BenutzerExistiert("Bert"));

    // Removes the file standing in the folder's place, so that the next backup can create the
    // folder.
    fs::remove(fs::path(Ordner()).parent_path());
    loeschen(TAntwort::Nein);
    EXPECT_FALSE(DB->Benutzerdatenbank().BenutzerExistiert("Bert"));
    const auto liste = Liste();
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0].Anlass, A::BenutzerLoeschen);
    // Benutzer counts the users in the backup: Anna and Bert. A backup made after the deletion
    // would hold 1.
    EXPECT_EQ(liste[0].Benutzer, 2) << "made before the user went";
    // The window is reached through a program-wide pointer, which is cleared right after so that
    // nothing later follows it to a deleted window.
    delete frmBenutzerWahl;
    frmBenutzerWahl = nullptr;
}

TEST_F(SicherungFensterTest, NachDemJaUndVorDemImport) {
    uSicherung::SetJetzt(Z("2024-06-09 10:00:00"));
    // One entry exists before the import, so that 1 and 2 entries tell the states before and after
    // it apart.
    Hinzufuegen("Englisch", "Tiere", "Hund", "dog");
    const std::string datei = "Englisch;Tiere;Katze;cat;1;05.03.2012;06.03.2012\r\n";
    DateiWaehlen(datei);
    frmImport->cbbDatumFormat->setCurrentIndex(1);
    SicherungVerhindern();
    // Ja to the import itself, then Nein to going on without a backup: the import is dropped and
    // the entry count stays at 1.
    Skript->Antworten = {TAntwort::Ja, TAntwort::Nein};
    frmImport->btnImportClick();
    ASSERT_EQ(Skript->Meldungen.size(), 2u);
    PruefeFrage(Skript->Meldungen[1]);
    EXPECT_EQ(DB->GibAlleVokabeln().size(), 1u);

    fs::remove(fs::path(Ordner()).parent_path());
    DateiWaehlen(datei);
    // With Nein to the import question the backup is not even begun, although the folder could be
    // created again.
    Skript->Antworten = {TAntwort::Nein};
    frmImport->btnImportClick();
    EXPECT_TRUE(Liste().empty()) << "no backup without Ja";
    DateiWaehlen(datei);
    Skript->Antworten = {TAntwort::Ja};
    frmImport->btnImportClick();
    EXPECT_EQ(DB->GibAlleVokabeln().size(), 2u);
    const auto liste = Liste();
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0].Anlass, A::Import);
    // Only Hund is in the backup. A count of 2 would mean that Katze had been written first.
    EXPECT_EQ(liste[0].Eintraege, 1) << "made before the import wrote";
}

TEST_F(SicherungFensterTest, VorEinerSammelaenderungInDerVerwaltung) {
    uSicherung::SetJetzt(Z("2024-06-10 10:00:00"));
    Hinzufuegen("Englisch", "Tiere", "Hund", "dog");
    Hinzufuegen("Englisch", "Tiere", "Katze", "cat");
    frmVokabelBearbeiten = new TfrmVokabelBearbeiten;
    auto fenster = std::make_unique<TfrmVerwaltung>();
    fenster->show();
    EreignisseAbarbeiten();
    // Selects the first two rows, types a new subject and applies it to both at once. One bulk
    // change leads to one backup, or one question, and not one for each entry.
    const auto aendern = [&](const char* fach) {
        const QAbstractItemModel* modell = fenster->strgrdListe->model();
        fenster->strgrdListe->selectionModel()->select(
            QItemSelection(modell->index(0, 0), modell->index(1, 6)),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        fenster->cbbFach->setEditText(QString::fromUtf8(fach));
        fenster->btnFach->click();
    };
    SicherungVerhindern();
    aendern("Latein");
    ASSERT_EQ(Skript->Meldungen.size(), 1u);
    PruefeFrage(Skript->Meldungen[0]);
    EXPECT_EQ(DB->GibAlleVokabeln().at(0)->Fach, "Englisch");

    fs::remove(fs::path(Ordner()).parent_path());
    // The failed attempt left no backup behind, so the ten-minute limit does not suppress this one
    // although the clock has not moved.
    aendern("Französisch");
    EXPECT_EQ(DB->GibAlleVokabeln().at(0)->Fach, "Französisch");
    const auto liste = Liste();
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0].Anlass, A::Verwaltung);
    // The management window goes before the edit window that was created ahead of it, and the
    // program-wide pointer is cleared last.
    fenster.reset();
    delete frmVokabelBearbeiten;
    frmVokabelBearbeiten = nullptr;
}

TEST_F(SicherungFensterTest, DasEinstellungsfensterHatDenKnopfImFreienRaum) {
    TfrmEinstellungen einstellungen;
    auto* knopf = einstellungen.findChild<QPushButton*>(QStringLiteral("btnSicherungen"));
    ASSERT_NE(knopf, nullptr);
    EXPECT_EQ(knopf->text(), "Sicherungen ...");
    // The position is fixed in pixels: the button spans x from 201 up to 309 and y from 6 up to
    // 34. Moving it, or a neighbour, has to keep the overlap check below true.
    EXPECT_EQ(knopf->geometry(), QRect(201, 6, 108, 28));
    EXPECT_GE(knopf->width(), knopf->sizeHint().width()) << "the text is not cut off";
    // The casts give the list one element type; without them the differing widget classes could
    // not be deduced to a common one.
    for (QWidget* anderes :
         {static_cast<QWidget*>(einstellungen.Label1), static_cast<QWidget*>(einstellungen.rgrpSpeicherort),
          static_cast<QWidget*>(einstellungen.grb1), static_cast<QWidget*>(einstellungen.btnOK)})
        EXPECT_FALSE(knopf->geometry().intersects(anderes->geometry())) << anderes->metaObject()->className();
    // Last in the tab order, after the fields of the box intervals.
    const auto naechstes = [](QWidget* w) {
        // The focus chain also holds widgets the Tab key skips, such as labels, so this walks on
        // until one accepts tab focus. The chain is a ring, so the walk has no end to run past.
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        return w;
    };
    EXPECT_EQ(naechstes(einstellungen.edtKartei6), knopf);
    EXPECT_EQ(naechstes(knopf), einstellungen.btnOK);

    // The settings file is read beforehand, to show at the end that leaving through a restore did
    // not write it.
    const std::string datei = DateiLesen(Umgebung->BenutzerOrdner() / EinstellungsDateiName);
    einstellungen.show();
    int ergebnis = QDialog::Rejected;
    // Answers in place of the modal dialog. It captures ergebnis by reference, so changing the
    // variable between the two clicks changes what the second dialog returns.
    Skript->BeiModal = [&](QDialog& fenster) {
        EXPECT_NE(dynamic_cast<TfrmSicherungen*>(&fenster), nullptr);
        EXPECT_EQ(fenster.parentWidget(), &einstellungen);
        return ergebnis;
    };
    knopf->click();
    EXPECT_TRUE(einstellungen.isVisible()) << "only a restore closes the settings window";
    ergebnis = TfrmSicherungen::Wiederhergestellt;
    knopf->click();
    EXPECT_FALSE(einstellungen.isVisible());
    // After a restore the settings window closes as if cancelled, so its fields are not saved.
    EXPECT_EQ(einstellungen.result(), QDialog::Rejected);
    EXPECT_EQ(Skript->ModalGeoeffnet.size(), 2u);
    EXPECT_EQ(DateiLesen(Umgebung->BenutzerOrdner() / EinstellungsDateiName), datei) << "nothing was saved";
}

TEST_F(SicherungFensterTest, DieListeUndEineWiederherstellung) {
    // Each backup gets its time from the order itself, so the clock need not be pinned until the
    // restore.
    const auto anlegen = [&](const char* zeit, A anlass) {
        uSicherung::TSicherungsAuftrag auftrag = SicherungsAuftrag(*DB, anlass);
        auftrag.Zeit = Z(zeit);
        uSicherung::SicherungAnlegen(auftrag);
    };
    Hinzufuegen("Englisch", "Tiere", "Hund", "dog");
    anlegen("2024-06-11 08:00:00", A::Anmeldung);
    // Taken right after the first backup, this is what restoring it must bring back.
    const std::string alterStand = DatenbankInhalt(DB->Datenbankpfad);
    DB->Benutzerdatenbank().BenutzerAnlegen("Bert", "");
    Hinzufuegen("Englisch", "Tiere", "Katze", "cat");
    anlegen("2024-06-11 09:30:00", A::Verwaltung);
    // This entry is in neither backup. Only the backup made ahead of the restore can preserve it,
    // which is what tells jetzigerStand from both listed states.
    Hinzufuegen("Latein", "Verben", "lieben", "amare");
    const std::string jetzigerStand = DatenbankInhalt(DB->Datenbankpfad);

    TfrmSicherungen fenster;
    fenster.show();
    EXPECT_EQ(fenster.windowTitle(), "Sicherungen");
    EXPECT_EQ(fenster.Label1->text(), "Sicherungen");
    EXPECT_EQ(fenster.Label1->font().pixelSize(), 19);
    EXPECT_TRUE(fenster.Label1->font().bold());
    EXPECT_EQ(fenster.lblOrdner->text().toStdString(), "Ordner: " + Ordner());
    QTableWidget& raster = *fenster.grdSicherungen;
    ASSERT_EQ(raster.rowCount(), 2);
    // Joins a row's cells into one text. Column 2 holds the file size, which the test does not
    // fix, so a constant word takes its place.
    const auto zeile = [&](int z) {
        QStringList texte;
        for (int s = 0; s < raster.columnCount(); ++s)
            texte << (s == 2 ? QString("Größe") : raster.item(z, s)->text());
        return texte.join(QStringLiteral(" | ")).toStdString();
    };
    // The last two columns count users and entries: Anna and Bert with Hund and Katze in the newer
    // backup, Anna with Hund in the older one. The newest stands on top and is selected at first.
    EXPECT_EQ(zeile(0), "11.06.2024 09:30:00 | Vor einer Änderung in der Verwaltung | Größe | 2 | 2");
    EXPECT_EQ(zeile(1), "11.06.2024 08:00:00 | Erste Anmeldung des Tages | Größe | 1 | 1");
    EXPECT_FALSE(raster.item(0, 2)->text().isEmpty());
    EXPECT_EQ(raster.currentRow(), 0);
    // No cell cuts its text, the longest reason among them.
    for (int z = 0; z < raster.rowCount(); ++z)
        for (int s = 0; s < raster.columnCount(); ++s)
            EXPECT_LE(raster.fontMetrics().horizontalAdvance(raster.item(z, s)->text()) + 6,
                      raster.columnWidth(s))
                << z << "," << s;

    // "Nein" leaves everything as it was.
    uSicherung::SetJetzt(Z("2024-06-11 13:00:00"));
    // Row 1 is the older backup, of 08:00:00, the one alterStand was taken for.
    raster.selectRow(1);
    // Set by hand, so that the logout caused by the restore can be seen.
    Angemeldet = true;
    // Nothing is scripted, so the question gets its default, Nein. The refusal must come before
    // the safety backup too: the folder still holds two.
    fenster.btnWiederherstellenClick();
    ASSERT_EQ(Skript->Meldungen.size(), 1u);
    EXPECT_EQ(Skript->Meldungen[0].Titel, "Wiederherstellen?");
    EXPECT_EQ(
        Skript->Meldungen[0].Text,
        "Soll der Stand vom 11.06.2024 08:00:00 wiederhergestellt werden?\nAlle Änderungen seither gehen "
        "verloren. Der jetzige Stand wird vorher gesichert, danach melden Sie sich neu an.");
    EXPECT_EQ(Skript->Meldungen[0].Standard, TAntwort::Nein);
    EXPECT_EQ(DatenbankInhalt(DB->Datenbankpfad), jetzigerStand);
    EXPECT_EQ(Liste().size(), 2u);

    Skript->Antworten = {TAntwort::Ja};
    fenster.btnWiederherstellenClick();
    EXPECT_EQ(DatenbankInhalt(DB->Datenbankpfad), alterStand);
    EXPECT_FALSE(Angemeldet);
    EXPECT_EQ(fenster.result(), TfrmSicherungen::Wiederhergestellt);
    // The refused question, the accepted one and the closing notice.
    ASSERT_EQ(Skript->Meldungen.size(), 3u);
    EXPECT_EQ(Skript->Meldungen[2].Text,
              "Der Stand vom 11.06.2024 08:00:00 ist wiederhergestellt. Bitte melden Sie sich neu an.");
    EXPECT_EQ(Skript->Meldungen[2].Symbol, TSymbol::Information);
    // The present state was kept first, and the program's own connection sees what was restored.
    const auto liste = Liste();
    ASSERT_EQ(liste.size(), 3u);
    // Named after the pinned 13:00:00, which shows that it was made by the restore and not by the
    // helper above.
    EXPECT_EQ(liste[0].Name, "vokabeln-2024-06-11-130000.db");
    EXPECT_EQ(liste[0].Anlass, A::Wiederherstellung);
    // DatenbankInhalt leaves out the table Sicherung, so the backup's record about itself does not
    // count as a difference.
    EXPECT_EQ(DatenbankInhalt(Ordner() + liste[0].Name), jetzigerStand);
    // The user list is loaded anew before it is compared. Bert was added after the first backup,
    // so only Anna is left.
    DB->Benutzerdatenbank().BenutzerLaden();
    EXPECT_EQ(DB->Benutzerdatenbank().Benutzerliste, TStringArray{"Anna"});
    EXPECT_EQ(DB->GibAlleVokabeln().size(), 1u);
}

TEST_F(SicherungFensterTest, OhneSicherungenSagtDasFensterWoSieHinkommen) {
    TfrmSicherungen fenster;
    fenster.show();
    EXPECT_EQ(fenster.grdSicherungen->rowCount(), 0);
    EXPECT_EQ(fenster.lblOrdner->text().toStdString(), "Noch keine Sicherungen in " + Ordner());
    // With an empty list there is no row to restore, so the button is disabled.
    EXPECT_FALSE(fenster.btnWiederherstellen->isEnabled());
}

namespace {

// The main window with its own database object, as at program start.
class SicherungAnmeldungTest : public ::testing::Test {
protected:
    TTestUmgebung Umgebung;
    TSkript Skript;

    void SetUp() override {
        // Ending the program does nothing during these tests; the real function is put back only
        // after the windows have been released.
        SetProgrammEndeFunktion([] {});
        // The main window comes first: VokabelDB is used only after it, and the settings window
        // takes it as its parent.
        frmMain = new TfrmMain(Umgebung.Programmpfad);
        frmBenutzerWahl = new TfrmBenutzerWahl;
        frmEinstellungen = new TfrmEinstellungen(frmMain);
        VokabelDB->Benutzerdatenbank().BenutzerAnlegen("Anna", PasswortDigest(""));
        // Plays the user for each modal dialog. In the login window it enters Anna, whose password
        // is empty, and presses the button to continue; any other dialog just returns the result
        // it already has.
        Skript.BeiModal = [](QDialog& fenster) {
            if (&fenster == frmBenutzerWahl) {
                frmBenutzerWahl->show();
                frmBenutzerWahl->cbbBenutzer->setEditText(QStringLiteral("Anna"));
                frmBenutzerWahl->btnWeiterClick();
            }
            return fenster.result();
        };
    }
    void TearDown() override {
        uSicherung::SetJetzt(std::nullopt);
        FensterFreigeben();
        SetProgrammEndeFunktion({});
    }
};

} // namespace

TEST_F(SicherungAnmeldungTest, DieAnmeldungStoesstDieSicherungAnUndEineWiederherstellungMeldetAb) {
    uSicherung::SetJetzt(Z("2024-06-12 07:30:00"));
    frmMain->Anmelden();
    EXPECT_TRUE(Angemeldet);
    // The login returns without waiting for its backup, so the list can be read only after this.
    SicherungenAbwarten();
    const auto liste =
        uSicherung::SicherungenAuflisten(uSicherung::SicherungsOrdner(VokabelDB->Datenbankpfad));
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0].Anlass, A::Anmeldung);

    // The settings window left without a restore: still logged in.
    frmMain->btnEinstellungenClick();
    // The login window was the first modal dialog, the settings window the second. No third one
    // means that no new login was asked for.
    ASSERT_EQ(Skript.ModalGeoeffnet.size(), 2u);
    EXPECT_EQ(Skript.ModalGeoeffnet[1], frmEinstellungen);
    // A restore from the settings window logs out: the login follows at once.
    const auto bisher = Skript.BeiModal;
    // Clearing Angemeldet while the settings window is open has the effect a restore would have on
    // the main window. The former function is still called, so that the login that follows is
    // played as before.
    Skript.BeiModal = [&](QDialog& fenster) {
        if (&fenster == frmEinstellungen)
            Angemeldet = false;
        return bisher(fenster);
    };
    frmMain->btnEinstellungenClick();
    // Two dialogs from before, the settings window as the third and the login window as the
    // fourth, at index 3. Anna is logged in again through the script.
    ASSERT_EQ(Skript.ModalGeoeffnet.size(), 4u);
    EXPECT_EQ(Skript.ModalGeoeffnet[3], frmBenutzerWahl);
    EXPECT_TRUE(Angemeldet);
}
