// The CSV document: a growing table of text cells addressed by column and row, read from and written to
// the file format that export and import share (";" between cells, double-quote quoting, CR LF after every
// row, UTF-8 carried byte for byte, no byte order mark written; one at the start of a file is skipped).
// No Qt: the windows convert at their edge.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class TCsvDokument {
public:
    explicit TCsvDokument(char trenner = ';', char anfuehrungszeichen = '"');

    char Trenner;
    char Anfuehrungszeichen;

    // Drops every row.
    void Leeren();

    // The table grows as needed; negative positions are ignored.
    void SetZelle(int spalte, int zeile, std::string wert);
    // A cell outside the document (column or row too large, or negative) reads as empty text.
    const std::string& Zelle(int spalte, int zeile) const;

    int Zeilenanzahl() const;
    // A loaded document has every row padded to the longest one; a document built with SetZelle counts
    // the cells of the row up to the highest one set. 0 for a row the document does not have.
    int Zellenanzahl(int zeile) const;
    // The highest number of cells of any row.
    int MaxZellenanzahl() const;

    // Replaces the content with that of the file. The file is only read, others may use it meanwhile.
    // Raises std::runtime_error ("Unable to open file "<pfad>"", "Unable to read file "<pfad>"").
    void Laden(const std::string& pfad);
    // Replaces the content with the cells read from the bytes of a file.
    void LadenAusText(std::string_view text);

    // Creates or truncates the file; raises "Unable to create file "<pfad>"" (nothing is written then) or
    // "Unable to write file "<pfad>"".
    void Speichern(const std::string& pfad) const;
    // The bytes Speichern writes.
    std::string AlsText() const;

private:
    std::vector<std::vector<std::string>> Zeilen;
    int MaxZellen = 0;
    bool Aufgefuellt = false; // rows of a loaded file count as padded to MaxZellen

    void ZeileAnfuegen(std::vector<std::string>& zeile);
    // Reads the text of a quoted cell from just after its opening quote; returns the position after the
    // closing quote.
    std::size_t AngefuehrtLesen(std::string_view text, std::size_t pos, std::string& zelle) const;
};
