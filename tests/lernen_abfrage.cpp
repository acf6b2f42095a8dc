// SPDX-License-Identifier: GPL-3.0-or-later
// The review window: a whole review with repetition as the user sees it, Return revealing the answer, the
// edit button, a failed read, a failed write, and the ways out. The rules of the review are tested without
// the window.
#include "lernen_umgebung.h"
#include "verwaltung_hilfen.h"

#include "store/uUtils.h"
#include "toolkit/uFarben.h"
#include "trainer/uLernHilfen.h"
#include "trainer/uMain.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include <functional>
#include <map>

namespace {

// Runs the review window by keyboard and mouse and compares what it shows with what the database
// then holds. Tests store entries first, since the window reads its selection when it is shown;
// Starten hands the query and mode to the session and shows the window, and Antworten types an
// answer and reveals the right one. An exact answer is judged and stored by the reveal itself, any
// other waits for btnJa or btnNein, and btnWeiter then leads to the next entry. Checks therefore
// go both to the widgets and, through Gespeichert and GibLernverlauf, to the stored entry and its
// history.
class AbfrageTest : public LernFensterTest {
protected:
    // The session's fields must be set before the window is shown, because the window takes its
    // query from there. Callers read the first question or focus a field as soon as this returns.
    void Starten(const std::string& vorlage, bool vokabeltest) {
        Sitzung().AbfrageSQL = vorlage;
        Sitzung().Modus = vokabeltest ? TModus::Vokabeltest : TModus::Abfrage;
        Zeigen(*frmAbfrage);
    }

    // Types the answer into the answer box, Tab to "Richtige Antwort:", Return.
    void Antworten(const QString& antwort) {
        // The keys go to whatever holds the focus, so the focus is checked before typing and again
        // before Return. A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_EQ(QApplication::focusWidget(), frmAbfrage->mmoAntwort);
        Tippen(antwort);
        Taste(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), frmAbfrage->mmoRichtig);
        Taste(Qt::Key_Return);
    }

    // The question text also serves the tests as the key of an entry: it tells which one is on
    // screen when the order shown is not known beforehand.
    std::string Frage() const { return MemoText(*frmAbfrage->mmoFrage); }
    QString Zaehler() const { return frmAbfrage->lblZaehler->text(); }
};

// Genau types the stored answer and leaves the judging to the window. Nein and Ja type a wrong
// answer and then judge it by the button of that name.
enum class TUrteil { Genau, Nein, Ja };

struct TSchritt {
    int Position; // which of the three first entries is asked: 0, 1, 2 in the order shown
    TUrteil Urteil;
    // Expected while the question is still open. The entry on screen is not counted, so the first
    // of three shows 2.
    const char* Zaehler;
};

