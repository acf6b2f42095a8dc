// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uImport.h"

#include "trainer/uSitzung.h"

#include "csv/uKvtml.h"
#include "store/uGrenzen.h"
#include "store/uSystem.h"
#include "store/uText.h"
#include "store/uVokabelDatenbank.h"
#include "toolkit/uAnker.h"
#include "toolkit/uAnwendung.h"
#include "toolkit/uBildschirmleser.h"
#include "toolkit/uDateidialog.h"
#include "toolkit/uDatumFeld.h"
#include "toolkit/uFensterHilfen.h"
#include "toolkit/uHilfe.h"
#include "toolkit/uMeldung.h"
#include "toolkit/uModal.h"
#include "trainer/uImportVorschau.h"
#include "trainer/uSicherungFenster.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <filesystem>

namespace {

constexpr unsigned UntenLinks = AnkerLinks | AnkerUnten;
constexpr int SpaltenBereich = 100; // the column and row range until a file is loaded

QCheckBox* NeueCheckBox(const QString& text, const QRect& ort, bool fett, QWidget* eltern) {
    auto* box = new QCheckBox(text, eltern);
    if (fett)
        Fett(*box);
    box->setGeometry(ort);
    NichtAbschneiden(*box);
    return box;
}

// The bold name of a field that is always imported, at the top of its row.
QLabel* FeldName(const QString& text, int oben, QWidget* eltern) {
    QLabel* label = FetteBeschriftung(text, 56, oben, eltern);
    Verankern(label, UntenLinks);
    return label;
}

// The bold name of a field that need not be imported: a box, ticked.
QCheckBox* ImportBox(const QString& text, const QRect& ort, QWidget* eltern) {
    QCheckBox* box = NeueCheckBox(text, ort, true, eltern);
    box->setChecked(true);
    Verankern(box, UntenLinks);
    return box;
}

// "Spalte:" at the top of the row and the column box 5 above it, on the field's place as its default
// column. Both are anchored once the column has moved to its place.
void SpalteAnlegen(int oben, int standard, QLabel*& label, QSpinBox*& spalte, QWidget* eltern) {
    label = Beschriftung(QStringLiteral("Spalte:"), 168, oben, eltern);
    spalte = new QSpinBox(eltern);
    spalte->setRange(0, SpaltenBereich);
    spalte->setValue(standard);
    spalte->setGeometry(216, oben - 5, 50, 20);
}

// A field that may take a fixed value: "Wert überschreiben:" 7 above the top of the row, and the value's
// control at ort, disabled until the box is ticked.
template <class TWert>
void WertAnlegen(int oben, QCheckBox*& box, TWert*& wert, const QRect& ort, QWidget* eltern) {
    box = NeueCheckBox(QStringLiteral("Wert überschreiben:"), {320, oben - 7, 151, 22}, false, eltern);
    wert = new TWert(eltern);
    wert->setGeometry(ort);
    wert->setEnabled(false);
    Verankern(box, UntenLinks);
    Verankern(wert, UntenLinks);
}

// A sample line shows so much of a row (uGrenzen::ImportBeispielBytes) and ends in "…" where the row goes
// on.
QString ZeileAlsBeispiel(const TCsvDokument& dokument, int zeile) {
    std::string text;
    dokument.ZellenDurchgehen(zeile, [&](std::string_view zelle) {
        text += zelle;
        text += ';';
        if (text.size() <= uGrenzen::ImportBeispielBytes)
            return true;
        text.resize(GekuerzteLaenge(text, uGrenzen::ImportBeispielBytes));
        text += "…";
        return false;
    });
    return QString::fromStdString(text);
}

// Nothing to import from `ab` on: no row, or only empty ones.
bool KeineZeilenAb(const TCsvDokument& dokument, int ab) {
    for (int zeile = ab; zeile < dokument.Zeilenanzahl(); ++zeile)
        if (!dokument.ZeileLeer(zeile))
            return false;
    return true;
}

// The field separators on offer, in the order of cbbFeldTrenner.
constexpr char FeldTrennerListe[] = {';', '\t', ','};

// A "Wert überschreiben:" box: the column or the fixed value.
void WertUmschalten(const QCheckBox* ueberschreiben, QWidget* spalte, QWidget* wert) {
    spalte->setEnabled(!ueberschreiben->isChecked());
    wert->setEnabled(ueberschreiben->isChecked());
}

// A field that need not be imported at all: its whole row follows the box.
void ImportUmschalten(const QCheckBox* importieren, QWidget* spalte, QCheckBox* ueberschreiben,
                      QWidget* wert) {
    const bool an = importieren->isChecked();
    spalte->setEnabled(an);
    ueberschreiben->setEnabled(an);
    wert->setEnabled(an);
    if (an)
        WertUmschalten(ueberschreiben, spalte, wert);
}

// An empty fixed text is a value as well: the entries get an empty subject or category.
void TextWaehlen(const QSpinBox* spalte, const QCheckBox* ueberschreiben, const QLineEdit* wert,
                 int32_t& zielSpalte, std::string& zielWert) {
    zielSpalte = spalte->value();
    if (ueberschreiben->isChecked()) {
        zielSpalte = NichtAusDatei;
        zielWert = wert->text().toStdString();
    }
}

// A date that is not imported is today; a fixed date left empty is today as well.
void DatumWaehlen(const QCheckBox* importieren, const QSpinBox* spalte, const QCheckBox* ueberschreiben,
                  const TDatumFeld* wert, int32_t& zielSpalte, double& zielWert) {
    const double heute = uSystem::Heute();
    zielSpalte = NichtAusDatei;
    if (!importieren->isChecked())
        zielWert = heute;
    else if (ueberschreiben->isChecked())
        zielWert = wert->DatumOder(heute);
    else
        zielSpalte = spalte->value();
}

} // namespace

