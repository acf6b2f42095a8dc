// SPDX-License-Identifier: GPL-3.0-or-later
// The settings window: what it shows, the key filter, the two writes around the new storage folder, the
// restart notice, cancelling, an interval that is not a number, and a program folder that takes no files.
#include "verwaltung_hilfen.h"

#include "tests/store_ohneSchreibrecht.h"

#include "store/uIniDatei.h"
#include "store/uUtils.h"
#include "store/uVokabelDatenbank.h"
#include "trainer/uEinstellungen.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Drives the settings window through its own widgets and compares three places after each step:
// the settings files in the two possible folders, the session's settings in memory, and the
// messages recorded by the base fixture. A save that changes the folder first notes the new choice
// in the file at the old place, then takes the intervals from the boxes, then writes the file at
// the new place and announces the restart. The tests fix this order by what is left when a step
// fails.
class EinstellungenTest : public FensterTest {
protected:
    void SetUp() override {
        // The base fixture goes first, since the session it provides is needed by both lines
        // below.
        FensterTest::SetUp();
        Einstellungen = &Sitzung().Einstellungen;
        Fenster = std::make_unique<TfrmEinstellungen>(Sitzung());
    }
    void TearDown() override {
        // The window was built on the session, so it is destroyed before the base fixture takes
        // its surroundings down.
        Fenster.reset();
        FensterTest::TearDown();
    }
    std::unique_ptr<TfrmEinstellungen> Fenster;
    TEinstellungen* Einstellungen = nullptr; // the session's, which the window writes

    fs::path ProgrammDatei() const { return Umgebung->Programmordner / EinstellungsDateiName; }
    fs::path BenutzerDatei() const { return Umgebung->BenutzerOrdner() / EinstellungsDateiName; }
    // SpeicherOrt and the six intervals of a settings file, "1:0,3,10,30,90,0".
    static std::string Inhalt(const fs::path& datei) {
        // A missing file and a missing key ("?") each get a text of their own, so neither can be
        // mistaken for a stored value. "1:0,7,10,30,90,0" means location 1, the program folder,
        // with 7 as the second interval.
        if (!fs::exists(datei))
            return "keine Datei";
        const TIniDatei ini = TIniDatei::AusDatei(datei.string());
        std::string text = ini.Lesen("Allgemein", "SpeicherOrt").value_or("?") + ":";
        for (int n = 1; n <= 6; ++n)
            text += (n > 1 ? "," : "") + ini.Lesen("Karteien", std::to_string(n)).value_or("?");
        return text;
    }
    // Gives the boxes' texts in the form Inhalt uses after its colon, but from the window alone,
    // so it shows what the user sees, saved or not.
    std::string Felder() const {
        std::string text;
        for (const QLineEdit* feld : {Fenster->edtKartei1, Fenster->edtKartei2, Fenster->edtKartei3,
                                      Fenster->edtKartei4, Fenster->edtKartei5, Fenster->edtKartei6})
            text += (text.empty() ? "" : ",") + feld->text().toStdString();
        return text;
    }
    void Speichern() { QTest::mouseClick(Fenster->btnOK, Qt::LeftButton); }
    // Expects exactly one message and then empties the list, so that a test can save again and
    // call this a second time.
    void PruefeNeustartMeldung() {
        ASSERT_EQ(Skript->Meldungen.size(), 1u);
        EXPECT_EQ(Skript->Meldungen[0].Text.toStdString(),
                  "Sie müssen die Anwendung neu starten, falls Sie etwas verändert haben.");
        EXPECT_EQ(Skript->Meldungen[0].Titel.toStdString(), "Neustart erforderlich");
        EXPECT_EQ(Skript->Meldungen[0].Symbol, TSymbol::Information);
        EXPECT_EQ(Skript->Meldungen[0].Knoepfe, TKnoepfe::OK);
        Skript->Meldungen.clear();
    }
};