TEST_F(AbfrageTest, DreiVokabelnMitWiederholung) {
    Hinzufuegen("Englisch", "Nomen", "A", "a", 1);
    Hinzufuegen("Englisch", "Nomen", "B", "b", 3);
    Hinzufuegen("Französisch", "Verben", "C", "c", 4);
    // Due tomorrow, so the review must not ask it; its box and date are checked at the end to be
    // untouched.
    Hinzufuegen("Englisch", "Nomen", "später", "x", 2, TestHeute + 1);
    const std::map<std::string, int> vorher = {{"A", 1}, {"B", 3}, {"C", 4}};

    Starten(FaelligVorlage, false);
    // Three entries are due. The first leaves 2 and the second leaves 1; the Nein puts the second
    // back behind the third, so the counter stays at 1 for the third and reaches 0 when the second
    // returns.
    const std::vector<TSchritt> ablauf = {
        {0, TUrteil::Genau, "Noch 2 Vokabeln."},
        {1, TUrteil::Nein, "Noch 1 Vokabeln."},
        {2, TUrteil::Ja, "Noch 1 Vokabeln."},
        {1, TUrteil::Genau, "Noch 0 Vokabeln."},
    };
    std::vector<std::string> reihenfolge;
    for (const TSchritt& schritt : ablauf) {
        SCOPED_TRACE(schritt.Zaehler);
        // A position equal to the number of questions seen so far means a new entry, whose text is
        // noted here. In the fourth step position 1 is below the size 3, so nothing is added and
        // the next check proves that the rejected entry has come back.
        if (schritt.Position == static_cast<int>(reihenfolge.size()))
            reihenfolge.push_back(Frage());
        ASSERT_EQ(Frage(), reihenfolge[static_cast<std::size_t>(schritt.Position)]);
        EXPECT_EQ(Zaehler(), QString::fromUtf8(schritt.Zaehler));
        TVokabel* vokabel = frmAbfrage->AktuelleVokabel();
        EXPECT_EQ(frmAbfrage->lblFach->text().toStdString(), vokabel->Fach);
        EXPECT_FALSE(frmAbfrage->btnBearbeiten->isVisible());
        EXPECT_FALSE(frmAbfrage->btnWeiter->isEnabled());
        EXPECT_FALSE(frmAbfrage->btnJa->isEnabled());

        // "falsch" matches none of the answers a, b and c, so it always leads to the two buttons.
        const std::string antwort = schritt.Urteil == TUrteil::Genau ? vokabel->Fremd : "falsch";
        Antworten(QString::fromStdString(antwort));
        EXPECT_EQ(MemoText(*frmAbfrage->mmoRichtig), vokabel->Fremd);
        EXPECT_TRUE(frmAbfrage->btnBearbeiten->isVisible());
        if (schritt.Urteil == TUrteil::Genau) {
            EXPECT_FALSE(frmAbfrage->btnJa->isEnabled());
            EXPECT_FALSE(frmAbfrage->btnNein->isEnabled());
        } else {
            EXPECT_TRUE(frmAbfrage->btnJa->isEnabled());
            EXPECT_TRUE(frmAbfrage->btnNein->isEnabled());
            EXPECT_FALSE(frmAbfrage->btnWeiter->isEnabled());
            // The focus waits on "Ja", so Return alone accepts the answer and one Tab before it
            // rejects.
            EXPECT_EQ(QApplication::focusWidget(), frmAbfrage->btnJa);
            if (schritt.Urteil == TUrteil::Nein)
                Taste(Qt::Key_Tab); // to "Nein"
            Taste(Qt::Key_Return);
            EXPECT_FALSE(frmAbfrage->btnJa->isEnabled());
            EXPECT_FALSE(frmAbfrage->btnNein->isEnabled());
        }
        EXPECT_TRUE(frmAbfrage->btnWeiter->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), frmAbfrage->btnWeiter);
        Taste(Qt::Key_Return);
    }

    EXPECT_EQ(Zaehler(), QStringLiteral("Keine Vokabeln mehr!"));
    EXPECT_FALSE(frmAbfrage->mmoFrage->isEnabled());
    EXPECT_FALSE(frmAbfrage->mmoAntwort->isEnabled());
    EXPECT_FALSE(frmAbfrage->mmoRichtig->isEnabled());
    EXPECT_FALSE(frmAbfrage->btnWeiter->isEnabled());
    EXPECT_FALSE(frmAbfrage->btnBearbeiten->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), frmAbfrage->btnZuruck);

    // The first and third entries move up one box. The second falls to box 1 by the Nein and rises
    // to 2 on its repetition, wherever it began. Shown in the order B, C, A, the result is B 3 to
    // 4, C 4 to 1 to 2, and A 1 to 2.
    const std::map<std::string, int> nachher = {{reihenfolge[0], vorher.at(reihenfolge[0]) + 1},
                                                {reihenfolge[1], 2},
                                                {reihenfolge[2], vorher.at(reihenfolge[2]) + 1}};
    for (const auto& [bekannt, kartei] : nachher) {
        SCOPED_TRACE(bekannt);
        auto gespeichert = Gespeichert(bekannt);
        EXPECT_EQ(gespeichert->Kartei, kartei);
        EXPECT_EQ(gespeichert->Abfragedatum, Faellig(kartei));
    }
    EXPECT_EQ(Gespeichert("später")->Kartei, 2);
    EXPECT_EQ(Gespeichert("später")->Abfragedatum, TestHeute + 1);
    // Each judgement went into the history with it.
    const TAntworten heute = DB->GibLernverlauf().ProTag.back();
    // Four judgements for three entries: the repeated one counts once as wrong and once as right.
    EXPECT_EQ(heute.Richtig, 3);
    EXPECT_EQ(heute.Falsch, 1);
}