TfrmImport::TfrmImport(TSitzung& sitzung, QWidget* eltern)
    : TFormular(eltern), CSVDokument(std::make_unique<TCsvDokument>(';', '"')), Sitzung(sitzung) {
    setWindowTitle(QStringLiteral("Importieren"));
    resize(680, 506);
    setMinimumSize(680, 506);

    Label1 = Ueberschrift(QStringLiteral("Importieren"), QRect(8, 8, 130, 23), this);

    Label2 = Beschriftung(QStringLiteral("Datei auswählen:"), 16, 40, this);
    Dateiedt = new QLineEdit(this);
    Dateiedt->setGeometry(16, 56, 636, 20);
    Verankern(Dateiedt, AnkerLinks | AnkerOben | AnkerRechts);
    btnDateiedt = new QToolButton(this);
    btnDateiedt->setText(QStringLiteral("…"));
    btnDateiedt->setGeometry(652, 56, 23, 20);
    Verankern(btnDateiedt, AnkerOben | AnkerRechts);

    lblZeichensatz = new QLabel(this);
    lblZeichensatz->setGeometry(16, 80, 380, 16);

    Label3 = Beschriftung(QStringLiteral("Ab Zeile:"), 16, 104, this);
    spnZeile = new QSpinBox(this);
    spnZeile->setGeometry(72, 99, 72, 20);

    lblFeldTrenner = Beschriftung(QStringLiteral("Feld-Trenner:"), 176, 104, this);
    cbbFeldTrenner = FesteAuswahl(this);
    cbbFeldTrenner->addItems({QStringLiteral(";"), QStringLiteral("Tab"), QStringLiteral(",")});
    cbbFeldTrenner->setCurrentIndex(0);
    cbbFeldTrenner->setGeometry(std::max(264, lblFeldTrenner->geometry().right() + 8), 96, 96, 27);

    Label5 = Beschriftung(QStringLiteral("Datum-Trenner:"), 408, 104, this);
    cbbDatumFormat = FreieAuswahl(this);
    cbbDatumFormat->addItems(
        {QStringLiteral("(Standard)"), QStringLiteral("."), QStringLiteral("-"), QStringLiteral("/")});
    cbbDatumFormat->setCurrentIndex(0);
    cbbDatumFormat->setGeometry(512, 96, 156, 27);
    cbbDatumFormat->setToolTip(QStringLiteral(
        "Sie können hiermit den Trenner von Tag, Monat und Jahr der Daten in der CSV-Datei einstellen."));

    mmoBeispiel = new QPlainTextEdit(this);
    mmoBeispiel->setReadOnly(true);
    mmoBeispiel->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmoBeispiel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmoBeispiel->setGeometry(16, 128, 652, 56);
    Verankern(mmoBeispiel, AnkerLinks | AnkerOben | AnkerRechts | AnkerUnten);

    Benennen(*Dateiedt, *Label2);
    Benennen(*spnZeile, *Label3);
    Benennen(*cbbDatumFormat, *Label5);
    Benennen(*cbbFeldTrenner, *lblFeldTrenner);
    Benennen(*mmoBeispiel, QStringLiteral("Beispielzeilen der Datei"));

    ZuordnungAnlegen();
    SprachwahlAnlegen();

    btnZurueck = Knopf(this, QStringLiteral("<= Zurück"), QRect(8, 463, 120, 40));
    Verankern(btnZurueck, UntenLinks);
    btnVorschau = Knopf(this, QStringLiteral("Vorschau"), QRect(416, 463, 124, 40));
    Verankern(btnVorschau, AnkerRechts | AnkerUnten);
    btnImport = Knopf(this, QStringLiteral("Importieren"), QRect(551, 463, 124, 40));
    Verankern(btnImport, AnkerRechts | AnkerUnten);
    ReturnNurAufKnopf(*this);

    btnVorschau->setEnabled(false);
    dtedtErstellung->SetDatum(uSystem::Heute());
    dtedtAbfrage->SetDatum(uSystem::Heute());

    Verbinden();
    // A file chosen or a value typed would be lost: the window starts afresh each time.
    EscapeWie(btnZurueck, {Dateiedt, cbbDatumFormat, edtFach, edtKategorie});
    HilfeTaste(*this, QStringLiteral("import"));
}

TfrmImport::~TfrmImport() = default;