TEST_F(EinstellungenTest, ZeigtDieVorgaben) {
    Fenster->show();
    EXPECT_TRUE(Fenster->rbBenutzerdatenverzeichnis->isChecked());
    EXPECT_FALSE(Fenster->rbProgrammverzeichnis->isChecked());
    EXPECT_EQ(Felder(), "0,3,10,30,90,0");
}

TEST_F(EinstellungenTest, TastenfilterLaesstNurZiffernUndRuecktaste) {
    Fenster->show();
    QLineEdit* feld = Fenster->edtKartei2;
    feld->clear();
    // The letters, the minus, the blank and the full stop are dropped, leaving 1, 2 and 9.
    QTest::keyClicks(feld, "1a- 2.x9");
    EXPECT_EQ(feld->text().toStdString(), "129");
    // The umlaut travels as the event's text, with no key code that would name it.
    QTest::sendKeyEvent(QTest::Click, feld, Qt::Key_unknown, QString::fromUtf8("ä"), Qt::NoModifier);
    EXPECT_EQ(feld->text().toStdString(), "129");
    QTest::keyClick(feld, Qt::Key_Backspace);
    EXPECT_EQ(feld->text().toStdString(), "12");
    // Pasting is not filtered.
    feld->insert(QStringLiteral("-x"));
    // A box can therefore hold something that is no number, and saving has to cope with it.
    EXPECT_EQ(feld->text().toStdString(), "12-x");
}

TEST_F(EinstellungenTest, WechselInsProgrammverzeichnisUndZurueck) {
    // Starts as true, so the check below also fails if no message comes at all.
    bool sichtbarBeiMeldung = true;
    // Takes the place of the function in use so as to look at the window at the moment of the
    // message. It still adds to the list that PruefeNeustartMeldung reads.
    SetMeldungsFunktion([&](const TMeldungsAufruf& aufruf) {
        sichtbarBeiMeldung = Fenster->isVisible();
        Skript->Meldungen.push_back(aufruf);
        return TAntwort::OK;
    });
    Fenster->show();
    Fenster->rbProgrammverzeichnis->setChecked(true);
    Fenster->edtKartei2->setText(QStringLiteral("7"));
    Speichern();
    PruefeNeustartMeldung();
    EXPECT_FALSE(sichtbarBeiMeldung);
    EXPECT_FALSE(Fenster->isVisible());
    EXPECT_EQ(Fenster->result(), QDialog::Accepted);
    // The old file learns the new choice with the old intervals, the new file gets the new intervals.
    EXPECT_EQ(Inhalt(BenutzerDatei()), "1:0,3,10,30,90,0");
    EXPECT_EQ(Inhalt(ProgrammDatei()), "1:0,7,10,30,90,0");
    EXPECT_EQ(Einstellungen->Speicherpfad, Umgebung->Programmordner.string() + "/");
    EXPECT_EQ(Einstellungen->GibKarteiAbstand(2), 7);
    // The running program keeps its database.
    EXPECT_EQ(DB->Datenbankpfad, (Umgebung->BenutzerOrdner() / "vokabeln.db").string());

    // The same window object is shown again and must reflect the settings just saved.
    Fenster->show();
    EXPECT_TRUE(Fenster->rbProgrammverzeichnis->isChecked());
    EXPECT_EQ(Felder(), "0,7,10,30,90,0");
    Fenster->rbBenutzerdatenverzeichnis->setChecked(true);
    Fenster->edtKartei3->setText(QStringLiteral("11"));
    Speichern();
    PruefeNeustartMeldung();
    // The same two writes in the other direction: the program folder's file is now the old one and
    // keeps 10 as its third interval, while only the per-user file gets 11. Reading 11 with fresh
    // settings at the end thus proves which file was followed.
    EXPECT_EQ(Inhalt(ProgrammDatei()), "0:0,7,10,30,90,0");
    EXPECT_EQ(Inhalt(BenutzerDatei()), "0:0,7,11,30,90,0");
    EXPECT_EQ(Einstellungen->Speicherpfad, Umgebung->BenutzerOrdner().string() + "/");
    // The next start follows the file in the program directory to the per-user folder.
    EXPECT_EQ(Umgebung->NeueEinstellungen()->GibKarteiAbstand(3), 11);
}

