// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uVerwaltung.h"

#include "store/uProtokoll.h"
#include "store/uSystem.h"
#include "store/uVokabelDatenbank.h"
#include "toolkit/uAnker.h"
#include "toolkit/uBildschirmleser.h"
#include "toolkit/uDatumFeld.h"
#include "toolkit/uFensterHilfen.h"
#include "toolkit/uHilfe.h"
#include "toolkit/uMeldung.h"
#include "toolkit/uModal.h"
#include "trainer/uHintergrund.h"
#include "trainer/uSicherungFenster.h"
#include "trainer/uSitzung.h"
#include "trainer/uVerwaltungModell.h"
#include "trainer/uVokabelBearbeiten.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace {

// The database column behind a column of the grid, a sort choice or a search choice.
const char* Spaltenfeld(int spalte) {
    return Feldnamen[VerwaltungsSpalten[static_cast<std::size_t>(spalte)]];
}

QLabel* NeuesLabel(QWidget* eltern, const char* text, int x, int y, int b, int h) {
    return Beschriftung(QString::fromUtf8(text), QRect(x, y, b, h), eltern);
}

// "1." and "2." before the two sort fields.
QLabel* NummerLabel(QWidget* eltern, const char* text, int y) {
    QLabel* label = NeuesLabel(eltern, text, 118, y, 15, 16);
    label->setFont(FetteSchrift(13));
    NichtAbschneiden(*label);
    return label;
}

QComboBox* NeueSortierliste(QWidget* eltern, int index, int x, int y) {
    QComboBox* liste = FesteAuswahl(eltern);
    for (int spalte = 0; spalte < FeldAnzahl; ++spalte)
        liste->addItem(VerwaltungsSpaltentitel(spalte));
    liste->setCurrentIndex(index);
    liste->setGeometry(x, y, 168, 25);
    return liste;
}

// Free text with a drop-down list; a typed text is used as it is, not added to the list.
QComboBox* NeueEingabeliste(QWidget* eltern, int x, int y) {
    QComboBox* liste = FreieAuswahl(eltern);
    liste->setGeometry(x, y, 144, 27);
    return liste;
}

// What a screen reader says of the controls: the label beside each (the number before a sort box, the
// heading for the grid).
void ControlsBenennen(TfrmVerwaltung& f) {
    Benennen(*f.cbbSortieren1, *f.Label2, QStringLiteral("Sortieren nach: erstes Feld"));
    Benennen(*f.cbbSortieren2, *f.Label3, QStringLiteral("Sortieren nach: zweites Feld"));
    Benennen(*f.cbbSuche, *f.Label4);
    f.ckbSortieren1->setAccessibleName(QStringLiteral("Absteigend (erste Sortierung)"));
    f.ckbSortieren2->setAccessibleName(QStringLiteral("Absteigend (zweite Sortierung)"));
    Benennen(*f.edtSuche, *f.Label5, QStringLiteral("Der gesuchte Text"));
    Benennen(*f.strgrdListe, *f.lblUeberschrift);
    for (auto [control, label] : {std::pair<QWidget*, QLabel*>{f.cbbFach, f.Label6},
                                  {f.cbbKategorie, f.Label7},
                                  {f.spnKartei, f.Label8},
                                  {f.dtedtAbfrage, f.Label9}})
        Benennen(*control, *label);
}

} // namespace

TfrmVerwaltung::TfrmVerwaltung(TSitzung& sitzung, QWidget* eltern) : TFormular(eltern), Sitzung(sitzung) {
    setWindowTitle(QStringLiteral("Verwaltung"));
    resize(930, 505);
    setMinimumSize(770, 315);
    setSizeGripEnabled(false);
    ObenAufbauen();
    UntenAufbauen();
    ReihenfolgeSetzen();
    ControlsBenennen(*this);
    Verbinden();
    EscapeWie(btnZurueck, {cbbFach, cbbKategorie, dtedtAbfrage});
    HilfeTaste(*this, QStringLiteral("verwaltung"));
    Kurztaste(*this, QKeySequence::Find, *edtSuche);
}

