// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uSicherungen.h"

#include "store/uProtokoll.h"
#include "store/uVokabelDatenbank.h"
#include "toolkit/uAnker.h"
#include "toolkit/uFensterHilfen.h"
#include "toolkit/uHilfe.h"
#include "toolkit/uMeldung.h"
#include "toolkit/uModal.h"
#include "trainer/uSicherungFenster.h"
#include "trainer/uSitzung.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Fills a table with the backups found for the open database and puts the chosen one in its place.
// Table and vector share one numbering: SicherungenAnzeigen writes both together, and
// btnWiederherstellenClick uses the current row as index into Sicherungen. A restore then runs as
// a chain of callbacks: question, backup of the present state, restore with progress,
// NachWiederherstellung. That last step either lists the folder again or logs out and ends the
// dialog with Wiederhergestellt, on which the button made by SicherungenKnopfAnlegen closes the
// settings dialog too.
enum TSpalte { spZeit, spAnlass, spGroesse, spBenutzer, spEintraege, SpaltenAnzahl };

// A negative count stands for a backup whose content could not be counted: -1 gives "nicht
// lesbar", while 0 is a real count and gives "0".
QString Anzahl(int64_t anzahl) {
    return anzahl < 0 ? QStringLiteral("nicht lesbar") : QString::number(anzahl);
}

// The list and the restore question both take their time text from here, so the user meets the
// same wording in both.
QString Zeitpunkt(const uSicherung::TSicherung& sicherung) {
    return QString::fromStdString(uSicherung::ZeitAlsText(sicherung.Zeit));
}

} // namespace

