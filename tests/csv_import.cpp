// SPDX-License-Identifier: GPL-3.0-or-later
// The importer: which rows become which entries, the fixed values, the errors that stop it, and an export
// read back through it into a real database.
#include "csv/uImportExport.h"
#include "store/uBenutzer.h"
#include "store/uSystem.h"
#include "store/uVokabelDatenbank.h"
#include "tests/support/uTestUmgebung.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Dates in entries are day numbers, so Maerz5 + 1 is 6 March and Maerz5 - 3 is 2 March.
const double Maerz5 = 40973; // 5 March 2012

// Keeps a copy of what it is given; can be told to fail at an entry.
class TSammler : public IVokabelHinzufuegen {
public:
    std::vector<TVokabel> Vokabeln;
    // The default cannot be reached by the size of the vector, so a sink left as it is accepts
    // every entry.
    std::size_t FehlerBei = SIZE_MAX;
    void VokabelHinzufuegen(const TVokabel& vokabel) override {
        // Tested before the push, so the refused entry is not stored: with FehlerBei = 1 the first
        // entry is kept and the second call throws.
        if (Vokabeln.size() == FehlerBei)
            throw std::runtime_error("database is locked");
        Vokabeln.push_back(vokabel);
    }
};

using TWerte = std::tuple<std::string, std::string, std::string, std::string, int32_t, double, double>;

// Reduces an entry to the seven values a row can set. VokNr and Einstellungen are left out, so
// that entries from the sink and entries read from a database can be compared with ==. Tests that
// use std::get depend on this order, in which Fremd has index 3.
TWerte Werte(const TVokabel& v) {
    return {v.Fach, v.Kategorie, v.Bekannt, v.Fremd, v.Kartei, v.Erstellungsdatum, v.Abfragedatum};
}

// Runs a whole import from memory into a sink of its own. An exception passes through to the
// caller and the entries collected up to then are lost with the sink, so tests that look at a
// partial import build their own TSammler.
std::vector<TWerte> Importiert(const std::string& bytes, const TImportEinstellung& einstellung) {
    TCsvDokument dokument;
    dokument.LadenAusText(bytes);
    TSammler sammler;
    TImporter importer(einstellung, sammler, dokument);
    importer.Importieren();
    std::vector<TWerte> werte;
    for (const auto& v : sammler.Vokabeln) {
        // The importer hands entries over without a number and without settings.
        EXPECT_EQ(v.VokNr, 0);
        EXPECT_EQ(v.Einstellungen, nullptr);
        werte.push_back(Werte(v));
    }
    return werte;
}

// Gives the message that stopped the import, or an empty string if it ran through, so a comparison
// with an expected message also fails when nothing was thrown. Exceptions other than
// std::runtime_error go on to the test framework.
std::string Fehlertext(const std::string& bytes, const TImportEinstellung& einstellung) {
    try {
        Importiert(bytes, einstellung);
        return "";
    } catch (const std::runtime_error& fehler) {
        return fehler.what();
    }
}

// Changes only the separator. The remaining defaults read the fields from columns 0 to 6, in the
// order of the names row in Datei, and begin at row 0.
TImportEinstellung MitPunkt() {
    TImportEinstellung e;
    e.DatumTrenner = '.';
    return e;
}

// Box and dates not from the file, as when the import window's three import boxes are unchecked.
TImportEinstellung NurTexte() {
    TImportEinstellung e = MitPunkt();
    // A field set to NichtAusDatei takes its value from Werte and its cell is not parsed, so
    // unreadable text in that column cannot stop the import.
    e.SpalteKartei = e.SpalteErstellungsdatum = e.SpalteAbfragedatum = NichtAusDatei;
    e.Werte.Kartei = 1;
    e.Werte.Erstellungsdatum = e.Werte.Abfragedatum = 45292;
    return e;
}

// Row 0 holds the names, rows 1 to 3 the data. The middle data row has spaces around texts, an
// empty category, a two-digit year and a date without a year.
const std::string Datei = "Fach;Kategorie;Bekannt;Fremd;Kartei;Erstellungsdatum;Abfragedatum\r\n"
                          "Tiere;Haus;Hund;dog;2;05.03.2012;06.03.2012\r\n"
                          " Farben ;;rot; red;9;5.3.12;5.3\r\n"
                          "Zahlen;x;eins;one;0;05.03.2012;05.03.2012\r\n";

} // namespace