TfrmVerwaltung::~TfrmVerwaltung() {
    Modell->Leeren();
}

void TfrmVerwaltung::ObenAufbauen() {
    lblUeberschrift = Ueberschrift(QStringLiteral("Verwaltung"), QRect(8, 8, 126, 23), this);

    Panel1 = new QFrame(this);
    Panel1->setFrameShape(QFrame::Box);
    Panel1->setFrameShadow(QFrame::Plain);
    Panel1->setLineWidth(1);
    Panel1->setGeometry(8, 40, 914, 66);
    Label1 = NeuesLabel(Panel1, "Sortieren nach:", 8, 10, 98, 15);
    Label2 = NummerLabel(Panel1, "1.", 10);
    cbbSortieren1 = NeueSortierliste(Panel1, 0, 136, 5);
    ckbSortieren1 = new QCheckBox(QStringLiteral("Absteigend"), Panel1);
    ckbSortieren1->setGeometry(304, 8, 95, 22);
    Label3 = NummerLabel(Panel1, "2.", 40);
    cbbSortieren2 = NeueSortierliste(Panel1, 1, 136, 33);
    ckbSortieren2 = new QCheckBox(QStringLiteral("Absteigend"), Panel1);
    ckbSortieren2->setGeometry(304, 34, 95, 22);
    Label4 = NeuesLabel(Panel1, "Suchen in:", 416, 10, 67, 15);
    cbbSuche = FesteAuswahl(Panel1);
    for (int spalte = 0; spalte < VerwaltungsTextSpalten; ++spalte)
        cbbSuche->addItem(VerwaltungsSpaltentitel(spalte));
    cbbSuche->setCurrentIndex(2);
    cbbSuche->setGeometry(488, 5, 200, 25);
    Label5 = NeuesLabel(Panel1, "nach:", 447, 40, 36, 15);
    edtSuche = new QLineEdit(Panel1);
    edtSuche->setGeometry(488, 35, 200, 20);
    Verankern(Panel1, AnkerLinks | AnkerOben | AnkerRechts);

    strgrdListe = new QTableView(this);
    Modell = new TVerwaltungModell(this);
    Leser = new THintergrundLeser(Sitzung.DB, this);
    strgrdListe->setModel(Modell);
    NurLeseRaster(*strgrdListe, {100, 100, 200, 200, 50, 120, 120}, 8);
    strgrdListe->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The column headings get a selection of their own that stays empty: with the table's, each paint asks
    // for every heading whether all its rows are marked, row by row, 85 ms with a million rows marked. Only
    // whole rows are marked here, so a heading never shows a column as marked anyway.
    strgrdListe->horizontalHeader()->setSelectionModel(new QItemSelectionModel(Modell, strgrdListe));
    // Tab leaves the grid for the next control instead of walking through its cells.
    strgrdListe->setTabKeyNavigation(false);
    strgrdListe->setGeometry(8, 112, 914, 256);
    Verankern(strgrdListe, AnkerLinks | AnkerOben | AnkerRechts | AnkerUnten);
}

