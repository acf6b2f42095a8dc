// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uDateiOeffnen.h"

#include "csv/uKvtml.h"
#include "store/uGrenzen.h"
#include "store/uUtils.h"
#include "toolkit/uAnwendung.h"
#include "trainer/uBenutzerWahl.h"
#include "trainer/uFenster.h"
#include "trainer/uImport.h"
#include "trainer/uMain.h"
#include "trainer/uSitzung.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The answer of a trainer that has taken a file.
constexpr char Genommen = '1';

// A file address of this computer; one that names another computer is no file here.
QString LokaleDatei(QUrl adresse) {
    if (!adresse.isLocalFile() ||
        !(adresse.host().isEmpty() || adresse.host() == QStringLiteral("localhost")))
        return {};
    adresse.setHost({});
    return adresse.toLocalFile();
}

QString LokalerPfad(const QString& argument) {
    return argument.startsWith(QStringLiteral("file:")) ? LokaleDatei(QUrl(argument)) : argument;
}

// A folder that only this account may enter: its own, no link, no access for group or others.
bool IstPrivat(const QByteArray& pfad) {
    struct stat st {};
    return !pfad.isEmpty() && lstat(pfad.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

QString PrivaterOrdner() {
    const QByteArray laufzeit = qgetenv("XDG_RUNTIME_DIR");
    if (IstPrivat(laufzeit))
        return QFile::decodeName(laufzeit);
    const QByteArray eigen = QFile::encodeName(QDir::tempPath()) + "/lernquirl-" +
                             QByteArray::number(static_cast<qulonglong>(geteuid()));
    // One that is there already, made by anyone, is checked like any other.
    mkdir(eigen.constData(), 0700);
    return IstPrivat(eigen) ? QFile::decodeName(eigen) : QString();
}

// The other end of a connection runs under this account.
bool GleicherBenutzer(const QLocalSocket& verbindung) {
    ucred gegenueber{};
    socklen_t laenge = sizeof gegenueber;
    return getsockopt(static_cast<int>(verbindung.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &gegenueber,
                      &laenge) == 0 &&
           laenge == sizeof gegenueber && gegenueber.uid == geteuid();
}

class TDateiAblage : public QObject {
public:
    TDateiAblage(QWidget& fenster, std::function<void(const QString&)> bei)
        : QObject(&fenster), Bei(std::move(bei)) {}

protected:
    bool eventFilter(QObject*, QEvent* ereignis) override {
        const QEvent::Type art = ereignis->type();
        if (art != QEvent::DragEnter && art != QEvent::DragMove && art != QEvent::Drop)
            return false;
        auto* ablage = static_cast<QDropEvent*>(ereignis);
        if (!ablage->mimeData() || !ablage->mimeData()->hasUrls())
            return false; // a text for a text field
        bool genommen = false;
        MitFehlerbericht([&] {
            const QString pfad = ImportDateiAus(*ablage->mimeData());
            if (pfad.isEmpty())
                return;
            ablage->setDropAction(Qt::CopyAction);
            ablage->accept();
            genommen = true;
            // After the drop: the import window opens modally, which must not happen while the file
            // manager still waits for the drop's end.
            if (art == QEvent::Drop)
                QTimer::singleShot(0, this, MitBericht([bei = Bei, pfad] { bei(pfad); }));
        });
        if (!genommen)
            ablage->ignore();
        return true;
    }

private:
    std::function<void(const QString&)> Bei;
};

} // namespace

QString DateiAusArgumenten(const QStringList& argumente) {
    QStringList dateien;
    bool optionen = true;
    for (const QString& argument : argumente) {
        if (optionen && argument == QStringLiteral("--"))
            optionen = false;
        else if (!(optionen && argument.startsWith(u'-')) && !argument.isEmpty())
            dateien << argument;
    }
    if (dateien.isEmpty())
        return {};
    const QString pfad = LokalerPfad(dateien.front());
    return pfad.isEmpty() ? QString() : QFileInfo(pfad).absoluteFilePath();
}

bool IstImportDatei(const QString& pfad) {
    const QFileInfo datei(pfad);
    const QString endung = datei.suffix().toLower();
    return datei.isFile() && (endung == QStringLiteral("csv") || endung == QStringLiteral("tsv") ||
                              IstKvtmlName(QFile::encodeName(pfad).toStdString()));
}

QString ImportDateiAus(const QMimeData& daten) {
    const QList<QUrl> adressen = daten.urls();
    const QString pfad = adressen.size() == 1 ? LokaleDatei(adressen.front()) : QString();
    return !pfad.isEmpty() && IstImportDatei(pfad) ? pfad : QString();
}

void DateiAblageAnnehmen(QWidget& fenster, std::function<void(const QString&)> bei) {
    auto* ablage = new TDateiAblage(fenster, std::move(bei));
    fenster.setAcceptDrops(true);
    fenster.installEventFilter(ablage);
    // A text field takes a drag itself before its window sees it, and would insert the file's address.
    for (QWidget* control : fenster.findChildren<QWidget*>())
        control->installEventFilter(ablage);
}

QString UebergabeName(const QString& datenordner) {
    const QString ordner = PrivaterOrdner();
    if (ordner.isEmpty())
        return {};
    QFileInfo daten(datenordner);
    const QString kanonisch =
        daten.canonicalFilePath().isEmpty() ? daten.absoluteFilePath() : daten.canonicalFilePath();
    const QByteArray merkmal =
        QCryptographicHash::hash(kanonisch.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return ordner + QStringLiteral("/lernquirl-") + QString::fromLatin1(merkmal);
}

TDateiOeffnen::TDateiOeffnen(TSitzung& sitzung, QObject* eltern) : QObject(eltern), Sitzung(sitzung) {
    // After the login has ended: the main window is on the screen then.
    connect(Sitzung.Fenster.frmMain, &TfrmMain::AnmeldungFertig, this,
            MitBericht([this] { QTimer::singleShot(0, this, MitBericht(this, &TDateiOeffnen::Zustellen)); }));
}

TDateiOeffnen::~TDateiOeffnen() = default;

QString TDateiOeffnen::Name() const {
    return UebergabeName(QString::fromStdString(Sitzung.Einstellungen.Speicherpfad));
}

void TDateiOeffnen::Oeffnen(const QString& pfad) {
    WartendePfad = pfad;
    Zustellen();
}

void TDateiOeffnen::Zustellen() {
    TFensterVerzeichnis& f = Sitzung.Fenster;
    // Before the login the file waits for it.
    if (WartendePfad.isEmpty() || !Sitzung.Angemeldet || !f.frmMain || !f.frmImport)
        return;
    // Another window (a review, a message, a progress) is not taken away from the user: the file waits for
    // it to close, and then for the next one.
    QWidget* vorn = QApplication::activeModalWidget();
    if (vorn && vorn != f.frmImport) {
        if (Beobachtet != vorn) {
            Beobachtet = vorn;
            new TNachEreignis(*vorn, QEvent::Hide, [this] {
                Beobachtet = nullptr;
                Zustellen();
            });
        }
        return;
    }
    const QString pfad = std::exchange(WartendePfad, QString());
    if (f.frmImport->isVisible()) {
        f.frmImport->raise();
        f.frmImport->activateWindow();
        f.frmImport->DateiWaehlen(pfad);
    } else {
        ImportMitDatei(*f.frmImport, pfad);
    }
}

void TDateiOeffnen::ImportMitDatei(TfrmImport& import, const QString& pfad) {
    // Showing the window starts it afresh; the file comes once it is on the screen.
    QTimer::singleShot(0, &import, MitBericht([&import, pfad] {
                           if (import.isVisible())
                               import.DateiWaehlen(pfad);
                       }));
    Sitzung.Fenster.frmMain->btnImportClick();
}

void TDateiOeffnen::NachVorn() {
    QWidget* vorn = QApplication::activeModalWidget();
    if (!vorn)
        vorn = Sitzung.Angemeldet ? static_cast<QWidget*>(Sitzung.Fenster.frmMain)
                                  : static_cast<QWidget*>(Sitzung.Fenster.frmBenutzerWahl);
    if (!vorn || !vorn->isVisible())
        return;
    vorn->setWindowState(vorn->windowState() & ~Qt::WindowMinimized);
    vorn->raise();
    vorn->activateWindow();
}

bool TDateiOeffnen::Uebergeben(const QString& pfad) const {
    const QString name = Name();
    if (name.isEmpty())
        return false;
    QLocalSocket verbindung;
    const int warten = static_cast<int>(uGrenzen::UebergabeWartezeit.count());
    verbindung.connectToServer(name);
    if (!verbindung.waitForConnected(warten) || !GleicherBenutzer(verbindung))
        return false;
    // The message is one line: a name with a line break in it stays with this trainer.
    const QByteArray nachricht = pfad.toUtf8() + '\n';
    if (pfad.contains(u'\n') || static_cast<std::size_t>(nachricht.size()) > uGrenzen::UebergabeBytes)
        return false;
    verbindung.write(nachricht);
    if (!verbindung.waitForBytesWritten(warten))
        return false;
    while (verbindung.bytesAvailable() == 0)
        if (!verbindung.waitForReadyRead(warten))
            return false;
    char antwort = 0;
    return verbindung.getChar(&antwort) && antwort == Genommen;
}

bool TDateiOeffnen::Lauschen() {
    const QString name = Name();
    if (name.isEmpty() || Server)
        return false;
    auto* server = new QLocalServer(this);
    if (!server->listen(name)) {
        // A socket left by a trainer that was killed answers nobody; one that answers belongs to a trainer
        // that runs.
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(static_cast<int>(uGrenzen::UebergabeWartezeit.count())) ||
            probe.error() != QLocalSocket::ConnectionRefusedError || !QLocalServer::removeServer(name) ||
            !server->listen(name)) {
            delete server;
            return false;
        }
    }
    Server = server;
    connect(Server, &QLocalServer::newConnection, this, MitBericht([this] {
                while (QLocalSocket* verbindung = Server->nextPendingConnection())
                    Annehmen(verbindung);
            }));
    return true;
}

void TDateiOeffnen::Annehmen(QLocalSocket* verbindung) {
    connect(verbindung, &QLocalSocket::disconnected, verbindung, &QObject::deleteLater);
    if (!GleicherBenutzer(*verbindung)) {
        verbindung->abort();
        verbindung->deleteLater();
        return;
    }
    connect(verbindung, &QLocalSocket::readyRead, this, MitBericht([this, verbindung] {
                if (!verbindung->canReadLine()) {
                    // A message longer than any path is no hand-over.
                    if (static_cast<std::size_t>(verbindung->bytesAvailable()) > uGrenzen::UebergabeBytes)
                        verbindung->abort();
                    return;
                }
                const QByteArray zeile = verbindung->readLine();
                const QString pfad = QString::fromUtf8(zeile).chopped(1);
                if (static_cast<std::size_t>(zeile.size()) > uGrenzen::UebergabeBytes ||
                    !QFileInfo(pfad).isAbsolute()) {
                    verbindung->abort();
                    return;
                }
                verbindung->putChar(Genommen);
                verbindung->flush();
                verbindung->disconnectFromServer();
                NachVorn();
                QTimer::singleShot(0, this, MitBericht([this, pfad] { Oeffnen(pfad); }));
            }));
}
