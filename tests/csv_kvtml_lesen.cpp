// SPDX-License-Identifier: GPL-3.0-or-later
// The KVTML reader: the rows it makes of a KVTML 2.0 file (title, lessons, the two languages, box 1 and
// today in the form the import window reads by default), and the files it refuses.
#include "csv/uImportExport.h"
#include "csv/uKvtml.h"
#include "store/uSystem.h"
#include "store/uText.h"
#include "tests/support/uTestUmgebung.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Joins the cells of each row with "|", so an empty cell shows as two bars in a row: "||a||1" has
// no title, no category and no second language.
std::vector<std::string> Zeilen(const TCsvDokument& dokument) {
    std::vector<std::string> zeilen;
    for (int zeile = 0; zeile < dokument.Zeilenanzahl(); ++zeile) {
        std::string text;
        // Zellenanzahl takes the row, while Zelle takes the column first and then the row.
        for (int spalte = 0; spalte < dokument.Zellenanzahl(zeile); ++spalte)
            text += (spalte ? "|" : "") + std::string(dokument.Zelle(spalte, zeile));
        zeilen.push_back(text);
    }
    return zeilen;
}

std::string Kvtml(const std::string& innen) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\">\n" + innen + "</kvtml>\n";
}

// Returns the message of a refusal, or an empty string if the text was accepted. Other exceptions
// are not caught and fail the test.
std::string Abgelehnt(const std::string& bytes) {
    TCsvDokument dokument;
    // Gives the document old content, so the check in the handler shows that a refused file leaves
    // no rows behind, neither old ones nor some of its own.
    dokument.SetZelle(0, 0, "alt");
    try {
        KvtmlLadenAusText(bytes, dokument);
    } catch (const TDateiAbgelehnt& fehler) {
        EXPECT_EQ(dokument.Zeilenanzahl(), 0);
        return fehler.what();
    }
    return "";
}

} // namespace

TEST(csv_kvtml_lesen, LektionenSprachenUndHeute) {
    TTestUmgebung umgebung;
    TCsvDokument dokument;
    KvtmlLaden(std::filesystem::path(CSV_TESTDATEN) / "import_lektionen.kvtml", dokument);
    // The cells are title, category, first language, second language, box and the two dates.
    // Nested lessons are joined by " / ", and an entry that no lesson lists has an empty category.
    EXPECT_EQ(Zeilen(dokument),
              (std::vector<std::string>{
                  "Englisch & mehr|Tiere|der Hund|the dog|1|01-01-2024|01-01-2024",
                  "Englisch & mehr|Wörter|die Größe|the size|1|01-01-2024|01-01-2024",
                  "Englisch & mehr|Tiere / Haustiere|die Katze|the cat|1|01-01-2024|01-01-2024",
                  "Englisch & mehr||hallo|hello|1|01-01-2024|01-01-2024",
              }));
    EXPECT_EQ(dokument.Zeichensatz, "UTF-8");
    // The import's defaults read the dates: "-" as separator, the locale's order.
    EXPECT_EQ(DatumAusZelle(dokument.Zelle(5, 0), TImportEinstellung{}.DatumTrenner), TestHeute);
    // Only the order of day and month is taken from this pattern. The reader still writes "-" and
    // a four-digit year, so 6 March becomes 03-06-2024. Reading it back must use the same order,
    // or it would turn into 3 June.
    uSystem::SetKurzesDatumsformat(uSystem::DatumsformatAusMuster("%m/%d/%y"));
    // Set before loading, because the reader writes the current day into the cells while it builds
    // the rows.
    uSystem::SetHeute(45357); // 6 March 2024
    KvtmlLadenAusText(Kvtml("<entries><entry id=\"0\"><translation id=\"0\"><text>a</text></translation>"
                            "</entry></entries>"),
                      dokument);
    // The document held four rows before, so loading replaces the content instead of adding to it.
    EXPECT_EQ(Zeilen(dokument), (std::vector<std::string>{"||a||1|03-06-2024|03-06-2024"}));
    EXPECT_EQ(DatumAusZelle(dokument.Zelle(6, 0), '-'), 45357);
}