// The whole text of the answer box is compared, its lines joined by CR LF; the answer rule itself is the
// review's.
// The keys are read off the windows' thread: until they are there the window shows no entry and takes no
// answer, then the first entry.
TEST_F(AbfrageTest, NichtsIstZuBeantwortenBevorDieSchluesselDaSind) {
    Hinzufuegen("Englisch", "Nomen", "Haus", "house", 1, TestHeute);
    Sitzung().AbfrageSQL = FaelligVorlage;
    // Shown directly instead of through Starten, because the state to be checked lies between
    // showing the window and the end of the reading.
    frmAbfrage->show();
    EXPECT_TRUE(frmAbfrage->Leser->Beschaeftigt());
    EXPECT_FALSE(frmAbfrage->mmoAntwort->isEnabled());
    EXPECT_EQ(Frage(), "");
    frmAbfrage->Leser->Abwarten();
    EXPECT_TRUE(frmAbfrage->mmoAntwort->isEnabled());
    EXPECT_EQ(Frage(), "Haus");
    frmAbfrage->close();
}

TEST_F(AbfrageTest, AntwortAusDemGanzenTextfeld) {
    struct TFall {
        const char* Getippt;
        const char* Gespeichert;
        bool Genau;
    };
    // Blanks and line breaks around the answer do not count, a line break inside it matches the
    // stored CR LF, and upper and lower case are told apart.
    const std::vector<TFall> faelle = {
        {"  Haus  \n", "Haus", true},
        {"zwei\nZeilen", "zwei\r\nZeilen", true},
        {"haus", "Haus", false},
    };
    int nummer = 0;
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Getippt);
        // A question of its own for each case lets the query pick exactly that entry and not those
        // left by the cases before.
        const std::string frage = "Frage" + std::to_string(++nummer);
        Hinzufuegen("Fach", "Kat", frage, fall.Gespeichert, 2);
        Starten("SELECT * FROM <benutzer> WHERE Bekannt = " + SqlText(frage), false);
        frmAbfrage->mmoAntwort->setPlainText(QString::fromUtf8(fall.Getippt));
        frmAbfrage->mmoRichtig->setFocus();
        Taste(Qt::Key_Return);
        EXPECT_EQ(frmAbfrage->btnWeiter->isEnabled(), fall.Genau);
        EXPECT_EQ(frmAbfrage->btnJa->isEnabled(), !fall.Genau);
        // The exact answer is stored by the reveal and moves from box 2 to 3. The other stays in
        // 2, as nobody has pressed a button yet.
        EXPECT_EQ(Gespeichert(frage)->Kartei, fall.Genau ? 3 : 2);
        frmAbfrage->hide();
    }
}

// The marks in a field as "kind:text", the kind read from the line each kind has; its colour must agree.
std::vector<QString> Marken(const QPlainTextEdit& memo) {
    std::vector<QString> marken;
    for (const QTextEdit::ExtraSelection& auswahl : memo.extraSelections()) {
        // A selection with neither strike-out nor wavy underline is taken as "fehlt", so the
        // colour check below is what confirms that kind. The marks are returned in the field's own
        // order, which the expected lists must follow.
        const bool zuviel = auswahl.format.fontStrikeOut();
        const bool falsch = auswahl.format.underlineStyle() == QTextCharFormat::WaveUnderline;
        const TFarbton ton = zuviel ? TFarbton::Zuviel : falsch ? TFarbton::Falsch : TFarbton::Fehlt;
        EXPECT_EQ(auswahl.format.background().color(), Hinterlegung(memo.palette(), ton));
        marken.push_back(QString(zuviel   ? "zuviel:"
                                 : falsch ? "falsch:"
                                          : "fehlt:") +
                         auswahl.cursor.selectedText());
    }
    return marken;
}

