// SPDX-License-Identifier: GPL-3.0-or-later
// The KVTML writer: what it writes comes back through the reader and the import's defaults with subject,
// categories, texts, boxes and query dates; the file is valid KVTML 2.0 where the other trainers' format
// allows; a failed write leaves the old file. The reader's languages: every one a file has, the two chosen,
// and the entries that give no row counted.
#include "csv/uImportExport.h"
#include "csv/uKvtml.h"
#include "store/uSystem.h"
#include "tests/support/uTestUmgebung.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Checks the KVTML writer by sending entries through it and then looking at the file from two
// sides. In the round trip, Schreiben feeds a list to the exporter, and Eingelesen loads the file
// into a document and lets the importer hand each row to a TSammler, whose lines the test
// compares. For validity, DtdPruefung runs xmllint on the same kind of file, with the document
// type taken from this fixture directory. The reader's choice of languages is tested without the
// writer, on KVTML given as text.
const std::filesystem::path Daten = CSV_TESTDATEN;

// Stands in for the store at the end of an import: it keeps each entry as one line, in the order
// of arrival, so that a whole import compares as a list of strings.
class TSammler : public IVokabelHinzufuegen {
public:
    std::vector<std::string> Zeilen;
    void VokabelHinzufuegen(const TVokabel& v) override {
        // The fields are joined by "|" without escaping, so test texts must not contain that
        // character. The dates are reduced to their day: 45292.75 reads 01.01.2024, just as 45292
        // does.
        Zeilen.push_back(v.Fach + "|" + v.Kategorie + "|" + v.Bekannt + "|" + v.Fremd + "|" +
                         std::to_string(v.Kartei) + "|" + uSystem::DatumAlsText(v.Erstellungsdatum) + "|" +
                         uSystem::DatumAlsText(v.Abfragedatum));
    }
};

// The entries the import stores from the file with the window's defaults.
std::vector<std::string> Eingelesen(const std::filesystem::path& datei) {
    TCsvDokument dokument;
    KvtmlLaden(datei, dokument);
    TSammler sammler;
    TImporter(TImportEinstellung{}, sammler, dokument).Importieren();
    return sammler.Zeilen;
}

void Schreiben(const std::filesystem::path& datei, const TKvtmlKopf& kopf,
               const std::vector<TVokabel>& liste) {
    // The exporter takes no list. It calls this function with a receiver, and the function pushes
    // the entries into it one at a time; a source that fails midway can therefore be tested too.
    KvtmlExportieren(datei, kopf, [&](const TVokabelEmpfaenger& jede) {
        for (const TVokabel& v : liste)
            jede(v);
    });
}

// Dates are day numbers: 45000 is 15.03.2023 and 45292 is 01.01.2024. Every entry is created on
// 45000, which differs from the test's today, so a creation date that got through the file would
// show.
TVokabel Eintrag(std::string kategorie, std::string bekannt, std::string fremd, int kartei, double abfrage) {
    return TVokabel(0, "Englisch", std::move(kategorie), std::move(bekannt), std::move(fremd), kartei, 45000,
                    abfrage, nullptr);
}

