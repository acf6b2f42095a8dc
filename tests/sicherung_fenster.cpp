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
#include "trainer/uBenutzerWahl.h"
#include "trainer/uEinstellungen.h"
#include "trainer/uFenster.h"
#include "trainer/uMain.h"
#include "trainer/uSicherungFenster.h"
#include "trainer/uSicherungen.h"
#include "trainer/uVerwaltung.h"
#include "trainer/uVokabelBearbeiten.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;
using A = TSicherungsAnlass;

namespace {

// Counts how often it was painted: the windows keep being drawn while a job runs.
class TZaehlFenster : public QWidget {
public:
    int Bilder = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++Bilder; }
};

// A latch that a job waits on until the test lets it go.
struct TRiegel {
    std::mutex Schutz;
    std::condition_variable Signal;
    bool Offen = false;
    void Oeffnen() {
        {
            const std::lock_guard<std::mutex> sperre(Schutz);
            Offen = true;
        }
        Signal.notify_all();
    }
    void Warten() {
        std::unique_lock<std::mutex> sperre(Schutz);
        Signal.wait(sperre, [this] { return Offen; });
    }
};

TfrmFortschritt* SichtbaresFortschrittsfenster() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TfrmFortschritt*>(w); f && f->isVisible())
            return f;
    return nullptr;
}

// Every test pins a day of its own, so that the names of its backups are known.
class SicherungFensterTest : public CsvFensterTest {
protected:
    void TearDown() override {
        SicherungenAbwarten();
        uSicherung::SetJetzt(std::nullopt);
        uProtokoll::SetZiel({});
        CsvFensterTest::TearDown();
    }
    TSicherungsDienst& Dienst() { return Sitzung().Sicherungen; }
    std::string Ordner() const { return uSicherung::SicherungsOrdner(DB->Datenbankpfad); }
    std::vector<uSicherung::TSicherungsInhalt> Liste() const {
        return uSicherung::SicherungenAuflisten(Ordner());
    }
    // Asks for a backup before a change and waits for it: how many backups there were when the change
    // ran, or nothing when it did not run.
    std::optional<std::size_t> VorAenderung(A anlass) {
        std::optional<std::size_t> gelaufen;
        Dienst().VorAenderung(anlass, nullptr,
                              [&] { gelaufen = fs::is_directory(Ordner()) ? Liste().size() : 0; });
        SicherungenAbwarten();
        return gelaufen;
    }
    // From now on no backup can be made: where the folder would be, there is a file.
    void SicherungVerhindern() {
        fs::remove_all(Ordner());
        DateiSchreiben(fs::path(Ordner()).parent_path(), "kein Ordner");
    }
    std::string Fehlertext() const {
        return "Die Sicherung konnte nicht angelegt werden: " + fs::path(Ordner()).parent_path().string() +
               ": " + std::strerror(ENOTDIR) + ". Trotzdem fortfahren?";
    }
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
    EXPECT_EQ(VorAenderung(A::Import), 1u) << "the change runs once the backup is there";
    EXPECT_TRUE(Skript->Meldungen.empty());
    const auto liste = Liste();
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0].Name, "vokabeln-2024-06-03-100000.db");
    EXPECT_EQ(liste[0].Anlass, A::Import);
    struct stat info {};
    stat((Ordner() + liste[0].Name).c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "in the per-user folder";

    SicherungVerhindern();
    EXPECT_EQ(VorAenderung(A::Import), std::nullopt) << "Nein is the default";
    Skript->Antworten.push_back(TAntwort::Ja);
    EXPECT_EQ(VorAenderung(A::BenutzerLoeschen), 0u);
    ASSERT_EQ(Skript->Meldungen.size(), 2u);
    PruefeFrage(Skript->Meldungen[0]);
    PruefeFrage(Skript->Meldungen[1]);
}

