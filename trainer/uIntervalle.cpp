// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uIntervalle.h"

#include "store/uGrenzen.h"
#include "store/uUtils.h"
#include "store/uVokabelDatenbank.h"
#include "toolkit/uBildschirmleser.h"
#include "toolkit/uFensterHilfen.h"
#include "toolkit/uHilfe.h"
#include "toolkit/uMeldung.h"
#include "trainer/uHintergrund.h"
#include "trainer/uSitzung.h"

#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QTableWidget>

#include <cmath>

namespace {

// Shows one table row per box, joined from two sources: the intervals in the settings, which
// Heutige reads afresh at each use, and the optional Pruefung, which a background read delivers
// after the window is shown. Fuellen alone joins them; it runs from FormShow while Pruefung is
// empty, from Anzeigen once the result is in, and from spnZielChange for another percentage.
// Vorschlagen puts the suggestions into Pruefung, and btnUebernehmenClick takes them from there,
// so it relies on Fuellen having run for the share now chosen. The enum's order is that of the
// header texts given in the constructor.
enum TSpalte { spKartei, spHeute, spAntworten, spRichtig, spMedian, spVorschlag, SpaltenAnzahl };

// Only exactly 1 takes the singular: 0 gives "0 Tage", 14 gives "14 Tage".
QString Tage(int64_t tage) {
    return tage == 1 ? QStringLiteral("1 Tag") : QStringLiteral("%1 Tage").arg(tage);
}

// One decimal, with the comma of the window's German texts.
QString Dezimal(double zahl) {
    // QString::number writes a point whatever the system's locale, so replacing it is enough: 2.5
    // gives "2,5".
    return QString::number(zahl, 'f', 1).replace(u'.', u',');
}

// A span of real time: hours below a day, days above.
QString Zeitspanne(double tage) {
    // The unit is chosen before rounding: 0.5 gives "12,0 Std.", and 0.999 still gives "24,0
    // Std.", not "1,0 Tage".
    return tage < 1 ? QStringLiteral("%1 Std.").arg(Dezimal(tage * 24))
                    : QStringLiteral("%1 Tage").arg(Dezimal(tage));
}

QString Prozent(double anteil) {
    // Rounded to the nearest whole number: 0.846 gives "85 %".
    return QStringLiteral("%1 %").arg(std::lround(100 * anteil));
}

} // namespace

QTableWidget* NurLeseTabelle(QWidget* eltern, const QRect& lage, const QStringList& spalten) {
    // The grid gets its columns here but no rows; the caller sets the row count before it fills
    // cells. eltern owns the widget.
    auto* tabelle = new QTableWidget(0, static_cast<int>(spalten.size()), eltern);
    tabelle->setGeometry(lage);
    tabelle->setHorizontalHeaderLabels(spalten);
    tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabelle->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabelle->setWordWrap(false);
    tabelle->verticalHeader()->hide();
    // Without this scroll bar, columns wider than the grid could not be reached with the mouse, so
    // both windows set resize modes that stretch the text columns into the width left.
    tabelle->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return tabelle;
}

void ZelleSetzen(QTableWidget& tabelle, int zeile, int spalte, const QString& text, bool zahl, bool fett) {
    // Each call makes a new item. setItem below hands it to the table, which deletes the one it
    // replaces, so a grid can be refilled without clearing it, and bold type or a tooltip from the
    // earlier fill does not linger.
    QTableWidgetItem* zelle = NurLeseZelle(text, zahl);
    // A long text is cut to the column: the whole one shows where the mouse rests.
    if (!zahl)
        zelle->setToolTip(text);
    if (fett) {
        // Starting from the table's own font keeps its family and size, so that only the weight
        // differs.
        QFont schrift = tabelle.font();
        schrift.setBold(true);
        zelle->setFont(schrift);
    }
    tabelle.setItem(zeile, spalte, zelle);
}

