// SPDX-License-Identifier: GPL-3.0-or-later
// The exporter: which cells of which rows it writes, in which column, and its file error.
#include "csv/uImportExport.h"
#include "store/uSystem.h"
#include "tests/support/uTestUmgebung.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Exports small entry lists through TExporter and compares the file's bytes whole, so separators,
// quoting, row ends and omitted columns are all pinned. Two helpers build the entries and the
// field selection; the fixture passes both to an exporter and reads the file back. Further tests
// look at the file itself, whether it cannot be created, is reached through a link or is
// read-only, and at rows handed over by a callback. Dates are day numbers with day 0 on
// 30.12.1899.
const double Maerz5 = 40973; // 5 March 2012

// Entries differ only in box and dates: number 1 has box 2, is created on 06.03.2012 and due on
// 16.03.2012.
TVokabelListe Eintraege(int anzahl) {
    TVokabelListe liste;
    for (int i = 0; i < anzahl; ++i)
        liste.push_back(std::make_unique<TVokabel>(0, "Tiere", "", "Hund", "dog", 1 + i, Maerz5 + i,
                                                   Maerz5 + 10 + i, nullptr));
    return liste;
}

// Each number is a TFeld value used directly as an index, so it must lie in 0 to 6. The braces
// clear the fields that are not named.
TFeldAuswahl Felder(std::initializer_list<int> aktiv) {
    TFeldAuswahl auswahl{};
    for (int feld : aktiv)
        auswahl[feld] = true;
    return auswahl;
}

const TFeldAuswahl Alle = Felder({0, 1, 2, 3, 4, 5, 6});

class csv_export : public ::testing::Test {
protected:
    TTestUmgebung Umgebung;
    // Built from Umgebung, so it has to stay declared after it.
    std::string Pfad = (Umgebung.Wurzel / "export.csv").string();

    // Takes the list by value because the exporter becomes its owner. The file is read while the
    // exporter still exists, so Exportieren itself must have finished writing it.
    std::string Exportiert(bool mitNamen, const TFeldAuswahl& felder, TVokabelListe vokabeln) {
        TExporter exporter(Pfad, mitNamen, felder, std::move(vokabeln));
        exporter.Exportieren();
        return DateiLesen(Pfad);
    }
};

} // namespace