TEST(csv_import, ZeilenAbStartzeile) {
    TImportEinstellung e = MitPunkt();
    e.StartZeile = 1;
    // Texts are taken unchanged; box 9 and 0 pass without a range test; 5.3 is this year's (2024).
    const std::vector<TWerte> erwartet = {
        {"Tiere", "Haus", "Hund", "dog", 2, Maerz5, Maerz5 + 1},
        {" Farben ", "", "rot", " red", 9, Maerz5, uSystem::TagesNummer(2024, 3, 5)},
        {"Zahlen", "x", "eins", "one", 0, Maerz5, Maerz5},
    };
    // Created before the first import, because the date "5.3" gets its year from the program's
    // current day, which is expected to lie in 2024.
    TTestUmgebung umgebung;
    EXPECT_EQ(Importiert(Datei, e), erwartet);
    // Rows 0 to 2 are passed over, so only the last expected entry remains.
    e.StartZeile = 3;
    EXPECT_EQ(Importiert(Datei, e), std::vector<TWerte>(erwartet.end() - 1, erwartet.end()));
}

TEST(csv_import, NichtsZuImportieren) {
    TTestUmgebung umgebung;
    // The rows with text are 0 to 3, so 4 is the first start row behind them. A start row far past
    // the end is no error either.
    for (int start : {4, 5, 100}) {
        TImportEinstellung e = MitPunkt();
        e.StartZeile = start;
        EXPECT_TRUE(Importiert(Datei, e).empty()) << start;
    }
    EXPECT_TRUE(Importiert("", MitPunkt()).empty());
    // A byte order mark alone is no cell text. If it counted as text, the row would be read and
    // its empty box would stop the import.
    EXPECT_TRUE(Importiert("\xEF\xBB\xBF", MitPunkt()).empty());
}

// Without a start row of 1 the row of names is an entry, and its box "Kartei" stops the import.
TEST(csv_import, NamenszeileOhneStartzeile) {
    TTestUmgebung umgebung;
    // Row and column are both counted from 0, so column 4 is the fifth cell.
    EXPECT_EQ(Fehlertext(Datei, MitPunkt()), "Zeile 0, Spalte 4 (Kartei): \"Kartei\" is an invalid integer");
    TImportEinstellung e = NurTexte();
    // With box and dates fixed, the names are ordinary texts: one row of names and three of data
    // make four entries.
    EXPECT_EQ(Importiert(Datei, e).size(), 4u);
}

TEST(csv_import, EigeneSpaltenUndFesteWerte) {
    TTestUmgebung umgebung;
    TImportEinstellung e;
    e.SpalteFach = NichtAusDatei;
    e.SpalteKategorie = NichtAusDatei;
    e.SpalteBekannt = 1;
    e.SpalteFremd = 0;
    e.SpalteKartei = 3;
    e.SpalteErstellungsdatum = NichtAusDatei;
    e.SpalteAbfragedatum = 2;
    e.DatumTrenner = '/';
    e.Werte = {"Englisch", "", 4, 100, 200}; // Kartei of Werte unused: the box comes from column 3
    // A box may be written in hexadecimal with a leading "$", so "$A" gives 10. The creation date
    // is the fixed 100, while the 200 is unused because the query date comes from column 2. Column
    // 4 ("Rest") belongs to no field and is ignored.
    EXPECT_EQ(Importiert("dog;Hund;05/03/2012;$A;Rest\r\n", e),
              (std::vector<TWerte>{{"Englisch", "", "Hund", "dog", 10, 100, Maerz5}}));
}

TEST(csv_import, BoxUndDatenNichtAusDerDatei) {
    TTestUmgebung umgebung;
    EXPECT_EQ(Importiert("Tiere;Haus;Hund;dog;kaputt;kaputt;kaputt\r\n", NurTexte()),
              (std::vector<TWerte>{{"Tiere", "Haus", "Hund", "dog", 1, 45292, 45292}}));
}