// Free space: right of the character set, and right of the two text rows, which have no fixed value.
void TfrmImport::SprachwahlAnlegen() {
    lblSprachen = new QLabel(this);
    lblSprachen->setGeometry(400, 80, 268, 16);
    lblSprachen->setTextFormat(Qt::PlainText);
    const auto wahl = [this](const QString& text, int oben, QLabel*& label, QComboBox*& liste) {
        label = Beschriftung(text, 320, oben, this);
        liste = FesteAuswahl(this);
        liste->setGeometry(432, oben - 7, 236, 24);
        Verankern(label, UntenLinks);
        Verankern(liste, UntenLinks);
        Benennen(*liste, *label);
        connect(liste, &QComboBox::activated, this, MitBericht(this, &TfrmImport::cbbSpracheChange));
    };
    wahl(QStringLiteral("Das Bekannte:"), 303, lblBekannteSprache, cbbBekannteSprache);
    wahl(QStringLiteral("Das Fremde:"), 337, lblFremdeSprache, cbbFremdeSprache);
    for (QWidget* w : std::initializer_list<QWidget*>{lblSprachen, lblBekannteSprache, cbbBekannteSprache,
                                                      lblFremdeSprache, cbbFremdeSprache})
        w->hide();
    // Reached from the text they choose for.
    setTabOrder(spnFremd, cbbBekannteSprache);
    setTabOrder(cbbBekannteSprache, cbbFremdeSprache);
    setTabOrder(cbbFremdeSprache, ckbImportKartei);
}

namespace {

// "English (en)", as far as the file names it.
QString SprachName(const TKvtmlSprache& sprache) {
    const QString name = QString::fromStdString(sprache.Name).trimmed();
    const QString locale = QString::fromStdString(sprache.Locale).trimmed();
    if (name.isEmpty())
        return locale.isEmpty() ? QStringLiteral("Sprache %1").arg(QString::fromStdString(sprache.Id))
                                : locale;
    return locale.isEmpty() || locale == name ? name : QStringLiteral("%1 (%2)").arg(name, locale);
}

} // namespace

void TfrmImport::SprachenZeigen() {
    for (QWidget* w : std::initializer_list<QWidget*>{lblSprachen, lblBekannteSprache, cbbBekannteSprache,
                                                      lblFremdeSprache, cbbFremdeSprache}) {
        w->setVisible(KvtmlGeladen);
        w->setEnabled(KvtmlGeladen);
    }
    if (!KvtmlGeladen)
        return;
    QStringList namen;
    for (const TKvtmlSprache& sprache : Kvtml.Sprachen)
        namen << SprachName(sprache);
    const QString text =
        (namen.size() == 1 ? QStringLiteral("Eine Sprache: ") : QStringLiteral("Sprachen: ")) +
        namen.join(QStringLiteral(", "));
    lblSprachen->setText(lblSprachen->fontMetrics().elidedText(text, Qt::ElideRight, lblSprachen->width()));
    lblSprachen->setToolTip(text);
    for (auto [liste, id] :
         {std::pair{cbbBekannteSprache, Kvtml.Wahl.Bekannt}, {cbbFremdeSprache, Kvtml.Wahl.Fremd}}) {
        const QSignalBlocker still(liste);
        liste->clear();
        for (const TKvtmlSprache& sprache : Kvtml.Sprachen)
            liste->addItem(SprachName(sprache), QString::fromStdString(sprache.Id));
        liste->addItem(QStringLiteral("(keine)"), QString());
        const int stelle = id.empty() ? -1 : liste->findData(QString::fromStdString(id));
        liste->setCurrentIndex(stelle < 0 ? liste->count() - 1 : stelle);
    }
}

// The file is read anew with the languages chosen; the other settings stay.
void TfrmImport::cbbSpracheChange() {
    DateiEinlesen(false, TKvtmlWahl{cbbBekannteSprache->currentData().toString().toStdString(),
                                    cbbFremdeSprache->currentData().toString().toStdString()});
}

