// SPDX-License-Identifier: GPL-3.0-or-later
// Escape and F1 in every window of the trainer, each reached as a user reaches it: from the main window,
// through the windows in between, every modal window in its own event loop. Escape never drops typed text
// and never leaves the main window's due line behind; F1 shows the window's own help page in a help window
// that the modal window does not block.
#include "store/uBenutzer.h"
#include "store/uVokabelDatenbank.h"
#include "tests/support/uFensterTest.h"
#include "tests/support/uSkript.h"
#include "tests/support/uTestUmgebung.h"
#include "toolkit/uAnwendung.h"
#include "toolkit/uHilfe.h"
#include "trainer/uAbfrage.h"
#include "trainer/uBenutzerWahl.h"
#include "trainer/uEingabe.h"
#include "trainer/uEinstellungen.h"
#include "trainer/uExport.h"
#include "trainer/uFenster.h"
#include "trainer/uHintergrund.h"
#include "trainer/uImport.h"
#include "trainer/uImportVorschau.h"
#include "trainer/uLernverlauf.h"
#include "trainer/uMain.h"
#include "trainer/uSicherungFenster.h"
#include "trainer/uSicherungen.h"
#include "trainer/uSitzung.h"
#include "trainer/uStatistik.h"
#include "trainer/uVerwaltung.h"
#include "trainer/uVokabelBearbeiten.h"
#include "trainer/uVorAbfrage.h"
#include "trainer/uVorVokabeltest.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

namespace {

// Key events and the focus widget depend on the active window, so every step that types or presses
// a key needs this first. A failed ASSERT_TRUE leaves only this function: the caller runs on, with
// the test already marked as failed.
void Aktivieren(QWidget& fenster) {
    QApplication::setActiveWindow(&fenster);
    fenster.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
}

// The focus counts only if it lies in the given window. With no focus, or with the focus in
// another window such as the help window, the window itself gets the key.
QWidget& Fokus(QWidget& fenster) {
    QWidget* fokus = QApplication::focusWidget();
    return fokus && fokus->window() == &fenster ? *fokus : fenster;
}

// The key goes to the focused control first, as it does for a user, so a control that handles
// Escape or F1 itself would show up here; an unhandled key passes on to its parents.
void Taste(QWidget& fenster, Qt::Key taste) {
    QTest::keyClick(&Fokus(fenster), taste);
    EreignisseAbarbeiten();
}

// Typed into the control, one character at a time (umlauts included).
void Tippen(QWidget* ziel, const QString& text) {
    // The window must be active, or the focus does not arrive. The focus widget is asked for again
    // at each character, so if typing moves the focus, the rest follows it as on a keyboard.
    ziel->setFocus();
    for (QChar zeichen : text)
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(zeichen),
                            Qt::NoModifier);
}

// QPlainTextEdit and QComboBox have no property named "text". Read through the last line they
// would give an empty string before and after Escape, and the comparison would hold whatever
// happened to the text.
QString Text(const QWidget* feld) {
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(feld))
        return memo->toPlainText();
    if (const auto* box = qobject_cast<const QComboBox*>(feld))
        return box->currentText();
    return feld->property("text").toString();
}

// The program's windows are the fixture's, under their names in the program.
class TastenTest : public ::testing::Test, protected TFensterVerzeichnis {
protected:
    TTestUmgebung Umgebung;
    TSkript Skript;
    // Counts the calls of the program-end function, which SetUp replaces, so a test can tell that
    // a key ended the program without the test process ending.
    int Enden = 0;
    std::string CsvDatei;
    std::unique_ptr<TProgramm> Programm;
    // Borrowed from Programm: not valid after Programm.reset().
    TVokabelDatenbank* DB = nullptr;
    void SetUp() override {
        // Set before the program starts. The function holds this fixture's pointer, so TearDown
        // must take it back before the fixture goes.
        SetProgrammEndeFunktion([this] { ++Enden; });
        Programm = ProgrammStarten(Umgebung.Programmpfad);
        ASSERT_TRUE(Programm);
        // Copies the program's window pointers into the fixture's base, so the tests can write
        // frmMain directly. The windows still belong to the program.
        static_cast<TFensterVerzeichnis&>(*this) = Programm->Fenster();
        DB = &Programm->DB();
        DB->Benutzerdatenbank().BenutzerAnlegen("Anna", PasswortDigest(QString()));
        ASSERT_TRUE(Programm->Sitzung().BenutzerWaehlen("Anna"));
        // The words give the review something to ask and the management list a first row, which
        // the way to the edit window selects.
        for (const auto& [bekannt, fremd] : {std::pair{"Haus", "house"}, {"Baum", "tree"}, {"Hund", "dog"}})
            DB->VokabelHinzufuegen(TVokabel(0, "Englisch", "Nomen", bekannt, fremd, DB->Einstellungen.get()));
        CsvDatei = (Umgebung.Wurzel / "woerter.csv").string();
        DateiSchreiben(CsvDatei, "Latein;Nomen;Baum;arbor;1;05-03-2012;06-03-2012\r\n");
        // Set directly, so that the tests begin in the main window without passing through the
        // login.
        Programm->Sitzung().Angemeldet = true;
        frmMain->show();
        Aktivieren(*frmMain);
        Skript.BeiModal = [this](QDialog& fenster) { return Modal(fenster); };
    }