TfrmIntervalle::TfrmIntervalle(TSitzung& sitzung, QWidget* eltern) : TFormular(eltern), Sitzung(sitzung) {
    setWindowTitle(QStringLiteral("Intervalle prüfen"));
    resize(680, 372);

    Label1 = Ueberschrift(QStringLiteral("Intervalle prüfen"), QRect(8, 8, 190, 24), this);
    lblZiel =
        Beschriftung(QStringLiteral("Angestrebter Anteil richtiger Antworten:"), QRect(8, 44, 280, 22), this);
    spnZiel = new QSpinBox(this);
    spnZiel->setGeometry(296, 40, 88, 26);
    // The range comes before the value, because a QSpinBox clamps a value to the range it has at
    // that moment.
    spnZiel->setRange(uGrenzen::MinZielProzent, uGrenzen::MaxZielProzent);
    spnZiel->setSingleStep(1);
    spnZiel->setSuffix(QStringLiteral(" %"));
    // Set while valueChanged is still unconnected: spnZielChange fills the grid, which does not
    // exist yet at this point.
    spnZiel->setValue(uGrenzen::StandardZielProzent);
    Benennen(*spnZiel, *lblZiel);

    strgrdKarteien =
        NurLeseTabelle(this, QRect(8, 76, 664, 186),
                       {QStringLiteral("Kartei"), QStringLiteral("Abstand heute"),
                        QStringLiteral("Antworten"), QStringLiteral("Richtig"),
                        QStringLiteral("Zeit seit dem letzten Mal (Median)"), QStringLiteral("Vorschlag")});
    // The rows are fixed here once; Fuellen only replaces their cells.
    strgrdKarteien->setRowCount(PruefKarteien);
    for (int spalte = 0; spalte < SpaltenAnzahl; ++spalte)
        strgrdKarteien->horizontalHeader()->setSectionResizeMode(
            spalte, spalte == spMedian ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    Benennen(*strgrdKarteien, QStringLiteral("Karteien"));

    lblHinweis = new QLabel(this);
    lblHinweis->setGeometry(8, 268, 664, 48);
    lblHinweis->setWordWrap(true);
    lblHinweis->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    btnZuruck = Knopf(this, QStringLiteral("<= Zurück"), QRect(8, 324, 200, 40));
    btnUebernehmen = Knopf(this, QStringLiteral("Übernehmen"), QRect(472, 324, 200, 40),
                           QStringLiteral("Schreibt die vorgeschlagenen Abstände in die Einstellungen."));
    Leser = new THintergrundLeser(Sitzung.DB, this);

    Tabreihenfolge({spnZiel, strgrdKarteien, btnUebernehmen, btnZuruck});
    ReturnNurAufKnopf(*this);
    EscapeWie(btnZuruck);
    HilfeTaste(*this, QStringLiteral("intervalle"));
    connect(spnZiel, &QSpinBox::valueChanged, this, MitBericht(this, &TfrmIntervalle::spnZielChange));
    connect(btnUebernehmen, &QPushButton::clicked, this,
            MitBericht(this, &TfrmIntervalle::btnUebernehmenClick));
    connect(btnZuruck, &QPushButton::clicked, this, MitBericht(this, &TfrmIntervalle::btnZuruckClick));
}

TKarteiAbstaende TfrmIntervalle::Heutige() const {
    // The settings count boxes from 1, the array from 0: box 1 stands at index 0.
    TKarteiAbstaende heutige{};
    for (int k = 1; k <= PruefKarteien; ++k)
        heutige[static_cast<std::size_t>(k - 1)] = Sitzung.Einstellungen.GibKarteiAbstand(k);
    return heutige;
}

void TfrmIntervalle::FormShow() {
    if (parentWidget())
        UeberFensterMitte(*this, *parentWidget()->window());
    // Dropped before Fuellen, which then blanks the figures and disables btnUebernehmen; otherwise
    // the results of the last showing would stand there, ready to be adopted, while new ones are
    // read.
    Pruefung.reset();
    Fuellen();
    lblHinweis->setText(QStringLiteral("Die Antworten werden gelesen …"));
    // A long history takes a moment to read and fit; the curves do not depend on the share aimed at.
    Leser->Lesen(
        [](TVokabelDatenbank& db) { return uVergessenskurve::Auswerten(db.GibIntervallAntworten()); },
        [this](const uVergessenskurve::TPruefung& pruefung) { Anzeigen(pruefung); });
    spnZiel->setFocus();
}

void TfrmIntervalle::hideEvent(QHideEvent* ereignis) {
    TFormular::hideEvent(ereignis);
    // A spontaneous hide comes from the window system, as when the window is minimised, and the
    // read goes on. Only a hide by the program itself, such as closing, calls it off.
    if (!ereignis->spontaneous())
        MitFehlerbericht([this] { Leser->Abbrechen(); });
}

void TfrmIntervalle::Anzeigen(const uVergessenskurve::TPruefung& pruefung) {
    // A copy is kept because Fuellen writes suggestions into it, again for each share chosen.
    Pruefung = pruefung;
    Fuellen();
}

void TfrmIntervalle::Fuellen() {
    // Vorschlagen has to run before the loop, which reads each box's Vorschlag. The spin box holds
    // percent and the call takes a fraction: 90 becomes 0.9.
    const TKarteiAbstaende heutige = Heutige();
    if (Pruefung)
        uVergessenskurve::Vorschlagen(*Pruefung, heutige, spnZiel->value() / 100.0);
    bool geaendert = false;
    for (int zeile = 0; zeile < PruefKarteien; ++zeile) {
        const auto k = static_cast<std::size_t>(zeile);
        ZelleSetzen(*strgrdKarteien, zeile, spKartei, QStringLiteral("Kartei %1").arg(zeile + 1), false,
                    false);
        ZelleSetzen(*strgrdKarteien, zeile, spHeute, Tage(heutige[k]), true, false);
        // Until the figures are in, the remaining columns are overwritten with empty cells; the
        // box and today's interval need only the settings and are already shown.
        if (!Pruefung) {
            for (int spalte = spAntworten; spalte < SpaltenAnzahl; ++spalte)
                ZelleSetzen(*strgrdKarteien, zeile, spalte, QString(), false, false);
            continue;
        }
        const TKarteiPruefung& p = (*Pruefung)[k];
        ZelleSetzen(*strgrdKarteien, zeile, spAntworten, QString::number(p.Antworten), true, false);
        // Without answers there is neither a share nor a median, so both cells show a dash instead
        // of a misleading 0.
        ZelleSetzen(*strgrdKarteien, zeile, spRichtig,
                    p.Antworten > 0 ? Prozent(p.Anteil()) : QStringLiteral("–"), true, false);
        ZelleSetzen(*strgrdKarteien, zeile, spMedian,
                    p.Antworten > 0 ? Zeitspanne(p.MedianTage) : QStringLiteral("–"), true, false);
        // A suggestion equal to today's interval does not count: 4 against 4 stays plain, 6
        // against 4 turns bold. One differing row is enough to enable the button and choose the
        // first hint text, so all three agree.
        const bool anders = p.Vorschlag && *p.Vorschlag != heutige[k];
        geaendert = geaendert || anders;
        ZelleSetzen(*strgrdKarteien, zeile, spVorschlag,
                    p.Vorschlag ? Tage(*p.Vorschlag) : QStringLiteral("zu wenige Antworten"),
                    p.Vorschlag.has_value(), anders);
    }
    btnUebernehmen->setEnabled(geaendert);
    // The hint stays untouched here; FormShow sets its own text for the time of reading.
    if (!Pruefung)
        return;
    lblHinweis->setText(
        geaendert
            ? QStringLiteral("Fett: ein anderer Abstand, nach dem Sie im Mittel %1 % der Vokabeln der "
                             "Kartei noch wissen. Gezählt sind die Antworten der Abfrage.")
                  .arg(spnZiel->value())
            : QStringLiteral("Kein anderer Abstand vorgeschlagen: Jede Kartei braucht dafür mindestens %1 "
                             "Antworten der Abfrage.")
                  .arg(uGrenzen::MinPruefAntworten));
}

void TfrmIntervalle::spnZielChange() {
    Fuellen();
}

void TfrmIntervalle::btnUebernehmenClick() {
    if (!Pruefung)
        return;
    const TKarteiAbstaende heutige = Heutige();
    const TKarteiAbstaende neu = uVergessenskurve::Uebernehmen(*Pruefung, heutige);
    QStringList aenderungen;
    for (int k = 1; k <= PruefKarteien; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        // Only boxes whose interval would really change are listed, for example "Kartei 2: 5 Tage
        // statt 3 Tage".
        if (neu[i] != heutige[i])
            aenderungen
                << QStringLiteral("Kartei %1: %2 statt %3").arg(k).arg(Tage(neu[i]), Tage(heutige[i]));
    }
    if (Meldung(QStringLiteral(
                    "Sollen die vorgeschlagenen Abstände in die Einstellungen übernommen werden?\n\n") +
                    aenderungen.join(QStringLiteral("\n")),
                QStringLiteral("Intervalle prüfen"), TSymbol::Frage, TKnoepfe::JaNein, this) != TAntwort::Ja)
        return;
    // As the settings window's "Speichern": the object every review date is computed with, then its file,
    // which the reminder reads.
    for (int k = 1; k <= PruefKarteien; ++k)
        Sitzung.Einstellungen.SetKarteiAbstand(k, neu[static_cast<std::size_t>(k - 1)]);
    Sitzung.Einstellungen.Speichern();
    // accept also hides the window, so hideEvent runs here just as it does after btnZuruck.
    accept();
}

void TfrmIntervalle::btnZuruckClick() {
    close();
}