// The heading of the mapping and its seven rows.
void TfrmImport::ZuordnungAnlegen() {
    Label4 =
        Beschriftung(QStringLiteral("Anordnung der Daten in der zu importierenden Datei:"), 16, 204, this);
    Verankern(Label4, UntenLinks);

    // One row a field in the field order: the bold name (a box where the field need not be imported at
    // all), "Spalte:" with the column box, and where the field may take a fixed value "Wert überschreiben:"
    // with the value's control.
    Label7 = FeldName(QStringLiteral("Fach:"), 239, this);
    SpalteAnlegen(239, feFach, Label8, spnFach, this);
    WertAnlegen(239, ckbFach, edtFach, {472, 234, 200, 20}, this);
    Label9 = FeldName(QStringLiteral("Kategorie:"), 271, this);
    SpalteAnlegen(271, feKategorie, Label10, spnKategorie, this);
    WertAnlegen(271, ckbKategorie, edtKategorie, {472, 266, 200, 20}, this);
    Label11 = FeldName(QStringLiteral("Bekannt:"), 303, this);
    SpalteAnlegen(303, feBekannt, Label12, spnBekannt, this);
    Label13 = FeldName(QStringLiteral("Fremd:"), 337, this);
    SpalteAnlegen(337, feFremd, Label14, spnFremd, this);
    ckbImportKartei = ImportBox(QStringLiteral("Kartei:"), {29, 366, 64, 22}, this);
    SpalteAnlegen(367, feKartei, Label16, spnKartei, this);
    WertAnlegen(367, ckbKartei, spnKarteiWert, {472, 363, 50, 20}, this);
    spnKarteiWert->setRange(1, KarteiAnzahl);
    spnKarteiWert->setValue(1);
    ckbImportErstellung = ImportBox(QStringLiteral("Erstellungsdatum:"), {29, 396, 138, 22}, this);
    SpalteAnlegen(399, feErstellungsdatum, Label18, spnErstellung, this);
    WertAnlegen(399, ckbErstellung, dtedtErstellung, {472, 394, 176, 20}, this);
    ckbImportAbfrage = ImportBox(QStringLiteral("Abfragedatum:"), {29, 428, 117, 22}, this);
    SpalteAnlegen(431, feAbfragedatum, Label20, spnAbfrage, this);
    WertAnlegen(431, ckbAbfrage, dtedtAbfrage, {472, 426, 176, 20}, this);
    // Five boxes of one text: a screen reader tells them apart by their field.
    for (auto [box, feld] : {std::pair{ckbFach, "Fach"},
                             {ckbKategorie, "Kategorie"},
                             {ckbKartei, "Kartei"},
                             {ckbErstellung, "Erstellungsdatum"},
                             {ckbAbfrage, "Abfragedatum"}})
        box->setAccessibleName(QStringLiteral("Wert überschreiben: ") + QString::fromUtf8(feld));

    // The bold "Erstellungsdatum:" needs more room in this toolkit's font than designed: the column of the
    // "Spalte:" labels and boxes moves right as far as it needs, so that the rows stay aligned.
    const int versatz = std::max(0, ckbImportErstellung->geometry().right() + 6 - Label18->x());
    for (QWidget* w :
         std::initializer_list<QWidget*>{Label8, Label10, Label12, Label14, Label16, Label18, Label20}) {
        w->move(w->x() + versatz, w->y());
        Verankern(w, UntenLinks);
    }
    for (QSpinBox* spalte : Spalten()) {
        spalte->move(spalte->x() + versatz, spalte->y());
        Verankern(spalte, UntenLinks);
    }
    // Each row's column and value are named by the row's field.
    auto feldname = [](int feld) { return QString::fromUtf8(Feldnamen[feld]); };
    const QList<QSpinBox*> spalten = Spalten();
    for (int feld = 0; feld < FeldAnzahl; ++feld)
        Benennen(*spalten[feld], QStringLiteral("Spalte für %1").arg(feldname(feld)));
    for (auto [wert, feld] : {std::pair<QWidget*, int>{edtFach, feFach},
                              {edtKategorie, feKategorie},
                              {spnKarteiWert, feKartei},
                              {dtedtErstellung, feErstellungsdatum},
                              {dtedtAbfrage, feAbfragedatum}})
        Benennen(*wert, QStringLiteral("Wert für %1").arg(feldname(feld)));
}

void TfrmImport::Verbinden() {
    connect(btnZurueck, &QPushButton::clicked, this, MitBericht(this, &TfrmImport::btnZurueckClick));
    connect(btnDateiedt, &QToolButton::clicked, this, MitBericht(this, &TfrmImport::btnDateiedtClick));
    connect(Dateiedt, &QLineEdit::textChanged, this, MitBericht(this, &TfrmImport::DateiedtChange));
    connect(cbbFeldTrenner, &QComboBox::currentIndexChanged, this,
            MitBericht(this, &TfrmImport::cbbFeldTrennerChange));
    connect(spnZeile, &QSpinBox::valueChanged, this, MitBericht(this, &TfrmImport::spnZeileChange));
    connect(ckbFach, &QCheckBox::toggled, this, MitBericht(this, &TfrmImport::ckbFachChange));
    connect(ckbKategorie, &QCheckBox::toggled, this, MitBericht(this, &TfrmImport::ckbKategorieChange));
    connect(ckbKartei, &QCheckBox::toggled, this, MitBericht(this, &TfrmImport::ckbKarteiChange));
    connect(ckbImportKartei, &QCheckBox::toggled, this, MitBericht(this, &TfrmImport::ckbImportKarteiChange));
    connect(ckbErstellung, &QCheckBox::toggled, this, MitBericht(this, &TfrmImport::ckbErstellungChange));
    connect(ckbImportErstellung, &QCheckBox::toggled, this,
            MitBericht(this, &TfrmImport::ckbImportErstellungChange));
    connect(ckbAbfrage, &QCheckBox::toggled, this, MitBericht(this, &TfrmImport::ckbAbfrageChange));
    connect(ckbImportAbfrage, &QCheckBox::toggled, this,
            MitBericht(this, &TfrmImport::ckbImportAbfrageChange));
    connect(btnVorschau, &QPushButton::clicked, this, MitBericht(this, &TfrmImport::btnVorschauClick));
    connect(btnImport, &QPushButton::clicked, this, MitBericht(this, &TfrmImport::btnImportClick));
}

