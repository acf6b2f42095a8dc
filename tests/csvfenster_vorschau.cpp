// SPDX-License-Identifier: GPL-3.0-or-later
// The import preview: its sink, the grid it fills from it, and the runs the import window drives.
#include "csvfenster_umgebung.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

namespace {

// Checks the preview from the inside out: the sink that collects entries, the grid that displays
// them, and whole runs started from the import window. SetUp scripts the modal dialog so that it
// copies the visible rows into Gezeigt, counts the showing and ends at once. The copy has to be
// taken at that moment, because the sink is emptied once the preview is over. Vorschau clicks and
// waits, and only then can the copied rows be compared.
class VorschauFenster : public CsvFensterTest {
protected:
    // The grid's rows as "a|b|...", read while the preview is shown.
    std::vector<std::string> Gezeigt;
    // Tells a grid without rows from a dialog that never appeared: Gezeigt is empty in both cases,
    // and it keeps its old rows when a later run shows nothing.
    int Gezeigt_Male = 0;

    void SetUp() override {
        CsvFensterTest::SetUp();
        Skript->BeiModal = [this](QDialog& fenster) {
            EXPECT_EQ(&fenster, frmImportVorschau);
            ++Gezeigt_Male;
            Gezeigt = VorschauZeilen();
            return static_cast<int>(QDialog::Rejected);
        };
    }

    // "Vorschau" clicked, and the preview made off the windows' thread waited for.
    void Vorschau() {
        frmImport->btnVorschauClick();
        SicherungenAbwarten();
    }
};

TEST_F(VorschauFenster, TheSinkKeepsCopiesInTheOrderReceived) {
    TVorschauDatenbank sammlung;
    {
        TVokabel v(7, "F", "K", "B", "R", 9, 1.5, 2.25, DB->Einstellungen.get());
        sammlung.VokabelHinzufuegen(v);
        // Changing v after the first call proves the copy: if the sink kept a reference, entry 0
        // would read "anders" too. The block then ends v's life before the entries are read.
        v.Bekannt = "anders";
        sammlung.VokabelHinzufuegen(v);
    }
    ASSERT_EQ(sammlung.Anzahl(), 2u);
    const TVokabel erste = sammlung.Vokabel(0);
    EXPECT_EQ(erste.VokNr, 7);
    EXPECT_EQ(erste.Fach + erste.Kategorie + erste.Bekannt + erste.Fremd, "FKBR");
    EXPECT_EQ(erste.Kartei, 9);
    EXPECT_EQ(erste.Erstellungsdatum, 1.5);
    EXPECT_EQ(erste.Abfragedatum, 2.25);
    EXPECT_EQ(sammlung.Vokabel(1).Bekannt, "anders");
    sammlung.Leeren();
    EXPECT_EQ(sammlung.Anzahl(), 0u);
}

TEST_F(VorschauFenster, TheGridHasSevenTitledColumnsAndShowsTimesOnlyWhenThereAreSome) {
    const QAbstractItemModel* m = frmImportVorschau->strgrdVokabeln->model();
    const QStringList titel{"Fach",   "Kategorie",        "Bekannt",     "Fremd",
                            "Kartei", "Erstellungsdatum", "Abfragedatum"};
    ASSERT_EQ(m->columnCount(), 7);
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(m->headerData(c, Qt::Horizontal).toString(), titel[c]);
    const int breiten[] = {64, 80, 150, 150, 50, 120, 100};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(frmImportVorschau->strgrdVokabeln->columnWidth(c), breiten[c]);
    EXPECT_EQ(frmImportVorschau->windowTitle(), "Importieren - Vorschau");
    EXPECT_EQ(frmImportVorschau->btnSchliessen->text(), "S&chließen");
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);

    // The fraction of a date is its time of day: 45292 has none and shows as the date alone, while
    // 45292.5 is noon and shows 12:00:00.
    frmImportVorschau->VorschauDB.VokabelHinzufuegen(
        TVokabel(0, "F", "K", "B", "R", 0, 45292, 45292.5, nullptr));
    // The sink was filled directly, without a run of the import window, so the grid has to be
    // refreshed by hand.
    frmImportVorschau->ListeAktualisieren();
    EXPECT_EQ(VorschauZeilen(), (std::vector<std::string>{"F|K|B|R|0|01.01.2024|01.01.2024 12:00:00"}));
}