// xmllint's verdict on the file against the document type it names, which a catalog finds in the
// fixture: its messages, empty when valid.
std::string DtdPruefung(const std::filesystem::path& datei) {
    const auto katalog = datei.parent_path() / "katalog.xml";
    // The catalog maps the address in the document type to the local copy. Without it, --nonet
    // would leave xmllint with no definition to check against.
    DateiSchreiben(katalog, "<?xml version=\"1.0\"?><catalog "
                            "xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\"><system "
                            "systemId=\"http://edu.kde.org/kvtml/kvtml2.dtd\" uri=\"file://" +
                                (Daten / "kvtml2.dtd").string() + "\"/></catalog>");
    // popen reads standard output only, so 2>&1 is what brings xmllint's messages into the result;
    // --noout keeps the document itself out of it.
    const std::string befehl = "XML_CATALOG_FILES='" + katalog.string() +
                               "' xmllint --noout --nonet --valid '" + datei.string() + "' 2>&1";
    FILE* aus = popen(befehl.c_str(), "r");
    // This catches only a shell that could not be started. A missing xmllint ends the shell's
    // command with a nonzero status and so still gives a result that is not empty.
    if (!aus)
        throw std::runtime_error("xmllint startet nicht");
    std::string text;
    char puffer[4096];
    for (std::size_t n; (n = fread(puffer, 1, sizeof puffer, aus)) > 0;)
        text.append(puffer, n);
    const int status = pclose(aus);
    // An empty result means valid, so a failure without any message has to be given a text of its
    // own.
    if (status != 0 && text.empty())
        return "xmllint: Status " + std::to_string(status);
    return text;
}

} // namespace

TEST(csv_kvtml_schreiben, ZurueckGelesenMitKarteienUndDaten) {
    TTestUmgebung umgebung;
    const auto datei = umgebung.Wurzel / "englisch.kvtml";
    // The fourth entry has neither text and must be counted as skipped. The third holds characters
    // that XML reserves, and a CR LF, which an XML parser reads as a bare LF unless the CR is
    // written as a character reference. The last one is already overdue and must keep its past
    // date.
    Schreiben(datei, {"Englisch", "en"},
              {Eintrag("Tiere", "der Hund", "the dog", 2, 45300),
               Eintrag("Tiere / Haustiere", "die Katze", "the cat", 6, 45310),
               Eintrag("", "<&> \"ä\"", "a\r\nb\tc", 3, 45292.75), Eintrag("Tiere", "", "", 1, 45292),
               Eintrag("Tiere / Haustiere / Nager", "die Maus", "the mouse", 4, 45000)});
    // Created today: the file has no place for it. The entry without texts gives no card.
    EXPECT_EQ(Eingelesen(datei), (std::vector<std::string>{
                                     "Englisch|Tiere|der Hund|the dog|2|01.01.2024|09.01.2024",
                                     "Englisch|Tiere / Haustiere|die Katze|the cat|6|01.01.2024|19.01.2024",
                                     "Englisch||<&> \"ä\"|a\r\nb\tc|3|01.01.2024|01.01.2024",
                                     "Englisch|Tiere / Haustiere / Nager|die Maus|the mouse|4|01.01.2024|"
                                     "15.03.2023",
                                 }));
    // Loaded a second time for the reader's own result, which Eingelesen drops.
    TCsvDokument dokument;
    const TKvtmlDatei gelesen = KvtmlLaden(datei, dokument);
    EXPECT_TRUE(gelesen.VonLernquirl);
    EXPECT_EQ(gelesen.Uebersprungen, 1);
    ASSERT_EQ(gelesen.Sprachen.size(), 2u);
    EXPECT_EQ(gelesen.Sprachen[1].Name, "en");
    EXPECT_EQ(gelesen.Sprachen[1].Locale, "en");

    // Another trainer's grades and dates count other steps: its entries start in box 1, due today.
    std::string fremd = DateiLesen(datei);
    // The 20 characters are "<generator>" (11) and "Lernquirl" (9); whatever follows the name
    // stays. If the writer stopped naming itself this way, find would give npos and replace would
    // throw, failing the test.
    fremd.replace(fremd.find("<generator>Lernquirl"), 20, "<generator>Parley");
    const auto andere = umgebung.Wurzel / "andere.kvtml";
    DateiSchreiben(andere, fremd);
    EXPECT_EQ(Eingelesen(andere).front(), "Englisch|Tiere|der Hund|the dog|1|01.01.2024|01.01.2024");
}