TEST(csv_import, KurzeZeilenUndLeerzeilen) {
    TTestUmgebung umgebung;
    // Rows are padded to the longest; rows of empty cells (an empty line, ";;;;") are no entries.
    const std::string datei = "Tiere;Haus;Hund;dog;1;5.3.2012;5.3.2012\r\n;;;;;;\r\nnur;zwei\r\n\r\n;\r\n";
    EXPECT_EQ(Importiert(datei, NurTexte()), (std::vector<TWerte>{
                                                 {"Tiere", "Haus", "Hund", "dog", 1, 45292, 45292},
                                                 {"nur", "zwei", "", "", 1, 45292, 45292},
                                             }));
    // A mapping beyond every row reads empty cells.
    TImportEinstellung e = NurTexte();
    // Column 40 lies outside the document and gives an empty text instead of an error.
    e.SpalteFremd = 40;
    EXPECT_EQ(std::get<3>(Importiert("a;b;c;d", e).at(0)), "");

    const std::string kurz = "a;b\r\n";
    // The row has text and so is not skipped, and its missing box reads as an empty cell. An empty
    // cell is not replaced by the value in Werte.
    EXPECT_EQ(Fehlertext(kurz, MitPunkt()), "Zeile 0, Spalte 4 (Kartei): \"\" is an invalid integer");
    TImportEinstellung ohneKartei = MitPunkt();
    ohneKartei.SpalteKartei = NichtAusDatei;
    // With the box fixed, the creation date is the next field to fail, which shows that it is read
    // before the query date.
    EXPECT_EQ(Fehlertext(kurz, ohneKartei),
              "Zeile 0, Spalte 5 (Erstellungsdatum): \"\" is not a valid date format");
    // Empty rows are skipped before their cells are parsed. Otherwise the empty box in row 1 would
    // raise the error seen above.
    EXPECT_EQ(Importiert("a;b;c;d;1;5.3.2012;5.3.2012\r\n\r\n;;;;;;\r\n\r\n", MitPunkt()).size(), 1u);
}

TEST(csv_import, FehlerHaltenAnDerZeile) {
    TTestUmgebung umgebung;
    const std::string datei = "a;;x;y;1;5.3.2012;5.3.2012\r\n"
                              "b;;x;y;1;31.02.2012;5.3.2012\r\n"
                              "c;;x;y;1;5.3.2012;5.3.2012\r\n";
    // Built by hand instead of through Importiert, so that the sink outlives the exception and can
    // be examined.
    TCsvDokument dokument;
    dokument.LadenAusText(datei);
    TSammler sammler;
    TImporter importer(MitPunkt(), sammler, dokument);
    EXPECT_THROW(importer.Importieren(), std::runtime_error);
    // Each row is handed to the sink before the next one is parsed: "a" has arrived when row 1
    // fails, and "c" is not reached.
    ASSERT_EQ(sammler.Vokabeln.size(), 1u);
    EXPECT_EQ(sammler.Vokabeln[0].Fach, "a");

    // 31.02.2012 has the right form but names no existing day, so the message differs from the one
    // for text that is no date.
    EXPECT_EQ(Fehlertext(datei, MitPunkt()), "Zeile 1, Spalte 5 (Erstellungsdatum): Invalid date");
    TImportEinstellung strich; // separator "-", as the window's "(Standard)" gives
    // Column 0 now serves both Fach and the query date, and the "a" in it cannot be read as a
    // date.
    strich.SpalteAbfragedatum = 0;
    strich.SpalteErstellungsdatum = NichtAusDatei;
    EXPECT_EQ(Fehlertext(datei, strich),
              "Zeile 0, Spalte 0 (Abfragedatum): \"a\" is not a valid date format");
    // The row is the document's, counted from 0 as the start row is: header lines are no rows, a quoted cell
    // over two lines is one row, empty rows and the rows before the start row count.
    TImportEinstellung ab2 = MitPunkt();
    ab2.StartZeile = 2;
    // Row 0 is "a" with its quoted line break, row 1 the empty line, row 2 ";;;" and row 3 "b".
    // The import starts at row 2, yet the message says 3.
    EXPECT_EQ(
        Fehlertext("#separator:semicolon\n#html:false\na;;\"x\ny\";y;1;5.3.2012;5.3.2012\n\n;;;\nb;;x;y;x\n",
                   ab2),
        "Zeile 3, Spalte 4 (Kartei): \"x\" is an invalid integer");

    // An error of the sink stops the import the same way.
    TSammler scheitert;
    scheitert.FehlerBei = 1;
    TImportEinstellung e = NurTexte();
    // Uses the same document again. NurTexte leaves the dates unread, so the bad date in row 1
    // cannot fail first and the error must come from the sink. Its message arrives without a row
    // or column in front.
    TImporter zweiter(e, scheitert, dokument);
    try {
        zweiter.Importieren();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& fehler) {
        EXPECT_STREQ(fehler.what(), "database is locked");
    }
    EXPECT_EQ(scheitert.Vokabeln.size(), 1u);
}

