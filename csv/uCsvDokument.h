// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV document: a growing table of text cells addressed by column and row, read from and written to
// the file format that export and import share (";" between cells, double-quote quoting, CR LF after every
// row, UTF-8, no byte order mark written). Reading takes what spreadsheets and other trainers write: a
// UTF-8 byte order mark is skipped, Windows-1252 and UTF-16 are turned into UTF-8, and header lines such
// as "#separator:tab" before the first row are read as settings, not as rows. No Qt: the windows convert
// at their edge. A file in UTF-8 or Windows-1252 stays where it is: the document keeps where its blocks of
// rows begin and reads a block from the file when one of its rows is asked for.
#pragma once

#include "store/uGrenzen.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A file that was read but holds nothing to import: no text, or not well-formed for its kind. The message
// says why, in German; the document is left empty.
class TDateiAbgelehnt : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file a document was read from is no longer the one read: changed, replaced or gone. Its rows are not
// read again, so that nothing else than what was read is ever imported.
class TDateiGeaendert : public std::runtime_error {
public:
    TDateiGeaendert();
};

class TCsvDokument {
public:
    // leseBytes: how much of a file is read at once, and about how many bytes a block of rows spans.
    explicit TCsvDokument(char trenner = ';', char anfuehrungszeichen = '"',
                          std::size_t leseBytes = uGrenzen::CsvLeseBytes);
    ~TCsvDokument();
    TCsvDokument(TCsvDokument&&) noexcept;
    TCsvDokument& operator=(TCsvDokument&&) noexcept;

    char Trenner; // a header line "#separator:..." of a loaded file sets it
    char Anfuehrungszeichen;
    // What the last load found: the character set the bytes came in ("UTF-8", "Windows-1252", ...), and
    // the number of header lines before the first row.
    std::string Zeichensatz;
    int Kopfzeilen = 0;

    // Drops every row.
    void Leeren();

    // The table grows as needed; negative positions are ignored. Cells set row by row, left to right (as
    // the exporter and every builder of a document do) are only appended.
    void SetZelle(int spalte, int zeile, std::string_view wert);
    // A cell outside the document (column or row too large, or negative) reads as empty text. The text
    // stays valid until the document changes or, for a document that reads its file, until a row of
    // another block is read. Reading a file's block raises TDateiGeaendert when the file is not the one
    // read.
    std::string_view Zelle(int spalte, int zeile) const;

    int Zeilenanzahl() const;
    // A loaded document has every row padded to the longest one; a document built with SetZelle counts
    // the cells of the row up to the highest one set. 0 for a row the document does not have.
    int Zellenanzahl(int zeile) const;
    // The highest number of cells of any row.
    int MaxZellenanzahl() const;
    // Hands the cells of a row to `jede` from the left, the padding of a loaded document included, until it
    // returns false. Going through a long row cell by cell with Zelle would seek each from the row's start.
    // `jede` reads no other row.
    void ZellenDurchgehen(int zeile, const std::function<bool(std::string_view zelle)>& jede) const;
    // Every cell of the row is empty (an empty line, ";;;;"); so is a row the document does not have.
    bool ZeileLeer(int zeile) const;

    // Replaces the content with that of the file. The file is only read, others may use it meanwhile.
    // A file in UTF-8 or Windows-1252 is gone through once and read again block by block when its rows are
    // asked for, so that its cells are never all held; a UTF-16 file is held converted, within a few times
    // its size. Raises std::runtime_error ("Unable to open file
    // "<pfad>"", "Unable to read file "<pfad>"") or TDateiAbgelehnt (no text, too large).
    // With trennerErkennen, Trenner becomes the one of ";", a tab and "," that gives the most of the first
    // rows (uGrenzen::TrennerProbeZeilen) the same number of cells, more than one, quotes respected; ";"
    // where another does not do so on more rows. A header line "#separator:" decides before that.
    void Laden(const std::string& pfad, bool trennerErkennen = false);
    // Replaces the content with the cells read from the bytes of a file.
    void LadenAusText(std::string_view bytes, bool trennerErkennen = false);
    // Raises TDateiGeaendert when the document reads its rows from a file that is no longer the one read
    // (its size, time of change or identity differ, or it is gone). A document in memory passes.
    void DateiPruefen() const;
    // The document reads its rows from its file.
    bool AusDatei() const;