TEST_F(EinstellungenTest, SpeichernOhneAenderungSchreibtUndMeldetTrotzdem) {
    // With the file gone, its content below can only come from this save and not from the set-up.
    fs::remove(BenutzerDatei());
    Fenster->show();
    Speichern();
    PruefeNeustartMeldung();
    EXPECT_EQ(Inhalt(BenutzerDatei()), "0:0,3,10,30,90,0");
    EXPECT_FALSE(fs::exists(ProgrammDatei()));
}

TEST_F(EinstellungenTest, AbbrechenLaesstAllesUnveraendert) {
    // The whole text is kept, so that any rewriting that changes the file shows, not just a
    // changed value.
    const std::string vorher = DateiLesen(BenutzerDatei());
    Fenster->show();
    Fenster->rbProgrammverzeichnis->setChecked(true);
    Fenster->edtKartei1->setText(QStringLiteral("99"));
    QTest::mouseClick(Fenster->btnAbbrechen, Qt::LeftButton);
    EXPECT_FALSE(Fenster->isVisible());
    EXPECT_EQ(DateiLesen(BenutzerDatei()), vorher);
    EXPECT_FALSE(fs::exists(ProgrammDatei()));
    EXPECT_EQ(Einstellungen->SpeicherOrt, 0);
    EXPECT_EQ(Einstellungen->GibKarteiAbstand(1), 0);
    EXPECT_TRUE(Skript->Meldungen.empty());
    // Showing the window again discards the abandoned input: the 99 and the other folder are gone.
    Fenster->show();
    EXPECT_TRUE(Fenster->rbBenutzerdatenverzeichnis->isChecked());
    EXPECT_EQ(Felder(), "0,3,10,30,90,0");
}

TEST_F(EinstellungenTest, LeeresFeldMeldetUngueltigeZahlUndLaesstDasFensterOffen) {
    Fenster->show();
    Fenster->rbProgrammverzeichnis->setChecked(true);
    Fenster->edtKartei1->setText(QStringLiteral("5"));
    Fenster->edtKartei2->setText(QStringLiteral("6"));
    // The third box is the faulty one, so there are good boxes before it and a location change
    // ahead of them all.
    Fenster->edtKartei3->clear();
    Speichern();
    ASSERT_EQ(Skript->Fehlerberichte.size(), 1u);
    EXPECT_TRUE(Skript->Fehlerberichte[0].startsWith(QStringLiteral("\"\" is an invalid integer.")))
        << Skript->Fehlerberichte[0].toStdString();
    EXPECT_TRUE(Fenster->isVisible());
    EXPECT_TRUE(Skript->Meldungen.empty());
    // Steps before the faulty field took place; the boxes before it changed in memory only.
    EXPECT_EQ(Inhalt(BenutzerDatei()), "1:0,3,10,30,90,0");
    EXPECT_FALSE(fs::exists(ProgrammDatei()));
    // 5 and 6 were taken before the third box failed, which therefore keeps its old 10.
    EXPECT_EQ(Einstellungen->GibKarteiAbstand(1), 5);
    EXPECT_EQ(Einstellungen->GibKarteiAbstand(2), 6);
    EXPECT_EQ(Einstellungen->GibKarteiAbstand(3), 10);

    // The window stayed open with its input, so correcting one box is enough: 5 and 6 are still
    // there and 12 joins them.
    Fenster->edtKartei3->setText(QStringLiteral("12"));
    Speichern();
    PruefeNeustartMeldung();
    EXPECT_EQ(Inhalt(ProgrammDatei()), "1:5,6,12,30,90,0");
}