QList<QSpinBox*> TfrmImport::Spalten() const {
    return {spnFach, spnKategorie, spnBekannt, spnFremd, spnKartei, spnErstellung, spnAbfrage};
}

// Every way of closing a dialog (the button, the window's close box, Escape) ends here.
void TfrmImport::done(int ergebnis) {
    QDialog::done(ergebnis);
    FormClose();
}

void TfrmImport::FormShow() {
    Zuruecksetzen();
}

void TfrmImport::FormClose() {
    emit Geschlossen();
}

// Closing ends in done() and FormClose like every other way of leaving the window.
void TfrmImport::btnZurueckClick() {
    close();
}

void TfrmImport::btnDateiedtClick() {
    TDateidialogAufruf aufruf;
    aufruf.Titel = QStringLiteral("Datei auswählen");
    aufruf.Startname = Dateiedt->text();
    const QString name = DateiOeffnenDialog(aufruf, this);
    if (!name.isEmpty())
        DateiWaehlen(name);
}

void TfrmImport::DateiWaehlen(const QString& name) {
    if (name == Dateiedt->text())
        DateiedtChange(); // chosen again: read it anew
    else
        Dateiedt->setText(name);
}

void TfrmImport::DateiedtChange() {
    DateiEinlesen(true);
}

// The user's choice of separator is read as it is: only a file chosen anew has its separator guessed.
void TfrmImport::cbbFeldTrennerChange() {
    DateiEinlesen(false);
}

void TfrmImport::DateiEinlesen(bool trennerVermuten, const std::optional<TKvtmlWahl>& wahl) {
    const std::string name = Dateiedt->text().toStdString();
    // Only a regular file is read: a folder, a device or a pipe is no file to import.
    const uSystem::TDateiart art = uSystem::Dateiart(name);
    // Disabled first, so that a file that cannot be read leaves nothing enabled on an older file.
    KomponentenAktivieren(false);
    lblZeichensatz->clear();
    // A choice of languages keeps them shown while the file is read again.
    if (!wahl)
        KvtmlGeladen = false;
    SprachenZeigen();
    for (QWidget* w : std::initializer_list<QWidget*>{cbbBekannteSprache, cbbFremdeSprache})
        w->setEnabled(false);
    // A folder is on the way while a name is typed; a pipe or a device is a name the user meant, but opening
    // it would block the window or never end.
    std::error_code fehler;
    if (art == uSystem::TDateiart::Andere && !std::filesystem::is_directory(name, fehler))
        Meldung(QStringLiteral("Die Datei ist keine reguläre Datei."), QStringLiteral("Importieren"),
                TSymbol::Warnung, TKnoepfe::OK, this);
    if (art != uSystem::TDateiart::Regulaer)
        return;
    // Read off the windows' thread: a file of a million rows takes a while. The window reads nothing from
    // the document meanwhile, and clicks and keys wait.
    const bool kvtml = IstKvtmlName(name);
    const char trenner = trennerVermuten ? ';' : FeldTrenner();
    auto abgelehnt = std::make_shared<std::optional<std::string>>();
    auto kvtmlDatei = std::make_shared<TKvtmlDatei>();
    Sitzung.Sicherungen.MitFortschritt(
        QStringLiteral("Datei wird gelesen …"),
        [dokument = CSVDokument.get(), name, kvtml, trenner, trennerVermuten, wahl, abgelehnt,
         kvtmlDatei](const uSicherung::TFortschritt&) {
            try {
                if (kvtml) {
                    *kvtmlDatei = KvtmlLaden(name, *dokument, wahl);
                } else {
                    // A file chosen anew is read with the separator its first rows show, ";" where that is
                    // unclear.
                    dokument->Trenner = trenner;
                    dokument->Laden(name, trennerVermuten);
                }
                if (KeineZeilenAb(*dokument, SpaltenAusNamenszeile(*dokument) ? 1 : 0))
                    throw TDateiAbgelehnt("Die Datei enthält keine Zeilen.");
            } catch (const TDateiAbgelehnt& fehler) {
                *abgelehnt = fehler.what();
            }
        },
        this,
        [this, name, kvtml, abgelehnt, kvtmlDatei](const std::string& fehler) {
            KvtmlGeladen = kvtml && fehler.empty() && !*abgelehnt;
            Kvtml = std::move(*kvtmlDatei);
            SprachenZeigen();
            if (!fehler.empty() || *abgelehnt) {
                CSVDokument->Leeren();
                mmoBeispiel->clear();
                if (!fehler.empty())
                    throw std::runtime_error(fehler);
                Meldung(QString::fromStdString(**abgelehnt), QStringLiteral("Importieren"), TSymbol::Warnung,
                        TKnoepfe::OK, this);
                return;
            }
            DateiZeigen(kvtml);
        },
        windowTitle());
}

