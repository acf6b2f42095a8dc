// SPDX-License-Identifier: GPL-3.0-or-later
// The import window: reset, loading a file with its sample and ranges, the mapping onto the import
// settings, the question before the import, the one transaction, and the round trip through both windows.
#include "csvfenster_umgebung.h"

#include "store/uBenutzer.h"
#include "store/uSystem.h"
#include "store/uUtils.h"
#include "toolkit/uAnwendung.h"
#include "toolkit/uDatumFeld.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>

#include <functional>

#include <sys/stat.h>

using namespace std::string_literals;

namespace {

// Seven columns in the default field order, with a quoted separator in the second row. The six
// dates all differ, so a swapped column or row shows up in the stored values.
const std::string Datei3 = "Englisch;Tiere;Hund;dog;2;05.03.2012;06.03.2012\r\n"
                           "Englisch;Essen;Brot;\"bread; white\";3;07.03.2012;08.03.2012\r\n"
                           "Latein;Tiere;Katze;feles;1;09.03.2012;10.03.2012\r\n";

// Takes the import window from a chosen file to the stored entries. DateiWaehlen gives the window
// a file, the test changes controls, Importieren queues the answer to the question, clicks and
// waits, and Gespeichert reads the result back from the store. Skript holds the queued answers and
// records messages, error reports and dialogs, so tests that count them in a loop clear them
// between rounds.
class ImportFenster : public CsvFensterTest {
protected:
    // The controls that are switched on and off together with the file. The boxes for override
    // values are missing here because they depend on their check boxes as well.
    std::vector<QWidget*> Aktivierbar() {
        auto* f = frmImport;
        return {f->spnZeile,
                f->cbbDatumFormat,
                f->mmoBeispiel,
                f->spnFach,
                f->ckbFach,
                f->spnKategorie,
                f->ckbKategorie,
                f->spnBekannt,
                f->spnFremd,
                f->ckbImportKartei,
                f->spnKartei,
                f->ckbKartei,
                f->ckbImportErstellung,
                f->spnErstellung,
                f->ckbErstellung,
                f->ckbImportAbfrage,
                f->spnAbfrage,
                f->ckbAbfrage,
                f->btnImport,
                f->btnVorschau};
    }
    // The boxes holding the values used in place of a column. Loading a file leaves them disabled;
    // checking the matching override enables them.
    std::vector<QWidget*> Wertfelder() {
        auto* f = frmImport;
        return {f->edtFach, f->edtKategorie, f->spnKarteiWert, f->dtedtErstellung, f->dtedtAbfrage};
    }
    // The order is the field order, which the reset test relies on: the box at index i must show
    // column i by default.
    std::vector<QSpinBox*> Spalten() {
        auto* f = frmImport;
        return {f->spnFach,   f->spnKategorie,  f->spnBekannt, f->spnFremd,
                f->spnKartei, f->spnErstellung, f->spnAbfrage};
    }

    // Holds right after a load or a reset. Once a test checks an override, its value box is
    // enabled and its column box disabled, and this check would fail.
    void ErwarteAktiv(bool aktiv) {
        for (QWidget* w : Aktivierbar())
            EXPECT_EQ(w->isEnabled(), aktiv) << w->metaObject()->className();
        for (QWidget* w : Wertfelder())
            EXPECT_FALSE(w->isEnabled());
        // The file name and the way back stay usable in both states, so another file can be chosen
        // or the window left.
        EXPECT_TRUE(frmImport->Dateiedt->isEnabled());
        EXPECT_TRUE(frmImport->btnZurueck->isEnabled());
    }

    // Answers the question before the import and runs it, which happens after its backup.
    void Importieren(TAntwort antwort) {
        Skript->Antworten.push_back(antwort);
        frmImport->btnImportClick();
        SicherungenAbwarten();
    }