TEST_F(csv_export, Dateiinhalt) {
    struct TFall {
        const char* Name;
        bool MitNamen;
        TFeldAuswahl Felder;
        int Anzahl;
        std::string Bytes;
    };
    // A row ends at the last chosen field: fields 2 and 3 give four cells, the first two empty.
    // With no field chosen even three entries write nothing, not three blank lines.
    const std::vector<TFall> faelle = {
        {"keine Einträge", false, Alle, 0, ""},
        {"keine Einträge mit Namen", true, Felder({2, 3}), 0, ";;Bekannt;Fremd\r\n"},
        {"kein Feld", true, Felder({}), 3, ""},
        {"kein Feld ohne Namen", false, Felder({}), 3, ""},
        {"alle Felder mit Namen", true, Alle, 2,
         "Fach;Kategorie;Bekannt;Fremd;Kartei;Erstellungsdatum;Abfragedatum\r\n"
         "Tiere;;Hund;dog;1;05.03.2012;15.03.2012\r\n"
         "Tiere;;Hund;dog;2;06.03.2012;16.03.2012\r\n"},
        {"Bekannt und Fremd", false, Felder({2, 3}), 1, ";;Hund;dog\r\n"},
        {"Lücken behalten ihre Spalte", true, Felder({0, 3, 6}), 1,
         "Fach;;;Fremd;;;Abfragedatum\r\nTiere;;;dog;;;15.03.2012\r\n"},
        {"nach dem letzten Feld keine Zellen", false, Felder({0}), 2, "Tiere\r\nTiere\r\n"},
        {"nur das letzte Feld", false, Felder({6}), 1, ";;;;;;15.03.2012\r\n"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        EXPECT_EQ(Exportiert(fall.MitNamen, fall.Felder, Eintraege(fall.Anzahl)), fall.Bytes);
    }
}

TEST_F(csv_export, WerteWerdenGeschriebenWieGelesen) {
    TVokabelListe liste;
    // Boxes 9 and 0 are written as they are. The 0.75 is a time of day, which the export drops,
    // and the lone line feed comes out as CR LF.
    liste.push_back(std::make_unique<TVokabel>(7, " Tiere", "a;b", "sag \"wau\"", "Zeile\neins", 9,
                                               Maerz5 + 0.75, -1.0, nullptr));
    liste.push_back(std::make_unique<TVokabel>(8, "Größe", "Übung\t", "", "x\r\ny", 0, 2.0, 3.0, nullptr));
    EXPECT_EQ(Exportiert(false, Alle, std::move(liste)),
              "\" Tiere\";\"a;b\";\"sag \"\"wau\"\"\";\"Zeile\r\neins\";9;05.03.2012;29.12.1899\r\n"
              "Größe;\"Übung\t\";;\"x\r\ny\";0;01.01.1900;02.01.1900\r\n");
}

TEST_F(csv_export, DatumImFormatDesGebietsschemas) {
    uSystem::SetKurzesDatumsformat(uSystem::DatumsformatAusMuster("%m/%d/%y"));
    EXPECT_EQ(Exportiert(false, Felder({5}), Eintraege(1)), ";;;;;03/05/12\r\n");
}

TEST_F(csv_export, VorhandeneDateiWirdErsetzt) {
    // Longer than the new content, so a file that was not shortened would show leftover bytes.
    DateiSchreiben(Pfad, std::string(1000, 'x'));
    EXPECT_EQ(Exportiert(false, Felder({0}), Eintraege(1)), "Tiere\r\n");
}

TEST_F(csv_export, DateiNichtAnlegbar) {
    const std::string pfad = (Umgebung.Wurzel / "fehlt" / "export.csv").string();
    TExporter exporter(pfad, true, Alle, Eintraege(2));
    EXPECT_EQ(exporter.Spaltennamen[5], "Erstellungsdatum");
    try {
        exporter.Exportieren();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& fehler) {
        EXPECT_EQ(fehler.what(), "Unable to create file \"" + pfad + "\"");
    }
    EXPECT_FALSE(std::filesystem::exists(pfad));
}

// The file that is replaced: where a link points, with its mode; a read-only one is refused as before.
TEST_F(csv_export, ErsetztWirdDieDateiDesNamens) {
    namespace fs = std::filesystem;
    const fs::path echt = Umgebung.Wurzel / "echt.csv";
    DateiSchreiben(echt, "alt\r\n");
    fs::create_symlink(echt, Pfad);
    chmod(echt.c_str(), 0640);
    EXPECT_EQ(Exportiert(false, Felder({0}), Eintraege(1)), "Tiere\r\n");
    // Renaming a new file over Pfad itself would have turned the link into a plain file.
    EXPECT_TRUE(fs::is_symlink(Pfad));
    EXPECT_EQ(DateiLesen(echt), "Tiere\r\n");
    EXPECT_EQ(fs::status(echt).permissions(), fs::perms(0640));

    // A creation mode of 0666 under mask 027 leaves 0640. The mask belongs to the whole process,
    // so it is put back before the check.
    const mode_t vorher = umask(027);
    const fs::path neu = Umgebung.Wurzel / "neu.csv";
    TExporter(neu.string(), false, Felder({0}), Eintraege(1)).Exportieren();
    umask(vorher);
    EXPECT_EQ(fs::status(neu).permissions(), fs::perms(0640)) << "a new file gets the umask's mode";

    if (geteuid() != 0) { // root may write every file
        chmod(echt.c_str(), 0444);
        // Two entries would write two rows, so the single row found afterwards proves that the
        // file was not touched.
        TExporter exporter(Pfad, false, Felder({0}), Eintraege(2));
        EXPECT_THROW(exporter.Exportieren(), std::runtime_error);
        EXPECT_EQ(DateiLesen(echt), "Tiere\r\n");
    }
    std::vector<std::string> namen;
    for (const auto& eintrag : fs::directory_iterator(Umgebung.Wurzel))
        namen.push_back(eintrag.path().filename().string());
    // A directory is listed in no fixed order.
    std::sort(namen.begin(), namen.end());
    EXPECT_EQ(namen, (std::vector<std::string>{"daten", "echt.csv", "export.csv", "neu.csv", "programm"}))
        << "nothing is left beside them";
}

// Rows streamed from a source are the rows of the list.
TEST_F(csv_export, ZeilenAusEinerQuelle) {
    TExporter exporter(Pfad, true, Felder({2, 4}));
    exporter.Exportieren([](const TVokabelEmpfaenger& jede) {
        // The entries die with this loop, so the exporter must be done with each one when the call
        // returns.
        for (const auto& vokabel : Eintraege(2))
            jede(*vokabel);
    });
    EXPECT_EQ(DateiLesen(Pfad), ";;Bekannt;;Kartei\r\n;;Hund;;1\r\n;;Hund;;2\r\n");
}
