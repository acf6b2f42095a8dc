// The exchange of entries with CSV files: the exporter that writes entries into a file, the importer that
// turns the rows of a loaded document into entries for a sink, and the two cell conversions the importer
// uses. No Qt.
#pragma once

#include "csv/uCsvDokument.h"
#include "store/uVokabelDatenbank.h"
#include "store/uVokabeln.h"

#include <array>
#include <cstdint>
#include <string>

// Which of the fields (TFeld, in file column order) the export writes.
using TFeldAuswahl = std::array<bool, FeldAnzahl>;

class TExporter {
public:
    // Takes over the entries; they are released with the exporter.
    TExporter(std::string dateiname, bool mitSpaltennamen, const TFeldAuswahl& feldAktiv,
              TVokabelListe vokabeln);
    ~TExporter();
    TExporter(const TExporter&) = delete;
    TExporter& operator=(const TExporter&) = delete;

    bool MitSpaltennamen;
    TFeldAuswahl FeldAktiv;
    std::string Dateiname;
    TVokabelListe Vokabeln;
    std::array<std::string, FeldAnzahl> Spaltennamen;

    // Writes the file; errors (among them "Unable to create file "<Dateiname>"") propagate.
    void Exportieren();
    // The document Exportieren saves.
    TCsvDokument Dokument() const;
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

    // Hands one entry per row from StartZeile on to Ziel. The first row whose box or date cannot be
    // converted stops it with std::runtime_error; the rows before it have been handed over already.
    void Importieren();
};

// The usual whole-number conversion of a cell: blanks and tabs before it, a sign, then decimal digits or
// "$", "x", "0x" (base 16), "%" (base 2), "&" (base 8). Raises ""<zelle>" is an invalid integer".
int32_t GanzzahlAusZelle(const std::string& zelle);

// A date from a cell with day, month and year in the order of the locale's short date format and
// separated by `trenner`; missing year or month are the current ones. Raises ""<zelle>" is not a valid
// date format" or "Invalid date". The result is a whole day number.
double DatumAusZelle(const std::string& zelle, char trenner);