    // One line per entry, in the order the store gives them, with the creation date before the
    // query date. The first row of Datei3 becomes "Englisch|Tiere|Hund|dog|2|40973|40974".
    std::vector<std::string> Gespeichert() {
        std::vector<std::string> zeilen;
        for (const auto& v : DB->GibAlleVokabeln())
            zeilen.push_back(v->Fach + "|" + v->Kategorie + "|" + v->Bekannt + "|" + v->Fremd + "|" +
                             std::to_string(v->Kartei) + "|" + std::to_string(int(v->Erstellungsdatum)) +
                             "|" + std::to_string(int(v->Abfragedatum)));
        return zeilen;
    }
};

TEST_F(ImportFenster, ResetPutsEveryControlBackAndDisablesAllButTheFileName) {
    frmImport->Zuruecksetzen();
    ErwarteAktiv(false);

    DateiWaehlen("a;b;c;d\r\n");
    ErwarteAktiv(true);
    // Columns count from 0, so four columns allow at most 3, and the box's default column 4 is
    // pulled down to it.
    EXPECT_EQ(frmImport->spnKartei->value(), 3) << "a narrower file narrows the columns";
    // From here the controls are moved off their defaults, so that the reset below has something
    // to undo.
    frmImport->ckbFach->setChecked(true);
    frmImport->edtFach->setText("Alt");
    frmImport->ckbImportKartei->setChecked(false);
    frmImport->ckbAbfrage->setChecked(true);
    frmImport->spnKarteiWert->setValue(5);
    frmImport->cbbDatumFormat->setCurrentIndex(1);

    frmImport->Zuruecksetzen();
    ErwarteAktiv(false);
    EXPECT_EQ(frmImport->Dateiedt->text(), "");
    EXPECT_EQ(frmImport->CSVDokument->Zeilenanzahl(), 0) << "the window lets go of the file's rows";
    EXPECT_EQ(frmImport->mmoBeispiel->toPlainText(), "");
    EXPECT_EQ(frmImport->spnZeile->value(), 0);
    // The four-column file had capped these boxes at 3. The defaults 4 to 6 return only if the
    // reset raises the maximum before it sets the values, since a spin box clamps what lies above
    // its maximum.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Spalten()[i]->value(), i) << "the default columns are the field order";
    EXPECT_EQ(frmImport->spnZeile->maximum(), 100);
    for (QCheckBox* ckb : {frmImport->ckbFach, frmImport->ckbKategorie, frmImport->ckbKartei,
                           frmImport->ckbErstellung, frmImport->ckbAbfrage})
        EXPECT_FALSE(ckb->isChecked());
    for (QCheckBox* ckb :
         {frmImport->ckbImportKartei, frmImport->ckbImportErstellung, frmImport->ckbImportAbfrage})
        EXPECT_TRUE(ckb->isChecked());
    EXPECT_EQ(frmImport->edtFach->text(), "");
    EXPECT_EQ(frmImport->spnKarteiWert->value(), 1);
    EXPECT_EQ(frmImport->dtedtAbfrage->Datum(), TestHeute);
    EXPECT_EQ(frmImport->dtedtErstellung->Datum(), TestHeute);
    EXPECT_EQ(frmImport->cbbDatumFormat->currentText(), ".") << "the separator keeps its choice";
}

TEST_F(ImportFenster, LoadingAFileSetsTheRangesAndShowsTwoSampleRowsFromTheStartRow) {
    // Three rows of which the widest has three columns. The quoted cells of the second row read as
    // x;y and z", as a doubled quote stands for one.
    DateiWaehlen("a;b\r\n\"x;y\";\"z\"\"\"\r\neins;zwei;drei\r\n");
    // Both limits are the last index counted from 0: row 2 of three rows, and below column 2 of
    // three columns.
    EXPECT_EQ(frmImport->spnZeile->maximum(), 2);
    for (QSpinBox* spalte : Spalten())
        EXPECT_EQ(spalte->maximum(), 2);
    // Each cell is followed by a separator and short rows are filled up to the widest, so "a;b"
    // shows as "a;b;;". The sample carries no quotes, so the semicolon inside x;y looks like a
    // separator.
    EXPECT_EQ(frmImport->mmoBeispiel->toPlainText(), "a;b;;\nx;y;z\";;");

    frmImport->spnZeile->setValue(1);
    EXPECT_EQ(frmImport->mmoBeispiel->toPlainText(), "x;y;z\";;\neins;zwei;drei;");
    frmImport->spnZeile->setValue(2);
    EXPECT_EQ(frmImport->mmoBeispiel->toPlainText(), "eins;zwei;drei;\n") << "the last row and an empty line";
}

// A name that is no file, typed letter by letter, disables the controls: without a word where nothing or a
// folder has that name (as on the way to every name), with a warning for a pipe or a device, which is never
// opened. The window is otherwise left as it was.
TEST_F(ImportFenster, ANameThatIsNoFileDisablesTheControls) {
    const auto rohr = Pfad("rohr.csv");
    // Opening a pipe for reading blocks until something writes to it, so a window that opened this
    // one would hang the test.
    ASSERT_EQ(mkfifo(rohr.c_str(), 0600), 0);
    // The flag tells whether the name brings up a warning.
    const std::pair<std::string, bool> faelle[] = {{Pfad("fehlt.csv").string(), false},
                                                   {Umgebung->Wurzel.string(), false},
                                                   {rohr.string(), true},
                                                   {"/dev/null", true}};
    for (const auto& [name, gewarnt] : faelle) {
        SCOPED_TRACE(name);
        // Loads a good file in each round, so that the controls are enabled before the name
        // switches them off.
        DateiWaehlen(Datei3);
        ErwarteAktiv(true);
        // Moves the column off its default 2; finding 1 again at the end shows that the window was
        // not reset.
        frmImport->spnBekannt->setValue(1);
        const QString text = QString::fromStdString(name);
        // Each step changes the text and lets the window judge the unfinished name. The single
        // message expected below thus also shows that the beginnings of the name, folders among
        // them, bring up none.
        for (int laenge = 1; laenge <= text.size(); ++laenge)
            frmImport->Dateiedt->setText(text.left(laenge));
        ErwarteAktiv(false);
        if (gewarnt) {
            ASSERT_EQ(Skript->Meldungen.size(), 1u);
            EXPECT_EQ(Skript->Meldungen[0].Text, "Die Datei ist keine reguläre Datei.");
            EXPECT_EQ(Skript->Meldungen[0].Symbol, TSymbol::Warnung);
            EXPECT_EQ(Skript->Meldungen[0].Knoepfe, TKnoepfe::OK);
        } else {
            EXPECT_TRUE(Skript->Meldungen.empty());
        }
        Skript->Meldungen.clear();
        EXPECT_EQ(frmImport->Dateiedt->text(), text);
        EXPECT_EQ(frmImport->spnBekannt->value(), 1);
    }
}

TEST_F(ImportFenster, TheFileDialogChoosesTheFile) {
    const auto pfad = Pfad("gewaehlt.csv");
    DateiSchreiben(pfad, Datei3);
    Skript->Dateinamen.push_back(QString::fromStdString(pfad.string()));
    frmImport->btnDateiedtClick();
    SicherungenAbwarten(); // the file is read off the windows' thread
    EXPECT_EQ(frmImport->Dateiedt->text().toStdString(), pfad.string());
    ErwarteAktiv(true);
    // The dialog for opening gets no file filter, unlike the one for the export.
    EXPECT_TRUE(Skript->Dateidialoge.at(0).Filter.isEmpty());

    // The one queued name is used up, so this dialog returns as cancelled and the chosen file must
    // stay.
    frmImport->btnDateiedtClick(); // cancelled
    EXPECT_EQ(frmImport->Dateiedt->text().toStdString(), pfad.string());
}

TEST_F(ImportFenster, AnOverrideValueBoxStaysDisabledAfterLoadingAnotherFileButIsStillUsed) {
    DateiWaehlen(Datei3);
    frmImport->ckbKartei->setChecked(true);
    EXPECT_TRUE(frmImport->spnKarteiWert->isEnabled());
    EXPECT_FALSE(frmImport->spnKartei->isEnabled());
    frmImport->spnKarteiWert->setValue(4);
    // Loading again disables the value box but leaves the override checked. The settings go by the
    // check mark and not by the enabled state, so the 4 still counts.
    DateiWaehlen(Datei3, "zwei.csv");
    EXPECT_FALSE(frmImport->spnKarteiWert->isEnabled());
    EXPECT_TRUE(frmImport->ckbKartei->isChecked());
    const TImportEinstellung e = frmImport->ErstelleImportEinstellungen();
    // A column of -1 means that the field is not read from the file and comes from Werte instead.
    EXPECT_EQ(e.SpalteKartei, -1);
    EXPECT_EQ(e.Werte.Kartei, 4);
}

TEST_F(ImportFenster, TheControlsMapOntoTheImportSettings) {
    // Einstellen changes the controls after a fresh load, and Pruefen looks at the settings made
    // from them.
    struct Fall {
        const char* Name;
        std::function<void(TfrmImport&)> Einstellen;
        std::function<void(const TImportEinstellung&)> Pruefen;
    };
    const Fall faelle[] = {
        {"defaults", [](TfrmImport&) {},
         [](const TImportEinstellung& e) {
             EXPECT_EQ(e.StartZeile, 0);
             EXPECT_EQ(std::vector<int>({e.SpalteFach, e.SpalteKategorie, e.SpalteBekannt, e.SpalteFremd,
                                         e.SpalteKartei, e.SpalteErstellungsdatum, e.SpalteAbfragedatum}),
                       std::vector<int>({0, 1, 2, 3, 4, 5, 6}));
             EXPECT_EQ(e.DatumTrenner, '.') << "the only separator that reads the file's dates";
             // While the fields come from columns, the values stay empty or 0, whatever the value
             // boxes show: the box's own default there is 1.
             EXPECT_EQ(e.Werte.Fach, "");
             EXPECT_EQ(e.Werte.Kartei, 0);
             EXPECT_EQ(e.Werte.Erstellungsdatum, 0);
         }},
        {"columns moved and start row",
         [](TfrmImport& f) {
             f.spnZeile->setValue(1);
             // Column 6 is the last one of Datei3, so the spin box takes it unchanged.
             f.spnFach->setValue(6);
             f.spnBekannt->setValue(0);
             f.spnFremd->setValue(1);
             f.cbbDatumFormat->setCurrentIndex(3);
         },
         [](const TImportEinstellung& e) {
             EXPECT_EQ(e.StartZeile, 1);
             EXPECT_EQ(e.SpalteFach, 6);
             EXPECT_EQ(e.SpalteBekannt, 0);
             EXPECT_EQ(e.SpalteFremd, 1);
             EXPECT_EQ(e.DatumTrenner, '/');
         }},
        {"subject and category overridden, the category with an empty text",
         [](TfrmImport& f) {
             f.ckbFach->setChecked(true);
             f.edtFach->setText("Französisch");
             f.ckbKategorie->setChecked(true);
         },
         [](const TImportEinstellung& e) {
             EXPECT_EQ(e.SpalteFach, -1);
             EXPECT_EQ(e.Werte.Fach, "Französisch");
             EXPECT_EQ(e.SpalteKategorie, -1);
             // An override with an empty text is still an override: the column is dropped and the
             // empty category applies.
             EXPECT_EQ(e.Werte.Kategorie, "");
         }},
        {"box not imported: box 1 whatever the override says",
         [](TfrmImport& f) {
             // The override is set first and the field then switched off, so both are in force at
             // once and the switched-off field must win over the 5.
             f.ckbKartei->setChecked(true);
             f.spnKarteiWert->setValue(5);
             f.ckbImportKartei->setChecked(false);
         },
         [](const TImportEinstellung& e) {
             EXPECT_EQ(e.SpalteKartei, -1);
             EXPECT_EQ(e.Werte.Kartei, 1);
         }},
        {"box and dates overridden",
         [](TfrmImport& f) {
             f.ckbKartei->setChecked(true);
             f.spnKarteiWert->setValue(5);
             f.ckbErstellung->setChecked(true);
             f.dtedtErstellung->SetDatum(45000);
             f.ckbAbfrage->setChecked(true);
             f.dtedtAbfrage->SetText("");
         },
         [](const TImportEinstellung& e) {
             EXPECT_EQ(e.SpalteKartei, -1);
             EXPECT_EQ(e.Werte.Kartei, 5);
             EXPECT_EQ(e.SpalteErstellungsdatum, -1);
             EXPECT_EQ(e.Werte.Erstellungsdatum, 45000);
             EXPECT_EQ(e.SpalteAbfragedatum, -1);
             EXPECT_EQ(e.Werte.Abfragedatum, TestHeute) << "an empty date box means today";
         }},
        {"dates not imported: today",
         [](TfrmImport& f) {
             // As with the box, a field that is not imported ignores its override, so the 45000
             // set here must not come through.
             f.ckbErstellung->setChecked(true);
             f.dtedtErstellung->SetDatum(45000);
             f.ckbImportErstellung->setChecked(false);
             f.ckbImportAbfrage->setChecked(false);
         },
         [](const TImportEinstellung& e) {
             EXPECT_EQ(e.SpalteErstellungsdatum, -1);
             EXPECT_EQ(e.Werte.Erstellungsdatum, TestHeute);
             EXPECT_EQ(e.SpalteAbfragedatum, -1);
             EXPECT_EQ(e.Werte.Abfragedatum, TestHeute);
         }},
        {"a typed separator", [](TfrmImport& f) { f.cbbDatumFormat->setEditText("x-y"); },
         [](const TImportEinstellung& e) { EXPECT_EQ(e.DatumTrenner, 'x'); }},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        frmImport->Zuruecksetzen();
        // The reset leaves the separator as it was, so it is put back by hand; otherwise the
        // choice of one case would carry over into the next.
        frmImport->cbbDatumFormat->setCurrentIndex(0);
        DateiWaehlen(Datei3);
        fall.Einstellen(*frmImport);
        fall.Pruefen(frmImport->ErstelleImportEinstellungen());
    }
}

TEST_F(ImportFenster, TheDependentControlsFollowTheirCheckBoxes) {
    DateiWaehlen(Datei3);
    frmImport->ckbFach->setChecked(true);
    EXPECT_FALSE(frmImport->spnFach->isEnabled());
    EXPECT_TRUE(frmImport->edtFach->isEnabled());
    // Not importing a field disables its column, its override box and its value box alike.
    frmImport->ckbImportErstellung->setChecked(false);
    EXPECT_FALSE(frmImport->spnErstellung->isEnabled());
    EXPECT_FALSE(frmImport->ckbErstellung->isEnabled());
    EXPECT_FALSE(frmImport->dtedtErstellung->isEnabled());
    // Code can check a disabled box, which a user cannot. The mark has no effect on the other
    // controls until the field is imported again, and then the value box is enabled in place of
    // the column.
    frmImport->ckbErstellung->setChecked(true);
    frmImport->ckbImportErstellung->setChecked(true);
    EXPECT_FALSE(frmImport->spnErstellung->isEnabled());
    EXPECT_TRUE(frmImport->ckbErstellung->isEnabled());
    EXPECT_TRUE(frmImport->dtedtErstellung->isEnabled());
}

TEST_F(ImportFenster, OnlyJaImportsAndThenResetsTheWindow) {
    DateiWaehlen(Datei3);
    // Entry 1 is the dot, which the dates of Datei3 use.
    frmImport->cbbDatumFormat->setCurrentIndex(1);
    Importieren(TAntwort::Nein);
    ASSERT_EQ(Skript->Meldungen.size(), 1u);
    const TMeldungsAufruf& frage = Skript->Meldungen[0];
    EXPECT_EQ(frage.Titel, "Importieren ausführen?");
    EXPECT_EQ(frage.Text,
              "Das Importieren kann nicht rückgängig gemacht werden. Wenn Sie also einen Fehler beim "
              "Importieren machen, kann das mit sehr viel Arbeit enden.\n"
              "Machen Sie vorher zur Sicherheit ein Backup!\n"
              "Importieren ausführen?");
    EXPECT_EQ(frage.Symbol, TSymbol::Frage);
    EXPECT_EQ(frage.Knoepfe, TKnoepfe::JaNein);
    // After a no, nothing is stored and the file stays loaded, so the same window can go on to the
    // import below.
    EXPECT_TRUE(Gespeichert().empty());
    ErwarteAktiv(true);

    Importieren(TAntwort::Ja);
    // The dates are stored as day counts: 05.03.2012 is 40973, and the later ones follow day by
    // day up to 40978.
    EXPECT_EQ(Gespeichert(), (std::vector<std::string>{"Englisch|Tiere|Hund|dog|2|40973|40974",
                                                       "Englisch|Essen|Brot|bread; white|3|40975|40976",
                                                       "Latein|Tiere|Katze|feles|1|40977|40978"}));
    ErwarteAktiv(false);
    EXPECT_EQ(frmImport->Dateiedt->text(), "");
    EXPECT_EQ(Skript->Meldungen.size(), 2u) << "no message after the import";
}

TEST_F(ImportFenster, AnEmptySeparatorIsRefusedBeforeAnythingRuns) {
    DateiWaehlen(Datei3);
    // The separator is kept as a single char, while "ä" takes two bytes in UTF-8, so it is refused
    // just like an empty text.
    for (const QString& trenner : {QString(""), QString("ä")}) {
        SCOPED_TRACE(trenner.toStdString());
        Skript->Meldungen.clear();
        frmImport->cbbDatumFormat->setEditText(trenner);
        // Import and preview each refuse with one warning, which makes the two messages counted
        // below. As both have only an OK button, the question before the import was never asked.
        Importieren(TAntwort::Ja);
        frmImport->btnVorschauClick();
        ASSERT_EQ(Skript->Meldungen.size(), 2u);
        for (const TMeldungsAufruf& m : Skript->Meldungen) {
            EXPECT_EQ(m.Knoepfe, TKnoepfe::OK);
            EXPECT_EQ(m.Symbol, TSymbol::Warnung);
            EXPECT_TRUE(m.Text.contains("Datum-Trenner"));
        }
        // The preview window was not opened either.
        EXPECT_TRUE(Skript->ModalGeoeffnet.empty());
        EXPECT_TRUE(Gespeichert().empty());
    }
}

TEST_F(ImportFenster, AFailingRowLeavesTheRowsBeforeItStoredAndCommitted) {
    DateiWaehlen("A;k;eins;one;1;01.01.2024;01.01.2024\r\n"
                 "A;k;zwei;two;2;01.01.2024;01.01.2024\r\n"
                 "A;k;drei;three;kaputt;01.01.2024;01.01.2024\r\n"
                 "A;k;vier;four;4;01.01.2024;01.01.2024\r\n");
    frmImport->cbbDatumFormat->setCurrentIndex(1);
    Importieren(TAntwort::Ja);
    ASSERT_EQ(Skript->Fehlerberichte.size(), 1u);
    // Rows and columns count from 0: the third row is "Zeile 2" and its fifth cell "Spalte 4".
    EXPECT_EQ(Skript->Fehlerberichte[0],
              FehlerberichtText("Zeile 2, Spalte 4 (Kartei): \"kaputt\" is an invalid integer"));
    // The two rows before the bad one stay, and the good fourth row is not stored, as the import
    // stops at the error.
    EXPECT_EQ(Gespeichert().size(), 2u);
    ErwarteAktiv(true);
    EXPECT_FALSE(frmImport->Dateiedt->text().isEmpty()) << "the window is not reset";
    // The message counts as the boxes do: "Ab Zeile:" set to its row shows that row first, and the box's
    // column is the one it names.
    frmImport->spnZeile->setValue(2);
    EXPECT_TRUE(frmImport->mmoBeispiel->toPlainText().startsWith("A;k;drei;three;kaputt;"));
    EXPECT_EQ(frmImport->spnKartei->value(), 4);

    // The transaction has ended: another connection sees the two rows, and later writes still work.
    auto andere = Umgebung->NeueDatenbank();
    // Entries belong to a user, so the second connection must pick the user whose rows were
    // imported.
    andere->SetBenutzer("Anna");
    EXPECT_EQ(andere->GibAlleVokabeln().size(), 2u);
    andere.reset();
    // This write goes through the first connection, which could still be stuck in the import's
    // transaction had it not ended.
    Hinzufuegen("B", "k", "fünf", "five");
    EXPECT_EQ(Gespeichert().size(), 3u);
}

TEST_F(ImportFenster, ExportThenImportThroughTheWindowsGivesTheSameEntries) {
    // The texts cover what a file format easily loses: quotes, separators, a space or tab at the
    // edges, a line break inside a cell, and empty fields.
    Hinzufuegen("Englisch", "Tiere", "Hund", "dog", 2, 45300, 45292);
    Hinzufuegen("Englisch", "Sätze", "Er sagte \"Hallo\"", "He said \"hello\"; then left", 5, 45400, 41000);
    Hinzufuegen("Latein", "", " Katze\t", "feles\nmehrzeilig", 6, 45292, 45292);
    Hinzufuegen("", "Ohne Fach", "Brot", "bread", 1, 45292, 45292);
    // Taken before the user changes, as Gespeichert reads the entries of the current one.
    const std::vector<std::string> vorher = Gespeichert();

    QShowEvent zeigen;
    QCoreApplication::sendEvent(frmExport, &zeigen);
    frmExport->ckbUeberschrift->setChecked(true);
    const auto datei = Pfad("runde.csv");
    Skript->Dateinamen.push_back(QString::fromStdString(datei.string()));
    frmExport->btnExportClick();
    SicherungenAbwarten(); // the export runs off the windows' thread

    // A new user starts with no entries, so what is read back later can only come from the import.
    DB->Benutzerdatenbank().BenutzerAnlegen("Bert", "d41d8cd98f00b204e9800998ecf8427e");
    DB->SetBenutzer("Bert");
    QCoreApplication::sendEvent(frmImport, &zeigen);
    // Setting the text is enough to load the file; the wait after it is needed before the start
    // row can be set, because the row limit comes from the file.
    frmImport->Dateiedt->setText(QString::fromStdString(datei.string()));
    SicherungenAbwarten();
    // Row 0 holds the field names. Read as an entry, its "Kartei" would be no valid number for the
    // box.
    frmImport->spnZeile->setValue(1);
    frmImport->cbbDatumFormat->setCurrentIndex(1);
    Importieren(TAntwort::Ja);

    std::vector<std::string> nachher = Gespeichert();
    // Compares order as well as content. In the expected lines "feles\nmehrzeilig" becomes
    // "feles\r\nmehrzeilig"; the other texts must come back unchanged, down to the tab after
    // "Katze".
    EXPECT_EQ(nachher, [&] {
        auto erwartet = vorher;
        // a lone LF inside a text comes back as CR LF, as the file format writes it
        for (auto& zeile : erwartet)
            if (auto stelle = zeile.find("feles\n"); stelle != std::string::npos)
                zeile.replace(stelle, 6, "feles\r\n");
        return erwartet;
    }());
}

TEST_F(ImportFenster, AFileThatCannotBeReadReachesTheErrorReportWithNothingEnabled) {
    // Opens as a regular file, but reading its start fails.
    const std::string name = "/proc/self/mem";
    // The name exists only where the system offers such a process file, so the test is skipped
    // elsewhere.
    if (uSystem::Dateiart(name) != uSystem::TDateiart::Regulaer)
        GTEST_SKIP() << name << " is no regular file here";
    // A readable file comes first, so that the controls are enabled when the failing one is
    // chosen.
    DateiWaehlen(Datei3);
    frmImport->Dateiedt->setText(QString::fromStdString(name));
    SicherungenAbwarten();
    ASSERT_EQ(Skript->Fehlerberichte.size(), 1u);
    // Only the beginning is compared, because the report goes on after the blank line.
    EXPECT_TRUE(Skript->Fehlerberichte[0].startsWith("Unable to read file \"/proc/self/mem\".\n\n"))
        << Skript->Fehlerberichte[0].toStdString();
    ErwarteAktiv(false);
}

TEST_F(ImportFenster, ClosingTheWindowAnyWayReportsItOnce) {
    int geschlossen = 0;
    QObject::connect(frmImport, &TfrmImport::Geschlossen, [&] { ++geschlossen; });
    // In a Qt dialog, closing a visible window passes through reject, so a window that reported
    // from both places would count two for the close box.
    const std::pair<const char*, std::function<void()>> wege[] = {
        {"Escape", [this] { frmImport->reject(); }},
        {"<= Zurück", [this] { frmImport->btnZurueckClick(); }},
        {"close box", [this] { frmImport->close(); }},
    };
    for (const auto& [name, schliessen] : wege) {
        SCOPED_TRACE(name);
        geschlossen = 0;
        // The window is shown anew for each way, since the one before has hidden it.
        frmImport->show();
        schliessen();
        EXPECT_FALSE(frmImport->isVisible());
        EXPECT_EQ(geschlossen, 1);
    }
}

TEST_F(ImportFenster, NoTextIsCutOffAndNoControlCoversAnother) {
    for (QWidget* fenster : std::initializer_list<QWidget*>{frmExport, frmImport, frmImportVorschau}) {
        SCOPED_TRACE(fenster->windowTitle().toStdString());
        // Only direct children are compared: their geometries share the window's coordinates,
        // while the inner parts of a compound control naturally lie within it.
        const QList<QWidget*> controls = fenster->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* c : controls) {
            if (qobject_cast<QLabel*>(c) || qobject_cast<QCheckBox*>(c)) {
                // The size hint is the width the text needs in the current font and style, so a
                // narrower control would cut it off.
                EXPECT_GE(c->width(), c->sizeHint().width()) << c->property("text").toString().toStdString();
            }
            for (QWidget* anderer : controls) {
                // A child that is a window of its own has its position in screen coordinates, so
                // comparing it with the others would mean nothing.
                if (anderer != c && !c->isWindow() && !anderer->isWindow()) {
                    EXPECT_FALSE(c->geometry().intersects(anderer->geometry()))
                        << c->property("text").toString().toStdString() << " / "
                        << anderer->property("text").toString().toStdString();
                }
            }
        }
    }
}

