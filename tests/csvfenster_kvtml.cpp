// SPDX-License-Identifier: GPL-3.0-or-later
// The export window writes KVTML when the name asks for it, and the import window reads it back with boxes
// and dates; a KVTML file's languages are shown and chosen, a file of one language is imported only after a
// note; a file of questions and answers imports without a column set.
#include "csvfenster_umgebung.h"

#include "store/uBenutzer.h"
#include "store/uSystem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>

namespace {

// Takes files through the export and import windows and compares what the database then holds with
// expected lines of text. A test chooses a file, checks what the window has preselected, lets
// Importieren click the button with scripted answers, and reads the outcome through Gespeichert.
// Export and import work on one database, so a test changes to a new user wherever earlier entries
// would mix into the comparison. Files are handled in the background, so checks that depend on
// them hold only after SicherungenAbwarten has returned.
class KvtmlFenster : public CsvFensterTest {
protected:
    std::vector<std::string> Gespeichert() {
        std::vector<std::string> zeilen;
        // Empty fields keep their separators, so an entry without category and foreign text reads
        // "Wörter||apple||1|01.01.2024|01.01.2024". The creation date stands before the query
        // date.
        for (const auto& v : DB->GibAlleVokabeln())
            zeilen.push_back(v->Fach + "|" + v->Kategorie + "|" + v->Bekannt + "|" + v->Fremd + "|" +
                             std::to_string(v->Kartei) + "|" + uSystem::DatumAlsText(v->Erstellungsdatum) +
                             "|" + uSystem::DatumAlsText(v->Abfragedatum));
        return zeilen;
    }

    // Imports the file chosen with the answers given to the questions, and waits for it.
    void Importieren(std::deque<TAntwort> antworten = {TAntwort::Ja}) {
        // The answers replace whatever an earlier call left unused, and the messages are emptied,
        // so that Meldungen[0] is this import's question and a note that follows it is
        // Meldungen[1].
        Skript->Antworten = std::move(antworten);
        Skript->Meldungen.clear();
        frmImport->btnImportClick();
        SicherungenAbwarten();
    }

    void AndererBenutzer(const std::string& name) {
        DB->Benutzerdatenbank().BenutzerAnlegen(name, "d41d8cd98f00b204e9800998ecf8427e");
        DB->SetBenutzer(name);
        // The show event is delivered by hand, as if the window were opened anew for this user.
        // sendEvent returns only once the event has been handled, so an object on the stack is
        // enough.
        QShowEvent zeigen;
        QCoreApplication::sendEvent(frmImport, &zeigen);
    }

    QStringList Eintraege(const QComboBox* liste) {
        QStringList texte;
        for (int i = 0; i < liste->count(); ++i)
            texte << liste->itemText(i);
        return texte;
    }

    void Waehlen(QComboBox* liste, int index) {
        liste->setCurrentIndex(index);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex. Without
        // this line a slot connected to that signal would not run.
        emit liste->activated(index);
        SicherungenAbwarten();
    }
};

// The second entry has a translation for id 1 only. With German and French chosen it has neither
// text, which is the case the skipping test needs.
const std::string Drei =
    "<?xml version=\"1.0\"?><kvtml version=\"2.0\"><information><generator>Parley</generator><title>Tiere"
    "</title></information><identifiers><identifier id=\"0\"><name>Deutsch</name><locale>de</locale>"
    "</identifier><identifier id=\"1\"><name>English</name><locale>en</locale></identifier><identifier "
    "id=\"2\">"
    "<name>Français</name><locale>fr</locale></identifier></identifiers><entries><entry id=\"0\">"
    "<translation id=\"0\"><text>Hund</text></translation><translation "
    "id=\"1\"><text>dog</text></translation>"
    "<translation id=\"2\"><text>chien</text></translation></entry><entry id=\"1\"><translation id=\"1\">"
    "<text>cat</text></translation></entry></entries></kvtml>";

} // namespace