void TfrmImport::DateiZeigen(bool kvtml) {
    if (!kvtml)
        FeldTrennerZeigen(CSVDokument->Trenner);
    lblZeichensatz->setText(QStringLiteral("Zeichensatz: ") +
                            QString::fromStdString(CSVDokument->Zeichensatz) +
                            (kvtml ? QStringLiteral(" (KVTML)") : QString()));
    KomponentenAktivieren(true);
    spnZeile->setMaximum(std::max(0, CSVDokument->Zeilenanzahl() - 1));
    for (QSpinBox* spalte : Spalten())
        spalte->setMaximum(std::max(0, CSVDokument->MaxZellenanzahl() - 1));
    spnZeileChange();
    ZuordnungAusDatei();
}

// A first row of column names (the export's) maps the columns by name and is not imported; the fields it
// does not name take no value from the file. Then the date separator that reads the file's dates.
void TfrmImport::ZuordnungAusDatei() {
    if (const auto spalten = SpaltenAusNamenszeile(*CSVDokument)) {
        spnZeile->setValue(1);
        const auto text = [&](int feld, QSpinBox* spalte, QCheckBox* ueberschreiben, QLineEdit* wert) {
            const int32_t s = (*spalten)[feld];
            ueberschreiben->setChecked(s == NichtAusDatei);
            if (s == NichtAusDatei)
                wert->clear();
            else
                spalte->setValue(s);
        };
        text(feFach, spnFach, ckbFach, edtFach);
        text(feKategorie, spnKategorie, ckbKategorie, edtKategorie);
        // The two texts always come from the file; where it lacks one, its column stays.
        for (const auto& [feld, spalte] : {std::pair{feBekannt, spnBekannt}, {feFremd, spnFremd}})
            if ((*spalten)[feld] != NichtAusDatei)
                spalte->setValue((*spalten)[feld]);
        const auto wahlweise = [&](int feld, QCheckBox* importieren, QSpinBox* spalte,
                                   QCheckBox* ueberschreiben) {
            const int32_t s = (*spalten)[feld];
            if (s != NichtAusDatei) {
                ueberschreiben->setChecked(false);
                spalte->setValue(s);
            }
            importieren->setChecked(s != NichtAusDatei);
        };
        wahlweise(feKartei, ckbImportKartei, spnKartei, ckbKartei);
        wahlweise(feErstellungsdatum, ckbImportErstellung, spnErstellung, ckbErstellung);
        wahlweise(feAbfragedatum, ckbImportAbfrage, spnAbfrage, ckbAbfrage);
    } else if (!KvtmlGeladen &&
               (CSVDokument->MaxZellenanzahl() == 2 || CSVDokument->MaxZellenanzahl() == 3)) {
        ZuordnungFuerFragenUndAntworten();
    }
    if (!DatumTrenner())
        return;
    if (const auto passend = PassenderDatumTrenner(*CSVDokument, ErstelleImportEinstellungen()))
        cbbDatumFormat->setCurrentIndex(cbbDatumFormat->findText(QString(QChar(*passend))));
}

// Question and answer as the texts; the subject the file's name, the category its tags or "Import"; box 1,
// created and due today. Each stays a choice the preview shows and the user may change.
void TfrmImport::ZuordnungFuerFragenUndAntworten() {
    spnBekannt->setValue(0);
    spnFremd->setValue(1);
    ckbFach->setChecked(true);
    edtFach->setText(QFileInfo(Dateiedt->text()).completeBaseName());
    const bool mitTags = CSVDokument->MaxZellenanzahl() == 3;
    ckbKategorie->setChecked(!mitTags);
    if (mitTags)
        spnKategorie->setValue(2);
    else
        edtKategorie->setText(QStringLiteral("Import"));
    ckbImportKartei->setChecked(false);
    spnKarteiWert->setValue(1);
    ckbImportErstellung->setChecked(false);
    dtedtErstellung->SetDatum(uSystem::Heute());
    ckbImportAbfrage->setChecked(false);
    dtedtAbfrage->SetDatum(uSystem::Heute());
    // A box already in the state asked for gives no signal: its row follows it all the same.
    ckbFachChange();
    ckbKategorieChange();
    ckbImportKarteiChange();
    ckbImportErstellungChange();
    ckbImportAbfrageChange();
}

char TfrmImport::FeldTrenner() const {
    const int wahl = cbbFeldTrenner->currentIndex();
    return wahl > 0 && wahl < static_cast<int>(std::size(FeldTrennerListe)) ? FeldTrennerListe[wahl] : ';';
}

// Shows the separator the file was read with, without reading it again.
void TfrmImport::FeldTrennerZeigen(char trenner) {
    const QSignalBlocker still(cbbFeldTrenner);
    const auto* stelle = std::find(std::begin(FeldTrennerListe), std::end(FeldTrennerListe), trenner);
    cbbFeldTrenner->setCurrentIndex(
        stelle == std::end(FeldTrennerListe) ? 0 : static_cast<int>(stelle - std::begin(FeldTrennerListe)));
}

void TfrmImport::spnZeileChange() {
    mmoBeispiel->clear();
    const int zeile = spnZeile->value();
    mmoBeispiel->appendPlainText(ZeileAlsBeispiel(*CSVDokument, zeile));
    mmoBeispiel->appendPlainText(ZeileAlsBeispiel(*CSVDokument, zeile + 1));
}