// A suite of its own, since GoogleTest does not allow TEST and TEST_F to share a suite name.
class csv_import_db : public DatenbankTest {};

// The import window's way: one transaction, committed also when a row fails, so the rows before it stay.
TEST_F(csv_import_db, FehlerLaesstVorigeZeilenGespeichert) {
    TCsvDokument dokument;
    dokument.LadenAusText("a;;x;y;1;5.3.2012;5.3.2012\r\n"
                          "b;;x;y;2;6.3.2012;6.3.2012\r\n"
                          "c;;x;y;drei;7.3.2012;7.3.2012\r\n"
                          "d;;x;y;4;8.3.2012;8.3.2012\r\n");
    TImporter importer(MitPunkt(), *DB, dokument);
    try {
        // Lives inside the try block: when Importieren throws, Abschliessen is not reached and the
        // group is destroyed before the handler runs. The two rows expected below must therefore
        // be committed by that destruction.
        TSchreibGruppe gruppe(*DB);
        importer.Importieren();
        gruppe.Abschliessen();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& fehler) {
        EXPECT_STREQ(fehler.what(), "Zeile 2, Spalte 4 (Kartei): \"drei\" is an invalid integer");
    }

    // Closes the database and opens it anew, so the list below comes from what was stored. The
    // user has to be selected again before entries are read.
    DB.reset();
    DB = Umgebung->NeueDatenbank();
    DB->SetBenutzer("Anna");
    const TVokabelListe liste = DB->GibAlleVokabeln();
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(Werte(*liste[0]), TWerte("a", "", "x", "y", 1, Maerz5, Maerz5));
    EXPECT_EQ(Werte(*liste[1]), TWerte("b", "", "x", "y", 2, Maerz5 + 1, Maerz5 + 1));
}

// A file written by the export with all fields and names reads back, with start row 1 and ".", into the
// same entries.
TEST_F(csv_import_db, ExportUndImportGebenDieselbenEintraege) {
    Hinzufuegen("Tiere", "Säugetiere", "Hund", "dog", 1, Maerz5, Maerz5 - 3);
    // Separator, quotes, a line break inside a cell and outer spaces must all survive the quoting
    // of the export.
    Hinzufuegen(" Größe ", "a;b", "sag \"ja\"", "Zeile\r\nzwei", 6, 45000, 44000);
    // All four texts are empty, but box and dates are written, so the row does not count as empty
    // and comes back as an entry.
    Hinzufuegen("", "", "", "", 3, 2, 1);
    Hinzufuegen("\tTab", "\"", ";", "Ende ", 9, 2958465, 657435); // 31.12.9999 and 1.1.3700
    const TVokabelListe vorher = DB->GibAlleVokabeln();

    const std::string pfad = (Umgebung->Wurzel / "rund.csv").string();
    TFeldAuswahl alle;
    // With every field chosen, the columns of the file match the importer's default mapping. The
    // names row is why the start row below is 1.
    alle.fill(true);
    TExporter(pfad, true, alle, DB->GibAlleVokabeln()).Exportieren();

    // Importing for a second user keeps the two sets apart. For the first user, the list would
    // hold the originals as well.
    DB->Benutzerdatenbank().BenutzerAnlegen("Ben", "d41d8cd98f00b204e9800998ecf8427e");
    DB->SetBenutzer("Ben");
    TCsvDokument dokument;
    dokument.Laden(pfad);
    TImportEinstellung e = MitPunkt();
    e.StartZeile = 1;
    TImporter(e, *DB, dokument).Importieren();

    const TVokabelListe nachher = DB->GibAlleVokabeln();
    // Stops here if the sizes differ, because the loop indexes both lists by i and also expects
    // the same order.
    ASSERT_EQ(nachher.size(), vorher.size());
    for (std::size_t i = 0; i < vorher.size(); ++i)
        EXPECT_EQ(Werte(*nachher[i]), Werte(*vorher[i])) << i;
}