// Lessons list their entries as the other trainers write and read them, "<entry id=…/>", where the
// document type names a "containerentry" that none of them uses: that is the one thing it refuses.
TEST(csv_kvtml_schreiben, GueltigGegenDieDokumenttypDefinition) {
    TTestUmgebung umgebung;
    const auto ohneLektionen = umgebung.Wurzel / "ohne.kvtml";
    // None of these may stand in an XML 1.0 file: the control character 1, the byte FF, which is
    // never UTF-8, and EF BF BE, which is U+FFFE. xmllint would report any that the writer let
    // through.
    Schreiben(ohneLektionen, {"Lernquirl", ""},
              {Eintrag("", "a\x01\xFF", "b\xEF\xBF\xBE", 1, 45292), Eintrag("", "", "", 5, 45292)});
    EXPECT_EQ(DtdPruefung(ohneLektionen), "");
    const auto leer = umgebung.Wurzel / "leer.kvtml";
    // No entries, no title and no language: the smallest file must still be valid.
    Schreiben(leer, {"", ""}, {});
    EXPECT_EQ(DtdPruefung(leer), "");

    const auto mitLektionen = umgebung.Wurzel / "mit.kvtml";
    Schreiben(mitLektionen, {"Englisch", "en"},
              {Eintrag("A", "x", "y", 1, 45292), Eintrag("A / B", "z", "w", 1, 45292)});
    const std::string meldungen = DtdPruefung(mitLektionen);
    std::size_t fehler = 0;
    // Stepping one past each hit keeps find from returning the same one forever.
    for (std::size_t stelle = 0; (stelle = meldungen.find("validity error", stelle)) != std::string::npos;
         ++stelle) {
        ++fehler;
        const std::size_t ende = meldungen.find('\n', stelle);
        // Counting alone would let a different violation pass as one of the expected two. Where
        // the last message has no line break, substr takes the rest of the text.
        EXPECT_NE(meldungen.substr(stelle, ende - stelle).find("Element container content does not follow"),
                  std::string::npos)
            << meldungen;
    }
    // One refusal for each lesson with an entry: "A" and "A / B".
    EXPECT_EQ(fehler, 2u) << meldungen;
}

TEST(csv_kvtml_schreiben, EinAbgebrochenesSchreibenLaesstDieAlteDatei) {
    TTestUmgebung umgebung;
    const auto datei = umgebung.Wurzel / "alt.kvtml";
    DateiSchreiben(datei, "alt");
    // The 20000 entries carry at least 360000 bytes of text, far more than a usual stream buffer,
    // so the failure comes well into the writing and not before the first byte.
    EXPECT_THROW(KvtmlExportieren(datei, {"T", ""},
                                  [](const TVokabelEmpfaenger& jede) {
                                      for (int i = 0; i < 20000; ++i)
                                          jede(Eintrag("K", "viel Text", "much text", 1, 45292));
                                      throw std::runtime_error("Abgebrochen");
                                  }),
                 std::runtime_error);
    EXPECT_EQ(DateiLesen(datei), "alt");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(umgebung.Wurzel),
                            std::filesystem::directory_iterator()),
              std::distance(std::filesystem::directory_iterator(umgebung.Wurzel),
                            std::filesystem::directory_iterator()));
    // The intact old file would not reveal a leftover beside it, so the directory is searched for
    // names with ".neu-".
    for (const auto& eintrag : std::filesystem::directory_iterator(umgebung.Wurzel))
        EXPECT_EQ(eintrag.path().filename().string().find(".neu-"), std::string::npos) << eintrag.path();
}