    // Writes the file beside its place and puts it there when whole (TCsvSchreiber).
    void Speichern(const std::string& pfad) const;
    // The bytes Speichern writes.
    std::string AlsText() const;

private:
    // Each cell is a length with two marks, as a number of 7-bit groups (the low bits first, the high bit
    // of a byte saying that another follows), then its bytes; the marks say that the cell ends its row,
    // or that it is no cell but a row without any (one that only SetZelle left out). So a cell costs
    // hardly more than in the file, and the padding of short rows costs nothing.
    std::string Puffer;
    std::vector<uint64_t> Zeilenmarken; // where every ZeilenSchritt-th row begins in Puffer
    int Zeilen = 0;
    int MaxZellen = 0;
    std::size_t LeseBytes;
    bool Aufgefuellt = false; // rows of a loaded file count as padded to MaxZellen
    // The last row and cell sought, so that going through the rows, or the cells of a row, in order costs
    // one step each.
    mutable int MerkZeile = -1;
    mutable std::size_t MerkStelle = 0;
    mutable int MerkSpalte = 0;
    mutable std::size_t MerkZellStelle = 0;
    // Where the last cell's length begins and where it stands, for appending after it.
    std::size_t LetzteZelleStelle = 0;
    int LetzteSpalte = -1;

    static constexpr int ZeilenSchritt = 16;

    struct TZellenKopf {
        std::size_t Laenge;
        bool Zeilenende;
        bool OhneZelle;
        std::size_t Daten; // where the bytes begin
    };
    TZellenKopf KopfLesen(std::size_t stelle) const;
    void KopfAnhaengen(std::size_t laenge, bool zeilenende, bool ohneZelle);
    void ZelleAnfuegen(std::string_view text, bool zeilenende);
    void ZeileBeginnen();
    std::size_t ZeilenAnfang(int zeile) const;
    std::size_t NaechsteZeile(std::size_t stelle) const;
    void NeuAufbauen(int spalte, int zeile, std::string_view wert);

    struct TAnhaenger;
    void Einlesen(std::string_view bytes, std::string* freigeben, bool trennerErkennen);

    // The file whose rows the document reads, with the block last read; none for a document in memory.
    struct TDatei;
    std::unique_ptr<TDatei> Datei;
    bool Durchsehen(int datei, const std::string& pfad, bool trennerErkennen);
    // The block of rows `zeile` is in, read from the file where it is not the one read last, and its
    // first row.
    std::pair<const TCsvDokument&, int> Block(int zeile) const;
    void InSpeicherHolen();
    template <class TZiel> void Ausgeben(TZiel& ziel) const;
};

// Writes a CSV file row by row by the file format's writing rules. The rows go into a new file beside the
// target, which takes the target's place only when it is whole: a write that fails (a full disk) leaves an
// earlier file of that name as it was. A target that is a link is written where the link points.
class TCsvSchreiber {
public:
    // Raises "Unable to create file "<pfad>"" when the file beside it cannot be made.
    explicit TCsvSchreiber(const std::string& pfad, char trenner = ';', char anfuehrungszeichen = '"');
    // A file that was not finished is removed.
    ~TCsvSchreiber();
    TCsvSchreiber(const TCsvSchreiber&) = delete;
    TCsvSchreiber& operator=(const TCsvSchreiber&) = delete;

    void ZelleSchreiben(std::string_view zelle);
    void ZeileBeenden();
    // Bytes as they are, for a file of another format that is to replace its old one the same safe way.
    void BytesSchreiben(std::string_view bytes);
    // Puts the whole file in place; raises "Unable to write file "<pfad>"" and removes it on failure.
    void Abschliessen();

    // The bytes of one cell by the writing rules; amDateianfang for the first cell of a file.
    static void ZelleKodieren(std::string& ziel, std::string_view zelle, char trenner, char anfuehrung,
                              bool amDateianfang);

private:
    std::string Pfad; // as given, for the messages
    std::string Ziel; // the file that is replaced, links resolved
    std::string Neu;  // the file beside it
    int Datei = -1;
    char Trenner, Anfuehrung;
    std::string Puffer;
    bool ZeileBegonnen = false;
    bool AmAnfang = true;

    void Leeren();
    [[noreturn]] void Schreibfehler();
};