// Builds and connects the controls only; the rows come with FormShow. The session is kept as a
// reference and must outlive the window.
TfrmSicherungen::TfrmSicherungen(TSitzung& sitzung, QWidget* eltern) : TFormular(eltern), Sitzung(sitzung) {
    setWindowTitle(QStringLiteral("Sicherungen"));
    resize(680, 368);

    Label1 = Ueberschrift(QStringLiteral("Sicherungen"), QRect(8, 8, 140, 24), this);
    lblOrdner = new QLabel(this);
    lblOrdner->setGeometry(16, 40, 656, 18);
    lblOrdner->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Verankern(lblOrdner, AnkerLinks | AnkerOben | AnkerRechts);

    grdSicherungen = new QTableWidget(0, SpaltenAnzahl, this);
    grdSicherungen->setAccessibleName(QStringLiteral("Liste der Sicherungen"));
    grdSicherungen->setGeometry(8, 64, 664, 248);
    grdSicherungen->setHorizontalHeaderLabels({QStringLiteral("Datum und Uhrzeit"), QStringLiteral("Anlass"),
                                               QStringLiteral("Größe"), QStringLiteral("Benutzer"),
                                               QStringLiteral("Einträge")});
    grdSicherungen->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at most, because a restore takes exactly one backup, the one in the current row.
    grdSicherungen->setSelectionMode(QAbstractItemView::SingleSelection);
    grdSicherungen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSicherungen->setWordWrap(false);
    grdSicherungen->verticalHeader()->hide();
    // The reason takes what the others leave: no text is cut off and nothing scrolls sideways.
    for (int spalte = 0; spalte < SpaltenAnzahl; ++spalte)
        grdSicherungen->horizontalHeader()->setSectionResizeMode(
            spalte, spalte == spAnlass ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    grdSicherungen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Verankern(grdSicherungen, AnkerLinks | AnkerOben | AnkerRechts | AnkerUnten);

    btnWiederherstellen =
        Knopf(this, QStringLiteral("Wiederherstellen"), QRect(8, 320, 200, 40),
              QStringLiteral("Ersetzt die Vokabeln durch den Stand der gewählten Sicherung."));
    Verankern(btnWiederherstellen, AnkerLinks | AnkerUnten);
    btnZurueck = Knopf(this, QStringLiteral("<= Zurück"), QRect(472, 320, 200, 40));
    Verankern(btnZurueck, AnkerRechts | AnkerUnten);
    ReturnNurAufKnopf(*this);
    // Leaving the list loses nothing.
    EscapeWie(btnZurueck);
    HilfeTaste(*this, QStringLiteral("sicherungen"));
    Tabreihenfolge({grdSicherungen, btnWiederherstellen, btnZurueck});

    connect(btnWiederherstellen, &QPushButton::clicked, this,
            MitBericht(this, &TfrmSicherungen::btnWiederherstellenClick));
    connect(btnZurueck, &QPushButton::clicked, this, MitBericht(this, &TfrmSicherungen::btnZurueckClick));
    // currentRow() is -1 while no row is current, which disables the button.
    connect(grdSicherungen, &QTableWidget::itemSelectionChanged, this,
            MitBericht([this] { btnWiederherstellen->setEnabled(grdSicherungen->currentRow() >= 0); }));
}

void TfrmSicherungen::FormShow() {
    // The constructor allows a null parent; without one there is no window to centre over.
    if (parentWidget())
        UeberFensterMitte(*this, *parentWidget()->window());
    SicherungenAnzeigen();
    grdSicherungen->setFocus();
}

// Runs at each showing and again after a failed restore, so it must replace whatever rows an
// earlier call left.
void TfrmSicherungen::SicherungenAnzeigen() {
    Ordner = uSicherung::SicherungsOrdner(Sitzung.DB.Datenbankpfad);
    Sicherungen = uSicherung::SicherungenAuflisten(Ordner);
    const QString ordner = QString::fromStdString(Ordner);
    lblOrdner->setText(Sicherungen.empty() ? QStringLiteral("Noch keine Sicherungen in %1").arg(ordner)
                                           : QStringLiteral("Ordner: %1").arg(ordner));
    lblOrdner->setToolTip(ordner);
    // clearContents() drops the cells but keeps the column headings, which are set only once, in
    // the constructor.
    grdSicherungen->clearContents();
    grdSicherungen->setRowCount(static_cast<int>(Sicherungen.size()));
    const QLocale sprache;
    for (int zeile = 0; zeile < grdSicherungen->rowCount(); ++zeile) {
        const uSicherung::TSicherungsInhalt& s = Sicherungen[static_cast<std::size_t>(zeile)];
        grdSicherungen->setItem(zeile, spZeit, NurLeseZelle(Zeitpunkt(s), false));
        grdSicherungen->setItem(
            zeile, spAnlass, NurLeseZelle(QString::fromStdString(uSicherung::AnlassText(s.Anlass)), false));
        // The traditional format counts in steps of 1024 with one decimal: 1536 bytes are shown as
        // 1.5 kB, with the decimal sign of the user's locale.
        grdSicherungen->setItem(zeile, spGroesse,
                                NurLeseZelle(sprache.formattedDataSize(static_cast<qint64>(s.Groesse), 1,
                                                                       QLocale::DataSizeTraditionalFormat),
                                             true));
        grdSicherungen->setItem(zeile, spBenutzer, NurLeseZelle(Anzahl(s.Benutzer), true));
        grdSicherungen->setItem(zeile, spEintraege, NurLeseZelle(Anzahl(s.Eintraege), true));
    }
    grdSicherungen->resizeRowsToContents();
    if (!Sicherungen.empty())
        grdSicherungen->selectRow(0);
    // Set here as well as in the selection handler: with an empty list, or with row 0 already
    // selected, no selection change need be signalled.
    btnWiederherstellen->setEnabled(!Sicherungen.empty());
}

void TfrmSicherungen::btnWiederherstellenClick() {
    const int zeile = grdSicherungen->currentRow();
    if (zeile < 0 || zeile >= static_cast<int>(Sicherungen.size()))
        return;
    // A copy, so that nothing below depends on the vector, which SicherungenAnzeigen replaces.
    const uSicherung::TSicherungsInhalt sicherung = Sicherungen[static_cast<std::size_t>(zeile)];
    const QString stand = Zeitpunkt(sicherung);
    if (Meldung(QStringLiteral(
                    "Soll der Stand vom %1 wiederhergestellt werden?\nAlle Änderungen seither gehen "
                    "verloren. Der jetzige Stand wird vorher gesichert, danach melden Sie sich neu an.")
                    .arg(stand),
                QStringLiteral("Wiederherstellen?"), TSymbol::Warnung, TKnoepfe::JaNein, this,
                TAntwort::Nein) != TAntwort::Ja)
        return;
    // The name is appended without a separator, so Ordner must already end in one.
    const std::string pfad = Ordner + sicherung.Name;
    // The steps may run after this method has returned, hence path and time text are captured by
    // value.
    Sitzung.Sicherungen.VorAenderung(TSicherungsAnlass::Wiederherstellung, this, [this, pfad, stand] {
        // The work gets only copies of the two paths, not the window; the window is touched again
        // in the closing callback.
        Sitzung.Sicherungen.MitFortschritt(
            QStringLiteral("Sicherung wird wiederhergestellt …"),
            [pfad, datenbank = Sitzung.DB.Datenbankpfad](const uSicherung::TFortschritt& f) {
                uSicherung::Wiederherstellen(pfad, datenbank, f);
            },
            this, [this, stand](const std::string& fehler) { NachWiederherstellung(stand, fehler); });
    });
}

void TfrmSicherungen::NachWiederherstellung(const QString& stand, const std::string& fehler) {
    // An empty text means success. On failure the user stays logged in and the window stays open.
    if (!fehler.empty()) {
        Meldung(QStringLiteral("Die Sicherung konnte nicht wiederhergestellt werden: %1")
                    .arg(QString::fromStdString(fehler)),
                QStringLiteral("Wiederherstellen"), TSymbol::Fehler, TKnoepfe::OK, this);
        // The backup made just before the restore may have added a file, so the folder is read
        // again.
        SicherungenAnzeigen();
        return;
    }
    // Tidying up waits for a successful restore. What cannot be removed is only logged and does
    // not hold up the logout.
    for (const std::string& rest : uSicherung::Aufraeumen(Ordner, uSicherung::Jetzt()))
        uProtokoll::Schreiben("Alte Sicherung bleibt: " + rest);
    // Every window reads the database anew once the user has logged in again.
    Sitzung.Abmelden();
    // Shown after the logout, so the user's lock is already released while the message waits for
    // its answer.
    Meldung(
        QStringLiteral("Der Stand vom %1 ist wiederhergestellt. Bitte melden Sie sich neu an.").arg(stand),
        QStringLiteral("Wiederhergestellt"), TSymbol::Information, TKnoepfe::OK, this);
    // The value 2 differs from QDialog's Rejected (0) and Accepted (1), so the caller can tell a
    // restore from a plain close.
    done(Wiederhergestellt);
}

void TfrmSicherungen::btnZurueckClick() {
    // Ends with Rejected, which leaves the settings window open.
    reject();
}

// The click handler holds both references, so dialog and session must live as long as the button
// can be clicked.
QPushButton* SicherungenKnopfAnlegen(QDialog& einstellungen, TSitzung& sitzung, QWidget* tabVorher) {
    QPushButton* knopf =
        Knopf(&einstellungen, QStringLiteral("Sicherungen ..."), QRect(201, 6, 108, 28),
              QStringLiteral("Zeigt die Sicherungen der Vokabeln und stellt eine wieder her."));
    knopf->setObjectName(QStringLiteral("btnSicherungen"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Return could then open
    // the list.
    knopf->setAutoDefault(false);
    Verankern(knopf, AnkerRechts | AnkerOben);
    QWidget::setTabOrder(tabVorher, knopf);
    QObject::connect(knopf, &QPushButton::clicked, &einstellungen, MitBericht([&einstellungen, &sitzung] {
                         TfrmSicherungen fenster(sitzung, &einstellungen);
                         if (ModalZeigen(fenster) == TfrmSicherungen::Wiederhergestellt)
                             einstellungen.reject();
                     }));
    return knopf;
}
