// SPDX-License-Identifier: GPL-3.0-or-later
// A CSV file read block by block from where it lies gives the document that reading all its bytes at once
// gives, whatever the size of the pieces and blocks; a file that is changed, replaced or removed after it
// was read is refused instead of read again.
#include "csv/uCsvDokument.h"
#include "tests/support/uTestUmgebung.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// The stream is a temporary, so it is closed before the call returns and the next statement finds
// the bytes in the file. An existing file is truncated and filled again in place, which is why the
// case that needs another file behind the same path goes through a rename.
void Schreiben(const fs::path& pfad, const std::string& bytes) {
    std::ofstream(pfad, std::ios::binary | std::ios::trunc) << bytes;
}

// Everything a reader of the document can ask, row by row in the order given.
std::vector<std::string> Befund(const TCsvDokument& d, const std::vector<int>& reihenfolge) {
    std::vector<std::string> befund{
        "Zeilen " + std::to_string(d.Zeilenanzahl()), "Zellen " + std::to_string(d.MaxZellenanzahl()),
        "Trenner " + std::string(1, d.Trenner), "Kopfzeilen " + std::to_string(d.Kopfzeilen),
        "Zeichensatz " + d.Zeichensatz};
    for (const int zeile : reihenfolge) {
        std::string z = std::to_string(zeile) + (d.ZeileLeer(zeile) ? " leer " : " ") +
                        std::to_string(d.Zellenanzahl(zeile)) + ":";
        // The callback's result says whether to go on; true walks the row to its end.
        d.ZellenDurchgehen(zeile, [&](std::string_view zelle) {
            z += "[" + std::string(zelle) + "]";
            return true;
        });
        // Runs backwards from one past the widest row to -1. With two columns it asks for 2, 1, 0
        // and -1, so the places outside the document are compared as well.
        for (int spalte = d.MaxZellenanzahl(); spalte >= -1; --spalte)
            z += "<" + std::string(d.Zelle(spalte, zeile)) + ">";
        befund.push_back(z);
    }
    return befund;
}

// Rows upwards from -1 to one past the end, then back down, then in jumps: for 40 rows the last
// loop asks for 0, 21, 2, 23, 4 and so on. With no rows that loop does not run, so the modulo has
// no zero divisor.
std::vector<int> Reihenfolgen(int zeilen) {
    std::vector<int> r;
    for (int zeile = -1; zeile <= zeilen; ++zeile)
        r.push_back(zeile);
    for (int zeile = zeilen; zeile >= 0; --zeile)
        r.push_back(zeile);
    for (int zeile = 0; zeile < zeilen; zeile += 3)
        r.push_back((zeile * 7) % zeilen);
    return r;
}

struct TFall {
    const char* Name;
    std::string Bytes;
    bool AusDatei = true; // false: UTF-16, held converted
};

// The row number follows the text directly: "a;b;" gives "a;b;0", then "a;b;1". With a separator
// at the end of the text, the last cell tells which row was read.
std::string VieleZeilen(const std::string& zeile, int anzahl) {
    std::string text;
    for (int i = 0; i < anzahl; ++i)
        text += zeile + std::to_string(i) + "\r\n";
    return text;
}

// A literal is split after a hex escape where the next letter is a hex digit too, because the
// escape would swallow it, as with the F of "Fach" after the mark. The UTF-16 bytes need the s
// suffix; without it the string would end at its first zero byte.
const std::vector<TFall> Faelle = {
    {"leer", ""},
    {"CR LF", "a;b\r\nc;d\r\n"},
    {"LF", "a;b\nc\n"},
    {"CR allein", "a\rb\r\rc"},
    {"leere letzte Zeile", "a;b\r\n\r\n"},
    {"ohne Umbruch am Ende", "a;b\r\nc"},
    {"Trenner am Ende", "a;b;"},
    {"nur Umbrüche", "\r\n\r\n\n\r\r"},
    {"Anführung mit Umbrüchen", "\"x\r\ny\";\"z\"\"w\"\r\n\"p\nq\rr\"s;t\r\n\"\";\"\r\n\"\r\n"},
    {"Anführung offen", "a;\"bc\r\nd;e"},
    {"Anführung am Ende", "a;\"b\""},
    {"verdoppelte Anführung am Ende", "a;\"b\"\""},
    {"BOM", "\xEF\xBB\xBF"
            "Fach;Kategorie\r\n1;2\r\n"},
    {"Kopfzeilen", "#separator:tab\r\n#html:false\r\na\tb\r\nc\r\n"},
    {"Kopfzeile mit LF", "#separator:comma\na,b\n"},
    {"nur Kopfzeile", "#separator:Semicolon\r\n"},
    {"keine Kopfzeile", "#ohne Doppelpunkt\r\na;b\r\n"},
    {"Tabs", "a\tb\tc\r\nd\te\tf\r\n"},
    {"Kommas", "a,b,c\r\nd,\"e,f\",g\r\n"},
    {"Mehrbytezeichen", "Müller;Straße;日本;😀\r\n€;ß\r\n"},
    {"lange Zeile", std::string(5000, 'x') + ";" + std::string(3000, 'y') + "\r\nkurz\r\n"},
    {"Trenner erst nach den Probezeilen", VieleZeilen("a,b,", 1200) + "x;y;z;w\r\n"},
    {"Windows-1252", "M\xfcller;Stra\xdf"
                     "e\r\nx\r\n"},
    {"Windows-1252 spät", VieleZeilen("a;b;", 300) + "\xe9t\xe9\r\n"},
    {"Windows-1252 am Ende abgeschnitten", "a;b\r\n\xc3"},
    {"UTF-16",
     "\xFF\xFE"
     "a\0;\0b\0\r\0\n\0"s,
     false},
};

