// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uLernverlauf.h"

#include "store/uGrenzen.h"
#include "store/uSystem.h"
#include "store/uVokabelDatenbank.h"
#include "toolkit/uBalkendiagramm.h"
#include "toolkit/uBildschirmleser.h"
#include "toolkit/uFensterHilfen.h"
#include "toolkit/uHilfe.h"
#include "toolkit/uModal.h"
#include "trainer/uAbfrage.h"
#include "trainer/uHintergrund.h"
#include "trainer/uIntervalle.h"
#include "trainer/uSitzung.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <numeric>

namespace {

// The column of the hard words beside the charts.
constexpr int SchwierigeBreite = 340;

QString Datum(double tag) {
    return QString::fromStdString(uSystem::DatumAlsText(tag));
}

QString Kartei(int kartei) {
    return QStringLiteral("Kartei %1").arg(kartei);
}

// The texts of the bars that are not empty, for the description.
QString Aufzaehlung(const std::vector<TBalken>& balken) {
    // All parts of a bar are added, so a day with 0 right and 3 wrong answers is still named.
    QStringList texte;
    for (const TBalken& b : balken)
        if (std::accumulate(b.Teile.begin(), b.Teile.end(), 0.0) > 0)
            texte << b.Text;
    return texte.join(QStringLiteral("; "));
}

// Every box gets a bar and a place in the description, even with no entries; box k is read from
// index k - 1. Aufzaehlung is not used here because it would leave the empty boxes out.
void KarteienZeigen(TBalkendiagramm& diagramm, const TLernverlauf& z) {
    std::vector<TBalken> balken;
    for (int k = 1; k <= KarteiAnzahl; ++k) {
        const auto anzahl = static_cast<double>(z.ProKartei[static_cast<std::size_t>(k - 1)]);
        // Box 3 with 120 entries gives the value 120 and the texts "3", "120" and "Kartei 3: 120
        // Vokabeln". The format 'f' with 0 decimals matters because the count is a double: the
        // default format would turn 1234567 into "1.23457e+06".
        balken.push_back({{anzahl},
                          QString::number(k),
                          QString::number(anzahl, 'f', 0),
                          QStringLiteral("%1: %2 Vokabeln").arg(Kartei(k)).arg(anzahl, 0, 'f', 0)});
    }
    QStringList texte;
    for (const TBalken& b : balken)
        texte << b.Text;
    diagramm.Setzen(balken, texte.join(QStringLiteral("; ")));
}

void QuoteZeigen(TBalkendiagramm& diagramm, const TLernverlauf& z) {
    std::vector<TBalken> balken;
    QStringList texte;
    for (int k = 1; k <= KarteiAnzahl; ++k) {
        const TAntworten& a = z.ProKarteiVorher[static_cast<std::size_t>(k - 1)];
        // The bar for a box without answers is prepared first: a dash instead of "0 %", which
        // would read as if every answer had been wrong.
        TBalken b{
            {0}, QString::number(k), QStringLiteral("–"), Kartei(k) + QStringLiteral(": keine Antworten")};
        // This check also keeps the division below from having 0 as its divisor.
        if (a.Gesamt() > 0) {
            // The bar keeps the exact share and only the text is rounded: 2 right of 3 draws 66.67
            // and reads "67 %".
            const double anteil = 100.0 * static_cast<double>(a.Richtig) / static_cast<double>(a.Gesamt());
            const QString prozent = QStringLiteral("%1 %").arg(std::lround(anteil));
            b = {{anteil},
                 QString::number(k),
                 prozent,
                 QStringLiteral("%1: %2 richtig (%3 von %4)")
                     .arg(Kartei(k), prozent)
                     .arg(a.Richtig)
                     .arg(a.Gesamt())};
        }
        texte << b.Text;
        balken.push_back(b);
    }
    diagramm.Setzen(balken, texte.join(QStringLiteral("; ")), 100);
}

void FaelligZeigen(TBalkendiagramm& diagramm, const TLernverlauf& z) {
    std::vector<TBalken> balken;
    int64_t summe = 0;
    // Index 0 is today and includes what is overdue, so its text differs from that of the later
    // days, whose date is Heute plus the index.
    for (int tag = 0; tag < VorschauTage; ++tag) {
        const int64_t anzahl = z.Faellig[static_cast<std::size_t>(tag)];
        summe += anzahl;
        const QString wann = tag == 0 ? QStringLiteral("heute") : Datum(z.Heute + tag);
        const QString text = tag == 0 ? QStringLiteral("heute mit den überfälligen: %1 fällig").arg(anzahl)
                                      : QStringLiteral("%1: %2 fällig").arg(wann).arg(anzahl);
        // Only positions 0, 7, 14 and so on carry a date, as a label under each day would not fit.
        // A day with nothing due has no number either, but its full text remains.
        balken.push_back({{static_cast<double>(anzahl)},
                          tag % 7 == 0 ? wann : QString(),
                          anzahl > 0 ? QString::number(anzahl) : QString(),
                          text});
    }
    // The description opens with the sum and then names only the days on which something is due.
    // The 30 is written out in these texts, apart from VorschauTage, so the two have to be changed
    // together.
    diagramm.Setzen(balken, QStringLiteral("Zusammen %1 in 30 Tagen. ").arg(summe) + Aufzaehlung(balken), 0,
                    QStringLiteral("In den nächsten 30 Tagen ist nichts fällig."));
}

void AntwortenZeigen(TBalkendiagramm& diagramm, const TLernverlauf& z) {
    std::vector<TBalken> balken;
    TAntworten summe;
    for (int i = 0; i < RueckblickTage; ++i) {
        const TAntworten& a = z.ProTag[static_cast<std::size_t>(i)];
        summe.Richtig += a.Richtig;
        summe.Falsch += a.Falsch;
        // ProTag runs from the oldest day to today: i = 0 is RueckblickTage - 1 days ago, and the
        // last index gives Heute itself.
        const double tag = z.Heute - (RueckblickTage - 1) + i;
        const bool zuletzt = i == RueckblickTage - 1;
        const QString wann = zuletzt ? QStringLiteral("heute") : Datum(tag);
        // The two values follow the order of the series set in the constructor, right before
        // wrong. Dates are labelled counting back from today, at 0, 30 and 60 days, so that the
        // last bar is labelled whatever the length of the period.
        balken.push_back(
            {{static_cast<double>(a.Richtig), static_cast<double>(a.Falsch)},
             (RueckblickTage - 1 - i) % 30 == 0 ? wann : QString(),
             QString(),
             QStringLiteral("%1: %2 richtig, %3 falsch").arg(wann).arg(a.Richtig).arg(a.Falsch)});
    }
    diagramm.Setzen(balken,
                    QStringLiteral("Zusammen %1 richtig, %2 falsch. ").arg(summe.Richtig).arg(summe.Falsch) +
                        Aufzaehlung(balken),
                    0, QStringLiteral("In den letzten 90 Tagen noch keine Antworten."));
}

} // namespace