void TfrmImport::KomponentenAktivieren(bool b) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             spnZeile,         cbbDatumFormat, mmoBeispiel,         spnFach,       ckbFach,
             spnKategorie,     ckbKategorie,   spnBekannt,          spnFremd,      ckbImportKartei,
             spnKartei,        ckbKartei,      ckbImportErstellung, spnErstellung, ckbErstellung,
             ckbImportAbfrage, spnAbfrage,     ckbAbfrage,          btnImport,     btnVorschau})
        w->setEnabled(b);
    for (QWidget* w :
         std::initializer_list<QWidget*>{edtFach, edtKategorie, spnKarteiWert, dtedtErstellung, dtedtAbfrage})
        w->setEnabled(false);
}

// A file with fewer columns or rows narrows the ranges; starting again from the full ranges lets the
// default mapping reach columns 4 to 6 again for the next file.
void TfrmImport::BereicheZuruecksetzen() {
    spnZeile->setRange(0, SpaltenBereich);
    for (QSpinBox* spalte : Spalten())
        spalte->setRange(0, SpaltenBereich);
}

void TfrmImport::Zuruecksetzen() {
    BereicheZuruecksetzen();
    FeldTrennerZeigen(';');
    Dateiedt->clear();
    spnZeile->setValue(0);
    mmoBeispiel->clear();
    spnFach->setValue(feFach);
    ckbFach->setChecked(false);
    edtFach->clear();
    spnKategorie->setValue(feKategorie);
    ckbKategorie->setChecked(false);
    edtKategorie->clear();
    spnBekannt->setValue(feBekannt);
    spnFremd->setValue(feFremd);
    ckbImportKartei->setChecked(true);
    spnKartei->setValue(feKartei);
    ckbKartei->setChecked(false);
    spnKarteiWert->setValue(1);
    ckbImportErstellung->setChecked(true);
    spnErstellung->setValue(feErstellungsdatum);
    ckbErstellung->setChecked(false);
    dtedtErstellung->SetDatum(uSystem::Heute());
    ckbImportAbfrage->setChecked(true);
    spnAbfrage->setValue(feAbfragedatum);
    ckbAbfrage->setChecked(false);
    dtedtAbfrage->SetDatum(uSystem::Heute());
    KomponentenAktivieren(false);
    // The file name is gone, and with it the file's rows: a file of a million rows holds much memory.
    CSVDokument->Leeren();
    KvtmlGeladen = false;
    Kvtml = {};
    SprachenZeigen();
}

void TfrmImport::ckbFachChange() {
    WertUmschalten(ckbFach, spnFach, edtFach);
}

void TfrmImport::ckbKategorieChange() {
    WertUmschalten(ckbKategorie, spnKategorie, edtKategorie);
}

void TfrmImport::ckbKarteiChange() {
    WertUmschalten(ckbKartei, spnKartei, spnKarteiWert);
}

void TfrmImport::ckbImportKarteiChange() {
    ImportUmschalten(ckbImportKartei, spnKartei, ckbKartei, spnKarteiWert);
}

void TfrmImport::ckbErstellungChange() {
    WertUmschalten(ckbErstellung, spnErstellung, dtedtErstellung);
}

void TfrmImport::ckbImportErstellungChange() {
    ImportUmschalten(ckbImportErstellung, spnErstellung, ckbErstellung, dtedtErstellung);
}

void TfrmImport::ckbAbfrageChange() {
    WertUmschalten(ckbAbfrage, spnAbfrage, dtedtAbfrage);
}

void TfrmImport::ckbImportAbfrageChange() {
    ImportUmschalten(ckbImportAbfrage, spnAbfrage, ckbAbfrage, dtedtAbfrage);
}

std::optional<char> TfrmImport::DatumTrenner() const {
    const QString text = cbbDatumFormat->currentText();
    if (text == cbbDatumFormat->itemText(0))
        return '-';
    if (text.isEmpty() || text.at(0).unicode() > 0x7f)
        return std::nullopt;
    return static_cast<char>(text.at(0).unicode());
}

TImportEinstellung TfrmImport::ErstelleImportEinstellungen() const {
    TImportEinstellung e;
    e.StartZeile = spnZeile->value();
    TextWaehlen(spnFach, ckbFach, edtFach, e.SpalteFach, e.Werte.Fach);
    TextWaehlen(spnKategorie, ckbKategorie, edtKategorie, e.SpalteKategorie, e.Werte.Kategorie);
    e.SpalteBekannt = spnBekannt->value();
    e.SpalteFremd = spnFremd->value();

    if (ckbImportKartei->isChecked()) {
        e.SpalteKartei = spnKartei->value();
        if (ckbKartei->isChecked()) {
            e.SpalteKartei = NichtAusDatei;
            e.Werte.Kartei = spnKarteiWert->value();
        }
    } else {
        e.SpalteKartei = NichtAusDatei;
        e.Werte.Kartei = 1;
    }
    DatumWaehlen(ckbImportErstellung, spnErstellung, ckbErstellung, dtedtErstellung, e.SpalteErstellungsdatum,
                 e.Werte.Erstellungsdatum);
    DatumWaehlen(ckbImportAbfrage, spnAbfrage, ckbAbfrage, dtedtAbfrage, e.SpalteAbfragedatum,
                 e.Werte.Abfragedatum);

    // The handlers refuse an unusable separator before they get here.
    e.DatumTrenner = DatumTrenner().value_or('-');
    return e;
}

