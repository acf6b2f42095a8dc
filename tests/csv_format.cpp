// The file format of the CSV document: cells to bytes and back, the reading rules that only apply in one
// direction, and files that cannot be read or written.
#include "csv/uCsvDokument.h"
#include "tests/support/uTestUmgebung.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using TZellen = std::vector<std::vector<std::string>>;

TCsvDokument AusZellen(const TZellen& zellen) {
    TCsvDokument dokument;
    for (std::size_t zeile = 0; zeile < zellen.size(); ++zeile)
        for (std::size_t spalte = 0; spalte < zellen[zeile].size(); ++spalte)
            dokument.SetZelle(static_cast<int>(spalte), static_cast<int>(zeile), zellen[zeile][spalte]);
    return dokument;
}

TZellen ZellenVon(const TCsvDokument& dokument) {
    TZellen zellen(static_cast<std::size_t>(dokument.Zeilenanzahl()));
    for (int zeile = 0; zeile < dokument.Zeilenanzahl(); ++zeile)
        for (int spalte = 0; spalte < dokument.Zellenanzahl(zeile); ++spalte)
            zellen[static_cast<std::size_t>(zeile)].emplace_back(dokument.Zelle(spalte, zeile));
    return zellen;
}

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
    for (const std::string& bytes : {fund, std::string("\"\xEF\xBB\xBF\"x;y\r\n"), std::string("\"a\nb")}) {
        TCsvDokument dokument;
        dokument.LadenAusText(bytes);
        EXPECT_EQ(Gelesen(dokument.AlsText()), ZellenVon(dokument));
    }
}

TEST(csv_format, DateiLadenUndSpeichern) {
    TTestUmgebung umgebung;
    const std::string pfad = (umgebung.Wurzel / "ä ö.csv").string();
    DateiSchreiben(pfad, "alt;alt;alt;alt\r\nalt\r\nalt\r\n");
    TCsvDokument dokument;
    dokument.SetZelle(1, 0, "Hund");
    dokument.Speichern(pfad);
    EXPECT_EQ(DateiLesen(pfad), ";Hund\r\n"); // replaced, not overwritten in place

    dokument.Laden(pfad);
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
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string ohneOrdner = (umgebung.Wurzel / "kein Ordner" / "x.csv").string();
    struct TDateiFall {
        const char* Name;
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
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& fehler) {
            EXPECT_EQ(fehler.what(), fall.Meldung);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(ohneOrdner));
    EXPECT_EQ(ZellenVon(dokument), (TZellen{{"a", "b"}})); // a failed load leaves the last content
}