// Only builds and connects the controls; the figures come with FormShow. The layouts decide the
// positions, which is why the rectangles given to the buttons start at 0, 0 and their sizes are
// fixed separately.
TfrmLernverlauf::TfrmLernverlauf(TSitzung& sitzung, QWidget* eltern) : TFormular(eltern), Sitzung(sitzung) {
    setWindowTitle(QStringLiteral("Lernverlauf"));
    // The charts fill the window and leave no room: the hard words take a column of their own beside them,
    // which keeps the charts' 820 pixels.
    resize(820 + SchwierigeBreite + 8, 700);

    Label1 = new QLabel(QStringLiteral("Lernverlauf"), this);
    UeberschriftSchrift(*Label1);
    lblSerie = new QLabel(this);
    Fett(*lblSerie);
    // One series, shared by the two charts that count entries. The number of series matches the
    // number of values each bar is given: one here, two for the answers per day.
    const std::vector<std::pair<QString, TFarbton>> anzahl = {
        {QStringLiteral("Vokabeln"), TFarbton::Neutral}};
    dgrKarteien = new TBalkendiagramm(QStringLiteral("Vokabeln pro Kartei"), anzahl, this);
    dgrQuote = new TBalkendiagramm(QStringLiteral("Richtige Antworten je Kartei, letzte 90 Tage (%)"),
                                   {{QStringLiteral("richtig"), TFarbton::Richtig}}, this);
    dgrFaellig = new TBalkendiagramm(
        QStringLiteral("Fällig in den nächsten 30 Tagen (heute mit den überfälligen)"), anzahl, this);
    dgrAntworten = new TBalkendiagramm(
        QStringLiteral("Antworten pro Tag, letzte 90 Tage"),
        {{QStringLiteral("richtig"), TFarbton::Richtig}, {QStringLiteral("falsch"), TFarbton::Falsch}}, this);
    btnZuruck = Knopf(this, QStringLiteral("<= Zurück"), QRect(0, 0, 200, 40));
    btnZuruck->setFixedSize(200, 40);
    Leser = new THintergrundLeser(Sitzung.DB, this);

    // The two charts by box share the first row; the two by day have many more bars and span both
    // columns.
    auto* gitter = new QGridLayout;
    gitter->addWidget(dgrKarteien, 0, 0);
    gitter->addWidget(dgrQuote, 0, 1);
    gitter->addWidget(dgrFaellig, 1, 0, 1, 2);
    gitter->addWidget(dgrAntworten, 2, 0, 1, 2);
    btnIntervalle = Knopf(this, QStringLiteral("Intervalle prüfen"), QRect(0, 0, 200, 40),
                          QStringLiteral("Vergleicht die Abstände der Karteien mit Ihren Antworten."));
    btnIntervalle->setFixedSize(200, 40);

    lblSchwierige = new QLabel(QStringLiteral("Schwierige Vokabeln"), this);
    Fett(*lblSchwierige);
    strgrdSchwierige =
        NurLeseTabelle(this, QRect(),
                       {QStringLiteral("Bekannt"), QStringLiteral("Fremd"), QStringLiteral("Falsch"),
                        QStringLiteral("Richtig"), QStringLiteral("Kartei")});
    strgrdSchwierige->setFixedWidth(SchwierigeBreite);
    // The two word columns share the width that the narrow number columns leave. Long words are
    // cut there, and ZelleSetzen gives them a tooltip with the whole text.
    for (int spalte = 0; spalte < strgrdSchwierige->columnCount(); ++spalte)
        strgrdSchwierige->horizontalHeader()->setSectionResizeMode(
            spalte, spalte < 2 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    Benennen(*strgrdSchwierige, *lblSchwierige,
             QStringLiteral("Die Vokabeln mit den meisten falschen Antworten der letzten 90 Tage"));
    lblKeineSchwierigen = new QLabel(this);
    lblKeineSchwierigen->setWordWrap(true);
    lblKeineSchwierigen->setFixedWidth(SchwierigeBreite);
    btnAbfragen = Knopf(this, QStringLiteral("Diese abfragen"), QRect(0, 0, SchwierigeBreite, 40),
                        QStringLiteral("Fragt genau diese Vokabeln in einem Vokabeltest ab."));
    btnAbfragen->setFixedSize(SchwierigeBreite, 40);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(btnIntervalle);
    knoepfe->addStretch();
    knoepfe->addWidget(btnZuruck);
    auto* spalte = new QVBoxLayout;
    spalte->addWidget(Label1);
    spalte->addWidget(lblSerie);
    spalte->addLayout(gitter, 1);
    spalte->addLayout(knoepfe);
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(lblSchwierige);
    rechts->addWidget(strgrdSchwierige, 1);
    rechts->addWidget(lblKeineSchwierigen);
    rechts->addWidget(btnAbfragen);
    // Only the chart side has a stretch factor, so a wider window widens the charts while the hard
    // words keep their fixed width.
    auto* fenster = new QHBoxLayout(this);
    fenster->setContentsMargins(8, 8, 8, 8);
    fenster->setSpacing(8);
    fenster->addLayout(spalte, 1);
    fenster->addLayout(rechts);

    Tabreihenfolge({dgrKarteien, dgrQuote, dgrFaellig, dgrAntworten, btnZuruck, btnIntervalle,
                    strgrdSchwierige, btnAbfragen});
    ReturnNurAufKnopf(*this);
    EscapeWie(btnZuruck);
    HilfeTaste(*this, QStringLiteral("lernverlauf"));
    connect(btnZuruck, &QPushButton::clicked, this, MitBericht(this, &TfrmLernverlauf::btnZuruckClick));
    connect(btnIntervalle, &QPushButton::clicked, this,
            MitBericht(this, &TfrmLernverlauf::btnIntervalleClick));
    connect(btnAbfragen, &QPushButton::clicked, this, MitBericht(this, &TfrmLernverlauf::btnAbfragenClick));
}

void TfrmLernverlauf::FormShow() {
    // The figures of a large collection and its history take a moment to read; what the window showed
    // before is no longer true meanwhile.
    lblSerie->clear();
    const QString gelesen = QStringLiteral("Die Zahlen werden gelesen …");
    // Each chart is emptied and given the same sentence twice, as its description and as the text
    // for a chart without bars.
    for (TBalkendiagramm* diagramm : {dgrKarteien, dgrQuote, dgrFaellig, dgrAntworten})
        diagramm->Setzen({}, gelesen, 0, gelesen);
    Lesen();
    btnZuruck->setFocus();
}

// Shared by FormShow and btnAbfragenClick. Only FormShow empties the charts first; after a test
// they keep their bars until the new figures arrive, while the hard words are emptied at once in
// both cases.
void TfrmLernverlauf::Lesen() {
    // Emptying the list also disables btnAbfragen, so no test can be started from entries that are
    // about to be replaced.
    SchwierigeZeigen({});
    // Has to follow SchwierigeZeigen: with an empty list that method shows the label and writes
    // that no word was wrong often enough, which is not known yet.
    lblKeineSchwierigen->setText(QStringLiteral("Die Zahlen werden gelesen …"));
    Leser->Lesen([](TVokabelDatenbank& db) { return db.GibLernverlauf(); },
                 [this](const TLernverlauf& zahlen) { Anzeigen(zahlen); });
}

void TfrmLernverlauf::hideEvent(QHideEvent* ereignis) {
    TFormular::hideEvent(ereignis);
    // A window that is merely minimised gets a spontaneous hide event and goes on reading; closing
    // it ends the read.
    if (!ereignis->spontaneous())
        MitFehlerbericht([this] { Leser->Abbrechen(); });
}

void TfrmLernverlauf::Anzeigen(const TLernverlauf& zahlen) {
    QString serie = QStringLiteral("Tage in Folge gelernt: %1").arg(zahlen.Serie);
    // The last element of ProTag is today. A streak of 5 with no answer today yet reads "Tage in
    // Folge gelernt: 5 (heute noch keine Abfrage)"; a streak of 0 gets no addition.
    if (zahlen.Serie > 0 && zahlen.ProTag.back().Gesamt() == 0)
        serie += QStringLiteral(" (heute noch keine Abfrage)");
    lblSerie->setText(serie);
    KarteienZeigen(*dgrKarteien, zahlen);
    QuoteZeigen(*dgrQuote, zahlen);
    FaelligZeigen(*dgrFaellig, zahlen);
    AntwortenZeigen(*dgrAntworten, zahlen);
    SchwierigeZeigen(zahlen.Schwierige);
}

void TfrmLernverlauf::SchwierigeZeigen(const std::vector<TSchwierigeVokabel>& schwierige) {
    // Schwierige holds the VokNr of each row in the order shown. It is rebuilt together with the
    // grid, so that btnAbfragenClick asks exactly the words the user sees.
    Schwierige.clear();
    // clearContents removes the cells but keeps the column heads, which are set only once, in the
    // constructor.
    strgrdSchwierige->clearContents();
    strgrdSchwierige->setRowCount(static_cast<int>(schwierige.size()));
    for (int zeile = 0; zeile < strgrdSchwierige->rowCount(); ++zeile) {
        const TSchwierigeVokabel& v = schwierige[static_cast<std::size_t>(zeile)];
        Schwierige.push_back(v.VokNr);
        ZelleSetzen(*strgrdSchwierige, zeile, 0, QString::fromStdString(v.Bekannt), false, false);
        ZelleSetzen(*strgrdSchwierige, zeile, 1, QString::fromStdString(v.Fremd), false, false);
        ZelleSetzen(*strgrdSchwierige, zeile, 2, QString::number(v.Falsch), true, false);
        ZelleSetzen(*strgrdSchwierige, zeile, 3, QString::number(v.Richtig), true, false);
        ZelleSetzen(*strgrdSchwierige, zeile, 4, QString::number(v.Kartei), true, false);
    }
    lblKeineSchwierigen->setText(
        schwierige.empty() ? QStringLiteral("Keine Vokabel war in den letzten 90 Tagen %1-mal falsch.")
                                 .arg(uGrenzen::MinSchwierigFalsch)
                           : QString());
    // The label and the button are opposites: an empty list shows the explanation and disables the
    // test, any entry does the reverse.
    lblKeineSchwierigen->setVisible(schwierige.empty());
    btnAbfragen->setEnabled(!schwierige.empty());
}

void TfrmLernverlauf::btnIntervalleClick() {
    ModalZeigen(*Sitzung.Fenster.frmIntervalle);
}

// A vocabulary test of exactly the entries listed, as the test's set-up window starts one; afterwards the
// figures tell what the test changed.
void TfrmLernverlauf::btnAbfragenClick() {
    // An empty list would produce "IN ()" in the query below.
    if (Schwierige.empty())
        return;
    // Joins the numbers with commas: 3, 17 and 42 give "3, 17, 42". They are integers, so the text
    // needs no quoting.
    std::string liste;
    for (const int32_t vokNr : Schwierige)
        liste += (liste.empty() ? "" : ", ") + std::to_string(vokNr);
    // The query and the mode are handed over through the shared session, so both are set before
    // the test window opens.
    Sitzung.AbfrageSQL = "SELECT * FROM <benutzer> WHERE VokNr IN (" + liste + ")";
    Sitzung.Modus = TModus::Vokabeltest;
    ModalZeigen(*Sitzung.Fenster.frmAbfrage);
    Lesen();
}

void TfrmLernverlauf::btnZuruckClick() {
    close();
}
