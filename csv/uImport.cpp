/*
 * Lets the user choose a CSV file, map its columns to the fields of a vocabulary entry and import
 * the rows. A changed file name loads the file into the shared CSVDokument, which then fills the
 * sample and bounds the row and column boxes. Preview and import both turn the state of the form
 * into a TImportEinstellung and hand it with CSVDokument to a TImporter, one writing to
 * VorschauDB, the other to VokabelDB. Both buttons are enabled only after a successful load, and
 * the form returns to its defaults when it is shown and after a completed import.
 */
#include "csv/uImport.h"

#include "csv/uImportVorschau.h"
#include "store/uSystem.h"
#include "store/uVokabelDatenbank.h"
#include "toolkit/uAnker.h"
#include "toolkit/uAnwendung.h"
#include "toolkit/uDateidialog.h"
#include "toolkit/uDatumFeld.h"
#include "toolkit/uFensterHilfen.h"
#include "toolkit/uMeldung.h"
#include "toolkit/uModal.h"
#include "toolkit/uSicherungFenster.h"
#include "trainer/uMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>

// Created at the end of the TfrmImport constructor and deleted by its destructor, so it is null
// while no import window exists. The slots use it without a null check.
TCsvDokument* CSVDokument = nullptr;
TfrmImport* frmImport = nullptr;