TEST(csv_kvtml_lesen, EigenheitenDerDateien) {
    TTestUmgebung umgebung;
    struct TFall {
        const char* Name;
        std::string Bytes;
        std::vector<std::string> Zeilen;
    };
    // Entry 7 is shared by the cases below. Lessons refer to it by this id, whether they stand
    // before or after the entries in the file.
    const std::string eintrag = "<entries><entry id=\"7\"><translation id=\"0\"><text>x</text></translation>"
                                "<translation id=\"1\"><text>y</text></translation></entry></entries>";
    // The id of a translation decides its column: 0 is the first language, 1 the second, and
    // others are ignored. An entry with neither text makes no row, while one text is enough for a
    // row.
    const std::vector<TFall> faelle = {
        {"keine Einträge", Kvtml("<information><title>T</title></information>"), {}},
        {"Eintrag ohne Texte fällt weg",
         Kvtml("<entries><entry id=\"0\"><translation id=\"0\"/></entry><entry id=\"1\"/></entries>"),
         {}},
        {"dritte Sprache unbeachtet",
         Kvtml("<entries><entry id=\"0\"><translation id=\"2\"><text>z</text></translation>"
               "<translation id=\"1\"><text>y</text></translation></entry></entries>"),
         {"|||y|1|01-01-2024|01-01-2024"}},
        {"Lektionen vor den Einträgen, verschachtelt",
         Kvtml("<lessons><container><name>A</name><container><name>B</name><container><name>C</name>"
               "<entry id=\"7\"/></container></container></container></lessons>" +
               eintrag),
         {"|A / B / C|x|y|1|01-01-2024|01-01-2024"}},
        {"Lektion ohne Namen",
         Kvtml(eintrag + "<lessons><container><entry id=\"7\"/></container></lessons>"),
         {"||x|y|1|01-01-2024|01-01-2024"}},
        {"Texte mit Zeichenreferenzen und Zeilenumbruch",
         Kvtml(
             "<entries><entry id=\"0\"><translation id=\"0\"><text>a &lt;b&gt; &#228;\nz</text></translation>"
             "</entry></entries>"),
         {"||a <b> ä\nz||1|01-01-2024|01-01-2024"}},
        {"Titel an anderer Stelle zählt nicht",
         Kvtml("<entries><title>nein</title></entries>" + eintrag),
         {"||x|y|1|01-01-2024|01-01-2024"}},
        {"UTF-16 ohne Erklärung",
         [] {
             const std::u16string text = u"<kvtml version=\"2.0\"><information><title>Ä</title></information>"
                                         u"<entries><entry><translation id=\"0\"><text>ü</text></translation>"
                                         u"</entry></entries></kvtml>";
             // The byte order mark FF FE announces UTF-16 with the low byte first, and the loop
             // writes each unit that way: "Ä" (U+00C4) becomes C4 00. With no XML declaration, the
             // mark is the only sign of the encoding.
             std::string bytes = "\xFF\xFE";
             for (char16_t c : text)
                 bytes += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
             return bytes;
         }(),
         {"Ä||ü||1|01-01-2024|01-01-2024"}},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        TCsvDokument dokument;
        // Each case has a new document, so no rows carry over from the case before.
        KvtmlLadenAusText(fall.Bytes, dokument);
        EXPECT_EQ(Zeilen(dokument), fall.Zeilen);
    }
}

TEST(csv_kvtml_lesen, AbgelehnteDateien) {
    TTestUmgebung umgebung;
    EXPECT_EQ(Abgelehnt(DateiLesen(std::filesystem::path(CSV_TESTDATEN) / "import_kaputt.kvtml")),
              "Die KVTML-Datei ist kein wohlgeformtes XML: Zeile 4: Opening and ending tag mismatch.");
    EXPECT_EQ(Abgelehnt(""),
              "Die KVTML-Datei ist kein wohlgeformtes XML: Zeile 1: Premature end of document.");
    // Compares only the first 48 bytes, which end inside the word "Zeile". The line number and the
    // parser's own wording are left open here.
    EXPECT_EQ(Abgelehnt(Kvtml("<entries><entry>")).substr(0, 48),
              "Die KVTML-Datei ist kein wohlgeformtes XML: Zeil");
    // These are well-formed XML but have another root element, another version or no version, and
    // all three get the same message.
    for (const std::string& keine : {std::string("<?xml version=\"1.0\"?><vokabeln/>"),
                                     std::string("<kvtml version=\"1.0\"><e><o>a</o><t>b</t></e></kvtml>"),
                                     std::string("<kvtml><entries/></kvtml>")}) {
        SCOPED_TRACE(keine);
        EXPECT_EQ(Abgelehnt(keine), "Die Datei ist keine KVTML-Datei der Version 2.0.");
    }
    TCsvDokument dokument;
    const std::string fehlt = (umgebung.Wurzel / "fehlt.kvtml").string();
    // A missing file and a directory in place of a file are reported by an exception as well.
    EXPECT_THROW(KvtmlLaden(fehlt, dokument), std::runtime_error);
    EXPECT_THROW(KvtmlLaden(umgebung.Wurzel.string(), dokument), std::runtime_error);
}