bool TfrmImport::DatumTrennerPruefen() {
    if (DatumTrenner())
        return true;
    Meldung(
        QStringLiteral("Bitte wählen Sie einen Datum-Trenner aus: ein Zeichen wie \".\", \"-\" oder \"/\"."),
        QStringLiteral("Datum-Trenner"), TSymbol::Warnung, TKnoepfe::OK, this);
    return false;
}

void TfrmImport::btnVorschauClick() {
    if (!DatumTrennerPruefen())
        return;
    TfrmImportVorschau* vorschau = Sitzung.Fenster.frmImportVorschau;
    const TImportEinstellung einstellung = ErstelleImportEinstellungen();
    vorschau->VorschauDB.Leeren();
    // Off the windows' thread: the hidden preview reads nothing of its collection meanwhile, and the file
    // stays as it is, since clicks and keys wait. The preview shows the entries from the file itself, so it
    // stays loaded until the preview has closed: the window is modal.
    Sitzung.Sicherungen.MitFortschritt(
        QStringLiteral("Vorschau wird erstellt …"),
        [einstellung, &sammlung = vorschau->VorschauDB, &dokument = *CSVDokument](
            const uSicherung::TFortschritt& f) { sammlung.Sammeln(einstellung, dokument, f); },
        this,
        [vorschau](const std::string& fehler) {
            if (!fehler.empty())
                throw std::runtime_error(fehler);
            vorschau->ListeAktualisieren();
            ModalZeigen(*vorschau);
            vorschau->VorschauDB.Leeren();
        },
        windowTitle(), true);
}

void TfrmImport::btnImportClick() {
    if (!DatumTrennerPruefen())
        return;
    const TImportEinstellung einstellung = ErstelleImportEinstellungen();
    const QString frage = QStringLiteral(
        "Das Importieren kann nicht rückgängig gemacht werden. Wenn Sie also einen Fehler beim "
        "Importieren machen, kann das mit sehr viel Arbeit enden.\n"
        "Machen Sie vorher zur Sicherheit ein Backup!\n"
        "Importieren ausführen?");
    // Without a foreign text every entry would be asked for nothing: said first, and "Nein" is the default.
    QString hinweis;
    if (KvtmlGeladen && Kvtml.Wahl.Fremd.empty())
        hinweis = Kvtml.Sprachen.size() == 1
                      ? QStringLiteral("Die KVTML-Datei enthält nur eine Sprache. Die fremden Texte der "
                                       "Vokabeln bleiben leer.\n\n")
                      : QStringLiteral("Bei „Das Fremde:“ ist keine Sprache gewählt. Die fremden Texte der "
                                       "Vokabeln bleiben leer.\n\n");
    if (Meldung(hinweis + frage, QStringLiteral("Importieren ausführen?"), TSymbol::Frage, TKnoepfe::JaNein,
                this, hinweis.isEmpty() ? TAntwort::Ja : TAntwort::Nein) != TAntwort::Ja)
        return;
    const int uebersprungen = KvtmlGeladen ? Kvtml.Uebersprungen : 0;
    Sitzung.Sicherungen.VorAenderung(TSicherungsAnlass::Import, this, [this, einstellung, uebersprungen] {
        // Off the windows' thread, through their own database object: nothing else uses it meanwhile, and
        // the file stays as it is, since clicks and keys wait.
        Sitzung.Sicherungen.MitFortschritt(
            QStringLiteral("Vokabeln werden importiert …"),
            [einstellung, &db = Sitzung.DB, &dokument = *CSVDokument](const uSicherung::TFortschritt& f) {
                // One transaction for the whole file; it is committed also when a row fails, so that the
                // rows before it stay stored.
                TImporter importer(einstellung, db, dokument);
                TSchreibGruppe gruppe(db);
                try {
                    importer.Importieren(f);
                } catch (const uSicherung::TAbgebrochen&) {
                    // Cancelled, the file stays as it was before the import.
                    gruppe.Verwerfen();
                    throw;
                } catch (const TDateiGeaendert&) {
                    // The rows read so far came from a file that is no longer there: none of them stays.
                    gruppe.Verwerfen();
                    throw;
                }
                gruppe.Abschliessen();
            },
            this,
            [this, uebersprungen](const std::string& fehler) {
                if (!fehler.empty())
                    throw std::runtime_error(fehler);
                Zuruecksetzen();
                if (uebersprungen > 0)
                    Meldung(uebersprungen == 1
                                ? QStringLiteral("1 Eintrag der Datei hat weder das Bekannte noch das Fremde "
                                                 "und wurde übersprungen.")
                                : QStringLiteral("%1 Einträge der Datei haben weder das Bekannte noch das "
                                                 "Fremde und wurden übersprungen.")
                                      .arg(uebersprungen),
                            QStringLiteral("Importieren"), TSymbol::Information, TKnoepfe::OK, this);
            },
            windowTitle(), true);
    });
}
