// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/uSicherungFenster.h"

#include "store/uProtokoll.h"
#include "store/uSystem.h"
#include "store/uVokabelDatenbank.h"
#include "toolkit/uFensterHilfen.h"
#include "toolkit/uMeldung.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

using namespace std::chrono;

// So long the windows may wait without a sign; input meanwhile waits in the queue.
constexpr milliseconds Augenblick{200};
constexpr int Schritte = 1000;

const QString TextAnlegen = QStringLiteral("Sicherung wird angelegt …");

// The day's backup at login; at most one runs at a time.
std::unique_ptr<uSicherung::TLauf> Hintergrund;
// The day whose login backup is done or under way.
std::optional<local_days> AnmeldungErledigt;

// Waits for the end of a background job that is no longer Hintergrund, and logs how it went.
void HintergrundErgebnis(std::unique_ptr<uSicherung::TLauf> lauf) {
    const std::string fehler = lauf->Ergebnis();
    if (!fehler.empty())
        uProtokoll::Schreiben("Die Sicherung bei der Anmeldung konnte nicht angelegt werden: " + fehler);
}

// Looks now and then whether the background job has ended, to log how it went. Whoever waits for the job
// takes it out of Hintergrund first, so that it never ends under the feet of another.
void HintergrundBeobachten() {
    QTimer::singleShot(100, [] {
        if (!Hintergrund)
            return;
        if (Hintergrund->Fertig())
            HintergrundErgebnis(std::move(Hintergrund));
        else
            HintergrundBeobachten();
    });
}

void Abwarten(uSicherung::TLauf& lauf, const QString& text, QWidget* eltern) {
    if (lauf.Warten(Augenblick))
        return;
    TfrmFortschritt fenster(text, eltern);
    fenster.Setzen(lauf.Anteil());
    fenster.show();
    QEventLoop schleife;
    QTimer uhr;
    QObject::connect(&uhr, &QTimer::timeout, &schleife, [&] {
        fenster.Setzen(lauf.Anteil());
        if (lauf.Fertig())
            schleife.quit();
    });
    uhr.start(30);
    schleife.exec();
}

void HintergrundAbwarten(QWidget* eltern) {
    if (!Hintergrund)
        return;
    std::unique_ptr<uSicherung::TLauf> lauf = std::move(Hintergrund);
    Abwarten(*lauf, TextAnlegen, eltern);
    HintergrundErgebnis(std::move(lauf));
}

// Backups of a database in the per-user folder are for the owner's eyes only.
bool ImBenutzerOrdner(const std::string& datenbankpfad) {
    const std::string ordner = uSystem::BenutzerDatenOrdner() + "/";
    return datenbankpfad.compare(0, ordner.size(), ordner) == 0;
}

bool NeuesteJuengerAls(const std::string& ordner, uSicherung::TZeit jetzt, minutes abstand) {
    const std::vector<uSicherung::TSicherung> sicherungen = uSicherung::SicherungenNachNamen(ordner);
    return !sicherungen.empty() && sicherungen.front().Zeit <= jetzt &&
           jetzt - sicherungen.front().Zeit < abstand;
}

} // namespace

uSicherung::TSicherungsAuftrag SicherungsAuftrag(const TVokabelDatenbank& datenbank,
                                                 TSicherungsAnlass anlass) {
    uSicherung::TSicherungsAuftrag auftrag;
    auftrag.Datenbankpfad = datenbank.Datenbankpfad;
    auftrag.Anlass = anlass;
    auftrag.Zeit = uSicherung::Jetzt();
    auftrag.NurFuerBesitzer = ImBenutzerOrdner(datenbank.Datenbankpfad);
    return auftrag;
}