TEST_F(VorschauFenster, APreviewRunShowsWhatTheImportWouldCreateAndStoresNothing) {
    DateiWaehlen("Fach;Kategorie;Bekannt;Fremd;Kartei;Erstellungsdatum;Abfragedatum\r\n"
                 "Englisch;Tiere;Hund;dog;9;05-03-2012;06-03-2012\r\n"
                 "Englisch;Tiere;Katze;cat;0;07-03-2012;08-03-2012\r\n");
    // Rows count from 0, so 1 skips the names row.
    frmImport->spnZeile->setValue(1);
    Vorschau();
    EXPECT_EQ(Gezeigt_Male, 1);
    EXPECT_EQ(Gezeigt, (std::vector<std::string>{"Englisch|Tiere|Hund|dog|9|05.03.2012|06.03.2012",
                                                 "Englisch|Tiere|Katze|cat|0|07.03.2012|08.03.2012"}));
    EXPECT_EQ(frmImportVorschau->VorschauDB.Anzahl(), 0u) << "emptied after the preview";
    EXPECT_TRUE(DB->GibAlleVokabeln().empty());
    EXPECT_FALSE(frmImport->Dateiedt->text().isEmpty()) << "the window keeps its settings";
    EXPECT_EQ(frmImport->spnZeile->value(), 1);

    // A second preview shows only its own entries.
    frmImport->ckbFach->setChecked(true);
    frmImport->edtFach->setText("Neu");
    // Row 2 is the one with "Katze", so "Hund" drops out, and the fixed subject "Neu" takes the
    // place of the file's "Englisch".
    frmImport->spnZeile->setValue(2);
    Vorschau();
    EXPECT_EQ(Gezeigt, (std::vector<std::string>{"Neu|Tiere|Katze|cat|0|07.03.2012|08.03.2012"}));
}

TEST_F(VorschauFenster, ARowThatFailsShowsNoPreviewAndTheNextPreviewStartsEmpty) {
    // The second row's creation date has dots where the other dates have dashes. The run fails
    // there, after the first row was collected, which gives one error report, no dialog and one
    // entry left in the sink.
    DateiWaehlen("A;k;eins;one;1;01-01-2024;01-01-2024\r\nA;k;zwei;two;1;01.01.2024;01-01-2024\r\n");
    Vorschau();
    EXPECT_EQ(Skript->Fehlerberichte.size(), 1u);
    EXPECT_EQ(Gezeigt_Male, 0);
    EXPECT_EQ(frmImportVorschau->VorschauDB.Anzahl(), 1u)
        << "what was collected stays until the next preview";

    frmImport->cbbDatumFormat->setCurrentIndex(0);
    frmImport->spnZeile->setValue(0);
    // With both dates left out, the row that failed goes through, and the entries get 01.01.2024.
    // Two rows instead of three show that the leftover entry was cleared first.
    frmImport->ckbImportErstellung->setChecked(false);
    frmImport->ckbImportAbfrage->setChecked(false);
    Vorschau();
    EXPECT_EQ(Gezeigt, (std::vector<std::string>{"A|k|eins|one|1|01.01.2024|01.01.2024",
                                                 "A|k|zwei|two|1|01.01.2024|01.01.2024"}));
}

TEST_F(VorschauFenster, NoRowsFromTheStartRowShowOnlyTheTitles) {
    DateiWaehlen("A;k;eins;one;1;01-01-2024;01-01-2024\r\n;;;;;;\r\n\r\n");
    // Only row 0 holds an entry. Starting at 1 leaves a row of bare separators and a blank line,
    // and the dialog must still appear.
    frmImport->spnZeile->setValue(1);
    Vorschau();
    EXPECT_EQ(Gezeigt_Male, 1);
    EXPECT_TRUE(Gezeigt.empty()) << "empty rows are no entries";
    // Three rows were read, 0 to 2, so the blank line counts as a row although it gives no entry.
    EXPECT_EQ(frmImport->spnZeile->maximum(), 2);
    EXPECT_EQ(frmImport->spnFach->minimum(), 0);
}

} // namespace