TEST_F(SicherungFensterTest, InDerVerwaltungNurWennDieNeuesteAelterAlsZehnMinutenIst) {
    const std::pair<const char*, A> schritte[] = {
        {"2024-06-04 10:00:00", A::Verwaltung}, {"2024-06-04 10:09:59", A::Verwaltung},
        {"2024-06-04 10:10:00", A::Verwaltung}, {"2024-06-04 10:10:30", A::Import},
        {"2024-06-04 10:15:00", A::Verwaltung},
    };
    const std::size_t erwartet[] = {1, 1, 2, 3, 3};
    for (std::size_t i = 0; i < std::size(schritte); ++i) {
        SCOPED_TRACE(schritte[i].first);
        uSicherung::SetJetzt(Z(schritte[i].first));
        EXPECT_EQ(VorAenderung(schritte[i].second), erwartet[i]) << "the change runs also without a backup";
        EXPECT_EQ(Liste().size(), erwartet[i]);
    }
    EXPECT_TRUE(Skript->Meldungen.empty());
}

TEST_F(SicherungFensterTest, BeiDerAnmeldungEinmalAmTagImHintergrund) {
    std::vector<std::string> protokoll;
    uProtokoll::SetZiel([&](const std::string& zeile) { protokoll.push_back(zeile); });
    uSicherung::SetJetzt(Z("2024-06-05 08:00:00"));
    Dienst().BeiAnmeldung();
    SicherungenAbwarten();
    uSicherung::SetJetzt(Z("2024-06-05 09:00:00"));
    Dienst().BeiAnmeldung();
    EXPECT_FALSE(Dienst().Beschaeftigt()) << "today's is done: nothing to wait for";
    SicherungenAbwarten();
    auto liste = Liste();
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0].Name, "vokabeln-2024-06-05-080000.db");
    EXPECT_EQ(liste[0].Anlass, A::Anmeldung);

    // Another run of the program made today's already.
    uSicherung::TSicherungsAuftrag frueher = SicherungsAuftrag(*DB, A::Anmeldung);
    frueher.Zeit = Z("2024-06-06 07:00:00");
    uSicherung::SicherungAnlegen(frueher);
    uSicherung::SetJetzt(Z("2024-06-06 08:00:00"));
    Dienst().BeiAnmeldung();
    SicherungenAbwarten();
    EXPECT_EQ(Liste().size(), 2u);

    SicherungVerhindern();
    uSicherung::SetJetzt(Z("2024-06-07 08:00:00"));
    Dienst().BeiAnmeldung();
    SicherungenAbwarten();
    EXPECT_TRUE(Skript->Meldungen.empty()) << "the login never asks";
    ASSERT_FALSE(protokoll.empty());
    EXPECT_EQ(protokoll.back().rfind("Die Sicherung bei der Anmeldung konnte nicht angelegt werden: ", 0), 0u)
        << protokoll.back();
}