// The category of a lesson deep down names every lesson above it: it is cut where the store cuts it, and the
// lessons beside and above get their own names back as the nesting closes.
TEST(csv_kvtml_lesen, TiefeLektionenGebenGekuerzteKategorien) {
    TTestUmgebung umgebung;
    std::string eintraege, lektionen, verbunden;
    std::vector<std::string> erwartet;
    constexpr int tiefe = 400;
    for (int i = 0; i < tiefe; ++i) {
        const std::string id = std::to_string(i);
        eintraege +=
            "<entry id=\"" + id + "\"><translation id=\"0\"><text>w" + id + "</text></translation></entry>";
        const std::string name = "Lektion über " + id; // "ü": a cut may fall inside a character
        // Grows by one name per level, so entry 2 expects "Lektion über 0 / Lektion über 1 /
        // Lektion über 2" before cutting.
        verbunden += (i ? " / " : "") + name;
        // The container stays open, so the next one lands inside it. The loop further down closes
        // all 400.
        lektionen += "<container><name>" + name + "</name><entry id=\"" + id + "\"/>";
        erwartet.push_back(TextKuerzen(verbunden));
    }
    for (int i = 0; i < tiefe; ++i)
        lektionen += "</container>";
    // Beside the deep ones, and in the outermost again after them.
    lektionen += "<container><name>B</name><entry id=\"400\"/></container>";
    eintraege += "<entry id=\"400\"><translation id=\"0\"><text>b</text></translation></entry>";
    // This lesson follows after all the others are closed, so its category must not contain any of
    // their names.
    erwartet.push_back("B");
    const std::string titel(1000, 'T');

    TCsvDokument dokument;
    KvtmlLadenAusText(Kvtml("<information><title>" + titel + "</title></information><entries>" + eintraege +
                            "</entries><lessons>" + lektionen + "</lessons>"),
                      dokument);
    // Ids 0 to 400 make 401 rows. The check has to stop the test here, since the loop reads one
    // expected text per row.
    ASSERT_EQ(dokument.Zeilenanzahl(), tiefe + 1);
    int gekuerzt = 0;
    for (int zeile = 0; zeile <= tiefe; ++zeile) {
        SCOPED_TRACE(zeile);
        EXPECT_EQ(dokument.Zelle(1, zeile), erwartet[static_cast<std::size_t>(zeile)]);
        EXPECT_EQ(dokument.Zelle(0, zeile), TextKuerzen(titel));
        // Counts the categories too short to have been cut. A UTF-8 character has at most four
        // bytes, so a cut that gives up a split character loses at most three, and a cut text is
        // no shorter than MaxTextBytes - 3.
        gekuerzt += erwartet[static_cast<std::size_t>(zeile)].size() < MaxTextBytes - 3;
    }
    // If the limit grew so far that half of the categories fitted uncut, the depth of 400 would no
    // longer test the cutting, and this check would say so.
    EXPECT_LT(gekuerzt, tiefe / 2) << "most of the categories are cut";

    // Each open lesson has the name given last; the nesting that closed before it does not remain.
    KvtmlLadenAusText(Kvtml("<entries><entry id=\"0\"><translation id=\"0\"><text>x</text></translation>"
                            "</entry><entry id=\"1\"><translation id=\"0\"><text>y</text></translation>"
                            "</entry></entries><lessons><container><name>A</name><container><name>B</name>"
                            "</container><name>C</name><entry id=\"1\"/><container/><entry id=\"0\"/>"
                            "</container></lessons>"),
                      dokument);
    // By the time the entries are met, the second name has replaced "A", and "B" went away when
    // its container closed, so both get "C". The rows follow the order of the entries, although
    // the lesson lists entry 1 before entry 0.
    EXPECT_EQ(Zeilen(dokument),
              (std::vector<std::string>{"|C|x||1|01-01-2024|01-01-2024", "|C|y||1|01-01-2024|01-01-2024"}));
}