TEST_F(AbfrageTest, AbweichungenDerAntwortMarkiertBisZurNaechsten) {
    struct TFall {
        const char* Bekannt;
        const char* Fremd;
        const char* Getippt;
        // Marks expected in the typed text. A character that is missing there has no place to be
        // marked: "Hus" for "Haus" gives an empty list here and "fehlt:a" in the right answer.
        std::vector<QString> Getippte;
        // Marks expected in the right answer. A surplus character shows up on the typed side
        // alone: "Hausers" for "Häuser" has "zuviel:s" there, while here just the ä is marked as
        // wrong.
        std::vector<QString> Richtige;
    };
    // The second line's marks sit where its characters are: a line break is one place in the field.
    const std::vector<TFall> faelle = {
        {"Straße?", "Straße", "Strase", {"falsch:s"}, {"falsch:ß"}},
        {"Häuser?", "eins\r\nzwei Häuser", "eins\nzwei Hausers", {"falsch:a", "zuviel:s"}, {"falsch:ä"}},
        {"Haus?", "Haus", "Hus", {}, {"fehlt:a"}},
    };
    for (const TFall& fall : faelle)
        Hinzufuegen("Deutsch", "Kat", fall.Bekannt, fall.Fremd, 2);
    Hinzufuegen("Deutsch", "Kat", "genau", "genau", 2);
    Starten(FaelligVorlage, false);
    // Four rounds for the three cases and "genau". This relies on rejected entries coming back
    // after the others, so that the loop ends before the first repetition.
    for (int i = 0; i < 4; ++i) {
        // The order shown is not fixed, so the case is looked up by its question. It stays null
        // for "genau", the entry answered exactly.
        const TFall* fall = nullptr;
        for (const TFall& f : faelle)
            if (Frage() == f.Bekannt)
                fall = &f;
        SCOPED_TRACE(Frage());
        // Nothing of the entry before.
        EXPECT_TRUE(frmAbfrage->mmoAntwort->extraSelections().isEmpty());
        EXPECT_TRUE(frmAbfrage->mmoRichtig->extraSelections().isEmpty());
        EXPECT_TRUE(frmAbfrage->mmoRichtig->accessibleDescription().isEmpty());
        EXPECT_FALSE(frmAbfrage->lblAbweichung->isVisible());
        frmAbfrage->mmoAntwort->setPlainText(QString::fromUtf8(fall ? fall->Getippt : "genau"));
        frmAbfrage->mmoRichtig->setFocus();
        Taste(Qt::Key_Return);
        if (!fall) {
            // An exact answer shows no marks.
            EXPECT_TRUE(frmAbfrage->btnWeiter->isEnabled());
            EXPECT_TRUE(frmAbfrage->mmoAntwort->extraSelections().isEmpty());
            EXPECT_TRUE(frmAbfrage->mmoRichtig->extraSelections().isEmpty());
            EXPECT_FALSE(frmAbfrage->lblAbweichung->isVisible());
            Taste(Qt::Key_Return);
            continue;
        }
        EXPECT_EQ(Marken(*frmAbfrage->mmoAntwort), fall->Getippte);
        EXPECT_EQ(Marken(*frmAbfrage->mmoRichtig), fall->Richtige);
        EXPECT_TRUE(frmAbfrage->lblAbweichung->isVisible());
        EXPECT_TRUE(
            frmAbfrage->mmoRichtig->accessibleDescription().startsWith(QStringLiteral("Abweichungen: ")));
        // The judgement is the user's, as before; the marks stay until the next entry.
        Taste(Qt::Key_Tab); // to "Nein"
        Taste(Qt::Key_Return);
        // The Nein sends the entry from box 2 to 1 and leaves the focus where the next Return
        // moves on. The checks at the top of the loop then see that the marks are gone.
        EXPECT_EQ(Gespeichert(fall->Bekannt)->Kartei, 1);
        EXPECT_EQ(Marken(*frmAbfrage->mmoRichtig), fall->Richtige);
        Taste(Qt::Key_Return);
    }
    EXPECT_EQ(Gespeichert("genau")->Kartei, 3);
}