    // Runs even when an assertion in SetUp failed, so Programm may be null. Work still going on in
    // the background is waited for before the program it belongs to is destroyed.
    void TearDown() override {
        if (Programm)
            Programm->Sitzung().Sicherungen.Abwarten();
        Programm.reset();
        SetProgrammEndeFunktion({});
    }

    // The window the user is headed for, what happens there, and the steps in the windows on the way.
    QDialog* Ziel = nullptr;
    std::function<void(QDialog&)> ImZiel;
    // The step for each window passed on the way to Ziel. Hin fills it anew for each target.
    std::map<QDialog*, std::function<void()>> Unterwegs;

    // Picks the step by the window's address: the target runs ImZiel, a window on the way its own
    // step. Any other dialog is answered with Rejected and never opened, because nobody would be
    // there to close it and its loop would not return.
    int Modal(QDialog& fenster) {
        std::function<void()> schritt;
        if (&fenster == Ziel)
            schritt = [this, &fenster] { ImZiel(fenster); };
        else if (auto weg = Unterwegs.find(&fenster); weg != Unterwegs.end())
            schritt = weg->second;
        else
            return QDialog::Rejected;
        // Must be queued before exec(), which blocks until the dialog closes; the timer then fires
        // inside the dialog's own loop. If a click in the step opens another modal window, Modal
        // is entered again from within this one.
        QTimer::singleShot(0, &fenster, [&fenster, schritt] {
            Aktivieren(fenster);
            // A user sees the window's rows and lists before acting on them.
            for (THintergrundLeser* leser : fenster.findChildren<THintergrundLeser*>())
                leser->Abwarten();
            schritt();
            // A window the step left open is closed, so that its loop returns.
            if (fenster.isVisible())
                fenster.close();
        });
        return fenster.exec();
    }

    // Opens the window from the main window as a user would, and runs imFenster inside it.
    void Hin(QDialog* ziel, std::function<void(QDialog&)> imFenster) {
        // Target and steps are replaced on each call. Steps left from an earlier target would
        // otherwise still run: after the edit window, a leftover step for frmVerwaltung would be
        // out of date for the next route.
        Ziel = ziel;
        ImZiel = std::move(imFenster);
        Unterwegs.clear();
        // The button in the main window that starts the way to each target. Windows reached
        // through another share its button: frmVokabelBearbeiten starts with btnVerwaltung, and
        // the step for frmVerwaltung below goes on from there.
        const std::map<QDialog*, QPushButton*> knoepfe = {
            {frmVorAbfrage, frmMain->btnAbfrage},
            {frmAbfrage, frmMain->btnAbfrage},
            {frmEingabe, frmMain->btnEingabe},
            {frmStatistik, frmMain->btnStatistik},
            {frmVorVokabeltest, frmMain->btnVokabeltest},
            {frmEinstellungen, frmMain->btnEinstellungen},
            {frmExport, frmMain->btnExport},
            {frmImport, frmMain->btnImport},
            {frmImportVorschau, frmMain->btnImport},
            {frmVerwaltung, frmMain->btnVerwaltung},
            {frmVokabelBearbeiten, frmMain->btnVerwaltung},
        };
        if (ziel == frmAbfrage)
            Unterwegs[frmVorAbfrage] = [this] { frmVorAbfrage->Button2->click(); };
        if (ziel == frmVokabelBearbeiten)
            Unterwegs[frmVerwaltung] = [this] {
                // The row exists by now, because Modal waits for the window's background readers
                // before it runs the step.
                frmVerwaltung->strgrdListe->selectRow(0);
                frmVerwaltung->btnVokabelAendern->click();
            };
        if (ziel == frmImportVorschau)
            Unterwegs[frmImport] = [this] {
                frmImport->Dateiedt->setText(QString::fromStdString(CsvDatei));
                Programm->Sitzung().Sicherungen.Abwarten(); // the file is read off the windows' thread
                frmImport->btnVorschau->click();
                Programm->Sitzung().Sicherungen.Abwarten(); // the preview is made off the windows' thread
            };
        // A target missing from the table fails here with a message; at() below would throw
        // instead.
        ASSERT_EQ(knoepfe.count(ziel), 1u);
        // The modal loops run inside this click, so imFenster is over when Hin returns and may
        // capture the caller's locals by reference. If the target never opens, imFenster does not
        // run and Hin reports nothing, so callers keep a flag of their own.
        knoepfe.at(ziel)->click();
        EreignisseAbarbeiten();
    }