TEST_F(KvtmlFenster, ExportiertUndZurueckGelesenMitKarteienUndDaten) {
    // The last two numbers are the query date and the creation date, counted in days: 45292 is
    // 01.01.2024, 45310 is 18 days later, 19.01.2024, and 45000 is 15.03.2023. The creation date
    // 45300, 09.01.2024, does not survive the round trip; the imported entry is expected with
    // 01.01.2024 instead.
    Hinzufuegen("Englisch", "Tiere / Haustiere", "Hund", "dog", 2, 45310, 45300);
    Hinzufuegen("Englisch", "Essen", "Brot", "bread; white", 5, 45000, 45292);
    // An entry of another subject, which must be absent from the result because only Englisch is
    // exported.
    Hinzufuegen("Latein", "Tiere", "Katze", "feles", 6, 45292, 45292);
    QShowEvent zeigen;
    QCoreApplication::sendEvent(frmExport, &zeigen);
    frmExport->cbbFach->setCurrentText("Englisch");
    frmExport->cklstbFelder->item(feKartei)->setCheckState(Qt::Unchecked); // a CSV choice, not KVTML's
    const auto ziel = Pfad("englisch.kvtml");
    Skript->Dateinamen.push_back(QString::fromStdString(ziel.string()));
    frmExport->btnExportClick();
    SicherungenAbwarten();
    ASSERT_EQ(Skript->Dateidialoge.size(), 1u);
    // The dialog still proposes csv; the ending of the name chosen, englisch.kvtml, is what makes
    // the export write KVTML.
    EXPECT_EQ(Skript->Dateidialoge[0].Standardendung, "csv");
    const std::string text = DateiLesen(ziel);
    EXPECT_NE(text.find("<title>Englisch</title>"), std::string::npos);
    EXPECT_NE(text.find("<locale>en</locale>"), std::string::npos) << "the subject's language";

    // Bea starts without entries, so Gespeichert returns just what the import created and none of
    // the originals.
    AndererBenutzer("Bea");
    frmImport->Dateiedt->setText(QString::fromStdString(ziel.string()));
    SicherungenAbwarten();
    // isVisibleTo asks whether the box would be visible if the window were, so the check does not
    // depend on the window being on screen.
    EXPECT_TRUE(frmImport->cbbBekannteSprache->isVisibleTo(frmImport));
    EXPECT_EQ(Eintraege(frmImport->cbbFremdeSprache), (QStringList{"Bekannt", "en", "(keine)"}));
    EXPECT_EQ(frmImport->cbbBekannteSprache->currentText(), "Bekannt");
    EXPECT_EQ(frmImport->cbbFremdeSprache->currentText(), "en");
    Importieren();
    EXPECT_EQ(Skript->Meldungen.size(), 1u) << "the question only";
    EXPECT_EQ(Gespeichert(), (std::vector<std::string>{
                                 "Englisch|Tiere / Haustiere|Hund|dog|2|01.01.2024|19.01.2024",
                                 "Englisch|Essen|Brot|bread; white|5|01.01.2024|15.03.2023",
                             }));
    EXPECT_FALSE(frmImport->cbbBekannteSprache->isVisibleTo(frmImport)) << "reset after the import";

    // Every subject: the file is titled with the program's name.
    frmExport->cbbFach->setCurrentText("Alle");
    // The same path is used again, so the checks below read the newly written content. The title
    // follows the choice "Alle" and not the entries: Bea's two are both of Englisch.
    Skript->Dateinamen.push_back(QString::fromStdString(ziel.string()));
    frmExport->btnExportClick();
    SicherungenAbwarten();
    EXPECT_NE(DateiLesen(ziel).find("<title>Lernquirl</title>"), std::string::npos);
    EXPECT_NE(DateiLesen(ziel).find("<name>Fremd</name>"), std::string::npos);
}

TEST_F(KvtmlFenster, DreiSprachenGewaehltUndUebersprungeneGezaehlt) {
    DateiWaehlen(Drei, "drei.kvtml");
    EXPECT_EQ(frmImport->lblSprachen->toolTip(), "Sprachen: Deutsch (de), English (en), Français (fr)");
    EXPECT_EQ(Eintraege(frmImport->cbbBekannteSprache),
              (QStringList{"Deutsch (de)", "English (en)", "Français (fr)", "(keine)"}));
    EXPECT_EQ(frmImport->cbbFremdeSprache->currentText(), "English (en)");
    frmImport->ckbKategorie->setChecked(true);
    frmImport->edtKategorie->setText("Zoo");
    // Index 2 is French, as the list keeps the order of the file's identifiers. The category is
    // set before this choice to show that changing the language does not reset it.
    Waehlen(frmImport->cbbFremdeSprache, 2);
    EXPECT_EQ(frmImport->cbbFremdeSprache->currentText(), "Français (fr)");
    EXPECT_TRUE(frmImport->cbbFremdeSprache->isEnabled());
    EXPECT_EQ(frmImport->edtKategorie->text(), "Zoo") << "the other settings stay";
    Importieren();
    // The file's title becomes the subject, and the box 1 and both dates are filled in, as the
    // file gives none. The entry with only "cat" is missing here and is counted in the second
    // message.
    EXPECT_EQ(Gespeichert(), (std::vector<std::string>{"Tiere|Zoo|Hund|chien|1|01.01.2024|01.01.2024"}));
    ASSERT_EQ(Skript->Meldungen.size(), 2u);
    EXPECT_EQ(Skript->Meldungen[1].Text,
              "1 Eintrag der Datei hat weder das Bekannte noch das Fremde und wurde "
              "übersprungen.");
}