TEST_F(EinstellungenTest, ProgrammverzeichnisOhneSchreibrechtWirdAbgelehnt) {
    const std::string vorher = DateiLesen(BenutzerDatei());
    OhneSchreibrecht(Umgebung->Wurzel, [&] {
        // Mode 0555 leaves reading and entering the folder but takes away creating files in it.
        chmod(Umgebung->Programmordner.c_str(), 0555);
        Fenster->show();
        Fenster->rbProgrammverzeichnis->setChecked(true);
        Fenster->edtKartei2->setText(QStringLiteral("7"));
        Speichern();
        // Inside this callback the differences are collected in one text and returned, instead of
        // being reported by EXPECT macros.
        std::string fehler = Vergleich("Meldungen", std::to_string(Skript->Meldungen.size()), "1") +
                             Vergleich("Fehlerberichte", std::to_string(Skript->Fehlerberichte.size()), "0");
        // The wrong count is already noted above; this only keeps the access to the first entry
        // valid.
        if (!Skript->Meldungen.empty()) {
            const TMeldungsAufruf& meldung = Skript->Meldungen[0];
            fehler += Vergleich("Text", meldung.Text.toStdString(),
                                "Das Programmverzeichnis ist nicht beschreibbar. Die Vokabeln und die "
                                "Einstellungen bleiben im Benutzerdatenverzeichnis.") +
                      Vergleich("Titel", meldung.Titel.toStdString(), "Speicherort") +
                      Vergleich("Symbol", meldung.Symbol == TSymbol::Fehler ? "Fehler" : "anders", "Fehler");
        }
        // Nothing written, the location kept, the window still open with the per-user folder chosen.
        fehler += Vergleich("Benutzerdatei", DateiLesen(BenutzerDatei()), vorher) +
                  Vergleich("Programmdatei", fs::exists(ProgrammDatei()) ? "ja" : "nein", "nein") +
                  Vergleich("SpeicherOrt", std::to_string(Einstellungen->SpeicherOrt), "0") +
                  Vergleich("Speicherpfad", Einstellungen->Speicherpfad,
                            Umgebung->BenutzerOrdner().string() + "/") +
                  Vergleich("sichtbar", Fenster->isVisible() ? "ja" : "nein", "ja") +
                  Vergleich("Benutzerdatenverzeichnis gewählt",
                            Fenster->rbBenutzerdatenverzeichnis->isChecked() ? "ja" : "nein", "ja");
        // Saving again keeps the per-user folder and takes the intervals.
        Skript->Meldungen.clear();
        Speichern();
        // The refusal put the choice back to the per-user folder, so the second save is an
        // ordinary one and stores the 7 still in its box. The list was emptied before it, so its
        // first entry is the restart notice and not the refusal.
        return fehler + Vergleich("Benutzerdatei danach", Inhalt(BenutzerDatei()), "0:0,7,10,30,90,0") +
               Vergleich("Neustart",
                         Skript->Meldungen.empty() ? "" : Skript->Meldungen[0].Titel.toStdString(),
                         "Neustart erforderlich");
    });
}

// Pins both ends of the 32-bit range: 2147483647 is accepted and 2147483648 refused, likewise
// -2147483648 and -2147483649. One sign and leading zeros are allowed, "007" being 7; blanks,
// trailing letters, a sign alone and hexadecimal are not.
TEST(EinstellungenZahl, GanzeZahlenImVorzeichenbehaftetenBereich) {
    struct TFall {
        const char* Text;
        bool Gueltig;
        // Not looked at in rows that are not valid.
        int32_t Zahl;
    };
    const TFall faelle[] = {
        {"0", true, 0},
        {"007", true, 7},
        {"-5", true, -5},
        {"+4", true, 4},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"", false, 0},
        {"12x", false, 0},
        {"1 2", false, 0},
        {" 3", false, 0},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"+", false, 0},
        {"+-1", false, 0},
        {"0x10", false, 0},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Text);
        if (fall.Gueltig) {
            EXPECT_EQ(GanzzahlAusText(fall.Text), fall.Zahl);
            continue;
        }
        try {
            GanzzahlAusText(fall.Text);
            ADD_FAILURE() << "keine Ausnahme";
        } catch (const std::runtime_error& fehler) {
            // The message quotes the input as given, so the empty text yields two bare quotes, the
            // same beginning that the window test expects in its error report.
            EXPECT_EQ(std::string(fehler.what()), "\"" + std::string(fall.Text) + "\" is an invalid integer");
        }
    }
}

} // namespace