    // What the main window's due line says is what a fresh count says.
    void FaelligkeitsZeileStimmt() {
        // Read before the refresh, which overwrites the line. If a window changed the number of
        // due words without updating the main window, the two texts differ.
        const QString gezeigt = Faelligkeit(*frmMain);
        frmMain->FaelligeAnzeigen();
        EXPECT_EQ(gezeigt, Faelligkeit(*frmMain));
    }

    // The right answer typed, Tab to "Richtige Antwort:", Return: judged right at once.
    QWidget* RichtigBeantwortet() {
        // Takes the answer from the word being asked, so it does not matter which of the words the
        // review begins with.
        Tippen(frmAbfrage->mmoAntwort, QString::fromStdString(frmAbfrage->AktuelleVokabel()->Fremd));
        QTest::keyClick(frmAbfrage->mmoAntwort, Qt::Key_Tab);
        QTest::keyClick(frmAbfrage->mmoRichtig, Qt::Key_Return);
        EXPECT_TRUE(frmAbfrage->btnWeiter->hasFocus());
        return frmAbfrage->mmoAntwort;
    }

    // Saves one complete entry and checks the counter. The subject box is returned as the field
    // whose text must outlast Escape, although this window is expected to close.
    QWidget* EingabeGespeichert() {
        Tippen(frmEingabe->cbbFach, QStringLiteral("Latein"));
        Tippen(frmEingabe->cbbKategorie, QStringLiteral("Nomen"));
        Tippen(frmEingabe->mmoBekannt, QStringLiteral("Bär"));
        Tippen(frmEingabe->mmoFremd, QStringLiteral("ursus"));
        frmEingabe->btnSpeichern->click();
        EXPECT_EQ(frmEingabe->lblZaehler->text(), QStringLiteral("(1)"));
        return frmEingabe->cbbFach;
    }

    // F1 in the window, then "Über Lernquirl" clicked in the help window while the window's loop runs.
    void HilfePruefen(QWidget& fenster, const QString& seite) {
        Taste(fenster, Qt::Key_F1);
        TfrmHilfe* hilfe = Hilfefenster();
        ASSERT_NE(hilfe, nullptr);
        EXPECT_TRUE(hilfe->isVisible());
        // A modal window blocks the windows that are not its children. With any other parent the
        // help window would be visible but would not take the user's clicks.
        EXPECT_EQ(hilfe->parentWidget(), &fenster);
        EXPECT_EQ(hilfe->txtHilfe->source(), HilfeSeite(seite));
        // The address alone does not show that the page has content, so its title and a sentence
        // from its text are checked as well.
        EXPECT_FALSE(hilfe->txtHilfe->documentTitle().isEmpty());
        EXPECT_EQ(hilfe->windowTitle(), QStringLiteral("Hilfe - ") + hilfe->txtHilfe->documentTitle());
        EXPECT_TRUE(hilfe->txtHilfe->toPlainText().contains(QStringLiteral("F1: diese Hilfe.")));
        QTest::mouseClick(hilfe->btnUeber, Qt::LeftButton);
        EXPECT_EQ(hilfe->txtHilfe->source(), UeberSeite);
        EXPECT_TRUE(hilfe->txtHilfe->toPlainText().contains(
            QStringLiteral("Datenordner: ") + QString::fromStdString(DB->Einstellungen->Speicherpfad)));
        // Closed so that the check of the next window does not find this one still open.
        hilfe->close();
    }
};

