// SPDX-License-Identifier: GPL-3.0-or-later
// Files that come from outside: the command line's file reaches the import window after the login, waits
// for a window in the way and goes into an import window that is open already; a second trainer hands its
// file to the first through the account's private socket (the real program, started as a file manager
// starts it); files dropped onto the main and the import window, and the drops that are refused.
#include "tests/support/uFensterTest.h"
#include "tests/support/uSkript.h"
#include "trainer/uBenutzerWahl.h"
#include "trainer/uDateiOeffnen.h"
#include "trainer/uImport.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QUrl>

#include <cstdlib>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

QString Q(const fs::path& pfad) {
    return QString::fromStdString(pfad.string());
}

QMimeData* Adressen(const QList<QUrl>& adressen) {
    auto* daten = new QMimeData;
    daten->setUrls(adressen);
    return daten;
}

// A drag that enters the control and is dropped there; whether the control took it.
bool Ablegen(QWidget& ziel, const QMimeData& daten) {
    QDragEnterEvent hinein(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &daten, Qt::LeftButton,
                           Qt::NoModifier);
    hinein.setAccepted(false);
    QApplication::sendEvent(&ziel, &hinein);
    if (!hinein.isAccepted())
        return false;
    QDropEvent ablage(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &daten, Qt::LeftButton, Qt::NoModifier);
    ablage.setAccepted(false);
    QApplication::sendEvent(&ziel, &ablage);
    EXPECT_EQ(ablage.dropAction(), Qt::CopyAction); // the file manager keeps its file
    return ablage.isAccepted();
}

