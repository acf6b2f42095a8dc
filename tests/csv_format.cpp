// SPDX-License-Identifier: GPL-3.0-or-later
// The file format of the CSV document: cells to bytes and back, the reading rules that only apply in one
// direction, and files that cannot be read or written.
#include "csv/uCsvDokument.h"
#include "store/uGrenzen.h"
#include "tests/support/uTestUmgebung.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using TZellen = std::vector<std::vector<std::string>>;

// Builds the document through SetZelle alone. An empty inner list makes no call, so such a row
// comes into being only when a later row sets a cell; at the end of the table it would be lost. A
// list with one empty string does make a row.
TCsvDokument AusZellen(const TZellen& zellen) {
    TCsvDokument dokument;
    for (std::size_t zeile = 0; zeile < zellen.size(); ++zeile)
        for (std::size_t spalte = 0; spalte < zellen[zeile].size(); ++spalte)
            dokument.SetZelle(static_cast<int>(spalte), static_cast<int>(zeile), zellen[zeile][spalte]);
    return dokument;
}

// Takes as many cells from each row as Zellenanzahl reports for it. A loaded document reports the
// padded width for every row, one built with SetZelle the cells the row really has, so expected
// tables must be written accordingly.
TZellen ZellenVon(const TCsvDokument& dokument) {
    TZellen zellen(static_cast<std::size_t>(dokument.Zeilenanzahl()));
    for (int zeile = 0; zeile < dokument.Zeilenanzahl(); ++zeile)
        for (int spalte = 0; spalte < dokument.Zellenanzahl(zeile); ++spalte)
            zellen[static_cast<std::size_t>(zeile)].emplace_back(dokument.Zelle(spalte, zeile));
    return zellen;
}

// Loads without guessing the separator, so ";" applies unless a header line in the bytes names
// another.
TZellen Gelesen(const std::string& bytes) {
    TCsvDokument dokument;
    dokument.LadenAusText(bytes);
    return ZellenVon(dokument);
}

struct TFall {
    const char* Name;
    TZellen Zellen;
    std::string Bytes;
};

} // namespace