TEST_F(AbfrageTest, AbweichungenFolgenDerBearbeitetenAntwort) {
    Hinzufuegen("Englisch", "Kat", "Haus", "house", 2);
    Starten(FaelligVorlage, false);
    Antworten(QStringLiteral("home"));
    EXPECT_FALSE(Marken(*frmAbfrage->mmoRichtig).empty());
    // Takes the place of the user in the edit dialog: the right answer becomes the "home" already
    // typed, so nothing deviates any more. The cast to a reference throws if some other dialog is
    // opened.
    Skript->BeiModal = [](QDialog& fenster) {
        dynamic_cast<TfrmVokabelBearbeiten&>(fenster).Vokabel->Fremd = "home";
        return 0;
    };
    QTest::mouseClick(frmAbfrage->btnBearbeiten, Qt::LeftButton);
    EXPECT_TRUE(frmAbfrage->mmoAntwort->extraSelections().isEmpty());
    EXPECT_TRUE(frmAbfrage->mmoRichtig->extraSelections().isEmpty());
    EXPECT_FALSE(frmAbfrage->lblAbweichung->isVisible());
    // Still the user's to judge.
    EXPECT_TRUE(frmAbfrage->btnJa->isEnabled());
}

TEST_F(AbfrageTest, NurReturnDecktAufUndNurEinmal) {
    Hinzufuegen("Fach", "Kat", "Frage", "Antwort", 2);
    Starten(FaelligVorlage, false);
    frmAbfrage->mmoAntwort->setPlainText(QStringLiteral("Antwort"));
    frmAbfrage->mmoRichtig->setFocus();
    // Neither key may reveal the answer or leave a character in the field, which would give it
    // away or spoil it.
    Taste(Qt::Key_Space);
    Taste(Qt::Key_A);
    EXPECT_TRUE(frmAbfrage->mmoRichtig->toPlainText().isEmpty());
    EXPECT_FALSE(frmAbfrage->btnWeiter->isEnabled());

    // Qt reports the Enter of the number pad as a key of its own, so it is tried separately from
    // Return. It reveals as well, and the exact answer moves from box 2 to 3.
    Taste(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Gespeichert("Frage")->Kartei, 3);
    // Coming back to the revealed answer and pressing Return again must not judge it a second time.
    frmAbfrage->mmoRichtig->setFocus();
    Taste(Qt::Key_Return);
    EXPECT_EQ(Gespeichert("Frage")->Kartei, 3);
}

TEST_F(AbfrageTest, LeereAuswahlEndetSofort) {
    // An entry in box 6 is left out although its date passed ten days ago, so the review starts
    // with an empty selection. That is a normal end and brings no message.
    Hinzufuegen("Fach", "Kat", "Frage", "Antwort", 6, TestHeute - 10);
    Starten(FaelligVorlage, false);
    EXPECT_EQ(Zaehler(), QStringLiteral("Keine Vokabeln mehr!"));
    EXPECT_FALSE(frmAbfrage->mmoAntwort->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), frmAbfrage->btnZuruck);
    EXPECT_TRUE(Skript->Meldungen.empty());
}

TEST_F(AbfrageTest, JederStartBeginntNeu) {
    Hinzufuegen("Fach", "Kat", "Frage", "Antwort", 2);
    Starten(FaelligVorlage, false);
    Antworten(QStringLiteral("falsch"));
    QTest::mouseClick(frmAbfrage->btnNein, Qt::LeftButton);
    frmAbfrage->hide();
    Starten(FaelligVorlage, false);
    // The Nein left the entry in box 1, still due today, and queued for repetition. The new start
    // reads the selection afresh, so the entry appears once; a leftover repetition would make the
    // counter show 1.
    EXPECT_EQ(Zaehler(), QStringLiteral("Noch 0 Vokabeln."));
    EXPECT_TRUE(frmAbfrage->mmoAntwort->isEnabled());
}