void TfrmVerwaltung::UntenAufbauen() {
    const unsigned untenLinks = AnkerLinks | AnkerUnten;
    Label10 = NeuesLabel(this, "Einzelne Vokabel:", 8, 376, 109, 15);
    btnVokabelAendern = Knopf(this, QStringLiteral("Vokabel bearbeiten"), QRect(8, 403, 136, 40));
    Label6 = NeuesLabel(this, "Fach:", 160, 376, 34, 15);
    cbbFach = NeueEingabeliste(this, 160, 397);
    btnFach = Knopf(this, QStringLiteral("Fach setzen"), QRect(160, 430, 144, 25));
    Label7 = NeuesLabel(this, "Kategorie:", 312, 376, 65, 15);
    cbbKategorie = NeueEingabeliste(this, 312, 397);
    btnKategorie = Knopf(this, QStringLiteral("Kategorie setzen"), QRect(312, 430, 144, 25));
    Label8 = NeuesLabel(this, "Kartei:", 464, 376, 41, 15);
    spnKartei = new QSpinBox(this);
    spnKartei->setRange(1, KarteiAnzahl);
    spnKartei->setValue(1);
    spnKartei->setGeometry(464, 400, 144, 20);
    btnKartei = Knopf(this, QStringLiteral("Kartei setzen"), QRect(464, 430, 144, 25));
    Label9 = NeuesLabel(this, "Abfragedatum:", 616, 376, 94, 15);
    dtedtAbfrage = new TDatumFeld(this);
    dtedtAbfrage->setGeometry(616, 400, 120, 20);
    btnAbfrage = Knopf(this, QStringLiteral("Abfragedatum setzen"), QRect(616, 430, 144, 25));
    for (QWidget* control : std::initializer_list<QWidget*>{
             Label10, btnVokabelAendern, Label6, cbbFach, btnFach, Label7, cbbKategorie, btnKategorie, Label8,
             spnKartei, btnKartei, Label9, dtedtAbfrage, btnAbfrage})
        Verankern(control, untenLinks);
    btnZurueck = Knopf(this, QStringLiteral("<= Zurück"), QRect(687, 459, 240, 40));
    Verankern(btnZurueck, AnkerRechts | AnkerUnten);
    // Return in the search field must not press a button.
    ReturnNurAufKnopf(*this);
}

void TfrmVerwaltung::ReihenfolgeSetzen() {
    Tabreihenfolge({strgrdListe, cbbSortieren1, cbbSortieren2, cbbSuche, edtSuche, ckbSortieren1,
                    ckbSortieren2, btnZurueck, dtedtAbfrage, btnAbfrage, btnVokabelAendern, cbbFach, btnFach,
                    cbbKategorie, btnKategorie, btnKartei, spnKartei});
}

void TfrmVerwaltung::Verbinden() {
    connect(cbbSortieren1, &QComboBox::currentIndexChanged, this,
            MitBericht(this, &TfrmVerwaltung::cbbSortieren1Change));
    connect(cbbSortieren2, &QComboBox::currentIndexChanged, this,
            MitBericht(this, &TfrmVerwaltung::cbbSortieren1Change));
    connect(ckbSortieren1, &QCheckBox::toggled, this, MitBericht(this, &TfrmVerwaltung::ckbSortieren1Change));
    connect(ckbSortieren2, &QCheckBox::toggled, this, MitBericht(this, &TfrmVerwaltung::ckbSortieren1Change));
    connect(cbbSuche, &QComboBox::currentIndexChanged, this,
            MitBericht(this, &TfrmVerwaltung::cbbSucheChange));
    SuchPause = new QTimer(this);
    SuchPause->setSingleShot(true);
    SuchPause->setInterval(SuchPauseMs);
    connect(edtSuche, &QLineEdit::textChanged, SuchPause, qOverload<>(&QTimer::start));
    connect(SuchPause, &QTimer::timeout, this, MitBericht(this, &TfrmVerwaltung::cbbSucheChange));
    // The view reports double clicks on rows only; one below the last row must answer as well.
    strgrdListe->viewport()->installEventFilter(this);
    connect(btnVokabelAendern, &QPushButton::clicked, this,
            MitBericht(this, &TfrmVerwaltung::btnVokabelAendernClick));
    connect(btnFach, &QPushButton::clicked, this, MitBericht(this, &TfrmVerwaltung::btnFachClick));
    connect(btnKategorie, &QPushButton::clicked, this, MitBericht(this, &TfrmVerwaltung::btnKategorieClick));
    connect(btnKartei, &QPushButton::clicked, this, MitBericht(this, &TfrmVerwaltung::btnKarteiClick));
    connect(btnAbfrage, &QPushButton::clicked, this, MitBericht(this, &TfrmVerwaltung::btnAbfrageClick));
    connect(btnZurueck, &QPushButton::clicked, this, MitBericht(this, &TfrmVerwaltung::btnZurueckClick));
}