// Bytes that are no UTF-8 in a file that says it is: the message names the line and the column of the first
// of them as an editor counts them, also where the reader meets them far into the file.
TEST(csv_kvtml_lesen, FalscheBytesMitIhrerStelle) {
    TTestUmgebung umgebung;
    const std::string kopf = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\">\n";
    std::string zeilen; // lines 3 to 111
    for (int zeile = 3; zeile < 112; ++zeile)
        zeilen += "<!-- Zeile " + std::to_string(zeile) + " -->\n";
    // An "ä" across the end of the first 64 KiB piece in which the bytes are read again, and 100 more lines.
    std::string weit = kopf + "<!-- ";
    // Fills up to 65535 bytes, so the first byte of the two-byte "ä" is the last of the 64 KiB
    // piece and its second byte begins the next one. Decoding the pieces separately would take
    // this valid character for the wrong one.
    weit.append(65535 - weit.size(), 'a');
    weit += "ä -->\r\n";
    for (int zeile = 4; zeile < 104; ++zeile)
        weit += "<!-- " + std::string(1000, 'b') + " -->\r\n";
    struct TFall {
        const char* Name;
        std::string Bytes;
        std::string Stelle;
    };
    const std::vector<TFall> faelle = {
        {"Latin-1 in Zeile 112", kopf + zeilen + "<t>Stra\xDF</t>\n</kvtml>\n", "Zeile 112, Spalte 8"},
        {"mit Umlauten davor", kopf + "<t>Größe \xE4</t>\n</kvtml>\n", "Zeile 3, Spalte 10"},
        {"CR und CR LF", kopf + "<a/>\r<b/>\r\n<c/>\n\r\n  \x80</kvtml>\n", "Zeile 7, Spalte 3"},
        {"ohne Erklärung, mit Marke", "\xEF\xBB\xBF<kvtml version=\"2.0\"><t>\xFC</t></kvtml>",
         "Zeile 1, Spalte 25"},
        {"weit hinten", weit + "<t>\xE4</t></kvtml>\n", "Zeile 104, Spalte 4"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        const std::string meldung = "Die KVTML-Datei ist kein wohlgeformtes XML: " + fall.Stelle +
                                    ": Encountered incorrectly encoded content.";
        EXPECT_EQ(Abgelehnt(fall.Bytes), meldung);
        // The same bytes are also loaded from disk, so both ways of reading must report the same
        // place.
        const auto pfad = umgebung.Wurzel / "falsch.kvtml";
        DateiSchreiben(pfad, fall.Bytes);
        TCsvDokument dokument;
        try {
            KvtmlLaden(pfad.string(), dokument);
            ADD_FAILURE() << "not refused";
        } catch (const TDateiAbgelehnt& fehler) {
            EXPECT_EQ(fehler.what(), meldung);
        }
    }
    EXPECT_EQ(
        Abgelehnt(DateiLesen(std::filesystem::path(CSV_TESTDATEN) / "import_latin1.kvtml")),
        "Die KVTML-Datei ist kein wohlgeformtes XML: Zeile 8, Spalte 41: Encountered incorrectly encoded "
        "content.");
}

TEST(csv_kvtml_lesen, NamenMitEndungKvtml) {
    // The case of the letters does not matter, and a name that consists of nothing but the ending
    // is accepted too.
    for (const char* name : {"a.kvtml", "/x/B.KVTML", ".kvtml", "a.KvTmL"})
        EXPECT_TRUE(IstKvtmlName(name)) << name;
    // The ending must be the last one in the name and must include its dot.
    for (const char* name : {"kvtml", "a.kvtml.csv", "a.xml", "", "a.kvtm"})
        EXPECT_FALSE(IstKvtmlName(name)) << name;
}