TEST_F(AbfrageTest, LesefehlerLaesstNichtsVomVorigenDurchgangBedienbar) {
    Hinzufuegen("Fach", "Kat", "Frage", "Antwort", 2);
    // The two answers leave different buttons enabled: "falsch" leaves Ja and Nein, "Antwort"
    // leaves Weiter. The order matters: the unjudged entry stays due for the second pass, whereas
    // the exact answer moves it to box 3 and out of today's selection.
    for (const char* antwort : {"falsch", "Antwort"}) {
        SCOPED_TRACE(antwort);
        Starten(FaelligVorlage, false);
        Antworten(QString::fromUtf8(antwort));
        frmAbfrage->hide();
        Skript->Fehlerberichte.clear();
        // The condition names a column that the table lacks, so the read itself fails. The reports
        // were cleared just before, which makes the one counted next come from this start.
        Starten("SELECT * FROM <benutzer> WHERE Fehlt = 1", false);
        ASSERT_EQ(Skript->Fehlerberichte.size(), 1u);
        EXPECT_EQ(frmAbfrage->AktuelleVokabel(), nullptr);
        EXPECT_FALSE(frmAbfrage->btnJa->isEnabled());
        EXPECT_FALSE(frmAbfrage->btnNein->isEnabled());
        EXPECT_FALSE(frmAbfrage->btnWeiter->isEnabled());
        EXPECT_FALSE(frmAbfrage->btnBearbeiten->isVisible());
        // Called directly because the button is hidden. With no current entry it must return
        // without opening the dialog.
        frmAbfrage->btnBearbeitenClick();
        EXPECT_TRUE(Skript->ModalGeoeffnet.empty());
        frmAbfrage->hide();
    }
}

TEST_F(AbfrageTest, BearbeitenZeigtDieGeaendertenTexte) {
    Hinzufuegen("Englisch", "Kat", "Haus", "house", 2);
    Starten(FaelligVorlage, false);
    Antworten(QStringLiteral("home"));
    Skript->BeiModal = [](QDialog& fenster) {
        auto& bearbeiten = dynamic_cast<TfrmVokabelBearbeiten&>(fenster);
        bearbeiten.Vokabel->Fremd = "house, home";
        bearbeiten.Vokabel->Fach = "Anderes";
        return 0;
    };
    QTest::mouseClick(frmAbfrage->btnBearbeiten, Qt::LeftButton);
    ASSERT_EQ(Skript->ModalGeoeffnet.size(), 1u);
    // The dialog works on the same object as the review, not on a copy. That is why the later
    // judgement carries the edited text.
    EXPECT_EQ(frmVokabelBearbeiten->Vokabel, frmAbfrage->AktuelleVokabel());
    EXPECT_EQ(MemoText(*frmAbfrage->mmoRichtig), "house, home");
    EXPECT_EQ(MemoText(*frmAbfrage->mmoFrage), "Haus");
    // The subject label keeps the old text although Fach was changed in the entry; of the fields
    // checked here the right answer alone follows the edit.
    EXPECT_EQ(frmAbfrage->lblFach->text(), QStringLiteral("Englisch"));
    // The judgement is still pending and applies to the edited entry.
    EXPECT_TRUE(frmAbfrage->btnJa->isEnabled());
    QTest::mouseClick(frmAbfrage->btnJa, Qt::LeftButton);
    auto gespeichert = Gespeichert("Haus");
    EXPECT_EQ(gespeichert->Kartei, 3);
    EXPECT_EQ(gespeichert->Fremd, "house, home");
}