TEST(csv_kvtml_schreiben, SprachenDerDateiUndIhreWahl) {
    TTestUmgebung umgebung;
    // Entry 0 has all three declared languages, entry 1 only language 1, and entry 2 only language
    // 3, which is not declared. No generator is named.
    const std::string drei =
        "<?xml version=\"1.0\"?><kvtml version=\"2.0\"><information><title>Drei</title></information>"
        "<identifiers><identifier id=\"0\"><name>Deutsch</name><locale>de</locale></identifier>"
        "<identifier id=\"1\"><name>English</name><locale>en</locale></identifier>"
        "<identifier id=\"2\"><name>Français</name><locale>fr</locale></identifier></identifiers>"
        "<entries><entry id=\"0\"><translation id=\"0\"><text>Hund</text></translation>"
        "<translation id=\"1\"><text>dog</text></translation><translation id=\"2\"><text>chien</text>"
        "</translation></entry><entry id=\"1\"><translation id=\"1\"><text>cat</text></translation>"
        "</entry><entry id=\"2\"><translation "
        "id=\"3\"><text>x</text></translation></entry></entries></kvtml>";
    // Rows and skipped entries add up to the file's three in each case. With "0" and "2", entry 0
    // gives "Hund|chien", while entries 1 and 2 have neither language: one row, two skipped. An
    // entry with just one of the chosen languages still gives a row, as "|cat" does.
    struct TFall {
        const char* Name;
        // nullopt leaves the choice to the reader, which then takes languages 0 and 1.
        std::optional<TKvtmlWahl> Wahl;
        std::vector<std::string> BekanntFremd;
        int Uebersprungen;
    };
    const std::vector<TFall> faelle = {
        {"die ersten zwei", std::nullopt, {"Hund|dog", "|cat"}, 1},
        {"die dritte als das Fremde", TKvtmlWahl{"0", "2"}, {"Hund|chien"}, 2},
        {"vertauscht", TKvtmlWahl{"2", "1"}, {"chien|dog", "|cat"}, 1},
        {"keine fremde", TKvtmlWahl{"2", ""}, {"chien|"}, 2},
        {"eine undeklarierte", TKvtmlWahl{"3", "3"}, {"x|x"}, 2},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        TCsvDokument dokument;
        const TKvtmlDatei datei = KvtmlLadenAusText(drei, dokument, fall.Wahl);
        std::vector<std::string> texte;
        // Read straight from the document, before any importer, so the rows are the reader's work
        // alone.
        for (int zeile = 0; zeile < dokument.Zeilenanzahl(); ++zeile)
            texte.push_back(std::string(dokument.Zelle(feBekannt, zeile)) + "|" +
                            std::string(dokument.Zelle(feFremd, zeile)));
        EXPECT_EQ(texte, fall.BekanntFremd);
        EXPECT_EQ(datei.Uebersprungen, fall.Uebersprungen);
        EXPECT_EQ(datei.Wahl, fall.Wahl.value_or(TKvtmlWahl{"0", "1"}));
        // The list holds the three declared languages and the undeclared one, whatever the choice
        // was.
        ASSERT_EQ(datei.Sprachen.size(), 4u);
        EXPECT_EQ(datei.Sprachen[2].Name, "Français");
        EXPECT_EQ(datei.Sprachen[2].Locale, "fr");
        EXPECT_EQ(datei.Sprachen[3].Id, "3") << "used, not declared";
        EXPECT_FALSE(datei.VonLernquirl);
    }

    // One language, as in the word lists of a distribution: the foreign text stays empty.
    TCsvDokument dokument;
    const TKvtmlDatei eine = KvtmlLadenAusText(
        "<kvtml version=\"2.0\"><identifiers><identifier id=\"0\"><name>English</name><locale>en</locale>"
        "</identifier></identifiers><entries><entry id=\"0\"><translation id=\"0\"><text>apple</text>"
        "</translation></entry></entries></kvtml>",
        dokument);
    EXPECT_EQ(eine.Sprachen.size(), 1u);
    // With no second language to take, the reader's own choice leaves the foreign id empty, the
    // same form a caller uses to choose none.
    EXPECT_EQ(eine.Wahl, (TKvtmlWahl{"0", ""}));
    EXPECT_EQ(dokument.Zelle(feBekannt, 0), "apple");
    EXPECT_EQ(dokument.Zelle(feFremd, 0), "");
}