class CsvDateiLesen : public ::testing::Test {
protected:
    TTestUmgebung Umgebung;
    fs::path Pfad() const { return Umgebung.Wurzel / "datei.csv"; }
};

TEST_F(CsvDateiLesen, GivesWhatReadingTheBytesGivesForEveryPieceSize) {
    for (const TFall& fall : Faelle) {
        Schreiben(Pfad(), fall.Bytes);
        for (const bool erkennen : {false, true}) {
            TCsvDokument text;
            text.LadenAusText(fall.Bytes, erkennen);
            const auto soll = Befund(text, Reihenfolgen(text.Zeilenanzahl()));
            // With pieces of one byte a boundary falls inside every CR LF, doubled quote and
            // multi-byte character, so whatever the reader knows at the end of a piece has to
            // carry over into the next.
            for (const std::size_t leseBytes : {std::size_t{1}, std::size_t{2}, std::size_t{3},
                                                std::size_t{7}, std::size_t{64}, uGrenzen::CsvLeseBytes}) {
                SCOPED_TRACE(std::string(fall.Name) + (erkennen ? ", Trenner erkannt" : "") +
                             ", Stücke von " + std::to_string(leseBytes));
                TCsvDokument datei(';', '"', leseBytes);
                datei.Laden(Pfad().string(), erkennen);
                EXPECT_EQ(datei.AusDatei(), fall.AusDatei);
                EXPECT_EQ(Befund(datei, Reihenfolgen(datei.Zeilenanzahl())), soll);
                EXPECT_EQ(datei.AlsText(), text.AlsText());
                // A cell set brings the file's cells into memory first.
                datei.SetZelle(1, datei.Zeilenanzahl(), "neu");
                // The row count used as an index is one past the last row, so this appends a row,
                // with an empty first cell before "neu".
                text.SetZelle(1, text.Zeilenanzahl(), "neu");
                EXPECT_FALSE(datei.AusDatei());
                EXPECT_EQ(datei.AlsText(), text.AlsText());
                // Takes the added row out of the reference again; without this the next piece size
                // would be compared with a document that is one row too long.
                text.LadenAusText(fall.Bytes, erkennen);
            }
        }
    }
}

TEST_F(CsvDateiLesen, RefusesWhatMemoryWouldRefuse) {
    // The NUL sits at offset 105, after 5 bytes of the first row and 100 of "x". With pieces of 16
    // bytes, a look at the beginning of the file alone would miss it.
    Schreiben(Pfad(), "a;b\r\n"s + std::string(100, 'x') + "\0;c\r\n"s);
    TCsvDokument datei(';', '"', 16);
    datei.LadenAusText("alt");
    try {
        datei.Laden(Pfad().string());
        FAIL() << "a NUL byte is no text";
    } catch (const TDateiAbgelehnt& fehler) {
        EXPECT_STREQ(fehler.what(), "Die Datei ist keine Textdatei.");
    }
}

// How the file is changed after it was read.
struct TAenderung {
    // Not just a label: the test searches it for "zurückgesetzt" to decide what it expects of
    // DateiPruefen, so renaming a case can change its meaning.
    const char* Name;
    std::function<void(const fs::path&)> Aendern;
};

