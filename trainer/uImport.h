// SPDX-License-Identifier: GPL-3.0-or-later
// The import window: pick a CSV file (or a KVTML file of another trainer), look at two sample rows, say
// from which column each field comes (or give a fixed value), choose the field and date separators,
// preview the result and import it for the current user. The window tells the character set it read the
// file in, and takes what a file says of itself: its separator, its row of column names, its dates.
#pragma once

#include "csv/uImportExport.h"
#include "csv/uKvtml.h"

#include "toolkit/uFormular.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class TDatumFeld;

class TSitzung;

class TfrmImport : public TFormular<QDialog> {
    Q_OBJECT
public:
    // The entries go into the session's database.
    explicit TfrmImport(TSitzung& sitzung, QWidget* eltern = nullptr);
    ~TfrmImport() override;

    // The loaded file: it keeps the last file loaded. The rows of a CSV file are read from the file as they
    // are asked for, and refused once the file has changed.
    const std::unique_ptr<TCsvDokument> CSVDokument;

    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Dateiedt;
    QToolButton* btnDateiedt; // the file name box's button that opens the file dialog
    QLabel* lblZeichensatz;   // the character set the file was read in
    QLabel* Label3;
    QSpinBox* spnZeile;
    QLabel* lblFeldTrenner;
    QComboBox* cbbFeldTrenner; // ";", "Tab", ","
    QLabel* Label5;
    QComboBox* cbbDatumFormat;
    QPlainTextEdit* mmoBeispiel;
    QLabel* Label4;
    QLabel* Label7;
    QLabel* Label8;
    QSpinBox* spnFach;
    QCheckBox* ckbFach;
    QLineEdit* edtFach;
    QLabel* Label9;
    QLabel* Label10;
    QSpinBox* spnKategorie;
    QCheckBox* ckbKategorie;
    QLineEdit* edtKategorie;
    QLabel* Label11;
    QLabel* Label12;
    QSpinBox* spnBekannt;
    QLabel* Label13;
    QLabel* Label14;
    QSpinBox* spnFremd;
    QCheckBox* ckbImportKartei;
    QLabel* Label16;
    QSpinBox* spnKartei;
    QCheckBox* ckbKartei;
    QSpinBox* spnKarteiWert;
    QCheckBox* ckbImportErstellung;
    QLabel* Label18;
    QSpinBox* spnErstellung;
    QCheckBox* ckbErstellung;
    TDatumFeld* dtedtErstellung;
    QCheckBox* ckbImportAbfrage;
    QLabel* Label20;
    QSpinBox* spnAbfrage;
    QCheckBox* ckbAbfrage;
    TDatumFeld* dtedtAbfrage;
    QPushButton* btnZurueck;
    QPushButton* btnVorschau;
    QPushButton* btnImport;
    // A KVTML file's languages, and which of them give the known and the foreign text; shown only for such
    // a file, beside the rows of the two texts.
    QLabel* lblSprachen;
    QLabel* lblBekannteSprache;
    QComboBox* cbbBekannteSprache;
    QLabel* lblFremdeSprache;
    QComboBox* cbbFremdeSprache;

    TImportEinstellung ErstelleImportEinstellungen() const;
    void Zuruecksetzen();
    void KomponentenAktivieren(bool b);

    void FormShow() override;
    void FormClose();
    void btnZurueckClick();
    void btnDateiedtClick();
    // A file chosen in the dialog, dropped or handed over: read as if its name was typed, and read anew
    // when it is the name there already.
    void DateiWaehlen(const QString& name);
    void DateiedtChange();
    void cbbFeldTrennerChange();
    void cbbSpracheChange();
    void spnZeileChange();
    void ckbFachChange();
    void ckbKategorieChange();
    void ckbKarteiChange();
    void ckbImportKarteiChange();
    void ckbErstellungChange();
    void ckbImportErstellungChange();
    void ckbAbfrageChange();
    void ckbImportAbfrageChange();
    void btnVorschauClick();
    void btnImportClick();

    // The separator of cbbDatumFormat: "-" for "(Standard)", else the first character typed or chosen;
    // nothing when the text is empty or does not start with a single-byte character.
    std::optional<char> DatumTrenner() const;

signals:
    // The window was closed, whichever way: whoever opened it shows its own window again, and the entries
    // due today may have changed.
    void Geschlossen();

protected:
    void done(int ergebnis) override;

private:
    TSitzung& Sitzung;
    // Reads the file of Dateiedt into CSVDokument with the chosen field separator, or with the one the file
    // shows when trennerVermuten, and shows it; then takes the mapping and the date separator the file
    // says. A file that cannot be read or holds nothing to import is reported and leaves nothing enabled.
    // A KVTML file is read with the languages of wahl, or its first two.
    void DateiEinlesen(bool trennerVermuten, const std::optional<TKvtmlWahl>& wahl = std::nullopt);
    // Shows the file read: its character set, the separator, the sample, the mapping it gives.
    void DateiZeigen(bool kvtml);
    void ZuordnungAusDatei();
    // A text file of two or three columns without a names row, as other trainers write it: question and
    // answer, perhaps tags.
    void ZuordnungFuerFragenUndAntworten();
    void SprachenZeigen();
    TKvtmlDatei Kvtml; // what the KVTML file read tells
    bool KvtmlGeladen = false;
    char FeldTrenner() const;
    void FeldTrennerZeigen(char trenner);
    // Refuses a run without a usable date separator; true when the run may go on.
    bool DatumTrennerPruefen();
    void ZuordnungAnlegen();
    void SprachwahlAnlegen();
    void Verbinden();
    QList<QSpinBox*> Spalten() const;
    void BereicheZuruecksetzen();
};