TEST_F(ImportFenster, ControlsFollowTheirEdgesWhenTheWindowsGrow) {
    struct Fall {
        QWidget* Control;
        int Links, Oben, Breite, Hoehe; // change of each when the window grows by 100 x 50
    };
    auto* f = frmImport;
    auto* v = frmImportVorschau;
    // A control tied to both sides grows, one tied to the far side moves, and one tied to the near
    // side stays. The file name thus gets 100 wider, and the button beside it moves 100 to the
    // right.
    const Fall faelle[] = {
        {f->Dateiedt, 0, 0, 100, 0},       {f->btnDateiedt, 100, 0, 0, 0},
        {f->spnZeile, 0, 0, 0, 0},         {f->cbbDatumFormat, 0, 0, 0, 0},
        {f->mmoBeispiel, 0, 0, 100, 50},   {f->Label7, 0, 50, 0, 0},
        {f->spnAbfrage, 0, 50, 0, 0},      {f->dtedtAbfrage, 0, 50, 0, 0},
        {f->btnZurueck, 0, 50, 0, 0},      {f->btnVorschau, 100, 50, 0, 0},
        {f->btnImport, 100, 50, 0, 0},     {v->strgrdVokabeln, 0, 0, 100, 50},
        {v->btnSchliessen, 0, 50, 100, 0}, {frmExport->btnExport, 0, 0, 0, 0},
    };
    const std::initializer_list<QWidget*> fenster = {frmImport, frmImportVorschau, frmExport};
    // The windows are shown and their events handled before the first measurement, so that the
    // differences come from the resize alone and not from the first layout.
    for (QWidget* w : fenster)
        w->show();
    EreignisseAbarbeiten();
    std::vector<QRect> vorher;
    for (const Fall& fall : faelle)
        vorher.push_back(fall.Control->geometry());
    for (QWidget* w : fenster)
        w->resize(w->size() + QSize(100, 50));
    // Moving the controls may wait for events, so these are handled before the second measurement.
    EreignisseAbarbeiten();
    for (std::size_t i = 0; i < std::size(faelle); ++i) {
        const Fall& fall = faelle[i];
        // Several controls share a class, so the index tells which row of the table failed.
        SCOPED_TRACE(fall.Control->metaObject()->className() + (" #" + std::to_string(i)));
        const QRect jetzt = fall.Control->geometry();
        EXPECT_EQ(jetzt.x() - vorher[i].x(), fall.Links);
        EXPECT_EQ(jetzt.y() - vorher[i].y(), fall.Oben);
        EXPECT_EQ(jetzt.width() - vorher[i].width(), fall.Breite);
        EXPECT_EQ(jetzt.height() - vorher[i].height(), fall.Hoehe);
    }
}

} // namespace