TEST_F(AbfrageTest, RichtigInKartei6WirdAbgelehnt) {
    Hinzufuegen("Fach", "Kat", "Frage", "Antwort", 5);
    Starten(FaelligVorlage, false);
    Antworten(QStringLiteral("falsch"));
    // The change is made in memory alone; the file still has box 5. A right answer would lead
    // beyond box 6, so the judgement is refused with a report, nothing is written and both buttons
    // stay ready.
    frmAbfrage->AktuelleVokabel()->Kartei = 6; // as if moved there in the edit window
    QTest::mouseClick(frmAbfrage->btnJa, Qt::LeftButton);
    ASSERT_EQ(Skript->Fehlerberichte.size(), 1u);
    EXPECT_TRUE(Skript->Fehlerberichte[0].startsWith(QStringLiteral("Falscher Wertebereich")));
    EXPECT_TRUE(frmAbfrage->btnJa->isEnabled());
    EXPECT_TRUE(frmAbfrage->btnNein->isEnabled());
    EXPECT_FALSE(frmAbfrage->btnWeiter->isEnabled());
    EXPECT_EQ(Gespeichert("Frage")->Kartei, 5);
}

// After the error report of a judgement that could not be stored, the same judgement made again starts from
// the box the file holds: an exact answer by revealing it again, any other by its button.
TEST_F(AbfrageTest, UrteilNachGescheitertemSchreibenNochEinmal) {
    struct TFall {
        const char* Bekannt;
        int Vorher;
        const char* Getippt; // the stored answer is "Antwort"
        // Pointer to the button that makes the judgement. Null stands for the exact answer, which
        // is judged by the reveal and has no button.
        QPushButton* TfrmAbfrage::*Knopf;
        int Nachher;
    };
    const std::vector<TFall> faelle = {
        {"Ja", 1, "falsch", &TfrmAbfrage::btnJa, 2},
        {"Nein", 3, "falsch", &TfrmAbfrage::btnNein, 1},
        {"genau", 1, "Antwort", nullptr, 2},
    };
    TZweiteVerbindung zweite(DB->Datenbankpfad);
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Bekannt);
        // Due yesterday, so that a date left alone after the failed write can be told from a newly
        // computed one.
        Hinzufuegen("Fach", "Kat", fall.Bekannt, "Antwort", fall.Vorher, TestHeute - 1);
        Starten("SELECT * FROM <benutzer> WHERE Bekannt = " + SqlText(fall.Bekannt), false);
        // The block applies to a single entry, so its number has to be read after Starten has made
        // it the current one. The block is a trigger in the database, which is dropped before the
        // second attempt.
        zweite.SchreibenSperren(frmAbfrage->AktuelleVokabel()->VokNr);
        const auto urteilen = [&] {
            if (fall.Knopf) {
                QTest::mouseClick(frmAbfrage->*fall.Knopf, Qt::LeftButton);
            } else {
                frmAbfrage->mmoRichtig->setFocus();
                Taste(Qt::Key_Return);
            }
        };
        Skript->Fehlerberichte.clear();
        Antworten(QString::fromUtf8(fall.Getippt));
        // For the exact answer Antworten has already made the judgement; calling this too would be
        // a second attempt and a second report.
        if (fall.Knopf)
            urteilen();
        ASSERT_EQ(Skript->Fehlerberichte.size(), 1u);
        EXPECT_TRUE(Skript->Fehlerberichte[0].contains(QStringLiteral("gesperrt")));
        // The entry in memory must be back in its old box, not just the file. Otherwise "Ja" from
        // box 1 would stand at 2 after the failure and reach 3 on the second attempt instead of 2.
        EXPECT_EQ(frmAbfrage->AktuelleVokabel()->Kartei, fall.Vorher);
        EXPECT_EQ(frmAbfrage->AktuelleVokabel()->Abfragedatum, TestHeute - 1);
        EXPECT_EQ(Gespeichert(fall.Bekannt)->Kartei, fall.Vorher);
        EXPECT_EQ(frmAbfrage->btnJa->isEnabled(), fall.Knopf != nullptr);
        EXPECT_FALSE(frmAbfrage->btnWeiter->isEnabled());

        zweite.Ausfuehren("DROP TRIGGER Sperren");
        // Here a second Return on the revealed answer does judge again, because the first
        // judgement was never stored. Once one is stored, another Return has no effect.
        urteilen();
        EXPECT_EQ(Skript->Fehlerberichte.size(), 1u);
        EXPECT_TRUE(frmAbfrage->btnWeiter->isEnabled());
        EXPECT_FALSE(frmAbfrage->btnJa->isEnabled());
        const auto gespeichert = Gespeichert(fall.Bekannt);
        EXPECT_EQ(gespeichert->Kartei, fall.Nachher);
        EXPECT_EQ(gespeichert->Abfragedatum, Faellig(fall.Nachher));
        frmAbfrage->hide();
    }
    // The history holds each judgement once, in the box it was made in.
    const TLernverlauf verlauf = DB->GibLernverlauf();
    // The index is the box before the judgement less one: two right answers from box 1 and one
    // wrong from box 3. The total of 3 shows that the failed attempts left nothing in the history.
    EXPECT_EQ(verlauf.ProKarteiVorher[0].Richtig, 2);
    EXPECT_EQ(verlauf.ProKarteiVorher[2].Falsch, 1);
    EXPECT_EQ(verlauf.ProTag.back().Gesamt(), 3);
}

