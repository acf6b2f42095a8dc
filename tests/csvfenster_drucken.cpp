// SPDX-License-Identifier: GPL-3.0-or-later
// Printing from the export window: each layout printed into a PDF file and read back with pdftotext, the
// texts in their order and the pages the layout gives; the preview and the print from it; the paper size.
#include "csvfenster_umgebung.h"

#include "store/uGrenzen.h"
#include "trainer/uDrucken.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPageSize>
#include <QPointF>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Ausgabe(const std::string& befehl) {
    std::string text;
    if (FILE* rohr = popen(befehl.c_str(), "r")) {
        char puffer[4096];
        for (std::size_t n; (n = fread(puffer, 1, sizeof puffer, rohr)) > 0;)
            text.append(puffer, n);
        pclose(rohr);
    }
    return text;
}

// The text of the PDF in the order it was drawn, pages parted by a form feed.
std::string PdfText(const std::filesystem::path& pdf) {
    return Ausgabe("pdftotext -raw -enc UTF-8 '" + pdf.string() + "' -");
}

int PdfSeiten(const std::filesystem::path& pdf) {
    const std::string info = Ausgabe("pdfinfo '" + pdf.string() + "'");
    const auto stelle = info.find("Pages:");
    return stelle == std::string::npos ? -1 : std::stoi(info.substr(stelle + 6));
}

// Where a word of the page stands, in points from the top left corner.
QPointF Lage(const std::filesystem::path& pdf, int seite, const std::string& wort) {
    const std::string s = std::to_string(seite);
    const std::string zeilen = Ausgabe("pdftotext -bbox -f " + s + " -l " + s + " '" + pdf.string() + "' -");
    const auto ende = zeilen.find(">" + wort + "</word>");
    const auto anfang = zeilen.rfind("<word", ende);
    if (ende == std::string::npos || anfang == std::string::npos)
        return {-1, -1};
    const auto zahl = [&](const std::string& name) {
        return std::stod(zeilen.substr(zeilen.find(name + "=\"", anfang) + name.size() + 2));
    };
    return {zahl("xMin"), zahl("yMin")};
}

// Line breaks fall where the paper wants them: the texts are compared without any white space, and the
// ligatures that the font draws (fi) as their letters.
std::string OhneLeerraum(const std::string& text) {
    std::string ohne;
    for (char zeichen : QString::fromStdString(text).normalized(QString::NormalizationForm_KC).toStdString())
        if (zeichen != ' ' && zeichen != '\n' && zeichen != '\f' && zeichen != '\t')
            ohne += zeichen;
    return ohne;
}

int Vorkommen(const std::string& text, const std::string& teil) {
    int n = 0;
    for (auto stelle = text.find(teil); stelle != std::string::npos; stelle = text.find(teil, stelle + 1))
        ++n;
    return n;
}

// Each text once and after the one before it.
void EinmalInReihe(const std::string& pdfText, const std::vector<std::string>& texte) {
    const std::string ohne = OhneLeerraum(pdfText);
    std::size_t vorher = 0;
    for (const std::string& text : texte) {
        const std::string gesucht = OhneLeerraum(text);
        SCOPED_TRACE(text);
        EXPECT_EQ(Vorkommen(ohne, gesucht), 1);
        const auto stelle = ohne.find(gesucht);
        if (stelle != std::string::npos) {
            EXPECT_GE(stelle, vorher);
            vorher = stelle;
        }
    }
}

const std::string LangerText =
    "Ein sehr langer Satz über die Gewohnheiten der Eichhörnchen im Herbst, die Nüsse vergraben und im "
    "Winter nicht alle wiederfinden, sodass im Frühling überall kleine Haselsträucher wachsen, Ende.";

class DruckFenster : public CsvFensterTest {
protected:
    void SetUp() override {
        CsvFensterTest::SetUp();
        Hinzufuegen("Englisch", "Tiere", "Hund", "dog");
        Hinzufuegen("Englisch", "Tiere", "Bär", "bear");
        Hinzufuegen("Russisch", "Tiere", "Katze", "кошка");
        Hinzufuegen("Griechisch", "Tiere", "Fuchs", "αλεπού");
        Hinzufuegen("Englisch", "Sätze", LangerText, "squirrels");
        frmExport->show();
    }

    // The print window as the export window opens it for this choice.
    TfrmDrucken* Oeffnen(const QString& fach = "Alle") {
        frmExport->cbbFach->setCurrentText(fach);
        frmExport->btnDruckenClick();
        return frmExport->frmDrucken;
    }

