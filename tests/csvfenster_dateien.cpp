// SPDX-License-Identifier: GPL-3.0-or-later
// Files as users bring them, one after the other through one import window as a person would: the name
// typed, the few settings the file needs changed, the preview, then the import. Each case names what the
// window must say and the entries it must store, byte for byte.
#include "csvfenster_umgebung.h"

#include "store/uBenutzer.h"
#include "store/uSystem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>

#include <functional>

namespace {

const std::filesystem::path Daten = CSV_TESTDATEN;

// Joins the seven fields in a fixed order, box and dates as text, so that preview, stored entries
// and expected rows can be compared as plain strings.
std::string AlsZeile(const TVokabel& v) {
    return v.Fach + "|" + v.Kategorie + "|" + v.Bekannt + "|" + v.Fremd + "|" + std::to_string(v.Kartei) +
           "|" + uSystem::DatumAlsText(v.Erstellungsdatum) + "|" + uSystem::DatumAlsText(v.Abfragedatum);
}

// The three boxes of a file that holds no box number and no dates.
void OhneKarteiUndDaten(TfrmImport& f) {
    // With these off, the import does not read the three columns. The entries then get box 1 and
    // the current day, which is why the expected rows of such files end in
    // "1|01.01.2024|01.01.2024".
    f.ckbImportKartei->setChecked(false);
    f.ckbImportErstellung->setChecked(false);
    f.ckbImportAbfrage->setChecked(false);
}

// Shared by the cases that hold the same entries in UTF-8, UTF-8 with a byte order mark and UTF-16
// LE: the encoding must make no difference to what is stored.
const std::vector<std::string> DreiTiere = {
    "Englisch|Tiere|der Hund|the dog|2|05.03.2012|06.03.2012",
    "Englisch|Tiere|die Kuh|the cow|1|07.03.2012|08.03.2012",
    "Französisch|Küche|der Löffel|la cuillère|3|09.03.2012|10.03.2012",
};

// Zeichensatz decides the course of a case: if it starts with "Zeichensatz: " the file is expected
// to load, otherwise the text is the warning and the case ends there. The members with defaults
// come last, so a plain file can leave them out.
struct TDateiFall {
    const char* Datei;
    std::function<void(TfrmImport&)> Einstellen; // what the person changes; nothing where empty
    std::string Zeichensatz;                     // the label, or the warning shown instead
    std::vector<std::string> Eintraege;
    std::string Fehler = {}; // the error that stops preview and import
    QString FeldTrenner = ";";
    QString DatumTrenner = "."; // as preselected by the window
};

class DateiImport : public CsvFensterTest {
protected:
    std::vector<std::string> Vorschau;

    void SetUp() override {
        CsvFensterTest::SetUp();
        Skript->BeiModal = [this](QDialog&) {
            Vorschau.clear();
            for (std::size_t i = 0; i < frmImportVorschau->VorschauDB.Anzahl(); ++i)
                Vorschau.push_back(AlsZeile(frmImportVorschau->VorschauDB.Vokabel(i)));
            return static_cast<int>(QDialog::Rejected);
        };
    }

    // Reads the entries back from the database, not from the window, so the comparison covers what
    // the import really wrote for the current user.
    std::vector<std::string> Gespeichert() {
        std::vector<std::string> zeilen;
        for (const auto& v : DB->GibAlleVokabeln())
            zeilen.push_back(AlsZeile(*v));
        return zeilen;
    }

    // Shows the window anew, as the main window opens it, for a user of its own.
    void NeuerBenutzer(const std::string& name) {
        // The user has to exist before SetBenutzer can switch to it. A new user starts with no
        // entries, so Gespeichert shows only what was imported since.
        DB->Benutzerdatenbank().BenutzerAnlegen(name, "d41d8cd98f00b204e9800998ecf8427e");
        DB->SetBenutzer(name);
        QShowEvent zeigen;
        // sendEvent runs the handler before it returns, so the window is already reset on the next
        // line, without a real window having to appear.
        QCoreApplication::sendEvent(frmImport, &zeigen);
        // Drops messages from earlier steps, so that a test may count from zero.
        Skript->Meldungen.clear();
    }