class DateienTest : public FensterTest {
protected:
    void SetUp() override {
        FensterTest::SetUp();
        // Sockets and the private folder inside the test's own folder.
        Laufzeit = Umgebung->Wurzel / "laufzeit";
        fs::create_directory(Laufzeit);
        fs::permissions(Laufzeit, fs::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", Laufzeit.c_str(), 1);
        Csv = Umgebung->Wurzel / "woerter.csv";
        DateiSchreiben(Csv, "Englisch;Tiere;Hund;dog\nEnglisch;Tiere;Katze;cat\n");
        Kvtml = Umgebung->Wurzel / "woerter.kvtml";
        DateiSchreiben(Kvtml,
                       "<?xml version=\"1.0\"?>\n<kvtml version=\"2.0\"><identifiers><identifier id=\"0\">"
                       "<name>Deutsch</name></identifier><identifier id=\"1\"><name>Englisch</name>"
                       "</identifier></identifiers><entries><entry id=\"0\"><translation id=\"0\">"
                       "<text>Haus</text></translation><translation id=\"1\"><text>house</text>"
                       "</translation></entry></entries></kvtml>\n");
        Programm->Erzeugen(true);
        Skript->BeiModal = [this](QDialog& fenster) {
            if (&fenster == Fenster().frmBenutzerWahl) {
                fenster.show();
                Fenster().frmBenutzerWahl->cbbBenutzer->setEditText(QStringLiteral("Anna"));
                Fenster().frmBenutzerWahl->btnWeiterClick();
            } else {
                fenster.show(); // stays open, as under exec()
            }
            return 0;
        };
    }
    void TearDown() override {
        SicherungenAbwarten();
        unsetenv("XDG_RUNTIME_DIR");
        FensterTest::TearDown();
    }

    TfrmImport& Import() { return *Fenster().frmImport; }
    int ImportGeoeffnet() const {
        return static_cast<int>(std::count(Skript->ModalGeoeffnet.begin(), Skript->ModalGeoeffnet.end(),
                                           static_cast<QDialog*>(Programm->Fenster().frmImport)));
    }
    void Anmelden() {
        Fenster().frmMain->show();
        EreignisseAbarbeiten();
        ASSERT_TRUE(Sitzung().Angemeldet);
    }
    // The import window on the screen with the file read.
    void ImportZeigt(const fs::path& datei) {
        EreignisseAbarbeiten();
        SicherungenAbwarten();
        EreignisseAbarbeiten();
        ASSERT_TRUE(Import().isVisible());
        EXPECT_EQ(Import().Dateiedt->text(), Q(datei));
        EXPECT_TRUE(Import().lblZeichensatz->text().startsWith(QStringLiteral("Zeichensatz: ")));
        EXPECT_TRUE(Import().btnVorschau->isEnabled());
        EXPECT_TRUE(Skript->Meldungen.empty());
    }

    fs::path Laufzeit, Csv, Kvtml;
};

TEST(DateiArgumente, NenntDieDateiAbsolut) {
    const QString hier = QDir::currentPath();
    struct Fall {
        QStringList argumente;
        QString datei;
    };
    const std::vector<Fall> faelle = {
        {{}, {}},
        {{QStringLiteral("woerter.csv")}, hier + QStringLiteral("/woerter.csv")},
        {{QStringLiteral("/tmp/a b.kvtml")}, QStringLiteral("/tmp/a b.kvtml")},
        {{QStringLiteral("-x"), QStringLiteral("/tmp/a.csv")}, QStringLiteral("/tmp/a.csv")},
        {{QStringLiteral("--"), QStringLiteral("-a.csv")}, hier + QStringLiteral("/-a.csv")},
        {{QStringLiteral("file:///tmp/a%20b.csv")}, QStringLiteral("/tmp/a b.csv")},
        {{QStringLiteral("file://localhost/tmp/a.csv")}, QStringLiteral("/tmp/a.csv")},
        {{QStringLiteral("file://rechner/tmp/a.csv")}, {}},
        {{QStringLiteral("")}, {}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.argumente.join(QStringLiteral(" ")).toStdString());
        EXPECT_EQ(DateiAusArgumenten(fall.argumente), fall.datei);
    }
}

TEST_F(DateienTest, NurEineImportdateiWirdGenommen) {
    fs::create_directory(Umgebung->Wurzel / "ordner.csv");
    DateiSchreiben(Umgebung->Wurzel / "notiz.txt", "a;b\n");
    DateiSchreiben(Umgebung->Wurzel / "GROSS.TSV", "a\tb\n");
    const auto lokal = [&](const char* name) { return QUrl::fromLocalFile(Q(Umgebung->Wurzel / name)); };
    struct Fall {
        const char* was;
        QList<QUrl> adressen;
        bool genommen;
    };
    const std::vector<Fall> faelle = {
        {"CSV", {lokal("woerter.csv")}, true},
        {"KVTML", {lokal("woerter.kvtml")}, true},
        {"TSV, groß geschrieben", {lokal("GROSS.TSV")}, true},
        {"eine Textdatei", {lokal("notiz.txt")}, false},
        {"ein Ordner", {lokal("ordner.csv")}, false},
        {"eine fehlende Datei", {lokal("fehlt.csv")}, false},
        {"zwei Dateien", {lokal("woerter.csv"), lokal("woerter.kvtml")}, false},
        {"eine Adresse im Netz", {QUrl(QStringLiteral("https://example.org/woerter.csv"))}, false},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        std::unique_ptr<QMimeData> daten(Adressen(fall.adressen));
        EXPECT_EQ(!ImportDateiAus(*daten).isEmpty(), fall.genommen);
    }
}

TEST_F(DateienTest, DieDateiWartetAufDieAnmeldung) {
    Programm->Dateien().Oeffnen(Q(Csv));
    EXPECT_EQ(ImportGeoeffnet(), 0);
    Anmelden();
    ImportZeigt(Csv);
    EXPECT_EQ(ImportGeoeffnet(), 1);
    EXPECT_TRUE(Programm->Dateien().Wartend().isEmpty());
}

TEST_F(DateienTest, EinOffenesFensterBleibtBisEsGeschlossenIst) {
    Anmelden();
    QDialog imWeg(Fenster().frmMain);
    imWeg.setWindowModality(Qt::ApplicationModal);
    imWeg.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &imWeg);
    Programm->Dateien().Oeffnen(Q(Kvtml));
    EreignisseAbarbeiten();
    EXPECT_EQ(ImportGeoeffnet(), 0);
    imWeg.hide();
    ImportZeigt(Kvtml);
    EXPECT_TRUE(Import().lblZeichensatz->text().endsWith(QStringLiteral("(KVTML)")));
}

TEST_F(DateienTest, EinOffenesImportfensterLiestDieNeueDatei) {
    Anmelden();
    Programm->Dateien().Oeffnen(Q(Kvtml));
    ImportZeigt(Kvtml);
    Programm->Dateien().Oeffnen(Q(Csv));
    ImportZeigt(Csv);
    EXPECT_EQ(ImportGeoeffnet(), 1);
}