    std::filesystem::path AlsPdf(TfrmDrucken* fenster, QRadioButton* layout, const std::string& name) {
        layout->setChecked(true);
        const auto ziel = Pfad(name);
        Skript->Dateinamen.push_back(QString::fromStdString(ziel.string()));
        fenster->btnPdfClick();
        SicherungenAbwarten(); // the print runs off the windows' thread
        return ziel;
    }

    void VieleHinzufuegen(int anzahl) {
        TSchreibGruppe gruppe(*DB);
        for (int i = 0; i < anzahl; ++i)
            Hinzufuegen("Viele", "Zahlen", "frage" + std::to_string(i), "antwort" + std::to_string(i));
        gruppe.Abschliessen();
    }
};

TEST_F(DruckFenster, EachLayoutPrintsEveryTextOnceInItsOrderOnTheExpectedPages) {
    TfrmDrucken* fenster = Oeffnen();
    ASSERT_NE(fenster, nullptr);
    const std::vector<std::string> bekannt{"Hund", "Bär", "Katze", "Fuchs", LangerText};
    const std::vector<std::string> fremd{"dog", "bear", "кошка", "αλεπού", "squirrels"};

    struct TFall {
        QRadioButton* Layout;
        std::vector<std::string> Reihe;
        int Seiten;
    };
    std::vector<std::string> liste;
    for (std::size_t i = 0; i < bekannt.size(); ++i)
        liste.insert(liste.end(), {bekannt[i], fremd[i]});
    std::vector<std::string> test = bekannt;
    test.insert(test.end(), fremd.begin(), fremd.end());
    std::vector<std::string> karten = bekannt;
    karten.insert(karten.end(), fremd.begin(), fremd.end());
    const std::vector<TFall> faelle{
        {fenster->rbListe, liste, 1}, {fenster->rbTest, test, 2}, {fenster->rbKarten, karten, 2}};
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Layout->text().toStdString());
        const auto pdf = AlsPdf(fenster, fall.Layout, fall.Layout->text().toStdString() + ".pdf");
        ASSERT_TRUE(std::filesystem::exists(pdf));
        EXPECT_FALSE(std::filesystem::exists(pdf.string() + ".teil"));
        EXPECT_EQ(PdfSeiten(pdf), fall.Seiten);
        const std::string text = PdfText(pdf);
        EinmalInReihe(text, fall.Reihe);
        EXPECT_EQ(Vorkommen(text, "Lernquirl – Alle Fächer – 01.01.2024"), fall.Seiten);
        EXPECT_EQ(Vorkommen(text, "Seite 1"), 1);
    }
    // The back of a sheet has each row's cards the other way round, so that each lies behind its front
    // once the sheet turns over its long edge.
    const auto karte = Pfad("Karten.pdf");
    EXPECT_LT(Lage(karte, 1, "Hund").x(), Lage(karte, 1, "Bär").x());
    EXPECT_GT(Lage(karte, 2, "dog").x(), Lage(karte, 2, "bear").x());
    EXPECT_NEAR(Lage(karte, 1, "Hund").y(), Lage(karte, 2, "dog").y(), 1);
    EXPECT_LT(Lage(karte, 1, "Hund").y(), Lage(karte, 1, "Katze").y());
    EXPECT_TRUE(Skript->Fehlerberichte.empty());
    ASSERT_FALSE(Skript->Dateidialoge.empty());
    EXPECT_EQ(Skript->Dateidialoge[0].Standardendung, "pdf");
}

// Asked the other way round, the test numbers the foreign texts and answers with the known ones; it starts
// the way the review was last set to ask, and only the test layout takes it.
TEST_F(DruckFenster, TheTestAsksTheForeignTextsWhereChosen) {
    Sitzung().Einstellungen.Richtung = TRichtung::FremdBekannt;
    TfrmDrucken* fenster = Oeffnen("Englisch");
    ASSERT_NE(fenster, nullptr);
    EXPECT_TRUE(fenster->ckbFremdGefragt->isChecked());
    const std::string test = PdfText(AlsPdf(fenster, fenster->rbTest, "andersherum.pdf"));
    EinmalInReihe(test, {"dog", "bear", "squirrels", "Hund", "Bär", LangerText});
    EXPECT_TRUE(fenster->ckbFremdGefragt->isEnabled());
    const std::string liste = PdfText(AlsPdf(fenster, fenster->rbListe, "liste.pdf"));
    EXPECT_FALSE(fenster->ckbFremdGefragt->isEnabled());
    EinmalInReihe(liste, {"Hund", "dog", "Bär", "bear"});
    fenster->ckbFremdGefragt->setChecked(false);
    EinmalInReihe(PdfText(AlsPdf(fenster, fenster->rbTest, "test.pdf")), {"Hund", "Bär", "dog", "bear"});
}