    // The preview's error as its error report shows it; empty where there is none.
    QString VorschauFehler() {
        Skript->Fehlerberichte.clear();
        frmImport->btnVorschauClick();
        SicherungenAbwarten(); // the preview is made off the windows' thread
        return Skript->Fehlerberichte.empty() ? QString() : Skript->Fehlerberichte.front();
    }
};

TEST_F(DateiImport, JedeDateiWieIhrBenutzerSieErwartet) {
    std::vector<std::string> zeile11;
    for (int i = 1; i <= 11; ++i)
        zeile11.push_back("Englisch|Zahlen|Zahl " + std::to_string(i) + "|number " + std::to_string(i) + "|" +
                          std::to_string(1 + i % 6) + "|05.03.2012|06.03.2012");
    const std::vector<TDateiFall> faelle = {
        {"import_windows1252.csv",
         OhneKarteiUndDaten,
         "Zeichensatz: Windows-1252",
         {"Deutsch|Familie|das Mädchen|the girl|1|01.01.2024|01.01.2024",
          "Deutsch|Stadt|die Straße|the street|1|01.01.2024|01.01.2024",
          "Deutsch|Geld|der Euro (€)|the euro|1|01.01.2024|01.01.2024",
          "Deutsch|Größen|„groß“ – klein|big – small|1|01.01.2024|01.01.2024"},
         {},
         ";",
         "(Standard)"},
        {"import_utf8.csv", {}, "Zeichensatz: UTF-8", DreiTiere},
        {"import_utf8_bom.csv", {}, "Zeichensatz: UTF-8", DreiTiere},
        {"import_utf16le.txt", {}, "Zeichensatz: UTF-16 LE", DreiTiere, {}, "Tab"},
        {"import_utf16be.csv",
         OhneKarteiUndDaten,
         "Zeichensatz: UTF-16 BE",
         {"Spanisch|Essen|die Birne|la pera|1|01.01.2024|01.01.2024",
          "Spanisch|Essen|der Zucker|el azúcar|1|01.01.2024|01.01.2024"}},
        {"import_tab_kopfzeilen.txt",
         OhneKarteiUndDaten,
         "Zeichensatz: UTF-8",
         {"Englisch|Verben|gehen|to go|1|01.01.2024|01.01.2024",
          "Englisch|Verben|sehen|to see|1|01.01.2024|01.01.2024"},
         {},
         "Tab"},
        {"import_tab_semikolon.txt",
         {},
         "Zeichensatz: UTF-8",
         {"Englisch|Tiere|der Hund|the dog; the hound|2|05.03.2012|06.03.2012", DreiTiere[1], DreiTiere[2]},
         {},
         "Tab"},
        {"import_komma.csv",
         {},
         "Zeichensatz: UTF-8",
         {"Englisch|Tiere|der Hund, klein|the small dog|2|05.03.2012|06.03.2012",
          "Englisch|Tiere|die Katze|the cat|4|07.03.2012|08.03.2012"},
         {},
         ",",
         "/"},
        {"import_eigener_export.csv",
         {},
         "Zeichensatz: UTF-8",
         {"Latein|Verben|sagen; sprechen|dicere|5|15.03.2023|01.01.2024",
          "Latein||er sagte \"ja\"|dixit|6|01.01.2024|09.01.2024"}},
        {"import_eigener_export_teil.csv",
         {},
         "Zeichensatz: UTF-8",
         {"||das Haus|the house|3|01.01.2024|01.01.2024", "||der Baum|the tree|2|01.01.2024|01.01.2024"}},
        {"import_lektionen.kvtml",
         {},
         "Zeichensatz: UTF-8 (KVTML)",
         {"Englisch & mehr|Tiere|der Hund|the dog|1|01.01.2024|01.01.2024",
          "Englisch & mehr|Wörter|die Größe|the size|1|01.01.2024|01.01.2024",
          "Englisch & mehr|Tiere / Haustiere|die Katze|the cat|1|01.01.2024|01.01.2024",
          "Englisch & mehr||hallo|hello|1|01.01.2024|01.01.2024"},
         {},
         ";",
         "-"},
        {"import_kaputt.kvtml",
         {},
         "Die KVTML-Datei ist kein wohlgeformtes XML: Zeile 4: Opening and ending tag mismatch.",
         {}},
        {"import_latin1.kvtml",
         {},
         "Die KVTML-Datei ist kein wohlgeformtes XML: Zeile 8, Spalte 41: Encountered incorrectly encoded "
         "content.",
         {}},
        {"import_leer.csv", {}, "Die Datei enthält keine Zeilen.", {}},
        {"import_binaer.dat", {}, "Die Datei ist keine Textdatei.", {}},
        {"import_leerzeilen.csv",
         {},
         "Zeichensatz: UTF-8",
         {"Englisch|Tiere|der Hund|the dog|2|05.03.2012|06.03.2012",
          "Englisch|Tiere|die Kuh|the cow|1|07.03.2012|08.03.2012"}},
        {"import_fehler_zeile12.csv",
         {},
         "Zeichensatz: UTF-8",
         zeile11,
         "Zeile 11, Spalte 4 (Kartei): \"x\" is an invalid integer"},
    };
    int nummer = 0;
    for (const TDateiFall& fall : faelle) {
        SCOPED_TRACE(fall.Datei);
        NeuerBenutzer("Fall" + std::to_string(++nummer));
        // Typed letter by letter, as a person does: every name on the way that is no file changes nothing.
        const QString pfad = QString::fromStdString((Daten / fall.Datei).string());
        for (int laenge = 1; laenge <= pfad.size(); ++laenge)
            frmImport->Dateiedt->setText(pfad.left(laenge));
        SicherungenAbwarten(); // the file is read off the windows' thread

        if (!fall.Zeichensatz.starts_with("Zeichensatz: ")) {
            ASSERT_EQ(Skript->Meldungen.size(), 1u);
            EXPECT_EQ(Skript->Meldungen[0].Text.toStdString(), fall.Zeichensatz);
            EXPECT_EQ(Skript->Meldungen[0].Symbol, TSymbol::Warnung);
            EXPECT_FALSE(frmImport->btnImport->isEnabled());
            EXPECT_FALSE(frmImport->btnVorschau->isEnabled());
            EXPECT_EQ(frmImport->mmoBeispiel->toPlainText(), "");
            EXPECT_EQ(frmImport->lblZeichensatz->text(), "");
            EXPECT_EQ(frmImport->CSVDokument->Zeilenanzahl(), 0);
            continue;
        }
        EXPECT_TRUE(Skript->Meldungen.empty());
        EXPECT_EQ(frmImport->lblZeichensatz->text().toStdString(), fall.Zeichensatz);
        EXPECT_EQ(frmImport->cbbFeldTrenner->currentText(), fall.FeldTrenner);
        EXPECT_EQ(frmImport->cbbDatumFormat->currentText(), fall.DatumTrenner);
        if (fall.Einstellen)
            fall.Einstellen(*frmImport);

        Vorschau.clear();
        EXPECT_EQ(VorschauFehler(), fall.Fehler.empty() ? QString() : FehlerberichtText(fall.Fehler));
        if (fall.Fehler.empty()) {
            EXPECT_EQ(Vorschau, fall.Eintraege);
        }
        // The import runs after its backup; its error goes to the error report, with the whole message.
        Skript->Antworten.push_back(TAntwort::Ja);
        Skript->Fehlerberichte.clear();
        frmImport->btnImportClick();
        SicherungenAbwarten();
        if (fall.Fehler.empty()) {
            EXPECT_TRUE(Skript->Fehlerberichte.empty());
        } else {
            ASSERT_EQ(Skript->Fehlerberichte.size(), 1u);
            EXPECT_TRUE(Skript->Fehlerberichte[0].startsWith(QString::fromStdString(fall.Fehler + ".\n\n")))
                << Skript->Fehlerberichte[0].toStdString();
        }
        EXPECT_EQ(Gespeichert(), fall.Eintraege);
        EXPECT_EQ(frmImport->Dateiedt->text().isEmpty(), fall.Fehler.empty())
            << "reset after a whole import only";
    }
}

TEST_F(DateiImport, DerFeldTrennerIstWaehlbarUndWirdGezeigt) {
    NeuerBenutzer("Bea");
    EXPECT_EQ(frmImport->cbbFeldTrenner->count(), 3);
    EXPECT_EQ(frmImport->cbbFeldTrenner->currentText(), ";");
    EXPECT_FALSE(frmImport->cbbFeldTrenner->isEditable());
    DateiWaehlen("a\tb\tc, d\r\ne\tf\tg\r\n", "tab.txt");
    EXPECT_EQ(frmImport->cbbFeldTrenner->currentText(), "Tab") << "one column with ; and tabs in its lines";
    EXPECT_EQ(frmImport->mmoBeispiel->toPlainText(), "a;b;c, d;\ne;f;g;");
    EXPECT_EQ(frmImport->spnFach->maximum(), 2);

    // The person's own choice is read as it is, without a guess.
    frmImport->cbbFeldTrenner->setCurrentIndex(2);
    SicherungenAbwarten();
    EXPECT_EQ(frmImport->mmoBeispiel->toPlainText(), "a\tb\tc; d;\ne\tf\tg;;");
    frmImport->cbbFeldTrenner->setCurrentIndex(0);
    SicherungenAbwarten();
    EXPECT_EQ(frmImport->mmoBeispiel->toPlainText(), "a\tb\tc, d;\ne\tf\tg;");
    EXPECT_TRUE(frmImport->btnImport->isEnabled());

    // A file chosen anew starts from ";" again; the window shown anew shows ";".
    DateiWaehlen("a;b\r\n", "semikolon.csv");
    EXPECT_EQ(frmImport->cbbFeldTrenner->currentText(), ";");
    EXPECT_EQ(frmImport->spnFach->maximum(), 1);
    frmImport->cbbFeldTrenner->setCurrentIndex(1);
    SicherungenAbwarten();
    NeuerBenutzer("Bob");
    EXPECT_EQ(frmImport->cbbFeldTrenner->currentText(), ";");
    EXPECT_FALSE(frmImport->btnImport->isEnabled());
    frmImport->cbbFeldTrenner->setCurrentIndex(2); // no file: nothing to read
    EXPECT_FALSE(frmImport->btnImport->isEnabled());
}

// The row of names maps the columns and is not imported; the fields it leaves out take no value from the
// file, and what the person had set before gives way.
TEST_F(DateiImport, DieNamenszeileBestimmtDieZuordnung) {
    NeuerBenutzer("Bea");
    // These three settings contradict the row of names below: a fixed box 5 although the file has
    // a box column, and no query date although it has one. The checks show that the file wins.
    frmImport->ckbKartei->setChecked(true);
    frmImport->spnKarteiWert->setValue(5);
    frmImport->ckbImportAbfrage->setChecked(false);
    DateiWaehlen("Fremd;Kartei;Abfragedatum;Bekannt\r\ndog;3;05-03-2012;Hund\r\n");
    // Rows count from 0, so 1 means that reading starts beneath the names.
    EXPECT_EQ(frmImport->spnZeile->value(), 1);
    EXPECT_EQ(frmImport->mmoBeispiel->toPlainText(), "dog;3;05-03-2012;Hund;\n");
    const TImportEinstellung e = frmImport->ErstelleImportEinstellungen();
    // The columns follow the order of the names: Fremd 0, Kartei 1, Abfragedatum 2, Bekannt 3. A
    // field without a name in the file gets -1.
    EXPECT_EQ(std::vector<int>({e.SpalteFach, e.SpalteKategorie, e.SpalteBekannt, e.SpalteFremd,
                                e.SpalteKartei, e.SpalteErstellungsdatum, e.SpalteAbfragedatum}),
              std::vector<int>({-1, -1, 3, 0, 1, -1, 2}));
    EXPECT_EQ(e.Werte.Fach, "");
    // A field without a column is switched to a fixed value, here the empty subject, while the box
    // gives up its fixed 5 for column 1.
    EXPECT_TRUE(frmImport->ckbFach->isChecked());
    EXPECT_FALSE(frmImport->ckbKartei->isChecked());
    EXPECT_TRUE(frmImport->ckbImportAbfrage->isChecked());
    EXPECT_FALSE(frmImport->ckbImportErstellung->isChecked());
    EXPECT_EQ(e.DatumTrenner, '-') << "the dates read with the default";

    // Names and no row beneath them: nothing to import.
    DateiWaehlen("Fach;Kategorie;Bekannt;Fremd\r\n;;;\r\n", "nur_namen.csv");
    ASSERT_EQ(Skript->Meldungen.size(), 1u);
    EXPECT_EQ(Skript->Meldungen[0].Text, "Die Datei enthält keine Zeilen.");
    EXPECT_FALSE(frmImport->btnImport->isEnabled());
}

TEST_F(DateiImport, EineLangeZeileZeigtNurIhrenAnfang) {
    NeuerBenutzer("Bea");
    std::string zeile;
    // "Größe;" takes 8 bytes in UTF-8, as ö and ß need two each. The loop ends after 3750 rounds
    // at 30000 bytes, three times what the sample shows of a line.
    while (zeile.size() < 30000)
        zeile += "Größe;";
    DateiWaehlen(zeile + "\r\nkurz\r\n");
    const QStringList beispiel = frmImport->mmoBeispiel->toPlainText().split('\n');
    ASSERT_EQ(beispiel.size(), 2);
    EXPECT_TRUE(beispiel[0].endsWith(QStringLiteral("…")));
    // 10000 bytes of the row and 3 for the "…", which is one character but three bytes in UTF-8.
    EXPECT_LE(beispiel[0].toUtf8().size(), 10003);
    // chopped(1) takes off the "…"; what is left must be an unchanged beginning of the row.
    EXPECT_TRUE(QString::fromStdString(zeile).startsWith(beispiel[0].chopped(1)));
    // The short row is filled up with empty cells to the width of the long one, so more semicolons
    // follow its single value.
    EXPECT_TRUE(beispiel[1].startsWith("kurz;;;"));
}

} // namespace
