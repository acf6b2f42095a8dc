// SPDX-License-Identifier: GPL-3.0-or-later
// The import preview made off the windows' thread from a file read where it lies: it shows exactly what
// the import stores, a cancelled one shows nothing, an error stops it as before, and a file changed while
// the preview is shown gives empty cells, never a crash.
#include "csvfenster_umgebung.h"

#include "store/uVokabeln.h"
#include "trainer/uSicherungFenster.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// A names row that moves the columns, quoted separators, quotes and line breaks, umlauts, empty rows in
// the middle and at the end, a box outside 1 to 6 and two-digit years.
const std::string Knifflig =
    "Bekannt;Fremd;Fach;Kategorie;Kartei;Erstellungsdatum;Abfragedatum\r\n"
    "der Hund;the dog;Englisch;Tiere;1;05.03.2012;06.03.2012\r\n"
    ";;;;;;\r\n"
    "\"Schlüssel; Tür\";\"key; \"\"door\"\"\";Englisch;\"Haus\r\nund Hof\";9;5.3.12;1.1.99\r\n"
    "\r\n"
    "Größe;size;\"Erdkunde; Länder\";;0;31.12.2013;01.01.2014\r\n"
    ";;;;;;\r\n";

std::string Zeilen(int anzahl, int von = 0) {
    std::string text;
    for (int i = von; i < von + anzahl; ++i)
        text += "Englisch;Tiere;Wort " + std::to_string(i) + ";word;" + std::to_string(1 + i % 6) +
                ";01.01.2024;02.01.2024\r\n";
    return text;
}

class VorschauGross : public CsvFensterTest {
protected:
    std::vector<std::string> Gezeigt;
    int GezeigtMale = 0;
    std::function<void()> BeimZeigen; // what happens while the preview is shown, before it is read

    void SetUp() override {
        CsvFensterTest::SetUp();
        // Blocks of a row or two: the shown rows are read back from all over the file.
        *frmImport->CSVDokument = TCsvDokument(';', '"', 64);
        Skript->BeiModal = [this](QDialog& fenster) {
            EXPECT_EQ(&fenster, frmImportVorschau);
            ++GezeigtMale;
            if (BeimZeigen)
                BeimZeigen();
            Gezeigt = VorschauZeilen();
            return static_cast<int>(QDialog::Rejected);
        };
    }

    // The entries stored since `vorher` of them were, as the preview shows an entry.
    std::vector<std::string> Gespeichert(std::size_t vorher) {
        const TVokabelListe alle = DB->GibAlleVokabeln();
        std::vector<std::string> zeilen;
        for (std::size_t i = vorher; i < alle.size(); ++i) {
            std::string zeile;
            for (int c = 0; c < FeldAnzahl; ++c)
                zeile += (c ? "|" : "") + FeldAlsText(*alle[i], c);
            zeilen.push_back(zeile);
        }
        return zeilen;
    }

    void Vorschau() {
        frmImport->btnVorschauClick();
        SicherungenAbwarten();
    }
};

TEST_F(VorschauGross, ThePreviewShowsExactlyWhatTheImportStores) {
    struct Fall {
        const char* Name;
        std::function<void(TfrmImport&)> Einstellen;
    };
    const Fall faelle[] = {{"as the file says", {}},
                           {"fixed subject and box",
                            [](TfrmImport& f) {
                                f.ckbFach->setChecked(true);
                                f.edtFach->setText("Neu; „anders“");
                                f.ckbKartei->setChecked(true);
                                f.spnKarteiWert->setValue(4);
                            }},
                           {"dates not imported", [](TfrmImport& f) {
                                f.ckbImportErstellung->setChecked(false);
                                f.ckbImportAbfrage->setChecked(false);
                            }}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        DateiWaehlen(Knifflig);
        ASSERT_TRUE(frmImport->CSVDokument->AusDatei());
        ASSERT_EQ(frmImport->spnZeile->value(), 1) << "the names row is no entry";
        if (fall.Einstellen)
            fall.Einstellen(*frmImport);
        GezeigtMale = 0;
        Vorschau();
        ASSERT_EQ(GezeigtMale, 1);
        EXPECT_TRUE(Skript->Fehlerberichte.empty());
        ASSERT_EQ(Gezeigt.size(), 3u) << "the empty rows are skipped";

        const std::size_t vorher = DB->GibAlleVokabeln().size();
        Skript->Antworten.push_back(TAntwort::Ja);
        frmImport->btnImportClick();
        SicherungenAbwarten();
        EXPECT_EQ(Gespeichert(vorher), Gezeigt);
    }
    EXPECT_EQ(Gespeichert(0)[1],
              "Englisch|Haus\r\nund Hof|Schlüssel; Tür|key; \"door\"|9|05.03.2012|01.01.1999");
}

