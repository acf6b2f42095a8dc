// SPDX-License-Identifier: GPL-3.0-or-later
// The export window: the lists it offers, the entries and fields it writes, the save dialog it asks.
#include "csvfenster_umgebung.h"

#include "toolkit/uAnwendung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

namespace {

// Drives the export window against a store of four entries. A test sends the show event, which
// fills the lists, sets the boxes and calls Exportieren, which hands a file name to the scripted
// save dialog, starts the export, waits for it and returns the bytes written. Skript is shared by
// both sides: it supplies the dialog's answer beforehand and records which dialogs, messages and
// error reports came up.
class ExportFenster : public CsvFensterTest {
protected:
    void SetUp() override {
        CsvFensterTest::SetUp();
        // The last two numbers are day counts, the query date before the creation date: 45300 and
        // 45292 appear in the file as 09.01.2024 and 01.01.2024, there in the opposite order.
        Hinzufuegen("Englisch", "Tiere", "Hund", "dog", 2, 45300, 45292);
        // The semicolon in the foreign text is the file's separator, so this entry is the one that
        // must come out quoted.
        Hinzufuegen("Englisch", "Essen", "Brot", "bread; white", 1, 45292, 45000);
        Hinzufuegen("Latein", "Tiere", "Katze", "feles", 6, 45292, 45292);
        // The apostrophe has to be doubled in the query text, or it would end the quoted pattern
        // early.
        Hinzufuegen("O'Brien", "Tiere", "Maus", "mus", 3, 45292, 45292);
    }

    // Sends the event straight to the window, so its handler has run when this returns, without
    // the window appearing on screen.
    void Zeigen() {
        QShowEvent ereignis;
        QCoreApplication::sendEvent(frmExport, &ereignis);
    }

    QStringList Eintraege(const QComboBox* liste) {
        QStringList texte;
        for (int i = 0; i < liste->count(); ++i)
            texte << liste->itemText(i);
        return texte;
    }

    // Exports into a file of the test folder and returns its bytes.
    std::string Exportieren(const QString& fach = "Alle", const QString& kategorie = "Alle") {
        // On a box that is not editable, setCurrentText picks the matching entry and keeps the old
        // choice when none matches. Zeigen must therefore have filled the lists first.
        frmExport->cbbFach->setCurrentText(fach);
        frmExport->cbbKategorie->setCurrentText(kategorie);
        const auto ziel = Pfad("aus.csv");
        // The name is queued before the click because the dialog takes it during the export; with
        // none queued, the dialog counts as cancelled.
        Skript->Dateinamen.push_back(QString::fromStdString(ziel.string()));
        frmExport->btnExportClick();
        SicherungenAbwarten(); // the export runs off the windows' thread
        return DateiLesen(ziel);
    }
};

TEST_F(ExportFenster, ShowingRebuildsTheListsAndChecksEveryFieldButKeepsTheNamesRowChoice) {
    // An entry without subject and category adds an empty line to both lists.
    Hinzufuegen("", "", "leer", "empty");
    Zeigen();
    // Moves the subject off "Alle" and unchecks one field, so the second showing has something to
    // put back.
    frmExport->cbbFach->setCurrentIndex(2);
    frmExport->cklstbFelder->item(3)->setCheckState(Qt::Unchecked);
    frmExport->ckbUeberschrift->setChecked(true);

    Zeigen();
    // Each name appears once, in the order of its first entry and not alphabetically: "Tiere"
    // stays before "Essen".
    EXPECT_EQ(Eintraege(frmExport->cbbFach), (QStringList{"Alle", "Englisch", "Latein", "O'Brien", ""}));
    EXPECT_EQ(Eintraege(frmExport->cbbKategorie), (QStringList{"Alle", "Tiere", "Essen", ""}));
    EXPECT_EQ(frmExport->cbbFach->currentText(), "Alle");
    EXPECT_EQ(frmExport->cbbKategorie->currentText(), "Alle");
    // Stops the test here on a wrong count, since item(i) gives null past the end and the loop
    // dereferences it.
    ASSERT_EQ(frmExport->cklstbFelder->count(), 7);
    const QStringList felder{"Fach",   "Kategorie",        "Bekannt",     "Fremd",
                             "Kartei", "Erstellungsdatum", "Abfragedatum"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(frmExport->cklstbFelder->item(i)->text(), felder[i]);
        EXPECT_EQ(frmExport->cklstbFelder->item(i)->checkState(), Qt::Checked);
    }
    EXPECT_TRUE(frmExport->ckbUeberschrift->isChecked());
    EXPECT_FALSE(frmExport->cbbFach->isEditable());
}

TEST_F(ExportFenster, AllEntriesWithNamesRowAskTheSaveDialogAndWriteEveryField) {
    Zeigen();
    frmExport->ckbUeberschrift->setChecked(true);
    // Rows follow the order of entry and end in CR LF, the last one too. Only the text holding a
    // separator is quoted.
    EXPECT_EQ(Exportieren(), "Fach;Kategorie;Bekannt;Fremd;Kartei;Erstellungsdatum;Abfragedatum\r\n"
                             "Englisch;Tiere;Hund;dog;2;01.01.2024;09.01.2024\r\n"
                             "Englisch;Essen;Brot;\"bread; white\";1;15.03.2023;01.01.2024\r\n"
                             "Latein;Tiere;Katze;feles;6;01.01.2024;01.01.2024\r\n"
                             "O'Brien;Tiere;Maus;mus;3;01.01.2024;01.01.2024\r\n");
    ASSERT_EQ(Skript->Dateidialoge.size(), 1u);
    const TDateidialogAufruf& dialog = Skript->Dateidialoge[0];
    EXPECT_EQ(dialog.Titel, "CSV-Datei exportieren");
    EXPECT_EQ(dialog.Filter, (QStringList{"CSV-Dateien (*.csv)", "KVTML 2.0 (*.kvtml)", "Textdateien (*.txt)",
                                          "Alle Dateien (*.*)"}));
    EXPECT_EQ(dialog.Standardendung, "csv");
}

TEST_F(ExportFenster, SubjectAndCategoryChooseTheEntries) {
    struct Fall {
        const char* Fach;
        const char* Kategorie;
        const char* Vorlage;
        std::string Bekannt; // the known texts exported, one per row
    };
    // "Alle" adds no condition, and two choices are joined with And. The last case matches no
    // entry; as the cases share one file, its empty result also shows that the rows of the case
    // before are gone.
    const Fall faelle[] = {
        {"Alle", "Alle", "SELECT * FROM <benutzer>", "Hund;Brot;Katze;Maus;"},
        {"Englisch", "Alle", "SELECT * FROM <benutzer> WHERE (Fach LIKE 'Englisch')", "Hund;Brot;"},
        {"Alle", "Tiere", "SELECT * FROM <benutzer> WHERE (Kategorie LIKE 'Tiere')", "Hund;Katze;Maus;"},
        {"Englisch", "Tiere",
         "SELECT * FROM <benutzer> WHERE (Fach LIKE 'Englisch') And (Kategorie LIKE 'Tiere')", "Hund;"},
        {"O'Brien", "Alle", "SELECT * FROM <benutzer> WHERE (Fach LIKE 'O''Brien')", "Maus;"},
        {"Latein", "Essen",
         "SELECT * FROM <benutzer> WHERE (Fach LIKE 'Latein') And (Kategorie LIKE 'Essen')", ""},
    };
    Zeigen();
    // With only field 2 checked, a row is two empty columns and the known text, such as ";;Hund".
    for (int i = 0; i < 7; ++i)
        frmExport->cklstbFelder->item(i)->setCheckState(i == 2 ? Qt::Checked : Qt::Unchecked);
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(std::string(fall.Fach) + " / " + fall.Kategorie);
        frmExport->cbbFach->setCurrentText(fall.Fach);
        frmExport->cbbKategorie->setCurrentText(fall.Kategorie);
        EXPECT_EQ(frmExport->ExportVorlage(), fall.Vorlage);
        std::string bekannt;
        // Drops CR and separators and turns each LF into ";", so ";;Hund\r\n;;Brot\r\n" becomes
        // "Hund;Brot;". This works only while the known texts hold none of these characters.
        for (char c : Exportieren(fall.Fach, fall.Kategorie)) {
            if (c == '\n')
                bekannt += ';';
            else if (c != '\r' && c != ';')
                bekannt += c;
        }
        EXPECT_EQ(bekannt, fall.Bekannt);
    }
}