TEST_F(TastenTest, EscapeVerliertNieGetipptesUndLaesstDieFaelligkeitsZeileStimmen) {
    struct TFall {
        const char* Name;
        QDialog* Fenster;
        // What the user does before Escape; the field whose text must stay, or null.
        std::function<QWidget*(QDialog&)> Vorher;
        // True if a single Escape must close the window, false if it must stay open.
        bool Schliesst;
    };
    auto nichts = [](QDialog&) -> QWidget* { return nullptr; };
    // Builds the step for a case: it types the text when the window is open, not when the table is
    // made, and returns the field for the comparison.
    auto tippen = [](QWidget* feld, const char* text) {
        return [feld, text](QDialog&) {
            Tippen(feld, QString::fromUtf8(text));
            return feld;
        };
    };
    // The cases share one program and one store and run in this order, so what one saves is there
    // for the next. "entry, saved", for example, adds a word that is counted after the loop.
    const TFall faelle[] = {
        {"review set-up", frmVorAbfrage, nichts, true},
        {"review, nothing typed", frmAbfrage, nichts, true},
        {"review, answer typed, not revealed", frmAbfrage, tippen(frmAbfrage->mmoAntwort, "hou"), false},
        {"review, answer revealed and judged", frmAbfrage, [this](QDialog&) { return RichtigBeantwortet(); },
         true},
        {"entry, nothing typed", frmEingabe, nichts, true},
        {"entry, subject typed", frmEingabe, tippen(frmEingabe->cbbFach, "Französisch"), false},
        {"entry, subject and known text typed", frmEingabe,
         [this](QDialog&) {
             Tippen(frmEingabe->cbbFach, QStringLiteral("Latein"));
             Tippen(frmEingabe->mmoBekannt, QStringLiteral("Bär"));
             return static_cast<QWidget*>(frmEingabe->mmoBekannt);
         },
         false},
        {"entry, saved", frmEingabe, [this](QDialog&) { return EingabeGespeichert(); }, true},
        {"statistics", frmStatistik, nichts, true},
        {"test set-up", frmVorVokabeltest, nichts, true},
        {"settings, unchanged", frmEinstellungen, nichts, true},
        {"settings, interval typed", frmEinstellungen, tippen(frmEinstellungen->edtKartei2, "0"), false},
        {"settings, other place chosen", frmEinstellungen,
         [this](QDialog&) {
             // No text was typed, so there is no field to compare; the case checks only that the
             // window stays open.
             frmEinstellungen->rbProgrammverzeichnis->click();
             return nullptr;
         },
         false},
        {"management, unchanged", frmVerwaltung, nichts, true},
        {"management, subject typed", frmVerwaltung, tippen(frmVerwaltung->cbbFach, "Latein"), false},
        {"edit, unchanged", frmVokabelBearbeiten, nichts, true},
        {"edit, foreign text typed", frmVokabelBearbeiten, tippen(frmVokabelBearbeiten->mmoFremd, "s"),
         false},
        {"edit, foreign text emptied", frmVokabelBearbeiten,
         [this](QDialog&) {
             // Unlike a typed letter, an emptied field does not hold the window: Escape closes it,
             // and the query after the loop checks that no empty foreign text was stored.
             frmVokabelBearbeiten->mmoFremd->clear();
             return nullptr;
         },
         true},
        {"export", frmExport, nichts, true},
        {"import, untouched", frmImport, nichts, true},
        {"import, file name typed", frmImport, tippen(frmImport->Dateiedt, "/tmp/wörter.csv"), false},
        {"import preview", frmImportVorschau, nichts, true},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        bool erreicht = false, geschlossen = false;
        // Brings the due line up to date first, so that a wrong line afterwards comes from this
        // case.
        frmMain->FaelligeAnzeigen();
        Hin(fall.Fenster, [&](QDialog& fenster) {
            erreicht = true;
            QWidget* feld = fall.Vorher(fenster);
            const QString text = feld ? Text(feld) : QString();
            Taste(fenster, Qt::Key_Escape);
            // Must be read inside the step, because Modal closes a window that is still open as
            // soon as the step returns.
            geschlossen = !fenster.isVisible();
            if (feld) {
                EXPECT_EQ(Text(feld), text);
            }
        });
        // Without this flag a window that never opened would pass the cases that expect it to stay
        // open, since geschlossen would still be false.
        EXPECT_TRUE(erreicht);
        EXPECT_EQ(geschlossen, fall.Schliesst);
        EXPECT_TRUE(frmMain->isVisible());
        FaelligkeitsZeileStimmt();
    }
    // What "entry, saved" and "edit, foreign text emptied" left in the store.
    EXPECT_EQ(DB->GibAnzahl("SELECT * FROM <benutzer> WHERE Bekannt = 'Bär'"), 1);
    EXPECT_EQ(DB->GibAnzahl("SELECT * FROM <benutzer> WHERE Fremd = ''"), 0);
    EXPECT_EQ(Enden, 0);
}