TEST_F(VorschauGross, ACancelledPreviewShowsNothingAndTheWindowStaysUsable) {
    // Read in blocks of a row or two: a row costs a read of the file.
    const std::string inhalt = Zeilen(400000);
    DateiWaehlen(inhalt);
    // The pass waits at its reports of progress until "Abbrechen" has been clicked, however fast it is.
    std::atomic<bool> geklickt{false};
    TSicherungsDienst::BeiFortschritt = [&geklickt] {
        while (!geklickt)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    struct TLoslassen {
        std::atomic<bool>& Geklickt;
        ~TLoslassen() {
            Geklickt = true;
            TSicherungsDienst::BeiFortschritt = nullptr;
        }
    } loslassen{geklickt};
    frmImport->btnVorschauClick();
    TfrmFortschritt* fenster = nullptr;
    EXPECT_TRUE(WartenBis([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TfrmFortschritt*>(w); f && f->isVisible())
                fenster = f;
        return fenster != nullptr;
    }));
    if (fenster) {
        EXPECT_EQ(fenster->lblText->text(), "Vorschau wird erstellt …");
        EXPECT_EQ(fenster->windowTitle(), frmImport->windowTitle());
        EXPECT_TRUE(fenster->btnAbbrechen->isVisible());
        fenster->btnAbbrechen->click();
    }
    geklickt = true;
    SicherungenAbwarten();
    TSicherungsDienst::BeiFortschritt = nullptr;
    ASSERT_NE(fenster, nullptr);
    EXPECT_EQ(GezeigtMale, 0);
    EXPECT_EQ(frmImportVorschau->VorschauDB.Anzahl(), 0u) << "nothing kept of the cancelled pass";
    EXPECT_TRUE(Skript->Fehlerberichte.empty());
    EXPECT_TRUE(Skript->Meldungen.empty());

    // The window keeps its file and settings: the next preview runs.
    EXPECT_TRUE(frmImport->btnVorschau->isEnabled());
    frmImport->spnZeile->setValue(399998);
    Vorschau();
    EXPECT_EQ(GezeigtMale, 1);
    EXPECT_EQ(Gezeigt, (std::vector<std::string>{"Englisch|Tiere|Wort 399998|word|3|01.01.2024|02.01.2024",
                                                 "Englisch|Tiere|Wort 399999|word|4|01.01.2024|02.01.2024"}));
}

TEST_F(VorschauGross, AnErrorMidFileShowsNoPreviewAndIsReportedWithItsCell) {
    DateiWaehlen(Zeilen(30) + "Englisch;Tiere;kaputt;broken;1;01.01.2024;1.1.2024x\r\n" + Zeilen(30, 30));
    frmImport->cbbDatumFormat->setCurrentIndex(1); // ".": the bad date keeps the window from choosing it
    Vorschau();
    EXPECT_EQ(GezeigtMale, 0);
    ASSERT_EQ(Skript->Fehlerberichte.size(), 1u);
    EXPECT_EQ(
        Skript->Fehlerberichte[0],
        FehlerberichtText("Zeile 30, Spalte 6 (Abfragedatum): \"1.1.2024x\" is not a valid date format"));
}

TEST_F(VorschauGross, AFileChangedWhileThePreviewIsShownGivesEmptyCellsNotACrash) {
    const auto pfad = DateiWaehlen(Zeilen(40));
    BeimZeigen = [&] { std::ofstream(pfad, std::ios::binary | std::ios::app) << Zeilen(1); };
    Vorschau();
    ASSERT_EQ(GezeigtMale, 1);
    ASSERT_EQ(Gezeigt.size(), 40u) << "the rows counted when the preview was made";
    EXPECT_EQ(Gezeigt[0], "||||||") << "a row read from the changed file is not shown";
    EXPECT_TRUE(Skript->Fehlerberichte.empty());
    EXPECT_EQ(frmImportVorschau->VorschauDB.Anzahl(), 0u) << "closed as always";

    // The next preview refuses the file as the import does.
    BeimZeigen = {};
    Vorschau();
    EXPECT_EQ(GezeigtMale, 1);
    ASSERT_EQ(Skript->Fehlerberichte.size(), 1u);
    EXPECT_EQ(Skript->Fehlerberichte[0],
              FehlerberichtText("Die Datei wurde seit dem Lesen geändert. Bitte wählen Sie sie neu."));
}

} // namespace