namespace {

TCsvDokument Dokument(const std::string& bytes) {
    TCsvDokument dokument;
    dokument.LadenAusText(bytes);
    return dokument;
}

} // namespace

TEST(csv_import, SpaltenAusDerNamenszeile) {
    using TSpalten = std::array<int32_t, FeldAnzahl>;
    constexpr int32_t X = NichtAusDatei;
    // In the expected array the position is the field and the value its column: "Fremd;Bekannt"
    // gives Bekannt 1 and Fremd 0. Empty cells leave their field at X, but a repeated name, an
    // unknown text or a row without names gives no mapping at all.
    const std::vector<std::tuple<const char*, std::string, std::optional<TSpalten>>> faelle = {
        {"die ganze Zeile des Exports",
         "Fach;Kategorie;Bekannt;Fremd;Kartei;Erstellungsdatum;Abfragedatum\r\n",
         TSpalten{0, 1, 2, 3, 4, 5, 6}},
        {"Lücken des Exports", ";;Bekannt;Fremd;;;Abfragedatum\r\nx", TSpalten{X, X, 2, 3, X, X, 6}},
        {"andere Reihenfolge", "Fremd;Bekannt\r\n", TSpalten{X, X, 1, 0, X, X, X}},
        {"ein Name doppelt", "Bekannt;Bekannt\r\n", std::nullopt},
        {"ein anderer Text", "Bekannt;Fremd;Notiz\r\n", std::nullopt},
        {"Groß und klein zählt", "bekannt;fremd\r\n", std::nullopt},
        {"keine Namen", ";;\r\n", std::nullopt},
        {"Daten", "Tiere;Haus;Hund;dog\r\n", std::nullopt},
        {"leer", "", std::nullopt},
    };
    for (const auto& [name, bytes, spalten] : faelle) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SpaltenAusNamenszeile(Dokument(bytes)), spalten);
    }
}

TEST(csv_import, DatumTrennerDerDatei) {
    TTestUmgebung umgebung;
    struct TFall {
        const char* Name;
        std::string Bytes;
        char Gewaehlt;
        // Holds a value only if the chosen separator fails and another one reads every date. It is
        // empty when the choice already fits or when none fits, as with "." and "-" mixed.
        std::optional<char> Passend;
        int StartZeile = 0;
    };
    const std::vector<TFall> faelle = {
        {"der Export mit Punkt", "a;b;c;d;1;05.03.2012;06.03.2012\r\n", '-', '.'},
        {"Punkt gewählt und passend", "a;b;c;d;1;05.03.2012;06.03.2012\r\n", '.', std::nullopt},
        {"Schrägstrich", "a;b;c;d;1;05/03/2012;6/3/12\r\n", '.', '/'},
        {"Strich", "a;b;c;d;1;05-03-2012;06-03-2012\r\n", '/', '-'},
        {"Punkt und Strich gemischt", "a;b;c;d;1;05.03.2012;06-03-2012\r\n", '/', std::nullopt},
        {"nur Tage: jeder liest sie", "a;b;c;d;1;5;6\r\n", 'x', std::nullopt},
        {"kein Datum", "a;b;c;d;1;Hund;Katze\r\n", '-', std::nullopt},
        {"Namenszeile bleibt außen vor",
         "Fach;Kategorie;Bekannt;Fremd;Kartei;Erstellungsdatum;Abfragedatum\r\na;b;c;d;1;05.03.2012;06.03."
         "2012\r\n",
         '-', '.', 1},
        {"leere Zeilen zählen nicht", "a;b;c;d;1;05.03.2012;06.03.2012\r\n;;;;;;\r\n\r\n", '-', '.'},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        TImportEinstellung e;
        e.DatumTrenner = fall.Gewaehlt;
        // In the case with a names row, start row 1 keeps "Erstellungsdatum" and "Abfragedatum"
        // from being tested as dates, which no separator could read.
        e.StartZeile = fall.StartZeile;
        EXPECT_EQ(PassenderDatumTrenner(Dokument(fall.Bytes), e), fall.Passend);
    }
    TImportEinstellung ohneDaten = NurTexte();
    EXPECT_EQ(PassenderDatumTrenner(Dokument("a;b;c;d;1;05.03.2012;06.03.2012\r\n"), ohneDaten), std::nullopt)
        << "dates that are not imported tell nothing";
}