TEST_F(DateienTest, AbgelegteDateien) {
    Anmelden();
    const std::unique_ptr<QMimeData> csv(Adressen({QUrl::fromLocalFile(Q(Csv))}));
    // Onto a button of the main window: it opens the import window with the file.
    EXPECT_TRUE(Ablegen(*Fenster().frmMain->btnStatistik, *csv));
    ImportZeigt(Csv);
    // Onto the import window's file name box: the file, not its address as text.
    const std::unique_ptr<QMimeData> kvtml(Adressen({QUrl::fromLocalFile(Q(Kvtml))}));
    EXPECT_TRUE(Ablegen(*Import().Dateiedt, *kvtml));
    ImportZeigt(Kvtml);
    // Refused everywhere, and nothing changes.
    DateiSchreiben(Umgebung->Wurzel / "notiz.txt", "a;b\n");
    const std::unique_ptr<QMimeData> fremd(
        Adressen({QUrl::fromLocalFile(Q(Umgebung->Wurzel / "notiz.txt"))}));
    const std::unique_ptr<QMimeData> netz(Adressen({QUrl(QStringLiteral("https://example.org/a.csv"))}));
    for (QWidget* ziel : {static_cast<QWidget*>(Import().Dateiedt), static_cast<QWidget*>(&Import()),
                          static_cast<QWidget*>(Fenster().frmMain)})
        for (const QMimeData* daten : {fremd.get(), netz.get()}) {
            SCOPED_TRACE(ziel->metaObject()->className());
            EXPECT_FALSE(Ablegen(*ziel, *daten));
        }
    EreignisseAbarbeiten();
    EXPECT_EQ(Import().Dateiedt->text(), Q(Kvtml));
    EXPECT_EQ(ImportGeoeffnet(), 1);
    // A text is still a text for a text field.
    QMimeData text;
    text.setText(QStringLiteral("Fach"));
    QDragEnterEvent hinein(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Import().edtFach->isEnabled() ? Import().edtFach : Import().Dateiedt, &hinein);
    EXPECT_TRUE(hinein.isAccepted());
}

// The real program, started with the file as a file manager starts it, hands it over and ends.
TEST_F(DateienTest, EinZweiterTrainerGibtSeineDateiDemErsten) {
    ASSERT_TRUE(Programm->Dateien().Lauschen());
    QProcess zweiter;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    zweiter.setProcessEnvironment(umgebung);
    zweiter.setWorkingDirectory(Q(Umgebung->Wurzel));
    zweiter.start(QStringLiteral(LERNQUIRL_PROGRAMM), {QStringLiteral("woerter.csv")});
    ASSERT_TRUE(zweiter.waitForStarted());
    QElapsedTimer uhr;
    uhr.start();
    while (zweiter.state() != QProcess::NotRunning && uhr.elapsed() < 20000) {
        EreignisseAbarbeiten();
        QThread::msleep(5);
    }
    if (zweiter.state() != QProcess::NotRunning) {
        zweiter.kill(); // it started on its own: the hand-over failed
        zweiter.waitForFinished();
        FAIL() << "the second trainer did not end";
    }
    EXPECT_EQ(zweiter.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(zweiter.exitCode(), 0);
    EreignisseAbarbeiten();
    // Not logged in yet: it waits for the login.
    EXPECT_EQ(Programm->Dateien().Wartend(), Q(Csv));
    Anmelden();
    ImportZeigt(Csv);
}

TEST_F(DateienTest, NurEinerLauschtUndEinVerwaisterSocketWeicht) {
    const QString name = UebergabeName(QString::fromStdString(Sitzung().Einstellungen.Speicherpfad));
    ASSERT_TRUE(name.startsWith(Q(Laufzeit) + QStringLiteral("/lernquirl-")));
    {
        // A socket file that no process listens on, as a killed trainer leaves it.
        const int verwaist = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un adresse{};
        adresse.sun_family = AF_UNIX;
        std::strncpy(adresse.sun_path, name.toLocal8Bit().constData(), sizeof adresse.sun_path - 1);
        ASSERT_EQ(bind(verwaist, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
        close(verwaist);
    }
    EXPECT_FALSE(Programm->Dateien().Uebergeben(Q(Csv)));
    ASSERT_TRUE(Programm->Dateien().Lauschen());
    TDateiOeffnen zweiter(Sitzung());
    EXPECT_FALSE(zweiter.Lauschen()); // the first one answers
}

// A socket folder that others may enter, or one that is not what it seems, is not used.
TEST_F(DateienTest, NurEinPrivaterOrdner) {
    const fs::path temp = Umgebung->Wurzel / "temp";
    fs::create_directory(temp);
    setenv("TMPDIR", temp.c_str(), 1);
    const QString eigen = Q(temp / ("lernquirl-" + std::to_string(geteuid())));
    const QString daten = QStringLiteral("/daten/");
    fs::permissions(Laufzeit, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    // The runtime folder is open to others: one of its own in the temporary folder instead.
    EXPECT_TRUE(UebergabeName(daten).startsWith(eigen + QStringLiteral("/lernquirl-")));
    EXPECT_EQ(fs::status(eigen.toStdString()).permissions() & fs::perms::all, fs::perms::owner_all);
    fs::permissions(eigen.toStdString(), fs::perms::all);
    EXPECT_EQ(UebergabeName(daten), QString());
    fs::remove(eigen.toStdString());
    fs::create_directory_symlink(Laufzeit, eigen.toStdString());
    fs::permissions(Laufzeit, fs::perms::owner_all);
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(UebergabeName(daten), QString()); // a link, even to a private folder
    EXPECT_FALSE(Programm->Dateien().Lauschen());
    EXPECT_FALSE(Programm->Dateien().Uebergeben(Q(Csv)));
    unsetenv("TMPDIR");
}

} // namespace