bool TfrmVerwaltung::eventFilter(QObject* ziel, QEvent* ereignis) {
    if (ziel == strgrdListe->viewport() && ereignis->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(ereignis)->button() == Qt::LeftButton) {
        // The first click has marked what the double click is about; the view must not take the second
        // one as a new click on a grid that the edit may have reloaded meanwhile.
        MitFehlerbericht([this] { strgrdListeDblClick(); });
        return true;
    }
    return QDialog::eventFilter(ziel, ereignis);
}

void TfrmVerwaltung::FormShow() {
    // A search typed just before the window closed is not applied: every showing starts with none.
    SuchPause->stop();
    SortierKlausel.clear();
    SuchKlausel.clear();
    SortierungAendern();
    VokabelnLaden(true);
    dtedtAbfrage->SetDatum(uSystem::Heute());
    cbbSortieren1->setFocus();
}

void TfrmVerwaltung::SortierungAendern() {
    auto schluessel = [](const QComboBox* liste, const QCheckBox* absteigend) {
        return TSortSchluessel{VerwaltungsSpalten[static_cast<std::size_t>(liste->currentIndex())],
                               absteigend->isChecked()};
    };
    Sortierung = {schluessel(cbbSortieren1, ckbSortieren1), schluessel(cbbSortieren2, ckbSortieren2)};
    SortierKlausel = Sortierung.Klausel();
}

void TfrmVerwaltung::SucheAendern() {
    const std::string muster = "%" + edtSuche->text().toStdString() + "%";
    SuchKlausel = std::string("WHERE ") + Spaltenfeld(cbbSuche->currentIndex()) + " LIKE " + SqlText(muster);
}

std::string TfrmVerwaltung::Abfrage() const {
    return "SELECT * FROM <benutzer> " + SuchKlausel + " " + SortierKlausel;
}

void TfrmVerwaltung::VokabelnLaden(bool mitListen) {
    // The grid lets go of the rows first: should the query fail, it shows an empty list.
    Modell->Leeren();
    Ansicht.reset();
    // Counted and the first rows read off the windows' thread: a search or an order that no index serves
    // reads the whole table for them. The view then reads its further pages on the windows' own database.
    // The lists of subjects and categories in the order shown read the rows as well: with them. A search
    // whose first page the index of the order finds shows it at once; the count and the lists follow.
    Leser->Lesen(
        [suche = SuchKlausel, sortierung = Sortierung, mitListen](TVokabelDatenbank& db) {
            auto ansicht = std::make_shared<TVokabelAnsicht>(db, suche, sortierung);
            if (ansicht->ErsteSeiteLesen()) {
                ansicht->Zeile(0);
                return std::make_pair(ansicht, TListen());
            }
            return GanzLesen(std::move(ansicht), mitListen);
        },
        [this, mitListen](const std::pair<std::shared_ptr<TVokabelAnsicht>, TListen>& gelesen) {
            gelesen.first->Umziehen(Sitzung.DB);
            Ansicht = gelesen.first;
            ListeAnzeigen();
            if (gelesen.second)
                ListenZeigen(gelesen.second->first, gelesen.second->second);
            if (Ansicht->Vorlaeufig())
                ErgaenzenLesen(mitListen);
        });
}

std::pair<std::shared_ptr<TVokabelAnsicht>, TfrmVerwaltung::TListen>
TfrmVerwaltung::GanzLesen(std::shared_ptr<TVokabelAnsicht> ansicht, bool mitListen) {
    if (ansicht->Anzahl() > 0)
        ansicht->Zeile(0);
    TListen listen;
    if (mitListen)
        listen = ansicht->FaecherUndKategorien();
    return {std::move(ansicht), std::move(listen)};
}

// The count behind the scroll bar (and the lists) of a search whose first page is shown: read whole by a
// view of its own, and handed to the view shown, unless the grid was read anew or changed meanwhile. A newer
// read stops this one.
void TfrmVerwaltung::ErgaenzenLesen(bool mitListen) {
    Leser->Lesen(
        [suche = SuchKlausel, sortierung = Sortierung, mitListen](TVokabelDatenbank& db) {
            return GanzLesen(std::make_shared<TVokabelAnsicht>(db, suche, sortierung), mitListen);
        },
        [this, ansicht = Ansicht](const std::pair<std::shared_ptr<TVokabelAnsicht>, TListen>& gelesen) {
            if (Ansicht != ansicht)
                return;
            Ansicht->Ergaenzen(*gelesen.first);
            Modell->Ergaenzt();
            if (gelesen.second)
                ListenZeigen(gelesen.second->first, gelesen.second->second);
        });
}