namespace {

constexpr unsigned UntenLinks = AnkerLinks | AnkerUnten;
// Has to be at least 6, or the default mapping of the seven fields to columns 0 to 6 would be
// clamped.
constexpr int SpaltenBereich = 100; // the column and row range until a file is loaded

QCheckBox* NeueCheckBox(const QString& text, const QRect& ort, bool fett, QWidget* eltern) {
    auto* box = new QCheckBox(text, eltern);
    if (fett)
        Fett(*box);
    box->setGeometry(ort);
    // Comes after the font and the geometry are set; the constructor later reads the resulting
    // right edge of a box to place the column labels.
    NichtAbschneiden(*box);
    return box;
}

// Joins the cells with ";" whatever separator the file uses, and puts one after the last cell too:
// the cells "a" and "b" give "a;b;". A row past the end has 0 cells and gives an empty text, so
// callers need not check the row.
QString ZeileAlsBeispiel(const TCsvDokument& dokument, int zeile) {
    std::string text;
    for (int spalte = 0; spalte < dokument.Zellenanzahl(zeile); ++spalte)
        text += dokument.Zelle(spalte, zeile) + ';';
    return QString::fromStdString(text);
}

// A "Wert überschreiben:" box: the column or the fixed value.
void WertUmschalten(const QCheckBox* ueberschreiben, QWidget* spalte, QWidget* wert) {
    // Exactly one of the two is enabled afterwards, so the form shows which source
    // ErstelleImportEinstellungen will use.
    spalte->setEnabled(!ueberschreiben->isChecked());
    wert->setEnabled(ueberschreiben->isChecked());
}

// A field that need not be imported at all: its whole row follows the box.
void ImportUmschalten(const QCheckBox* importieren, QWidget* spalte, QCheckBox* ueberschreiben,
                      QWidget* wert) {
    // Switching the field off disables all three widgets but leaves the override box checked or
    // unchecked, so switching it on again brings back the earlier choice. With the field on, both
    // value widgets are enabled first and WertUmschalten then disables the one not in use.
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
    // Without the override, zielWert keeps what the caller had in it and only the column counts.
    // With the box checked and "Latein" typed, zielSpalte becomes NichtAusDatei and zielWert
    // "Latein".
    zielSpalte = spalte->value();
    if (ueberschreiben->isChecked()) {
        zielSpalte = NichtAusDatei;
        zielWert = wert->text().toStdString();
    }
}

// A date that is not imported is today; a fixed date left empty is today as well.
void DatumWaehlen(const QCheckBox* importieren, const QSpinBox* spalte, const QCheckBox* ueberschreiben,
                  const TDatumFeld* wert, int32_t& zielSpalte, double& zielWert) {
    // Ends in one of three states: today, the fixed date, or a column. Only the last replaces
    // NichtAusDatei, and it leaves zielWert untouched.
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

TfrmImport::TfrmImport(QWidget* eltern) : QDialog(eltern) {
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

    Label3 = Beschriftung(QStringLiteral("Ab Zeile:"), 16, 104, this);
    spnZeile = new QSpinBox(this);
    spnZeile->setGeometry(72, 99, 72, 20);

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

    Label4 =
        Beschriftung(QStringLiteral("Anordnung der Daten in der zu importierenden Datei:"), 16, 204, this);

    const QString ueberschreiben = QStringLiteral("Wert überschreiben:");
    Label7 = FetteBeschriftung(QStringLiteral("Fach:"), 56, 239, this);
    Label8 = Beschriftung(QStringLiteral("Spalte:"), 168, 239, this);
    spnFach = NeueSpalte(216, 234, 0);
    ckbFach = NeueCheckBox(ueberschreiben, {320, 232, 151, 22}, false, this);
    edtFach = new QLineEdit(this);
    edtFach->setGeometry(472, 234, 200, 20);

    Label9 = FetteBeschriftung(QStringLiteral("Kategorie:"), 56, 271, this);
    Label10 = Beschriftung(QStringLiteral("Spalte:"), 168, 271, this);
    spnKategorie = NeueSpalte(216, 266, 1);
    ckbKategorie = NeueCheckBox(ueberschreiben, {320, 264, 151, 22}, false, this);
    edtKategorie = new QLineEdit(this);
    edtKategorie->setGeometry(472, 266, 200, 20);

    Label11 = FetteBeschriftung(QStringLiteral("Bekannt:"), 56, 303, this);
    Label12 = Beschriftung(QStringLiteral("Spalte:"), 168, 303, this);
    spnBekannt = NeueSpalte(216, 298, 2);
    Label13 = FetteBeschriftung(QStringLiteral("Fremd:"), 56, 337, this);
    Label14 = Beschriftung(QStringLiteral("Spalte:"), 168, 337, this);
    spnFremd = NeueSpalte(216, 332, 3);

    ckbImportKartei = NeueCheckBox(QStringLiteral("Kartei:"), {29, 366, 64, 22}, true, this);
    Label16 = Beschriftung(QStringLiteral("Spalte:"), 168, 367, this);
    spnKartei = NeueSpalte(216, 362, 4);
    ckbKartei = NeueCheckBox(ueberschreiben, {320, 360, 151, 22}, false, this);
    spnKarteiWert = new QSpinBox(this);
    spnKarteiWert->setRange(1, KarteiAnzahl);
    spnKarteiWert->setValue(1);
    spnKarteiWert->setGeometry(472, 363, 50, 20);

    ckbImportErstellung = NeueCheckBox(QStringLiteral("Erstellungsdatum:"), {29, 396, 138, 22}, true, this);
    Label18 = Beschriftung(QStringLiteral("Spalte:"), 168, 399, this);
    spnErstellung = NeueSpalte(216, 394, 5);
    ckbErstellung = NeueCheckBox(ueberschreiben, {320, 392, 151, 22}, false, this);
    dtedtErstellung = new TDatumFeld(this);
    dtedtErstellung->setGeometry(472, 394, 176, 20);

    ckbImportAbfrage = NeueCheckBox(QStringLiteral("Abfragedatum:"), {29, 428, 117, 22}, true, this);
    Label20 = Beschriftung(QStringLiteral("Spalte:"), 168, 431, this);
    spnAbfrage = NeueSpalte(216, 426, 6);
    ckbAbfrage = NeueCheckBox(ueberschreiben, {320, 424, 151, 22}, false, this);
    dtedtAbfrage = new TDatumFeld(this);
    dtedtAbfrage->setGeometry(472, 426, 176, 20);

    // The bold "Erstellungsdatum:" needs more room in this toolkit's font than designed: the column of the
    // "Spalte:" labels and boxes moves right as far as it needs, so that the rows stay aligned.
    const int versatz = std::max(0, ckbImportErstellung->geometry().right() + 6 - Label18->x());
    // If the box keeps its width of 138, its right edge is 29 + 138 - 1 = 166, so versatz is 166 +
    // 6 - 168 = 4: the labels move to 172 and the column boxes from 216 to 220. A box that ends at
    // 162 or further left moves nothing.
    for (QWidget* w :
         std::initializer_list<QWidget*>{Label8, Label10, Label12, Label14, Label16, Label18, Label20})
        w->move(w->x() + versatz, w->y());
    for (QSpinBox* spalte : Spalten()) {
        spalte->move(spalte->x() + versatz, spalte->y());
        Verankern(spalte, UntenLinks);
    }

    // Everything below the sample keeps its distance to the bottom edge, while the sample is
    // anchored on all four sides and takes up the extra height of a larger window.
    for (QWidget* w : std::initializer_list<QWidget*>{
             Label4,        Label7,          Label8,           Label9,        Label10,
             Label11,       Label12,         Label13,          Label14,       Label16,
             Label18,       Label20,         ckbFach,          edtFach,       ckbKategorie,
             edtKategorie,  ckbImportKartei, ckbKartei,        spnKarteiWert, ckbImportErstellung,
             ckbErstellung, dtedtErstellung, ckbImportAbfrage, ckbAbfrage,    dtedtAbfrage})
        Verankern(w, UntenLinks);

    btnZurueck = Knopf(this, QStringLiteral("<= Zurück"), QRect(8, 463, 120, 40));
    Verankern(btnZurueck, UntenLinks);
    btnVorschau = Knopf(this, QStringLiteral("Vorschau"), QRect(416, 463, 124, 40));
    Verankern(btnVorschau, AnkerRechts | AnkerUnten);
    btnImport = Knopf(this, QStringLiteral("Importieren"), QRect(551, 463, 124, 40));
    Verankern(btnImport, AnkerRechts | AnkerUnten);
    ReturnNurAufKnopf(*this);

    edtFach->setEnabled(false);
    edtKategorie->setEnabled(false);
    spnKarteiWert->setEnabled(false);
    dtedtErstellung->setEnabled(false);
    dtedtAbfrage->setEnabled(false);
    btnVorschau->setEnabled(false);
    ckbImportKartei->setChecked(true);
    ckbImportErstellung->setChecked(true);
    ckbImportAbfrage->setChecked(true);
    dtedtErstellung->SetDatum(uSystem::Heute());
    dtedtAbfrage->SetDatum(uSystem::Heute());

    // Connected only after the initial values are set, so that no slot runs during construction.
    // spnZeileChange in particular reads CSVDokument, which is created after these lines.
    connect(btnZurueck, &QPushButton::clicked, this, &TfrmImport::btnZurueckClick);
    connect(btnDateiedt, &QToolButton::clicked, this, &TfrmImport::btnDateiedtClick);
    connect(Dateiedt, &QLineEdit::textChanged, this, &TfrmImport::DateiedtChange);
    connect(spnZeile, &QSpinBox::valueChanged, this, &TfrmImport::spnZeileChange);
    connect(ckbFach, &QCheckBox::toggled, this, &TfrmImport::ckbFachChange);
    connect(ckbKategorie, &QCheckBox::toggled, this, &TfrmImport::ckbKategorieChange);
    connect(ckbKartei, &QCheckBox::toggled, this, &TfrmImport::ckbKarteiChange);
    connect(ckbImportKartei, &QCheckBox::toggled, this, &TfrmImport::ckbImportKarteiChange);
    connect(ckbErstellung, &QCheckBox::toggled, this, &TfrmImport::ckbErstellungChange);
    connect(ckbImportErstellung, &QCheckBox::toggled, this, &TfrmImport::ckbImportErstellungChange);
    connect(ckbAbfrage, &QCheckBox::toggled, this, &TfrmImport::ckbAbfrageChange);
    connect(ckbImportAbfrage, &QCheckBox::toggled, this, &TfrmImport::ckbImportAbfrageChange);
    connect(btnVorschau, &QPushButton::clicked, this, &TfrmImport::btnVorschauClick);
    connect(btnImport, &QPushButton::clicked, this, &TfrmImport::btnImportClick);

    CSVDokument = new TCsvDokument(';', '"');
}

TfrmImport::~TfrmImport() {
    delete CSVDokument;
    CSVDokument = nullptr;
}

// Columns count from 0, as in TCsvDokument::Zelle. The box gets the wide starting range here;
// DateiedtChange narrows it to the loaded file.
QSpinBox* TfrmImport::NeueSpalte(int links, int oben, int wert) {
    auto* spin = new QSpinBox(this);
    spin->setRange(0, SpaltenBereich);
    spin->setValue(wert);
    spin->setGeometry(links, oben, 50, 20);
    return spin;
}

// In the order of the default mapping, columns 0 to 6. Moving, anchoring and setting the ranges
// all go through this list, so a new column box has to be added here to be covered by them.
QList<QSpinBox*> TfrmImport::Spalten() const {
    return {spnFach, spnKategorie, spnBekannt, spnFremd, spnKartei, spnErstellung, spnAbfrage};
}

// Spontaneous show events come from the window system, for example when a minimized window is
// restored. Resetting on those would throw away the chosen file and mapping in the middle of the
// work.
void TfrmImport::showEvent(QShowEvent* ereignis) {
    QDialog::showEvent(ereignis);
    if (!ereignis->spontaneous())
        FormShow();
}

// Every way of closing a dialog (the button, the window's close box, Escape) ends here.
void TfrmImport::done(int ergebnis) {
    // Hides the dialog first; only then does FormClose bring the main window to the front.
    QDialog::done(ergebnis);
    FormClose();
}

void TfrmImport::FormShow() {
    Zuruecksetzen();
}

void TfrmImport::FormClose() {
    // Without a main window there is nothing to return to, and closing simply ends here.
    if (!frmMain)
        return;
    frmMain->show();
    frmMain->raise();
    frmMain->FaelligeAnzeigen();
}

// The main window is shown before this one closes, so there is no moment without a visible window.
// The close then runs through done and FormClose, where showing it a second time changes nothing.
void TfrmImport::btnZurueckClick() {
    if (frmMain) {
        frmMain->show();
        frmMain->FaelligeAnzeigen();
    }
    close();
}

void TfrmImport::btnDateiedtClick() {
    TDateidialogAufruf aufruf;
    aufruf.Titel = QStringLiteral("Datei auswählen");
    aufruf.Startname = Dateiedt->text();
    const QString name = DateiOeffnenDialog(aufruf, this);
    // An empty name means that no file was chosen; the form keeps its present file.
    if (name.isEmpty())
        return;
    // QLineEdit emits textChanged only when the text really differs, so setting the same name
    // would not reload a file that has changed on disk. For a different name the signal calls
    // DateiedtChange, and calling it here as well would read the file twice.
    if (name == Dateiedt->text())
        DateiedtChange(); // chosen again: read it anew
    else
        Dateiedt->setText(name);
}

// Runs on every change of the text, so also for each key typed. A half-typed path usually names no
// regular file and then just leaves the form disabled, without a message.
void TfrmImport::DateiedtChange() {
    const std::string name = Dateiedt->text().toStdString();
    // Only a regular file is read: a folder, a device or a pipe is no file to import.
    const bool vorhanden = uSystem::Dateiart(name) == uSystem::TDateiart::Regulaer;
    // Disabled first, so that a file that cannot be read leaves nothing enabled on an older file.
    KomponentenAktivieren(false);
    if (!vorhanden)
        return;
    try {
        // Called without trennerErkennen, so no separator is guessed from the rows; only a header
        // line "#separator:" in the file changes Trenner.
        CSVDokument->Laden(name);
    } catch (const std::exception& fehler) {
        // The change is reported from inside the line edit, which an error must not unwind: the report is
        // shown from here, just as the event loop would show it.
        FehlerMelden(fehler.what());
        // The ranges and the sample are left alone, and the widgets disabled above stay disabled
        // until another name loads.
        return;
    }
    KomponentenAktivieren(true);
    // Rows count from 0, so a file of 10 rows allows 0 to 9. The lower bound of 0 matters for a
    // document without rows: a maximum of -1 would pull the minimum of the box down with it and
    // allow a negative row.
    spnZeile->setMaximum(std::max(0, CSVDokument->Zeilenanzahl() - 1));
    // Lowering a maximum also clamps the present value. A file with 4 columns allows 0 to 3, so
    // the boxes standing at 4, 5 and 6 all drop to 3.
    for (QSpinBox* spalte : Spalten())
        spalte->setMaximum(std::max(0, CSVDokument->MaxZellenanzahl() - 1));
    // Needed although valueChanged is connected: when the row number stays the same, typically 0,
    // no signal comes and the sample would still show the previous file.
    spnZeileChange();
}

// Shows the chosen start row and the one after it, so that a header row can be told from the first
// row of data.
void TfrmImport::spnZeileChange() {
    mmoBeispiel->clear();
    const int zeile = spnZeile->value();
    mmoBeispiel->appendPlainText(ZeileAlsBeispiel(*CSVDokument, zeile));
    // On the last row this asks for a row the document does not have, which adds an empty line.
    mmoBeispiel->appendPlainText(ZeileAlsBeispiel(*CSVDokument, zeile + 1));
}

void TfrmImport::KomponentenAktivieren(bool b) {
    // The file field, its button and the back button are not in the list: they have to stay usable
    // so that another file can be chosen or the window left.
    for (QWidget* w : std::initializer_list<QWidget*>{
             spnZeile,         cbbDatumFormat, mmoBeispiel,         spnFach,       ckbFach,
             spnKategorie,     ckbKategorie,   spnBekannt,          spnFremd,      ckbImportKartei,
             spnKartei,        ckbKartei,      ckbImportErstellung, spnErstellung, ckbErstellung,
             ckbImportAbfrage, spnAbfrage,     ckbAbfrage,          btnImport,     btnVorschau})
        w->setEnabled(b);
    // The fixed values are disabled for either value of b. Enabling them is left to the handlers
    // of the override boxes.
    for (QWidget* w :
         std::initializer_list<QWidget*>{edtFach, edtKategorie, spnKarteiWert, dtedtErstellung, dtedtAbfrage})
        w->setEnabled(false);
}

// A file with fewer columns or rows narrows the ranges; starting again from the full ranges lets the
// default mapping reach columns 4 to 6 again for the next file.
void TfrmImport::BereicheZuruecksetzen() {
    // Widening a range leaves the present values as they are; the caller sets the defaults
    // afterwards.
    spnZeile->setRange(0, SpaltenBereich);
    for (QSpinBox* spalte : Spalten())
        spalte->setRange(0, SpaltenBereich);
}

// Many of these calls emit signals whose slots run at once, in the middle of the reset, so the
// order of the steps matters.
void TfrmImport::Zuruecksetzen() {
    // Has to come before the values are set: after a file with 4 columns the maximum is 3, and
    // setValue(5) would end at 3.
    BereicheZuruecksetzen();
    Dateiedt->clear();
    spnZeile->setValue(0);
    // Follows the reset of the row, because a row number that changes to 0 calls spnZeileChange,
    // which writes rows of the document still held into the sample.
    mmoBeispiel->clear();
    spnFach->setValue(0);
    ckbFach->setChecked(false);
    edtFach->clear();
    spnKategorie->setValue(1);
    ckbKategorie->setChecked(false);
    edtKategorie->clear();
    spnBekannt->setValue(2);
    spnFremd->setValue(3);
    ckbImportKartei->setChecked(true);
    spnKartei->setValue(4);
    ckbKartei->setChecked(false);
    spnKarteiWert->setValue(1);
    ckbImportErstellung->setChecked(true);
    spnErstellung->setValue(5);
    ckbErstellung->setChecked(false);
    // Set at every reset and not just in the constructor, since the window can be shown again on a
    // later day.
    dtedtErstellung->SetDatum(uSystem::Heute());
    ckbImportAbfrage->setChecked(true);
    spnAbfrage->setValue(6);
    ckbAbfrage->setChecked(false);
    dtedtAbfrage->SetDatum(uSystem::Heute());
    // Comes last, because checking or unchecking the boxes above runs their handlers, which enable
    // column and value widgets again.
    KomponentenAktivieren(false);
}

// Connected to toggled, so it also runs when Zuruecksetzen unchecks the box, which gives the
// column box its turn again.
void TfrmImport::ckbFachChange() {
    WertUmschalten(ckbFach, spnFach, edtFach);
}

void TfrmImport::ckbKategorieChange() {
    WertUmschalten(ckbKategorie, spnKategorie, edtKategorie);
}

void TfrmImport::ckbKarteiChange() {
    WertUmschalten(ckbKartei, spnKartei, spnKarteiWert);
}

// With the box unchecked the whole row is disabled, and ErstelleImportEinstellungen puts every
// imported entry into Kartei 1.
void TfrmImport::ckbImportKarteiChange() {
    ImportUmschalten(ckbImportKartei, spnKartei, ckbKartei, spnKarteiWert);
}

void TfrmImport::ckbErstellungChange() {
    WertUmschalten(ckbErstellung, spnErstellung, dtedtErstellung);
}

// With the box unchecked, DatumWaehlen uses today's date for all rows.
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
    // The first entry has to be recognised before the first character is taken, or "(Standard)"
    // would give "(" as the separator.
    if (text == cbbDatumFormat->itemText(0))
        return '-';
    // The separator is a single char, so only ASCII can be taken: an en dash (U+2013) or an empty
    // text gives no separator, and DatumTrennerPruefen then refuses it.
    if (text.isEmpty() || text.at(0).unicode() > 0x7f)
        return std::nullopt;
    // Only the first character counts, so "./" gives ".". The check above guarantees that the
    // value fits into a char.
    return static_cast<char>(text.at(0).unicode());
}

// Only reads the form, so preview and import get the same settings from the same state. Each field
// ends up either with a column of the file or with NichtAusDatei and a fixed value in Werte.
TImportEinstellung TfrmImport::ErstelleImportEinstellungen() const {
    TImportEinstellung e;
    // Counted from 0, like the rows of the document: 1 skips exactly the first row.
    e.StartZeile = spnZeile->value();
    TextWaehlen(spnFach, ckbFach, edtFach, e.SpalteFach, e.Werte.Fach);
    TextWaehlen(spnKategorie, ckbKategorie, edtKategorie, e.SpalteKategorie, e.Werte.Kategorie);
    e.SpalteBekannt = spnBekannt->value();
    e.SpalteFremd = spnFremd->value();

    // The same choice as for the dates, with 1 in place of today when the field is not imported.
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

// Both handlers call this before ErstelleImportEinstellungen, which would otherwise quietly
// replace an unusable separator with "-".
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
    const TImportEinstellung einstellung = ErstelleImportEinstellungen();
    // Also removes what an earlier preview left behind if it ended with an exception before
    // reaching the last line.
    VorschauDB->Leeren();
    {
        // The same importer, settings and document as in btnImportClick; only the target differs,
        // so VokabelDB is not passed to it here.
        TImporter importer(einstellung, *VorschauDB, *CSVDokument);
        importer.Importieren();
    }
    frmImportVorschau->ListeAktualisieren();
    ModalZeigen(*frmImportVorschau);
    // Only after the preview window has been shown, since its list is built from these entries.
    VorschauDB->Leeren();
}

void TfrmImport::btnImportClick() {
    if (!DatumTrennerPruefen())
        return;
    // The settings are taken from the form before the question is asked. Rows are imported only by
    // the call of Importieren further down, after both the question and the backup step have let
    // it through.
    TImporter importer(ErstelleImportEinstellungen(), *VokabelDB, *CSVDokument);
    const QString frage = QStringLiteral(
        "Das Importieren kann nicht rückgängig gemacht werden. Wenn Sie also einen Fehler beim "
        "Importieren machen, kann das mit sehr viel Arbeit enden.\n"
        "Machen Sie vorher zur Sicherheit ein Backup!\n"
        "Importieren ausführen?");
    if (Meldung(frage, QStringLiteral("Importieren ausführen?"), TSymbol::Frage, TKnoepfe::JaNein, this) !=
        TAntwort::Ja)
        return;
    // A false result ends the import before the transaction begins, and the form keeps the file
    // and the mapping for another try.
    if (!SicherungVorAenderung(TSicherungsAnlass::Import, *VokabelDB, this))
        return;
    // One transaction for the whole file; it is committed also when a row fails, so that the rows before
    // it stay stored.
    VokabelDB->TransaktionBeginnen();
    // The transaction has to be ended on both ways out, or it would stay open after a failed row.
    // The exception is passed on afterwards, which skips the reset, so the file and the mapping
    // stay in the form.
    try {
        importer.Importieren();
    } catch (...) {
        VokabelDB->TransaktionBeenden();
        throw;
    }
    VokabelDB->TransaktionBeenden();
    // Clears the file name and disables the import button, so a second click cannot import the
    // same rows again.
    Zuruecksetzen();
}