TEST_F(CsvDateiLesen, AFileChangedReplacedOrRemovedIsNotReadAgain) {
    const std::string inhalt = VieleZeilen("Fach;Kat;eins;one;", 40);
    const std::vector<TAenderung> aenderungen = {
        {"angehängt",
         [](const fs::path& p) { std::ofstream(p, std::ios::binary | std::ios::app) << "x;y\r\n"; }},
        {"gekürzt", [](const fs::path& p) { fs::resize_file(p, 10); }},
        {"entfernt", [](const fs::path& p) { fs::remove(p); }},
        {"durch eine gleiche ersetzt",
         [&](const fs::path& p) {
             // Same bytes, same length, same path, but a different file: the rename puts the new
             // one in the old one's place, so comparing the content could not tell them apart.
             Schreiben(p.string() + ".neu", inhalt);
             fs::rename(p.string() + ".neu", p);
         }},
        {"gleich lang, später geändert",
         [&](const fs::path& p) {
             std::string anders = inhalt;
             anders[3] = 'X';
             struct stat info {};
             // Must come before the write, which moves the modification time that is needed here.
             stat(p.c_str(), &info);
             Schreiben(p, anders);
             // Sets the time one second later explicitly, so that the case does not depend on how
             // finely the file system counts time.
             const timespec zeiten[2] = {info.st_atim, {info.st_mtim.tv_sec + 1, info.st_mtim.tv_nsec}};
             utimensat(AT_FDCWD, p.c_str(), zeiten, 0);
         }},
        // The time set back as it was: the rows a block gives tell it.
        {"Zeilen verschoben, Zeit zurückgesetzt",
         [&](const fs::path& p) {
             std::string anders = inhalt;
             // Six bytes replace six, so the length stays. Row 20 breaks off after "eins;", an
             // empty row follows, then ";2": the rows behind it move down by two.
             anders.replace(anders.find("one;20"), 6, "\r\n\r\n;2");
             struct stat info {};
             stat(p.c_str(), &info);
             Schreiben(p, anders);
             const timespec zeiten[2] = {info.st_atim, info.st_mtim};
             utimensat(AT_FDCWD, p.c_str(), zeiten, 0);
         }},
    };
    for (const TAenderung& aenderung : aenderungen) {
        SCOPED_TRACE(aenderung.Name);
        Schreiben(Pfad(), inhalt);
        TCsvDokument datei(';', '"', 64);
        datei.Laden(Pfad().string());
        // Brings the block with row 0 into memory before the change; the same question after the
        // change must be answered from there.
        EXPECT_EQ(datei.Zelle(2, 0), "eins");
        EXPECT_NO_THROW(datei.DateiPruefen());
        aenderung.Aendern(Pfad());
        const bool zeitGleich = std::string(aenderung.Name).find("zurückgesetzt") != std::string::npos;
        // With size and time as before, nothing is demanded of DateiPruefen; that case has to be
        // noticed while reading the rows below.
        if (!zeitGleich) {
            EXPECT_THROW(datei.DateiPruefen(), TDateiGeaendert);
        }
        EXPECT_EQ(datei.Zelle(2, 0), "eins") << "the block read stays";
        // Whichever block is read next, the rows are not taken from the changed file.
        try {
            // Column 4 holds the row's own number, so a row taken from the wrong place fails at
            // once. The "X" written into the first cell does not touch this column; there the
            // exception alone reveals the change. Reading all rows without an exception ends in
            // FAIL.
            for (int zeile = 0; zeile < datei.Zeilenanzahl(); ++zeile)
                ASSERT_EQ(datei.Zelle(4, zeile), std::to_string(zeile)) << zeile;
            FAIL() << "the change went unnoticed";
        } catch (const TDateiGeaendert& fehler) {
            EXPECT_STREQ(fehler.what(), "Die Datei wurde seit dem Lesen geändert. Bitte wählen Sie sie neu.");
        }
    }
}

TEST_F(CsvDateiLesen, ADocumentInMemoryHasNoFileToCheck) {
    Schreiben(Pfad(), "\xFF\xFE"
                      "a\0;\0b\0"s);
    TCsvDokument datei;
    datei.Laden(Pfad().string());
    // The UTF-16 text is held converted, so the check has to pass and the cells have to be
    // readable although the file is gone.
    fs::remove(Pfad());
    EXPECT_NO_THROW(datei.DateiPruefen());
    EXPECT_EQ(datei.Zelle(1, 0), "b");
}

} // namespace