void TfrmVerwaltung::ListeAnzeigen() {
    Modell->Anzeigen(Ansicht.get());
}

void TfrmVerwaltung::ListenZeigen(const TStringArray& faecher, const TStringArray& kategorien) {
    ListeFuellen(*cbbFach, faecher, 0);
    ListeFuellen(*cbbKategorie, kategorien, 0);
    FelderGemerkt();
}

TVokabelAnsicht::TBloecke TfrmVerwaltung::MarkierteBloecke() const {
    std::vector<std::pair<int64_t, int64_t>> bereiche;
    for (const QItemSelectionRange& bereich : strgrdListe->selectionModel()->selection())
        bereiche.emplace_back(bereich.top(), bereich.bottom());
    std::sort(bereiche.begin(), bereiche.end());
    // Ranges that touch or overlap are one block.
    TVokabelAnsicht::TBloecke bloecke;
    for (const auto& [von, bis] : bereiche) {
        if (!bloecke.empty() && von <= bloecke.back().second + 1)
            bloecke.back().second = std::max(bloecke.back().second, bis);
        else
            bloecke.emplace_back(von, bis);
    }
    return bloecke;
}

TVokabelListe TfrmVerwaltung::GibMarkierteVokabeln() {
    TVokabelListe markiert;
    if (!Ansicht)
        return markiert;
    for (const auto& [von, bis] : MarkierteBloecke())
        for (auto& vokabel : Ansicht->Zeilen(von, bis))
            markiert.push_back(std::move(vokabel));
    return markiert;
}

void TfrmVerwaltung::cbbSortieren1Change() {
    SortierungAendern();
    VokabelnLaden();
}

void TfrmVerwaltung::ckbSortieren1Change() {
    cbbSortieren1Change();
}

void TfrmVerwaltung::SucheAusfuehren() {
    if (SuchPause->isActive())
        cbbSucheChange();
}

void TfrmVerwaltung::cbbSucheChange() {
    SucheAendernUndLaden(false);
}

void TfrmVerwaltung::SucheAendernUndLaden(bool mitListen) {
    // The search text as it stands now is applied: a pause still waited for is over.
    SuchPause->stop();
    if (edtSuche->text().isEmpty())
        SuchKlausel.clear();
    else
        SucheAendern();
    VokabelnLaden(mitListen);
}

void TfrmVerwaltung::strgrdListeDblClick() {
    btnVokabelAendernClick();
}

void TfrmVerwaltung::btnVokabelAendernClick() {
    int64_t anzahl = 0;
    for (const auto& [von, bis] : MarkierteBloecke())
        anzahl += bis - von + 1;
    // Counted first: the entries are read only for a single row.
    TVokabelListe markiert = anzahl == 1 ? GibMarkierteVokabeln() : TVokabelListe();
    if (markiert.size() != 1) {
        Meldung(
            QStringLiteral("Sie können nur eine Vokabel ändern. Dazu muss genau eine Zeile markiert werden."),
            QStringLiteral("Fehler beim Bearbeiten"), TSymbol::Fehler, TKnoepfe::OK, this);
        return;
    }
    uProtokoll::Schreiben("Folgende Vokabel ist markiert:" + std::to_string(markiert.front()->VokNr));
    Sitzung.Fenster.frmVokabelBearbeiten->Vokabel = markiert.front().get();
    ModalZeigen(*Sitzung.Fenster.frmVokabelBearbeiten);
    Sitzung.Fenster.frmVokabelBearbeiten->Vokabel = nullptr;
    VokabelnLaden(true);
}

