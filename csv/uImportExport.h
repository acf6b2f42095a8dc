// SPDX-License-Identifier: GPL-3.0-or-later
// The exchange of entries with CSV files: the exporter that writes entries into a file, the importer that
// turns the rows of a loaded document into entries for a sink, and the two cell conversions the importer
// uses. No Qt.
#pragma once

#include "csv/uCsvDokument.h"
#include "store/uVokabelDatenbank.h"
#include "store/uVokabeln.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Which of the fields (TFeld, in file column order) the export writes.
using TFeldAuswahl = std::array<bool, FeldAnzahl>;

class TExporter {
public:
    // Takes over the entries; they are released with the exporter.
    TExporter(std::string dateiname, bool mitSpaltennamen, const TFeldAuswahl& feldAktiv,
              TVokabelListe vokabeln = {});
    ~TExporter();
    TExporter(const TExporter&) = delete;
    TExporter& operator=(const TExporter&) = delete;

    bool MitSpaltennamen;
    TFeldAuswahl FeldAktiv;
    std::string Dateiname;
    TVokabelListe Vokabeln;
    std::array<std::string, FeldAnzahl> Spaltennamen;

    // Writes Vokabeln into the file; errors (among them "Unable to create file "<Dateiname>"") propagate.
    void Exportieren();
    // Writes the entries that `durchlaufen` hands one by one to the function it is given, each row as it
    // comes, so that no list of them is built. The file takes its place only when all are written: an
    // error on the way leaves an earlier file of that name as it was.
    void Exportieren(const std::function<void(const TVokabelEmpfaenger&)>& durchlaufen);
};

// The fixed values for fields that are not taken from the file.
struct TImportWerte {
    std::string Fach;
    std::string Kategorie;
    int32_t Kartei = 0;
    double Erstellungsdatum = 0;
    double Abfragedatum = 0;
};

inline constexpr int32_t NichtAusDatei = -1; // a column of -1: the field takes its value from Werte

// One import: where each field comes from. The defaults are the field order, so a file written by the
// export maps without changes.
struct TImportEinstellung {
    int32_t StartZeile = 0;
    int32_t SpalteFach = feFach;
    int32_t SpalteKategorie = feKategorie;
    int32_t SpalteBekannt = feBekannt;
    int32_t SpalteFremd = feFremd;
    int32_t SpalteKartei = feKartei;
    int32_t SpalteErstellungsdatum = feErstellungsdatum;
    int32_t SpalteAbfragedatum = feAbfragedatum;
    char DatumTrenner = '-';
    TImportWerte Werte;
};

class TImporter {
public:
    // Keeps a copy of the settings; the sink and the document are only referred to and must outlive the
    // importer. Reads nothing yet.
    TImporter(const TImportEinstellung& einstellung, IVokabelHinzufuegen& ziel, const TCsvDokument& dokument);

    const TCsvDokument& Dokument;
    TImportEinstellung Einstellung;
    IVokabelHinzufuegen& Ziel;

    // Hands one entry per row from StartZeile on to Ziel; a row whose cells are all empty is skipped. The
    // first row whose box or date cannot be converted stops it with std::runtime_error, its message led by
    // the cell's row and column in the document, from 0 as StartZeile and the columns count ("Zeile 11,
    // Spalte 4 (Kartei): "); the rows before it have been handed over already. fortschritt, where given,
    // hears the share of the rows done now and then. A document that reads its file raises TDateiGeaendert
    // when the file is no longer the one read, before the first row or at any later one.
    void Importieren(const std::function<void(double anteil)>& fortschritt = {});

    // The entry that row `zeile` gives, as Importieren hands it over, with the same errors; a row of empty
    // cells gives one of empty texts, which Importieren skips. So whoever shows the rows later shows
    // exactly what the import stores.
    TVokabel VokabelAusZeile(int zeile) const;
    // The row whose entry Importieren handed over last, so that a sink can tell where it came from; -1
    // before the first.
    int Zeile() const { return AktuelleZeile; }

private:
    int AktuelleZeile = -1;
};

// The mapping that a first row of column names gives, as the export writes it: each field's column by its
// name, NichtAusDatei for a field the row does not name. Nothing when the first row is no such row (a cell
// that is not a field's name, a name twice, or no name at all).
std::optional<std::array<int32_t, FeldAnzahl>> SpaltenAusNamenszeile(const TCsvDokument& dokument);

// The date separator with which the file's dates are meant to be read: when the settings' DatumTrenner
// does not read every date cell they import (of the first rows), the one of ".", "-" and "/" that does, if
// exactly one does. Nothing otherwise.
std::optional<char> PassenderDatumTrenner(const TCsvDokument& dokument,
                                          const TImportEinstellung& einstellung);

// The usual whole-number conversion of a cell: blanks and tabs before it, a sign, then decimal digits or
// "$", "x", "0x" (base 16), "%" (base 2), "&" (base 8). Raises ""<zelle>" is an invalid integer".
int32_t GanzzahlAusZelle(std::string_view zelle);

// A date from a cell with day, month and year in the order of the locale's short date format and
// separated by `trenner`; missing year or month are the current ones. Raises ""<zelle>" is not a valid
// date format" or "Invalid date". The result is a whole day number.
double DatumAusZelle(std::string_view zelle, char trenner);