void SicherungBeiAnmeldung(const TVokabelDatenbank& datenbank) {
    const uSicherung::TSicherungsAuftrag auftrag = SicherungsAuftrag(datenbank, TSicherungsAnlass::Anmeldung);
    const local_days heute = floor<days>(auftrag.Zeit);
    if (Hintergrund && Hintergrund->Fertig())
        HintergrundErgebnis(std::move(Hintergrund));
    if (AnmeldungErledigt == heute || Hintergrund)
        return;
    AnmeldungErledigt = heute;
    Hintergrund = std::make_unique<uSicherung::TLauf>([auftrag](const uSicherung::TFortschritt& fortschritt) {
        const std::string ordner = uSicherung::SicherungsOrdner(auftrag.Datenbankpfad);
        if (uSicherung::AnmeldeSicherungVom(ordner, auftrag.Zeit))
            return;
        uSicherung::SicherungAnlegen(auftrag, fortschritt);
        const std::vector<std::string> fehler = uSicherung::Aufraeumen(ordner, auftrag.Zeit);
        if (!fehler.empty())
            throw std::runtime_error("Alte Sicherungen bleiben: " + fehler.front());
    });
    HintergrundBeobachten();
}

bool SicherungVorAenderung(TSicherungsAnlass anlass, const TVokabelDatenbank& datenbank, QWidget* eltern) {
    HintergrundAbwarten(eltern);
    const uSicherung::TSicherungsAuftrag auftrag = SicherungsAuftrag(datenbank, anlass);
    const std::string ordner = uSicherung::SicherungsOrdner(auftrag.Datenbankpfad);
    if (anlass == TSicherungsAnlass::Verwaltung &&
        NeuesteJuengerAls(ordner, auftrag.Zeit, uSicherung::VerwaltungsAbstand))
        return true;
    const std::string fehler = MitFortschritt(
        TextAnlegen,
        [auftrag](const uSicherung::TFortschritt& f) { uSicherung::SicherungAnlegen(auftrag, f); }, eltern);
    if (fehler.empty()) {
        // Before a restore the backup to be restored must not go: the rotation follows the restore.
        if (anlass != TSicherungsAnlass::Wiederherstellung)
            for (const std::string& rest : uSicherung::Aufraeumen(ordner, auftrag.Zeit))
                uProtokoll::Schreiben("Alte Sicherung bleibt: " + rest);
        return true;
    }
    uProtokoll::Schreiben("Die Sicherung konnte nicht angelegt werden: " + fehler);
    QString grund = QString::fromStdString(fehler);
    while (grund.endsWith(QLatin1Char('.')))
        grund.chop(1);
    return Meldung(QStringLiteral("Die Sicherung konnte nicht angelegt werden: %1. Trotzdem fortfahren?")
                       .arg(grund),
                   QStringLiteral("Sicherung"), TSymbol::Warnung, TKnoepfe::JaNein, eltern,
                   TAntwort::Nein) == TAntwort::Ja;
}

std::string MitFortschritt(const QString& text, uSicherung::TLauf::TArbeit arbeit, QWidget* eltern) {
    HintergrundAbwarten(eltern);
    uSicherung::TLauf lauf(std::move(arbeit));
    Abwarten(lauf, text, eltern);
    return lauf.Ergebnis();
}

void SicherungenAbwarten() {
    if (Hintergrund)
        HintergrundErgebnis(std::move(Hintergrund));
}

TfrmFortschritt::TfrmFortschritt(const QString& text, QWidget* eltern) : QDialog(eltern) {
    setWindowTitle(QStringLiteral("Sicherung"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(360, 88);
    lblText = new QLabel(text, this);
    lblText->setGeometry(16, 12, 328, 24);
    pbFortschritt = new QProgressBar(this);
    pbFortschritt->setGeometry(16, 44, 328, 24);
    pbFortschritt->setRange(0, Schritte);
    if (eltern)
        UeberFensterMitte(*this, *eltern->window());
}

void TfrmFortschritt::Setzen(double anteil) {
    pbFortschritt->setValue(static_cast<int>(std::clamp(anteil, 0.0, 1.0) * Schritte));
}

void TfrmFortschritt::reject() {}

void TfrmFortschritt::closeEvent(QCloseEvent* ereignis) {
    ereignis->ignore();
}