// One statement writes the new value into the marked rows that do not have it yet, then the grid is read
// anew. Should the write fail, nothing of it is stored and the grid stays as it was. The write runs off the
// windows' thread after the backup, with its progress shown once it takes longer than a moment.
void TfrmVerwaltung::MarkierteAendern(TFeld feld, const TFeldWert& wert) {
    const TVokabelAnsicht::TBloecke bloecke = MarkierteBloecke();
    // The marks are rows of the grid as it stands: a search still waited for must not read it anew before
    // the change, which follows the backup. It is applied after the change instead.
    const bool suchen = SuchPause->isActive();
    SuchPause->stop();
    auto neuLaden = [this, suchen] {
        if (suchen)
            SucheAendernUndLaden(true);
        else
            VokabelnLaden(true);
    };
    if (bloecke.empty()) {
        neuLaden();
        return;
    }
    // The change runs after the caller is gone: a text keeps its own copy.
    const auto* text = std::get_if<std::string_view>(&wert);
    auto schreiben = [feld, wert, eigen = text ? std::string(*text) : std::string(), bloecke,
                      ansicht = Ansicht](TVokabelDatenbank& db) {
        const TFeldWert neu =
            std::holds_alternative<std::string_view>(wert) ? TFeldWert(std::string_view(eigen)) : wert;
        TSchreibGruppe gruppe(db);
        ansicht->Setzen(feld, neu, bloecke);
        gruppe.Abschliessen();
    };
    int64_t anzahl = 0;
    for (const auto& [von, bis] : bloecke)
        anzahl += bis - von + 1;
    Sitzung.Sicherungen.VorAenderung(
        TSicherungsAnlass::Verwaltung, this,
        [this, schreiben = std::move(schreiben), neuLaden, anzahl, bloecke, ansicht = Ansicht] {
            // A grid read anew meanwhile has other rows under the marks.
            if (!ansicht || Ansicht != ansicht) {
                neuLaden();
                return;
            }
            // The write goes through the windows' database object: the grid reads nothing from it meanwhile.
            // Should the write fail, the grid shows again what it showed, marks and all.
            // A count still read for this view must not reach it while the write uses it; the grid is read
            // anew afterwards anyway.
            Leser->Abbrechen();
            const QModelIndex aktuell = strgrdListe->currentIndex();
            Modell->Leeren();
            Sitzung.Sicherungen.MitFortschritt(
                QStringLiteral("%1 Vokabeln werden geändert …").arg(QLocale().toString(anzahl)),
                [schreiben, &db = Sitzung.DB](const uSicherung::TFortschritt&) { schreiben(db); }, this,
                [this, neuLaden, bloecke, zeile = aktuell.row(),
                 spalte = aktuell.column()](const std::string& fehler) {
                    if (!fehler.empty()) {
                        ListeAnzeigen();
                        QItemSelection auswahl;
                        for (const auto& [von, bis] : bloecke)
                            auswahl.select(Modell->index(static_cast<int>(von), 0),
                                           Modell->index(static_cast<int>(bis), Modell->columnCount() - 1));
                        strgrdListe->selectionModel()->setCurrentIndex(Modell->index(zeile, spalte),
                                                                       QItemSelectionModel::NoUpdate);
                        strgrdListe->selectionModel()->select(auswahl, QItemSelectionModel::ClearAndSelect);
                        throw std::runtime_error(fehler);
                    }
                    neuLaden();
                },
                windowTitle());
        });
}

void TfrmVerwaltung::btnFachClick() {
    const std::string fach = cbbFach->currentText().toStdString();
    MarkierteAendern(feFach, fach);
}

void TfrmVerwaltung::btnKategorieClick() {
    const std::string kategorie = cbbKategorie->currentText().toStdString();
    MarkierteAendern(feKategorie, kategorie);
}

// The box alone: the review date stays as it was.
void TfrmVerwaltung::btnKarteiClick() {
    MarkierteAendern(feKartei, static_cast<int32_t>(spnKartei->value()));
}

void TfrmVerwaltung::btnAbfrageClick() {
    MarkierteAendern(feAbfragedatum, dtedtAbfrage->DatumOder(uSystem::Heute()));
}

void TfrmVerwaltung::btnZurueckClick() {
    close();
}