TEST_F(AbfrageTest, ZurueckMittendrinLaesstDenRestUnberuehrt) {
    for (int i = 0; i < 5; ++i)
        Hinzufuegen("Fach", "Kat", "F" + std::to_string(i), "A" + std::to_string(i), 3, TestHeute - 1);
    Starten(FaelligVorlage, false);
    // Noted before leaving, because the order is not fixed and the loop below needs to know which
    // entry was answered. That one goes from box 3 to 4 without Weiter being pressed; the other
    // four keep box 3.
    const std::string erste = Frage();
    Antworten(QString::fromStdString(frmAbfrage->AktuelleVokabel()->Fremd));
    QTest::mouseClick(frmAbfrage->btnZuruck, Qt::LeftButton);
    EXPECT_FALSE(frmAbfrage->isVisible());
    for (int i = 0; i < 5; ++i) {
        auto gespeichert = Gespeichert("F" + std::to_string(i));
        EXPECT_EQ(gespeichert->Kartei, gespeichert->Bekannt == erste ? 4 : 3);
    }
}

TEST_F(AbfrageTest, JederWegHinausErneuertDieFaelligkeitsZeile) {
    Hinzufuegen("Fach", "Kat", "eins", "1", 2);
    Hinzufuegen("Fach", "Kat", "zwei", "2", 2);
    Hinzufuegen("Fach", "Kat", "drei", "3", 2);
    // The program's main window and its wiring, without showing it (that would start the login).
    Programm->Erzeugen();
    TfrmMain* frmMain = Fenster().frmMain;
    // Called by hand once to get the starting line of 3. After that the test never calls it again,
    // so a changed line shows that leaving the review has renewed it.
    frmMain->FaelligeAnzeigen();
    EXPECT_EQ(Faelligkeit(*frmMain), QStringLiteral("Heute sind 3 Vokabeln fällig."));
    const std::pair<const char*, std::function<void()>> wege[] = {
        {"title bar", [this] { frmAbfrage->close(); }},
        {"<= Zurück", [this] { QTest::mouseClick(frmAbfrage->btnZuruck, Qt::LeftButton); }},
        {"Escape", [] { Taste(Qt::Key_Escape); }},
    };
    // The line expected after the way out of the same index. Each pass answers one entry exactly,
    // which moves it from box 2 to 3 and out of today's count: 3, then 2, 1 and none.
    const QString zeilen[] = {QStringLiteral("Heute sind 2 Vokabeln fällig."),
                              QStringLiteral("Heute ist 1 Vokabel fällig."),
                              QStringLiteral("Heute sind keine Vokabeln fällig.")};
    for (std::size_t i = 0; i < std::size(wege); ++i) {
        SCOPED_TRACE(wege[i].first);
        Starten(FaelligVorlage, false);
        Antworten(QString::fromStdString(frmAbfrage->AktuelleVokabel()->Fremd));
        wege[i].second();
        EXPECT_FALSE(frmAbfrage->isVisible());
        EXPECT_EQ(Faelligkeit(*frmMain), zeilen[i]);
    }
}

} // namespace