TEST_F(TastenTest, EscapeImHauptfensterTutNichtsUndBeendetInDerAnmeldungDasProgramm) {
    Taste(*frmMain, Qt::Key_Escape);
    EXPECT_TRUE(frmMain->isVisible());
    EXPECT_EQ(Enden, 0);

    // Shown without a modal loop, so the test acts on it directly and not through Hin.
    frmBenutzerWahl->show();
    Aktivieren(*frmBenutzerWahl);
    // Typed text does not hold this window, unlike the entry window: Escape closes it and calls
    // the program-end function exactly once.
    Tippen(frmBenutzerWahl->cbbBenutzer, QStringLiteral("Neu"));
    Taste(*frmBenutzerWahl, Qt::Key_Escape);
    EXPECT_FALSE(frmBenutzerWahl->isVisible());
    EXPECT_EQ(Enden, 1);
}

TEST_F(TastenTest, F1ZeigtInJedemFensterSeineSeite) {
    const std::pair<QDialog*, const char*> fenster[] = {
        {frmVorAbfrage, "vorabfrage"},
        {frmAbfrage, "abfrage"},
        {frmEingabe, "eingabe"},
        {frmStatistik, "statistik"},
        {frmVorVokabeltest, "vorvokabeltest"},
        {frmEinstellungen, "einstellungen"},
        {frmExport, "export"},
        {frmImport, "import"},
        {frmImportVorschau, "vorschau"},
        {frmVerwaltung, "verwaltung"},
        {frmVokabelBearbeiten, "bearbeiten"},
    };
    for (const auto& [ziel, seite] : fenster) {
        SCOPED_TRACE(seite);
        bool gezeigt = false;
        // The lambda gets its own QString under the same name; C++17 does not let a lambda capture
        // a structured binding itself.
        Hin(ziel, [&, seite = QString::fromUtf8(seite)](QDialog& f) {
            gezeigt = true;
            HilfePruefen(f, seite);
        });
        EXPECT_TRUE(gezeigt);
    }
    {
        SCOPED_TRACE("hauptfenster");
        Aktivieren(*frmMain);
        // The main window and the login are not targets of Hin, so both are activated and checked
        // directly.
        HilfePruefen(*frmMain, QStringLiteral("hauptfenster"));
    }
    {
        SCOPED_TRACE("anmeldung");
        frmBenutzerWahl->show();
        Aktivieren(*frmBenutzerWahl);
        HilfePruefen(*frmBenutzerWahl, QStringLiteral("anmeldung"));
    }
}

// The two windows opened from other dialogs: their help page, and Escape as their way back.
TEST_F(TastenTest, LernverlaufUndSicherungenZeigenIhreSeiteUndGehenMitEscapeZurueck) {
    // Created here with the main window as parent and shown without a modal loop, since Hin has no
    // way to them.
    const std::pair<QDialog*, const char*> fenster[] = {
        {new TfrmLernverlauf(Programm->Sitzung(), frmMain), "lernverlauf"},
        {new TfrmSicherungen(Programm->Sitzung(), frmMain), "sicherungen"},
    };
    for (const auto& [ziel, seite] : fenster) {
        SCOPED_TRACE(seite);
        ziel->show();
        Aktivieren(*ziel);
        HilfePruefen(*ziel, QString::fromUtf8(seite));
        // The help window was active until it closed; without this, Escape might not reach the
        // window under test.
        Aktivieren(*ziel);
        Taste(*ziel, Qt::Key_Escape);
        EXPECT_FALSE(ziel->isVisible());
        // Deleted while the session passed to it still exists. Qt takes it off its parent's list,
        // so the main window does not delete it a second time.
        delete ziel;
    }
}

TEST_F(TastenTest, ErsteHinweiseFuerNeueBenutzerUndZumAufdecken) {
    // Nobody registered yet: the user box is empty and its placeholder says what to do, in full.
    DB->Benutzerdatenbank().BenutzerLoeschen("Anna");
    // Shown only after the last user is deleted, so that the box has no name to offer.
    frmBenutzerWahl->show();
    Aktivieren(*frmBenutzerWahl);
    const QLineEdit& zeile = *frmBenutzerWahl->cbbBenutzer->lineEdit();
    EXPECT_TRUE(zeile.text().isEmpty());
    EXPECT_TRUE(zeile.placeholderText().contains(QStringLiteral("Namen")));
    EXPECT_LE(zeile.fontMetrics().horizontalAdvance(zeile.placeholderText()),
              zeile.contentsRect().width() - 4);

    // Both the heading and the field must name the key, so the hint appears whichever of the two
    // the mouse rests on.
    for (const QWidget* control :
         {static_cast<QWidget*>(frmAbfrage->Label3), static_cast<QWidget*>(frmAbfrage->mmoRichtig)})
        EXPECT_TRUE(control->toolTip().contains(QStringLiteral("Return")))
            << control->toolTip().toStdString();
}

} // namespace