TEST_F(DruckFenster, TheExportChoiceSelectsWhatIsPrintedAndNamesTheSubjectInTheHeader) {
    TfrmDrucken* fenster = Oeffnen("Englisch");
    EXPECT_EQ(fenster->lblAuswahl->text(), "Fach: Englisch – Kategorie: Alle");
    const std::string text = PdfText(AlsPdf(fenster, fenster->rbListe, "englisch.pdf"));
    EinmalInReihe(text, {"Lernquirl – Englisch – 01.01.2024", "Hund", "dog", "Bär", "bear", "squirrels"});
    EXPECT_EQ(Vorkommen(text, "Katze"), 0);
    EXPECT_EQ(Vorkommen(text, "Fuchs"), 0);
}

// Long lists: the table's heads and each page's number on every page, the answers after every question,
// a sheet of fronts and its back for each ten cards.
TEST_F(DruckFenster, LongListsRepeatTheHeadsAndPutTheAnswersAfterAllQuestions) {
    VieleHinzufuegen(195);
    TfrmDrucken* fenster = Oeffnen("Viele");

    const auto liste = AlsPdf(fenster, fenster->rbListe, "liste.pdf");
    const int listenSeiten = PdfSeiten(liste);
    const std::string listenText = PdfText(liste);
    EXPECT_GT(listenSeiten, 2);
    EXPECT_EQ(Vorkommen(listenText, "Das Bekannte"), listenSeiten);
    EXPECT_EQ(Vorkommen(listenText, "Seite " + std::to_string(listenSeiten)), 1);

    const std::string test = PdfText(AlsPdf(fenster, fenster->rbTest, "test.pdf"));
    const auto loesungen = test.find("Lösungen");
    ASSERT_NE(loesungen, std::string::npos);
    // The answers begin a page of their own, after the last question.
    const auto seitenAnfang = test.rfind('\f', loesungen);
    ASSERT_NE(seitenAnfang, std::string::npos);
    EXPECT_EQ(test.substr(seitenAnfang, loesungen - seitenAnfang).find("frage"), std::string::npos);
    EXPECT_LT(test.find("frage194"), seitenAnfang);
    EXPECT_EQ(test.find("antwort"), test.find("antwort0"));
    EXPECT_GT(test.find("antwort0"), loesungen);
    EXPECT_NE(test.find("195."), std::string::npos);

    const auto karten = AlsPdf(fenster, fenster->rbKarten, "karten.pdf");
    EXPECT_EQ(PdfSeiten(karten), 2 * ((195 + uDruckSatz::KartenJeSeite - 1) / uDruckSatz::KartenJeSeite));
}

// The preview draws only its first pages; its print button prints the whole list, off the windows' thread
// once the preview has closed.
TEST_F(DruckFenster, ThePreviewShowsTheFirstPagesAndItsPrintPrintsThemAll) {
    VieleHinzufuegen(3000);
    TfrmDrucken* fenster = Oeffnen("Viele");
    fenster->rbListe->setChecked(true);
    const auto ziel = Pfad("vorschau.pdf");
    fenster->Drucker().setOutputFormat(QPrinter::PdfFormat);
    fenster->Drucker().setOutputFileName(QString::fromStdString(ziel.string()));
    int vorschauSeiten = -1;
    Skript->BeiModal = [&](QDialog& dialog) {
        auto* vorschau = dialog.findChild<QPrintPreviewWidget*>();
        if (!qobject_cast<QPrintPreviewDialog*>(&dialog) || !vorschau)
            return 0;
        vorschau->updatePreview();
        vorschauSeiten = vorschau->pageCount();
        vorschau->print();
        return 1;
    };
    fenster->btnVorschauClick();
    SicherungenAbwarten();
    EXPECT_EQ(vorschauSeiten, uGrenzen::VorschauSeiten);
    EXPECT_GT(PdfSeiten(ziel), uGrenzen::VorschauSeiten);
    EXPECT_EQ(Vorkommen(PdfText(ziel), "frage2999"), 1);
    EXPECT_TRUE(Skript->Fehlerberichte.empty());
}

TEST(DruckSeite, LetterWhereTheLocaleMeasuresInInchesElseA4WithPrintableMargins) {
    const std::vector<std::pair<QLocale::Language, QLocale::Territory>> a4{
        {QLocale::German, QLocale::Germany},
        {QLocale::English, QLocale::UnitedKingdom},
        {QLocale::French, QLocale::France}};
    for (const auto& [sprache, land] : a4)
        EXPECT_EQ(Seitenlayout(QLocale(sprache, land)).pageSize().id(), QPageSize::A4);
    const QPageLayout us = Seitenlayout(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us.pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(us.margins(QPageLayout::Millimeter), QMarginsF(15, 15, 15, 15));
}

} // namespace