TEST_F(SicherungFensterTest, EineAenderungWartetAufDieSicherungDerAnmeldung) {
    uSicherung::SetJetzt(Z("2024-06-13 08:00:00"));
    // Another program holds the file, so that the login backup cannot start copying.
    sqlite3* anderes = nullptr;
    sqlite3_open(DB->Datenbankpfad.c_str(), &anderes);
    ASSERT_EQ(sqlite3_exec(anderes, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Dienst().BeiAnmeldung();
    std::optional<std::size_t> gelaufen;
    Dienst().VorAenderung(A::Import, nullptr, [&] { gelaufen = Liste().size(); });
    // The event loop runs while both wait; the other program lets go meanwhile.
    QTimer::singleShot(400, [anderes] { sqlite3_exec(anderes, "COMMIT", nullptr, nullptr, nullptr); });
    EXPECT_TRUE(WartenBis([&] { return !Dienst().Beschaeftigt(); }));
    sqlite3_close(anderes);
    EXPECT_EQ(gelaufen, 2u);
    const auto liste = Liste();
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(liste[1].Name, "vokabeln-2024-06-13-080000.db");
    EXPECT_EQ(liste[1].Anlass, A::Anmeldung);
    EXPECT_EQ(liste[0].Name, "vokabeln-2024-06-13-080001.db") << "the next free second";
    EXPECT_EQ(liste[0].Anlass, A::Import);
    EXPECT_TRUE(Skript->Meldungen.empty());
}

// On a machine with one core Qt's shared pool has one thread, and painting hands work to it: a job must not
// take that thread.
TEST_F(SicherungFensterTest, EinAuftragLaesstQtsGemeinsameFaedenFrei) {
    QThreadPool* gemeinsam = QThreadPool::globalInstance();
    const int vorher = gemeinsam->maxThreadCount();
    gemeinsam->setMaxThreadCount(1);
    TRiegel riegel;
    bool fertig = false;
    Dienst().MitFortschritt(
        QStringLiteral("Sicherung wird angelegt …"),
        [&riegel](const uSicherung::TFortschritt&) { riegel.Warten(); }, nullptr,
        [&](const std::string&) { fertig = true; });
    std::atomic<bool> gelaufen{false};
    gemeinsam->start([&gelaufen] { gelaufen = true; });
    // Without the event loop, and before the job's window would show: its painting would wait for the
    // shared thread as well.
    for (int i = 0; i < 150 && !gelaufen; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(gelaufen.load()) << "the job holds the shared pool's thread";
    riegel.Oeffnen();
    SicherungenAbwarten();
    gemeinsam->waitForDone();
    gemeinsam->setMaxThreadCount(vorher);
    EXPECT_TRUE(fertig);
}

TEST_F(SicherungFensterTest, NachEinemAugenblickZeigtEinFensterDenFortschritt) {
    TZaehlFenster anderes;
    QPushButton knopf(QStringLiteral("Noch einmal"), &anderes);
    int geklickt = 0;
    QObject::connect(&knopf, &QPushButton::clicked, [&] { ++geklickt; });
    anderes.show();
    EreignisseAbarbeiten();

    TRiegel riegel;
    std::optional<std::string> ergebnis;
    Dienst().MitFortschritt(
        QStringLiteral("Sicherung wird angelegt …"),
        [&riegel](const uSicherung::TFortschritt& f) {
            f(0.5);
            riegel.Warten();
        },
        nullptr, [&](const std::string& fehler) { ergebnis = fehler; });
    EXPECT_TRUE(Dienst().Beschaeftigt());
    // Until the window shows, clicks and keys wait: the change is not asked for twice.
    QTest::mouseClick(&knopf, Qt::LeftButton);
    knopf.setFocus();
    QTest::keyClick(&knopf, Qt::Key_Space);
    EXPECT_EQ(geklickt, 0);

    // No ASSERT until the job is let go: the end of the test waits for it.
    TfrmFortschritt* fenster = nullptr;
    EXPECT_TRUE(WartenBis([&] { return (fenster = SichtbaresFortschrittsfenster()) != nullptr; }));
    if (fenster) {
        EXPECT_EQ(fenster->windowTitle(), "Sicherung");
        EXPECT_EQ(fenster->lblText->text(), "Sicherung wird angelegt …");
        EXPECT_TRUE(WartenBis([&] { return fenster->pbFortschritt->value() == 500; }));
        EXPECT_EQ(fenster->windowModality(), Qt::ApplicationModal);
        fenster->reject();
        fenster->close();
        EXPECT_TRUE(fenster->isVisible()) << "the work cannot be stopped halfway";
    }
    // The other windows are still drawn.
    const int bilder = anderes.Bilder;
    anderes.update();
    EXPECT_TRUE(WartenBis([&] { return anderes.Bilder > bilder; }));
    EXPECT_FALSE(ergebnis.has_value());

    riegel.Oeffnen();
    EXPECT_TRUE(WartenBis([&] { return ergebnis.has_value(); }));
    SicherungenAbwarten();
    EXPECT_EQ(ergebnis, "");
    EXPECT_FALSE(Dienst().Beschaeftigt());
    EXPECT_EQ(SichtbaresFortschrittsfenster(), nullptr);
    QTest::mouseClick(&knopf, Qt::LeftButton);
    EXPECT_EQ(geklickt, 1) << "input reaches the windows again";

    ergebnis.reset();
    Dienst().MitFortschritt(
        QStringLiteral("x"), [](const uSicherung::TFortschritt&) { throw std::runtime_error("kaputt"); },
        nullptr, [&](const std::string& fehler) { ergebnis = fehler; });
    SicherungenAbwarten();
    EXPECT_EQ(ergebnis, "kaputt");
}

// A job that may be cancelled offers "Abbrechen": its next look at the progress ends it, and nothing
// follows it. One that may not offers no such button.
TEST_F(SicherungFensterTest, EinAbbrechbarerAuftragEndetMitAbbrechenOhneWasDanachKommt) {
    std::atomic<bool> abgebrochen{false};
    bool danach = false;
    Dienst().MitFortschritt(
        QStringLiteral("Vokabeln werden importiert …"),
        [&abgebrochen](const uSicherung::TFortschritt& f) {
            try {
                for (;;) {
                    f(0.25);
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            } catch (const uSicherung::TAbgebrochen&) {
                abgebrochen = true;
                throw;
            }
        },
        nullptr, [&](const std::string&) { danach = true; }, QStringLiteral("Importieren"), true);
    TfrmFortschritt* fenster = nullptr;
    // Without the window no ASSERT: the job ends only when it is cancelled.
    if (WartenBis([&] { return (fenster = SichtbaresFortschrittsfenster()) != nullptr; })) {
        EXPECT_EQ(fenster->windowTitle(), "Importieren");
        EXPECT_TRUE(fenster->btnAbbrechen->isVisible());
        fenster->btnAbbrechen->click();
        EXPECT_TRUE(WartenBis([&] { return !Dienst().Beschaeftigt(); }));
    } else {
        ADD_FAILURE() << "no window";
    }
    EXPECT_TRUE(abgebrochen);
    EXPECT_FALSE(danach);
    EXPECT_EQ(SichtbaresFortschrittsfenster(), nullptr);
    EXPECT_TRUE(Skript->Fehlerberichte.empty());

    TRiegel riegel;
    Dienst().MitFortschritt(
        QStringLiteral("Sicherung wird angelegt …"),
        [&riegel](const uSicherung::TFortschritt&) { riegel.Warten(); }, nullptr, [](const std::string&) {});
    if (WartenBis([&] { return (fenster = SichtbaresFortschrittsfenster()) != nullptr; })) {
        EXPECT_FALSE(fenster->btnAbbrechen->isVisible());
    }
    riegel.Oeffnen();
    SicherungenAbwarten();
}

TEST_F(SicherungFensterTest, AuftraegeLaufenNacheinanderInIhrerReihenfolge) {
    std::mutex schutz;
    std::vector<std::string> ablauf;
    const auto notieren = [&](const std::string& was) {
        const std::lock_guard<std::mutex> sperre(schutz);
        ablauf.push_back(was);
    };
    const auto bisher = [&] {
        const std::lock_guard<std::mutex> sperre(schutz);
        return ablauf;
    };
    TRiegel riegel;
    for (const std::string nummer : {"1", "2", "3"})
        Dienst().MitFortschritt(
            QString::fromStdString("Auftrag " + nummer),
            [&, nummer](const uSicherung::TFortschritt&) {
                notieren("an " + nummer);
                if (nummer == "1")
                    riegel.Warten();
                notieren("aus " + nummer);
            },
            nullptr, [&, nummer](const std::string&) { notieren("danach " + nummer); });
    // The first one holds the others back while the event loop runs.
    EXPECT_TRUE(WartenBis([&] { return !bisher().empty(); }));
    QTest::qWait(100);
    EXPECT_EQ(bisher(), std::vector<std::string>{"an 1"});
    riegel.Oeffnen();
    EXPECT_TRUE(WartenBis([&] { return !Dienst().Beschaeftigt(); }));
    EXPECT_EQ(bisher(), (std::vector<std::string>{"an 1", "aus 1", "danach 1", "an 2", "aus 2", "danach 2",
                                                  "an 3", "aus 3", "danach 3"}));
}

TEST_F(SicherungFensterTest, VorDemLoeschenEinesBenutzers) {
    uSicherung::SetJetzt(Z("2024-06-08 10:00:00"));
    DB->Benutzerdatenbank().BenutzerAnlegen("Bert", PasswortDigest(""));
    TfrmBenutzerWahl* frmBenutzerWahl = Machen(&TFensterVerzeichnis::frmBenutzerWahl);
    const auto loeschen = [&](TAntwort beiFehler) {
        frmBenutzerWahl->BenutzerAnzeigen();
        frmBenutzerWahl->cbbBenutzer->setEditText(QStringLiteral("Bert"));
        Skript->Antworten = {TAntwort::Ja, beiFehler};
        frmBenutzerWahl->btnLoeschenClick();
        SicherungenAbwarten();
    };
    SicherungVerhindern();
    loeschen(TAntwort::Nein);
    ASSERT_EQ(Skript->Meldungen.size(), 2u);
    PruefeFrage(Skript->Meldungen[1]);
    EXPECT_TRUE(DB->Benutzerdatenbank().BenutzerExistiert("Bert"));

    fs::remove(fs::path(Ordner()).parent_path());
    loeschen(TAntwort::Nein);
    EXPECT_FALSE(DB->Benutzerdatenbank().BenutzerExistiert("Bert"));
    EXPECT_EQ(frmBenutzerWahl->cbbBenutzer->findText(QStringLiteral("Bert")), -1) << "the list follows";
    const auto liste = Liste();
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0].Anlass, A::BenutzerLoeschen);
    EXPECT_EQ(liste[0].Benutzer, 2) << "made before the user went";
}

TEST_F(SicherungFensterTest, NachDemJaUndVorDemImport) {
    uSicherung::SetJetzt(Z("2024-06-09 10:00:00"));
    Hinzufuegen("Englisch", "Tiere", "Hund", "dog");
    const std::string datei = "Englisch;Tiere;Katze;cat;1;05.03.2012;06.03.2012\r\n";
    const auto importieren = [&](std::deque<TAntwort> antworten) {
        DateiWaehlen(datei);
        frmImport->cbbDatumFormat->setCurrentIndex(1);
        Skript->Antworten = std::move(antworten);
        frmImport->btnImportClick();
        SicherungenAbwarten();
    };
    SicherungVerhindern();
    importieren({TAntwort::Ja, TAntwort::Nein});
    ASSERT_EQ(Skript->Meldungen.size(), 2u);
    PruefeFrage(Skript->Meldungen[1]);
    EXPECT_EQ(DB->GibAlleVokabeln().size(), 1u);

    fs::remove(fs::path(Ordner()).parent_path());
    importieren({TAntwort::Nein});
    EXPECT_TRUE(Liste().empty()) << "no backup without Ja";
    importieren({TAntwort::Ja});
    EXPECT_EQ(DB->GibAlleVokabeln().size(), 2u);
    const auto liste = Liste();
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0].Anlass, A::Import);
    EXPECT_EQ(liste[0].Eintraege, 1) << "made before the import wrote";
    EXPECT_TRUE(Skript->Fehlerberichte.empty());
}