TEST_F(ExportFenster, FieldsLeftOutKeepTheirColumns) {
    Zeigen();
    frmExport->ckbUeberschrift->setChecked(true);
    for (int i = 0; i < 7; ++i)
        frmExport->cklstbFelder->item(i)->setCheckState(i == 2 || i == 3 ? Qt::Checked : Qt::Unchecked);
    // Unchecked fields before the last checked one stay as empty columns, while those after it
    // vanish without trailing separators.
    EXPECT_EQ(Exportieren("Latein"), ";;Bekannt;Fremd\r\n;;Katze;feles\r\n");

    for (int i = 0; i < 7; ++i)
        frmExport->cklstbFelder->item(i)->setCheckState(Qt::Unchecked);
    // With no field checked, even the names row is left out, although its box is still checked.
    EXPECT_EQ(Exportieren(), "");
}

TEST_F(ExportFenster, CancellingTheDialogWritesNothing) {
    Zeigen();
    // No file name is queued, so the dialog opens and returns as cancelled.
    frmExport->btnExportClick();
    EXPECT_EQ(Skript->Dateidialoge.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(Pfad("aus.csv")));
}

TEST_F(ExportFenster, AFileThatCannotBeCreatedReachesTheErrorReport) {
    Zeigen();
    // The folder "fehlt" does not exist, so creating the file fails once the export runs, and the
    // report is there only after the wait.
    const auto ziel = Pfad("fehlt/aus.csv");
    Skript->Dateinamen.push_back(QString::fromStdString(ziel.string()));
    frmExport->btnExport->click();
    SicherungenAbwarten();
    ASSERT_EQ(Skript->Fehlerberichte.size(), 1u);
    EXPECT_EQ(Skript->Fehlerberichte[0],
              FehlerberichtText("Unable to create file \"" + ziel.string() + "\""));
}

TEST_F(ExportFenster, AnExistingFileIsReplacedWithoutAQuestion) {
    // The old content is far longer than the 10 bytes written below, so a file overwritten without
    // being cut would still show its tail.
    DateiSchreiben(Pfad("aus.csv"), std::string(1000, 'x'));
    Zeigen();
    for (int i = 0; i < 7; ++i)
        frmExport->cklstbFelder->item(i)->setCheckState(i == 3 ? Qt::Checked : Qt::Unchecked);
    EXPECT_EQ(Exportieren("Latein"), ";;;feles\r\n");
    EXPECT_TRUE(Skript->Meldungen.empty());
}

} // namespace