// Each pair holds in both directions: the cells are written as these bytes, and the bytes read as the cells.
TEST(csv_format, ZellenUndBytesInBeideRichtungen) {
    // The rows of a case are equally long and breaks inside cells are CR LF, because padding and
    // unified breaks would spoil one direction. A cell is quoted for a separator, a quote, a break
    // or a blank at either end, not for a blank inside. A byte order mark or "#a:b" is quoted in
    // the very first cell alone, where reading would otherwise skip the mark or take the line for
    // a header; "#d:e" in the second row stays bare.
    const std::vector<TFall> faelle = {
        {"leeres Dokument", {}, ""},
        {"eine Zelle", {{"Hund"}}, "Hund\r\n"},
        {"eine leere Zelle", {{""}}, "\r\n"},
        {"zwei leere Zeilen", {{""}, {""}}, "\r\n\r\n"},
        {"Zeilen gleich lang", {{"a", "b"}, {"c", ""}}, "a;b\r\nc;\r\n"},
        {"Semikolon", {{"a;b", "c"}}, "\"a;b\";c\r\n"},
        {"Anführungszeichen", {{"sag \"hi\""}}, "\"sag \"\"hi\"\"\"\r\n"},
        {"nur ein Anführungszeichen", {{"\""}}, "\"\"\"\"\r\n"},
        {"Leerzeichen vorn", {{" a"}}, "\" a\"\r\n"},
        {"Leerzeichen hinten", {{"a "}}, "\"a \"\r\n"},
        {"Tabulator hinten", {{"a\t"}}, "\"a\t\"\r\n"},
        {"Tabulator vorn", {{"\ta"}}, "\"\ta\"\r\n"},
        {"Leerzeichen innen", {{"a b"}}, "a b\r\n"},
        {"Zeilenumbruch", {{"x\r\ny", "z"}}, "\"x\r\ny\";z\r\n"},
        {"Umlaute", {{"Größe", "Übung ß"}}, "Größe;Übung ß\r\n"},
        {"ausgelassene Spalten", {{"", "", "Hund", "dog"}}, ";;Hund;dog\r\n"},
        {"leere Zellen am Ende", {{"a", "", ""}}, "a;;\r\n"},
        {"Kodierungsmarke in der ersten Zelle",
         {{"\xEF\xBB\xBFx", "\xEF\xBB\xBFy"}},
         "\"\xEF\xBB\xBFx\";\xEF\xBB\xBFy\r\n"},
        {"Raute am Dateianfang", {{"#a:b", "#c"}, {"#d:e", ""}}, "\"#a:b\";#c\r\n#d:e;\r\n"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        EXPECT_EQ(AusZellen(fall.Zellen).AlsText(), fall.Bytes);
        EXPECT_EQ(Gelesen(fall.Bytes), fall.Zellen);
    }
}

TEST(csv_format, SchreibenVereinheitlichtUndFuelltAuf) {
    // Writing only, since these cells do not come back as they were. A lone LF or CR becomes CR
    // LF; LF followed by CR is no pair and gives two breaks. Rows are filled up to the longest:
    // "a" beside a row of three cells is written as "a;;".
    const std::vector<TFall> faelle = {
        {"LF im Text", {{"a\nb"}}, "\"a\r\nb\"\r\n"},
        {"CR im Text", {{"a\rb"}}, "\"a\r\nb\"\r\n"},
        {"LF CR ist zwei Umbrüche", {{"a\n\rb"}}, "\"a\r\n\r\nb\"\r\n"},
        {"Umbruch am Ende", {{"a\n"}}, "\"a\r\n\"\r\n"},
        {"kürzere Zeile aufgefüllt", {{"a"}, {"b", "c", "d"}}, "a;;\r\nb;c;d\r\n"},
        {"Zeilen ohne Zellen", {{}, {}, {"x"}}, "\r\n\r\nx\r\n"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        EXPECT_EQ(AusZellen(fall.Zellen).AlsText(), fall.Bytes);
    }
}

TEST(csv_format, LesenNachDenRegeln) {
    // Reading only. A break ends a row and opens none, so "a\n\n" is two rows, not three. A quote
    // has its special meaning at the start of a cell alone: in "\"ab\"\"\"c" the first opens, the
    // next two stand for one quote, the fourth closes, and the c is added as plain text, which
    // gives ab"c. Without a closing quote the cell runs on to the end of the file, separators and
    // breaks included.
    const std::vector<TFall> faelle = {
        {"jede Art Zeilenende", {{"a"}, {"b"}, {"c"}}, "a\nb\rc\r\n"},
        {"letzte Zeile ohne Umbruch", {{"a"}, {"b"}}, "a\r\nb"},
        {"Leerzeile am Ende", {{"a"}, {""}}, "a\n\n"},
        {"nur ein Umbruch", {{""}}, "\n"},
        {"Leerzeile dazwischen", {{"a"}, {""}, {"b"}}, "a\r\n\r\nb\r\n"},
        {"Semikolon vor Umbruch", {{"a", ""}}, "a;\r\n"},
        {"Semikolon am Dateiende", {{"a", ""}}, "a;"},
        {"nur ein Semikolon", {{"", ""}}, ";"},
        {"Text nach schließendem Anführungszeichen", {{"abcd", "e"}}, "\"ab\"cd;e\r\n"},
        {"Anführungszeichen danach gewöhnlich", {{"ab\"c", "d"}}, "\"ab\"\"\"c;d"},
        {"fehlendes schließendes Anführungszeichen", {{"offen;a\r\nb"}}, "\"offen;a\nb"},
        {"Anführungszeichen mitten in Zelle", {{"a\"b", "c"}}, "a\"b;c"},
        {"Leerzeichen bleiben", {{"  a  ", " b"}}, "  a  ; b"},
        {"Leerzeichen vor Anführungszeichen", {{" \"a\"", "b"}}, " \"a\";b"},
        {"CR in Anführung wird CR LF", {{"x\r\ny"}}, "\"x\ry\""},
        {"CR LF in Anführung bleibt eins", {{"x\r\ny"}}, "\"x\r\ny\""},
        {"aufgefüllt auf die längste Zeile", {{"a", "b", "c"}, {"d", "", ""}}, "a;b;c\nd\n"},
        {"Kodierungsmarke übersprungen",
         {{"Fach", "x"}},
         "\xEF\xBB\xBF"
         "Fach;x\r\n"},
        {"nur eine Kodierungsmarke", {}, "\xEF\xBB\xBF"},
        {"nur die erste Marke",
         {{"\xEF\xBB\xBF"
           "a"}},
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "a"},
        {"Marke später bleibt", {{"a\xEF\xBB\xBF"}}, "a\xEF\xBB\xBF"},
        {"Steuerzeichen", {{"\x01\x7F", "\x1B"}}, "\x01\x7F;\x1B"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        EXPECT_EQ(Gelesen(fall.Bytes), fall.Zellen);
    }
}

TEST(csv_format, ZellenAusserhalbSindLeer) {
    TCsvDokument dokument;
    dokument.LadenAusText("a;b\r\nc\r\n");
    EXPECT_EQ(dokument.Zeilenanzahl(), 2);
    EXPECT_EQ(dokument.MaxZellenanzahl(), 2);
    // The second row has one cell in the bytes but counts two, because loading pads it to the
    // longest row. A row that does not exist counts none.
    EXPECT_EQ(dokument.Zellenanzahl(1), 2);
    EXPECT_EQ(dokument.Zellenanzahl(2), 0);
    EXPECT_EQ(dokument.Zelle(1, 1), "");
    EXPECT_EQ(dokument.Zelle(2, 0), "");
    EXPECT_EQ(dokument.Zelle(0, 2), "");
    EXPECT_EQ(dokument.Zelle(-1, 0), "");
    EXPECT_EQ(dokument.Zelle(0, -1), "");
}

// What a bad file read as must come back unchanged when written and read again (found by fuzzing: a
// quoted byte order mark as the first cell lost its mark on the way).
TEST(csv_format, GelesenesUeberlebtSchreibenUndLesen) {
    std::string fund = DateiLesen(std::filesystem::path(CSV_TESTDATEN) / "csv_fund_bom_in_erster_zelle.csv");
    ASSERT_FALSE(fund.empty());
    std::erase(fund, '\0'); // a file with NUL bytes is refused now; the mark is what the find was about
    // The second text has a quoted mark with more text behind the closing quote; the cell begins
    // with the mark and must be quoted again when written. The third lacks its closing quote.
    for (const std::string& bytes : {fund, std::string("\"\xEF\xBB\xBF\"x;y\r\n"), std::string("\"a\nb")}) {
        TCsvDokument dokument;
        dokument.LadenAusText(bytes);
        // Compares cells, not bytes, because the bytes may change on the way: the unclosed
        // "\"a\nb" is written with a closing quote and CR LF breaks.
        EXPECT_EQ(Gelesen(dokument.AlsText()), ZellenVon(dokument));
    }
}

TEST(csv_format, DateiLadenUndSpeichern) {
    TTestUmgebung umgebung;
    const std::string pfad = (umgebung.Wurzel / "ä ö.csv").string();
    // Longer than what is saved over it, so a remainder of the old content would show behind the
    // new row.
    DateiSchreiben(pfad, "alt;alt;alt;alt\r\nalt\r\nalt\r\n");
    TCsvDokument dokument;
    // Column 0 is not set and is written as an empty cell, hence the leading separator in the
    // file.
    dokument.SetZelle(1, 0, "Hund");
    dokument.Speichern(pfad);
    EXPECT_EQ(DateiLesen(pfad), ";Hund\r\n"); // replaced, not overwritten in place

    dokument.Laden(pfad);
    // Puts other content in between, so that the second load has to replace it rather than find
    // its own result still there.
    dokument.LadenAusText("x");
    dokument.Laden(pfad);
    EXPECT_EQ(ZellenVon(dokument), (TZellen{{"", "Hund"}}));
}

TEST(csv_format, DateifehlerMitPfad) {
    TTestUmgebung umgebung;
    TCsvDokument dokument;
    dokument.LadenAusText("a;b");
    const std::string fehlt = (umgebung.Wurzel / "fehlt.csv").string();
    const std::string ordner = umgebung.Wurzel.string();
    const std::string pipe = (umgebung.Wurzel / "pipe").string();
    // Opening a pipe without a writer normally blocks, and reading /dev/zero has no end. Both must
    // end in an error; a loader that simply opened and read them would hang the test.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // The parent folder does not exist; saving must fail and, as checked at the end, must not
    // create it.
    const std::string ohneOrdner = (umgebung.Wurzel / "kein Ordner" / "x.csv").string();
    struct TDateiFall {
        const char* Name;
        // The actions hold the document and the paths by reference, so they can run only while
        // this test's locals live. All of them work on the same document, which is what lets the
        // last check cover every failed load.
        std::function<void()> Aktion;
        std::string Meldung;
    };
    const std::vector<TDateiFall> faelle = {
        {"fehlende Datei", [&] { dokument.Laden(fehlt); }, "Unable to open file \"" + fehlt + "\""},
        {"Ordner gelesen", [&] { dokument.Laden(ordner); }, "Unable to read file \"" + ordner + "\""},
        {"Pipe gelesen", [&] { dokument.Laden(pipe); }, "Unable to read file \"" + pipe + "\""},
        {"Gerät gelesen", [&] { dokument.Laden("/dev/zero"); }, "Unable to read file \"/dev/zero\""},
        {"Ordner fehlt", [&] { dokument.Speichern(ohneOrdner); },
         "Unable to create file \"" + ohneOrdner + "\""},
        {"Ordner als Datei", [&] { dokument.Speichern(ordner); }, "Unable to create file \"" + ordner + "\""},
        {"Pipe geschrieben", [&] { dokument.Speichern(pipe); }, "Unable to create file \"" + pipe + "\""},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        try {
            fall.Aktion();
            // Does not leave the test, so the remaining cases still run; the missing exception is
            // recorded as a failure.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& fehler) {
            EXPECT_EQ(fehler.what(), fall.Meldung);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(ohneOrdner));
    EXPECT_EQ(ZellenVon(dokument), (TZellen{{"a", "b"}})); // a failed load leaves the last content
}

namespace {

// The defaults are what a file without header lines gives; a case names the separator and the
// number of header lines only where it has some.
struct TLeseFall {
    const char* Name;
    std::string Bytes;
    TZellen Zellen;
    const char* Zeichensatz;
    char Trenner = ';';
    int Kopfzeilen = 0;
};

// Puts the byte order mark first and then each 16-bit unit in the byte order asked for: "€"
// (0x20AC) becomes AC 20 in little endian and 20 AC in big endian. A character outside the basic
// plane is already two units in the text, and each is written on its own.
std::string Utf16(const std::u16string& text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t c : text) {
        const char hoch = static_cast<char>(c >> 8), tief = static_cast<char>(c & 0xFF);
        bytes += bigEndian ? hoch : tief;
        bytes += bigEndian ? tief : hoch;
    }
    return bytes;
}

} // namespace

// What spreadsheets and other trainers write: the character set is found and turned into UTF-8, header
// lines are read as settings, not as rows.
TEST(csv_format, ZeichensaetzeUndKopfzeilen) {
    // A single byte that does not fit UTF-8 turns the whole file into Windows-1252: in
    // "Größe;\xE4" the two bytes of "ö", C3 B6, then read as "Ã¶". In UTF-16 a lone surrogate and
    // a left-over half unit each become U+FFFD. A header line needs "#", a key without the
    // separator, and a colon, and must stand before the first row. One that names an unknown
    // separator is still skipped and counted, but ";" stays.
    const std::vector<TLeseFall> faelle = {
        {"UTF-8 bleibt Byte für Byte", "Mädchen;€\r\n", {{"Mädchen", "€"}}, "UTF-8"},
        {"UTF-8 mit Marke", "\xEF\xBB\xBFStraße", {{"Straße"}}, "UTF-8"},
        {"Windows-1252",
         "M\xE4"
         "dchen;Stra\xDF"
         "e;\x80;\x84"
         "a\x93;\x96\r\n",
         {{"Mädchen", "Straße", "€", "„a“", "–"}},
         "Windows-1252"},
        {"die freien Bytes von Windows-1252",
         "\x81\x8D\x8F\x90\x9D",
         {{"\u0081\u008D\u008F\u0090\u009D"}},
         "Windows-1252"},
        {"halbe Marke ist Windows-1252",
         "\xEF\xBB"
         "a",
         {{"ï»a"}},
         "Windows-1252"},
        {"ein falsches Byte macht die Datei zu Windows-1252",
         "Größe;\xE4",
         {{"GrÃ¶ÃŸe", "ä"}},
         "Windows-1252"},
        {"zu lange Form ist kein UTF-8", "\xC0\xAF", {{"À¯"}}, "Windows-1252"},
        {"UTF-16 LE",
         Utf16(u"Mädchen;girl\r\n€;𝄞\r\n", false),
         {{"Mädchen", "girl"}, {"€", "𝄞"}},
         "UTF-16 LE"},
        {"UTF-16 BE", Utf16(u"Straße;street", true), {{"Straße", "street"}}, "UTF-16 BE"},
        {"UTF-16 mit einzelnem Ersatzwert und halbem Zeichen",
         Utf16(u"a", false) + std::string("\x00\xD8"
                                          "b\x00"
                                          "c",
                                          5),
         {{"a\uFFFDb\uFFFD"}},
         "UTF-16 LE"},
        {"Kopfzeilen setzen den Trenner",
         "#separator:tab\n#html:false\na\tb;c\n",
         {{"a", "b;c"}},
         "UTF-8",
         '\t',
         2},
        {"Komma, groß geschrieben, mit CR LF",
         "#separator:Comma\r\n#tags column:3\r\na,b\r\n",
         {{"a", "b"}},
         "UTF-8",
         ',',
         2},
        {"Semikolon", "#separator:semicolon\na;b", {{"a", "b"}}, "UTF-8", ';', 1},
        {"unbekannter Trenner wird überlesen", "#separator:pipe\na|b", {{"a|b"}}, "UTF-8", ';', 1},
        {"nur Kopfzeilen", "#html:false\n#deck:x", {}, "UTF-8", ';', 2},
        {"Kopfzeilen nach der Marke", "\xEF\xBB\xBF#separator:tab\na\tb", {{"a", "b"}}, "UTF-8", '\t', 1},
        {"Raute ohne Schlüssel ist eine Zeile", "#:x\na", {{"#:x"}, {"a"}}, "UTF-8"},
        {"Raute ohne Doppelpunkt ist eine Zeile", "# Liste\na", {{"# Liste"}, {"a"}}, "UTF-8"},
        {"Schlüssel mit Trenner ist eine Zeile", "#a;b:c\n", {{"#a", "b:c"}}, "UTF-8"},
        {"Kopfzeile erst nach einer Zeile", "a\n#separator:tab\n", {{"a"}, {"#separator:tab"}}, "UTF-8"},
        {"Kopfzeilen in UTF-16", Utf16(u"#separator:tab\r\nx\ty", false), {{"x", "y"}}, "UTF-16 LE", '\t', 1},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        TCsvDokument dokument;
        dokument.LadenAusText(fall.Bytes);
        EXPECT_EQ(ZellenVon(dokument), fall.Zellen);
        EXPECT_EQ(dokument.Zeichensatz, fall.Zeichensatz);
        EXPECT_EQ(dokument.Trenner, fall.Trenner);
        EXPECT_EQ(dokument.Kopfzeilen, fall.Kopfzeilen);
    }
}

// Bytes that hold a NUL after decoding are no text: refused, and the document holds nothing.
TEST(csv_format, KeineTextdatei) {
    // The lengths are given because a plain literal would end at its first NUL. UTF-16 without a
    // mark is not recognised, so its zero bytes count as NUL. The UTF-32 bytes begin with the
    // UTF-16 LE mark, and the two zero bytes after it decode to a NUL character.
    const std::vector<std::pair<const char*, std::string>> faelle = {
        {"NUL in UTF-8", std::string("a;b\0c\r\n", 7)},
        {"Bild", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"UTF-16 ohne Marke", std::string("a\0;\0b\0", 6)},
        {"UTF-16 mit NUL-Zeichen", Utf16(u"a", false) + std::string("\0\0", 2)},
        {"UTF-32 LE", std::string("\xFF\xFE\0\0a\0\0\0", 8)},
    };
    for (const auto& [name, bytes] : faelle) {
        SCOPED_TRACE(name);
        TCsvDokument dokument;
        // Earlier content that must be gone after the refusal, unlike after a file that could not
        // be opened or read, which leaves the document as it was.
        dokument.LadenAusText("alt;alt");
        try {
            dokument.LadenAusText(bytes);
            ADD_FAILURE() << "not refused";
        } catch (const TDateiAbgelehnt& fehler) {
            EXPECT_STREQ(fehler.what(), "Die Datei ist keine Textdatei.");
        }
        EXPECT_EQ(dokument.Zeilenanzahl(), 0);
        EXPECT_EQ(dokument.MaxZellenanzahl(), 0);
    }
}

// The separator that gives the most of the first rows the same number of cells wins; ";" keeps a tie. A
// header line and a load without the guess keep theirs.
TEST(csv_format, TrennerAusDenErstenZeilen) {
    struct TFall {
        const char* Name;
        std::string Bytes;
        char Erkannt;
    };
    // One text has exactly as many semicolon rows as the guess looks at, the other twice as many
    // tab rows. Joined in this order, the whole file would favour the tab by two to one, so ";"
    // can win only if the rows behind the limit are left out.
    std::string vieleZeilen, vieleTabs;
    for (int zeile = 0; zeile < uGrenzen::TrennerProbeZeilen; ++zeile) {
        vieleZeilen += "a;b\r\n";
        vieleTabs += "a\tb\r\nc\td\r\n";
    }
    // Rows that a separator leaves in one cell do not count for it. In the first case the tab
    // gives two cells in three rows and ";" in just one, so the tab wins. With "a,b", an empty
    // row, "c,d" and ";x" the comma has two rows against one. Separators inside quotes do not
    // split. In a tie ";" goes before the tab and the tab before the comma.
    const std::vector<TFall> faelle = {
        {"Tab mit Semikolon in einem Text", "Hund\tdog; hound\r\nKatze\tcat\r\nMaus\tmouse\r\n", '\t'},
        {"Tabulatoren", "a\tb\r\nc\td\r\n", '\t'},
        {"Kommas", "a,b\r\nc\r\n", ','},
        {"Komma vor Tab", "a,b\tc\r\nd,e\r\n", ','},
        {"Semikolon in Anführung", "\"a;b\",c\r\n\"d;e\",f\r\n", ','},
        {"Zeilenumbruch in Anführung", "\"a\r\nb;c\"\td\r\ne\tf\r\n", '\t'},
        {"Semikolon mit Kommas in Texten", "der Hund, klein;dog\r\nKatze;cat\r\nMaus;mouse, small\r\n", ';'},
        {"Gleichstand: Semikolon", "a;b\tc\r\n", ';'},
        {"Gleichstand zwischen Tab und Komma: Tab", "a\tb\r\nc,d\r\n", '\t'},
        {"nur eine Spalte", "abc\r\ndef\r\n", ';'},
        {"Zeilen einer Spalte zählen nicht", "a,b\r\n\r\nc,d\r\n;x\r\n", ','},
        {"leer", "", ';'},
        {"nur die ersten Zeilen", vieleZeilen + vieleTabs, ';'},
        {"Kopfzeile entscheidet", "#separator:comma\na\tb\r\nc\td\r\n", ','},
        {"UTF-16", Utf16(u"a\tb\r\nc\td", false), '\t'},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        TCsvDokument dokument;
        dokument.LadenAusText(fall.Bytes, true);
        EXPECT_EQ(dokument.Trenner, fall.Erkannt);
        // The same bytes without the guess: the separator from the constructor stays, except in
        // the one case whose header line names the comma.
        TCsvDokument fest('|');
        fest.LadenAusText(fall.Bytes);
        EXPECT_EQ(fest.Trenner, fall.Bytes.starts_with('#') ? ',' : '|');
    }
    // Read with it: the columns line up.
    TCsvDokument dokument;
    // Relies on the tab case staying first in the list; its semicolon must end up inside a cell.
    dokument.LadenAusText(faelle[0].Bytes, true);
    EXPECT_EQ(ZellenVon(dokument), (TZellen{{"Hund", "dog; hound"}, {"Katze", "cat"}, {"Maus", "mouse"}}));
}

// Rows of empty cells, in the middle and at the end, are rows that ZeileLeer names.
TEST(csv_format, LeereZeilen) {
    TCsvDokument dokument;
    dokument.LadenAusText("a;b\r\n;\r\n\r\n;x\r\n\"\";\r\n");
    std::vector<bool> leer;
    // Starts at -1 and ends one past the last row; both lie outside and count as empty. The five
    // rows between give false, true, true, false, true: ";", a bare break and a quoted empty cell
    // are empty, while ";x" is not.
    for (int zeile = -1; zeile <= dokument.Zeilenanzahl(); ++zeile)
        leer.push_back(dokument.ZeileLeer(zeile));
    EXPECT_EQ(leer, (std::vector<bool>{true, false, true, true, false, true, true}));
}

// Rows and cells found in any order in a document of many rows and long rows, against a plain table: the
// marks of every 16th row and the last row sought must never lead astray.
TEST(csv_format, VieleZeilenInJederReihenfolge) {
    // A fixed seed and plain modulo instead of a distribution give the same table on every
    // platform, so a failure can be repeated.
    std::mt19937 zufall(3);
    TZellen tabelle;
    std::string bytes;
    for (int zeile = 0; zeile < 1000; ++zeile) {
        std::vector<std::string> zellen;
        // Row 500 alone has 3000 cells, the others one to five. It sets the width to which loading
        // pads all the rest.
        const int anzahl = zeile == 500 ? 3000 : 1 + static_cast<int>(zufall() % 5);
        for (int spalte = 0; spalte < anzahl; ++spalte) {
            // Lengths around 31 and 32 bytes, where a cell's length needs a second byte, and longer ones.
            std::string zelle(zufall() % 3 == 0 ? 28 + zufall() % 8 : zufall() % 200, 'a' + zeile % 26);
            // Forces quoting and a doubled quote in about every seventh cell, so the bytes of the
            // cell differ from its text.
            if (zufall() % 7 == 0)
                zelle += ";\"";
            bytes += spalte ? ";" : "";
            TCsvSchreiber::ZelleKodieren(bytes, zelle, ';', '"', false);
            zellen.push_back(zelle);
        }
        bytes += "\r\n";
        tabelle.push_back(zellen);
    }
    TCsvDokument dokument;
    dokument.LadenAusText(bytes);
    ASSERT_EQ(dokument.Zeilenanzahl(), 1000);
    ASSERT_EQ(dokument.MaxZellenanzahl(), 3000);
    for (int i = 0; i < 20000; ++i) {
        // Every third question moves one row forward (i = 0, 3, 6 asks for rows 0, 1, 2), while
        // the two between jump anywhere. The search therefore has to go on from a near row as well
        // as from a far one, in both directions.
        const int zeile = i % 3 == 0 ? i / 3 % 1000 : static_cast<int>(zufall() % 1000);
        const int spalte = static_cast<int>(zufall() % 8);
        const auto& zellen = tabelle[static_cast<std::size_t>(zeile)];
        // Columns go up to 7 but ordinary rows have at most five cells of their own, so the
        // padding is asked for as well and must be empty.
        const std::string soll = spalte < static_cast<int>(zellen.size()) ? zellen[spalte] : "";
        ASSERT_EQ(dokument.Zelle(spalte, zeile), soll) << zeile << "/" << spalte;
    }
    int gesehen = 0;
    dokument.ZellenDurchgehen(500, [&](std::string_view zelle) {
        EXPECT_EQ(zelle, tabelle[500][static_cast<std::size_t>(gesehen)]);
        // Returns false at the 2000th cell. The count stays at exactly 2000 if the walk obeys;
        // otherwise it would run to the row's 3000.
        return ++gesehen < 2000;
    });
    EXPECT_EQ(gesehen, 2000) << "stops when told";
    gesehen = 0;
    // The comparison holds for every cell, so the walk counts the row to its end. Row 3 has at
    // most five cells of its own; the rest is padding.
    dokument.ZellenDurchgehen(3, [&](std::string_view) { return ++gesehen > 0; });
    EXPECT_EQ(gesehen, 3000) << "a loaded row is padded to the longest";
    EXPECT_EQ(Gelesen(dokument.AlsText()), ZellenVon(dokument));
}

// A document built cell by cell in any order holds what was set last in each place.
TEST(csv_format, ZellenInBeliebigerReihenfolgeGesetzt) {
    TCsvDokument dokument;
    dokument.SetZelle(2, 1, "c");
    dokument.SetZelle(0, 1, "a");
    dokument.SetZelle(0, 0, "x");
    // Skips row 2, which comes into being without any cell.
    dokument.SetZelle(4, 3, "e");
    // Sets a place a second time; the new value replaces the old one and adds no cell.
    dokument.SetZelle(2, 1, "C");
    // A negative column is ignored without an error and leaves the cells as they are.
    dokument.SetZelle(-1, 0, "nie");
    // Rows built this way keep their own lengths: one, three, none and five cells. Writing alone
    // fills them up, so in the bytes below each row has the four separators of five columns.
    EXPECT_EQ(ZellenVon(dokument), (TZellen{{"x"}, {"a", "", "C"}, {}, {"", "", "", "", "e"}}));
    EXPECT_EQ(dokument.AlsText(), "x;;;;\r\na;;C;;\r\n;;;;\r\n;;;;e\r\n");
}