TEST_F(SicherungFensterTest, VorEinerSammelaenderungInDerVerwaltung) {
    uSicherung::SetJetzt(Z("2024-06-10 10:00:00"));
    Hinzufuegen("Englisch", "Tiere", "Hund", "dog");
    Hinzufuegen("Englisch", "Tiere", "Katze", "cat");
    Machen(&TFensterVerzeichnis::frmVokabelBearbeiten);
    TfrmVerwaltung* fenster = Machen(&TFensterVerzeichnis::frmVerwaltung);
    fenster->show();
    EreignisseAbarbeiten();
    const auto aendern = [&](const char* fach) {
        const QAbstractItemModel* modell = fenster->strgrdListe->model();
        fenster->strgrdListe->selectionModel()->select(
            QItemSelection(modell->index(0, 0), modell->index(1, 6)),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        fenster->cbbFach->setEditText(QString::fromUtf8(fach));
        fenster->btnFach->click();
        SicherungenAbwarten();
    };
    SicherungVerhindern();
    aendern("Latein");
    ASSERT_EQ(Skript->Meldungen.size(), 1u);
    PruefeFrage(Skript->Meldungen[0]);
    EXPECT_EQ(DB->GibAlleVokabeln().at(0)->Fach, "Englisch");

    fs::remove(fs::path(Ordner()).parent_path());
    aendern("Französisch");
    EXPECT_EQ(DB->GibAlleVokabeln().at(0)->Fach, "Französisch");
    ASSERT_EQ(Liste().size(), 1u);
    EXPECT_EQ(Liste()[0].Anlass, A::Verwaltung);
    // A second change within ten minutes: no new backup, and the change is made all the same.
    uSicherung::SetJetzt(Z("2024-06-10 10:05:00"));
    aendern("Spanisch");
    EXPECT_EQ(DB->GibAlleVokabeln().at(1)->Fach, "Spanisch");
    EXPECT_EQ(Liste().size(), 1u);
    EXPECT_EQ(Skript->Meldungen.size(), 1u);
}

TEST_F(SicherungFensterTest, DasEinstellungsfensterHatDenKnopfImFreienRaum) {
    TfrmEinstellungen einstellungen(Sitzung());
    auto* knopf = einstellungen.findChild<QPushButton*>(QStringLiteral("btnSicherungen"));
    ASSERT_NE(knopf, nullptr);
    EXPECT_EQ(knopf->text(), "Sicherungen ...");
    EXPECT_EQ(knopf->geometry(), QRect(201, 6, 108, 28));
    EXPECT_GE(knopf->width(), knopf->sizeHint().width()) << "the text is not cut off";
    for (QWidget* anderes :
         {static_cast<QWidget*>(einstellungen.Label1), static_cast<QWidget*>(einstellungen.rgrpSpeicherort),
          static_cast<QWidget*>(einstellungen.grb1), static_cast<QWidget*>(einstellungen.btnOK)})
        EXPECT_FALSE(knopf->geometry().intersects(anderes->geometry())) << anderes->metaObject()->className();
    // Last in the tab order, after the fields of the box intervals.
    const auto naechstes = [](QWidget* w) {
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        return w;
    };
    EXPECT_EQ(naechstes(einstellungen.edtKartei6), knopf);
    EXPECT_EQ(naechstes(knopf), einstellungen.btnOK);

    const std::string datei = DateiLesen(Umgebung->BenutzerOrdner() / EinstellungsDateiName);
    einstellungen.show();
    int ergebnis = QDialog::Rejected;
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
    EXPECT_EQ(einstellungen.result(), QDialog::Rejected);
    EXPECT_EQ(Skript->ModalGeoeffnet.size(), 2u);
    EXPECT_EQ(DateiLesen(Umgebung->BenutzerOrdner() / EinstellungsDateiName), datei) << "nothing was saved";
}

TEST_F(SicherungFensterTest, DieListeUndEineWiederherstellung) {
    const auto anlegen = [&](const char* zeit, A anlass) {
        uSicherung::TSicherungsAuftrag auftrag = SicherungsAuftrag(*DB, anlass);
        auftrag.Zeit = Z(zeit);
        uSicherung::SicherungAnlegen(auftrag);
    };
    Hinzufuegen("Englisch", "Tiere", "Hund", "dog");
    anlegen("2024-06-11 08:00:00", A::Anmeldung);
    const std::string alterStand = DatenbankInhalt(DB->Datenbankpfad);
    DB->Benutzerdatenbank().BenutzerAnlegen("Bert", "");
    Hinzufuegen("Englisch", "Tiere", "Katze", "cat");
    anlegen("2024-06-11 09:30:00", A::Verwaltung);
    Hinzufuegen("Latein", "Verben", "lieben", "amare");
    const std::string jetzigerStand = DatenbankInhalt(DB->Datenbankpfad);

    TfrmSicherungen fenster(Sitzung());
    fenster.show();
    EXPECT_EQ(fenster.windowTitle(), "Sicherungen");
    EXPECT_EQ(fenster.Label1->text(), "Sicherungen");
    EXPECT_EQ(fenster.Label1->font().pixelSize(), 19);
    EXPECT_TRUE(fenster.Label1->font().bold());
    EXPECT_EQ(fenster.lblOrdner->text().toStdString(), "Ordner: " + Ordner());
    QTableWidget& raster = *fenster.grdSicherungen;
    ASSERT_EQ(raster.rowCount(), 2);
    const auto zeile = [&](int z) {
        QStringList texte;
        for (int s = 0; s < raster.columnCount(); ++s)
            texte << (s == 2 ? QString("Größe") : raster.item(z, s)->text());
        return texte.join(QStringLiteral(" | ")).toStdString();
    };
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
    raster.selectRow(1);
    Sitzung().Angemeldet = true;
    fenster.btnWiederherstellenClick();
    SicherungenAbwarten();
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
    SicherungenAbwarten();
    EXPECT_EQ(DatenbankInhalt(DB->Datenbankpfad), alterStand);
    EXPECT_FALSE(Sitzung().Angemeldet);
    EXPECT_EQ(fenster.result(), TfrmSicherungen::Wiederhergestellt);
    ASSERT_EQ(Skript->Meldungen.size(), 3u);
    EXPECT_EQ(Skript->Meldungen[2].Text,
              "Der Stand vom 11.06.2024 08:00:00 ist wiederhergestellt. Bitte melden Sie sich neu an.");
    EXPECT_EQ(Skript->Meldungen[2].Symbol, TSymbol::Information);
    // The present state was kept first, and the program's own connection sees what was restored.
    const auto liste = Liste();
    ASSERT_EQ(liste.size(), 3u);
    EXPECT_EQ(liste[0].Name, "vokabeln-2024-06-11-130000.db");
    EXPECT_EQ(liste[0].Anlass, A::Wiederherstellung);
    EXPECT_EQ(DatenbankInhalt(Ordner() + liste[0].Name), jetzigerStand);
    DB->Benutzerdatenbank().BenutzerLaden();
    EXPECT_EQ(DB->Benutzerdatenbank().Benutzerliste, TStringArray{"Anna"});
    EXPECT_EQ(DB->GibAlleVokabeln().size(), 1u);
}

// A backup that lacks one of the program's columns is refused with the reason in German, and nothing of it
// comes in: the database stays, the user stays logged in.
TEST_F(SicherungFensterTest, EineUnvollstaendigeSicherungWirdVerweigert) {
    Hinzufuegen("Englisch", "Tiere", "Hund", "dog");
    uSicherung::TSicherungsAuftrag auftrag = SicherungsAuftrag(*DB, A::Import);
    auftrag.Zeit = Z("2024-06-11 08:00:00");
    const std::string pfad = uSicherung::SicherungAnlegen(auftrag);
    ASSERT_EQ(Ausfuehren(pfad,
                         "ALTER TABLE vok_Anna RENAME TO alt; CREATE TABLE vok_Anna AS SELECT VokNr, Fach "
                         "FROM alt; DROP TABLE alt"),
              "");
    const std::string stand = DatenbankInhalt(DB->Datenbankpfad);

    TfrmSicherungen fenster(Sitzung());
    fenster.show();
    uSicherung::SetJetzt(Z("2024-06-11 13:00:00"));
    Sitzung().Angemeldet = true;
    Skript->Antworten = {TAntwort::Ja};
    fenster.btnWiederherstellenClick();
    SicherungenAbwarten();
    ASSERT_EQ(Skript->Meldungen.size(), 2u);
    EXPECT_EQ(Skript->Meldungen[1].Text,
              "Die Sicherung konnte nicht wiederhergestellt werden: In der Sicherung "
              "fehlt der Tabelle „vok_Anna“ die Spalte „Kategorie“.");
    EXPECT_EQ(Skript->Meldungen[1].Symbol, TSymbol::Fehler);
    EXPECT_EQ(DatenbankInhalt(DB->Datenbankpfad), stand);
    EXPECT_TRUE(Sitzung().Angemeldet);
    EXPECT_NE(fenster.result(), TfrmSicherungen::Wiederhergestellt);
}

TEST_F(SicherungFensterTest, OhneSicherungenSagtDasFensterWoSieHinkommen) {
    TfrmSicherungen fenster(Sitzung());
    fenster.show();
    EXPECT_EQ(fenster.grdSicherungen->rowCount(), 0);
    EXPECT_EQ(fenster.lblOrdner->text().toStdString(), "Noch keine Sicherungen in " + Ordner());
    EXPECT_FALSE(fenster.btnWiederherstellen->isEnabled());
}

namespace {

// The program on its own database, as at program start.
class SicherungAnmeldungTest : public ::testing::Test {
protected:
    TTestUmgebung Umgebung;
    TSkript Skript;
    std::unique_ptr<TProgramm> Programm;

    TSitzung& Sitzung() { return Programm->Sitzung(); }
    TFensterVerzeichnis& Fenster() { return Programm->Fenster(); }

    void SetUp() override {
        SetProgrammEndeFunktion([] {});
        Programm = std::make_unique<TProgramm>(Umgebung.Programmpfad);
        Programm->Erzeugen();
        Programm->DB().Benutzerdatenbank().BenutzerAnlegen("Anna", PasswortDigest(""));
        Skript.BeiModal = [this](QDialog& fenster) {
            if (&fenster == Fenster().frmBenutzerWahl) {
                TfrmBenutzerWahl& wahl = *Fenster().frmBenutzerWahl;
                wahl.show();
                wahl.cbbBenutzer->setEditText(QStringLiteral("Anna"));
                wahl.btnWeiterClick();
            }
            return fenster.result();
        };
    }
    void TearDown() override {
        uSicherung::SetJetzt(std::nullopt);
        Programm.reset();
        SetProgrammEndeFunktion({});
    }
};

} // namespace

TEST_F(SicherungAnmeldungTest, DieAnmeldungStoesstDieSicherungAnUndEineWiederherstellungMeldetAb) {
    uSicherung::SetJetzt(Z("2024-06-12 07:30:00"));
    TfrmMain& haupt = *Fenster().frmMain;
    haupt.Anmelden();
    EXPECT_TRUE(Sitzung().Angemeldet);
    Sitzung().Sicherungen.Abwarten();
    const auto liste =
        uSicherung::SicherungenAuflisten(uSicherung::SicherungsOrdner(Programm->DB().Datenbankpfad));
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0].Anlass, A::Anmeldung);

    // The settings window left without a restore: still logged in.
    haupt.btnEinstellungenClick();
    ASSERT_EQ(Skript.ModalGeoeffnet.size(), 2u);
    EXPECT_EQ(Skript.ModalGeoeffnet[1], Fenster().frmEinstellungen);
    // A restore from the settings window logs out: the login follows at once.
    const auto bisher = Skript.BeiModal;
    Skript.BeiModal = [&](QDialog& fenster) {
        if (&fenster == Fenster().frmEinstellungen)
            Sitzung().Abmelden();
        return bisher(fenster);
    };
    haupt.btnEinstellungenClick();
    ASSERT_EQ(Skript.ModalGeoeffnet.size(), 4u);
    EXPECT_EQ(Skript.ModalGeoeffnet[3], Fenster().frmBenutzerWahl);
    EXPECT_TRUE(Sitzung().Angemeldet);
}