TEST_F(KvtmlFenster, EineSpracheNurNachDemHinweis) {
    const std::string eine =
        "<kvtml version=\"2.0\"><information><title>Wörter</title></information><identifiers><identifier "
        "id=\"0\"><name>English</name><locale>en</locale></identifier></identifiers><entries><entry id=\"0\">"
        "<translation id=\"0\"><text>apple</text></translation></entry><entry id=\"1\"><translation id=\"0\">"
        "<text>pear</text></translation></entry></entries></kvtml>";
    DateiWaehlen(eine, "eine.kvtml");
    EXPECT_EQ(frmImport->lblSprachen->text(), "Eine Sprache: English (en)");
    EXPECT_EQ(frmImport->cbbFremdeSprache->currentText(), "(keine)");
    // Refusing must store nothing and yet leave the file chosen: the second call below imports it
    // without choosing it again.
    Importieren({TAntwort::Nein});
    ASSERT_EQ(Skript->Meldungen.size(), 1u);
    EXPECT_TRUE(Skript->Meldungen[0].Text.startsWith(
        "Die KVTML-Datei enthält nur eine Sprache. Die fremden Texte der Vokabeln bleiben leer.\n\n"
        "Das Importieren kann nicht rückgängig gemacht werden."));
    EXPECT_TRUE(Skript->Meldungen[0].Text.endsWith("Importieren ausführen?"));
    EXPECT_EQ(Skript->Meldungen[0].Standard, TAntwort::Nein);
    EXPECT_TRUE(Gespeichert().empty());

    Importieren({TAntwort::Ja});
    // A known text without a foreign one is enough for an entry to be stored. Only entries lacking
    // both are skipped, so no note follows the question.
    EXPECT_EQ(Gespeichert(), (std::vector<std::string>{"Wörter||apple||1|01.01.2024|01.01.2024",
                                                       "Wörter||pear||1|01.01.2024|01.01.2024"}));
    EXPECT_EQ(Skript->Meldungen.size(), 1u) << "nothing skipped, nothing said";
}

TEST_F(KvtmlFenster, FragenUndAntwortenOhneEineSpalteZuSetzen) {
    struct TFall {
        const char* Name;
        std::string Inhalt;
        std::vector<std::string> Eintraege;
    };
    // Neither file has a names row. The subject is the file's name without its last ending, so
    // vokabeln.tab.txt gives "vokabeln.tab". A third column is taken as the category; with two
    // columns the category is "Import".
    const std::vector<TFall> faelle = {
        {"vokabeln.tab.txt",
         "dog\tder Hund\r\ncat\tdie Katze\r\n",
         {"vokabeln.tab|Import|dog|der Hund|1|01.01.2024|01.01.2024",
          "vokabeln.tab|Import|cat|die Katze|1|01.01.2024|01.01.2024"}},
        {"karten.csv",
         "dog;der Hund;Tiere\r\nbread;das Brot;Essen\r\n",
         {"karten|Tiere|dog|der Hund|1|01.01.2024|01.01.2024",
          "karten|Essen|bread|das Brot|1|01.01.2024|01.01.2024"}},
    };
    int nummer = 0;
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        // A new user for each case, Fall1 and then Fall2, keeps the first case's entries out of
        // the second comparison.
        AndererBenutzer("Fall" + std::to_string(++nummer));
        frmImport->ckbKartei->setChecked(true); // left from before: the preselection does not mind
        DateiWaehlen(fall.Inhalt, fall.Name);
        // Columns count from 0: "dog" in the first is the known text, "der Hund" in the second the
        // foreign one.
        EXPECT_EQ(frmImport->spnBekannt->value(), 0);
        EXPECT_EQ(frmImport->spnFremd->value(), 1);
        EXPECT_TRUE(frmImport->edtFach->isEnabled());
        EXPECT_FALSE(frmImport->ckbImportKartei->isChecked());
        EXPECT_FALSE(frmImport->cbbBekannteSprache->isVisibleTo(frmImport));
        Importieren();
        EXPECT_EQ(Gespeichert(), fall.Eintraege);
    }
    // A file of the program's own export keeps its names row's mapping.
    AndererBenutzer("Eigen");
    DateiWaehlen("Bekannt;Fremd\r\nHund;dog\r\n", "eigen.csv");
    // The first row holds names here, so the import starts at row 1, counted from 0, and the
    // subject is not filled with "eigen".
    EXPECT_EQ(frmImport->spnZeile->value(), 1);
    EXPECT_EQ(frmImport->edtFach->text(), "") << "not the file's name";
}
