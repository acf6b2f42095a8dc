// SPDX-License-Identifier: GPL-3.0-or-later
// The login and the main window, offscreen against a real database in a folder of its own: creating,
// deleting and choosing users, the password digest, the due line, logging out and in, one login per user
// and data file, what ends the program and when the settings are written, and a start that meets a broken
// store.
#include "store/uBenutzer.h"
#include "store/uIniDatei.h"
#include "store/uSqlite.h"
#include "store/uUtils.h"
#include "store/uVokabelDatenbank.h"
#include "store/uVokabeln.h"
#include "tests/store_ohneSchreibrecht.h"
#include "tests/support/uFensterTest.h"
#include "tests/support/uSkript.h"
#include "tests/support/uTestUmgebung.h"
#include "trainer/uAbfrage.h"
#include "trainer/uAnmeldeSperre.h"
#include "trainer/uBenutzerWahl.h"
#include "trainer/uEingabe.h"
#include "trainer/uEinstellungen.h"
#include "trainer/uExport.h"
#include "trainer/uFenster.h"
#include "trainer/uImport.h"
#include "trainer/uImportVorschau.h"
#include "trainer/uLernverlauf.h"
#include "trainer/uMain.h"
#include "trainer/uSicherungFenster.h"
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
#include <QLockFile>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The tests work on three levels. LoginTest builds a program with just the main window and the
// login, the LoginSperre tests use the user lock without any window, and the LoginStart tests go
// through ProgrammStarten. Input travels from the login's fields through its button handlers into
// the user registry, the session and the vocabulary database, and the checks read it back there.
// TSkript stands in for message boxes and modal windows, so answers and hooks have to be set
// before the step that asks for them. LeerDigest is the MD5 of no bytes and serves for users
// without a password.
const std::string LeerDigest = "d41d8cd98f00b204e9800998ecf8427e";

// The user-visible order in which Tab walks through the given controls, starting at the first.
std::vector<QWidget*> TabFolge(const std::vector<QWidget*>& controls) {
    std::vector<QWidget*> folge{controls.front()};
    // The focus chain is a ring through all widgets of the window, so the walk ends when it is
    // back at the first control. Widgets that were not asked for are skipped; a control outside
    // the ring is missing from the result and makes the comparison fail.
    for (QWidget* w = controls.front()->nextInFocusChain(); w != controls.front(); w = w->nextInFocusChain())
        if (std::find(controls.begin(), controls.end(), w) != controls.end())
            folge.push_back(w);
    return folge;
}

// Adds equal entries that differ only in what the caller sets: number, Kartei and due date.
void VokabelnAnlegen(TVokabelDatenbank& db, const std::string& benutzer, int anzahl, int kartei,
                     double abfragedatum) {
    // The user chosen here stays the current one after the function returns. Some tests rely on
    // that and read the due line without choosing the user again.
    db.SetBenutzer(benutzer);
    for (int i = 0; i < anzahl; ++i) {
        TVokabel vokabel(0, "Fach", "Kategorie", "Haus", "house", kartei, TestHeute, abfragedatum,
                         db.Einstellungen.get());
        db.VokabelHinzufuegen(vokabel);
    }
}

// The program on its own database in a fresh folder, with the main window and the login alone.
class LoginTest : public ::testing::Test {
protected:
    // Declared before Programm so that it is destroyed after it: the program works on files in
    // this folder.
    TTestUmgebung Umgebung;
    TSkript Skript;
    int Enden = 0; // how often the program's end was asked for
    // Owns the database and the session to which the raw pointers below lead. Those pointers are
    // good only until Programm is reset, and a test that ends the program early must not use them
    // afterwards.
    std::unique_ptr<TProgramm> Programm;
    TfrmMain* frmMain = nullptr;
    TfrmBenutzerWahl* frmBenutzerWahl = nullptr;
    TVokabelDatenbank* VokabelDB = nullptr;
    TEinstellungen* Einstellungen = nullptr;

    void SetUp() override {
        // Replaces the real end of the program with a counter, so that a test can ask for the end
        // without stopping the test run. It is installed before the program exists, so no request
        // can slip past it.
        SetProgrammEndeFunktion([this] { ++Enden; });
        Programm = std::make_unique<TProgramm>(Umgebung.Programmpfad);
        TFensterVerzeichnis& fenster = Programm->Fenster();
        // The main window comes first because the login's constructor takes it. Both are entered
        // in the window directory as well, which is where other parts of the program look them up.
        frmMain = fenster.frmMain = new TfrmMain(Sitzung());
        frmBenutzerWahl = fenster.frmBenutzerWahl = new TfrmBenutzerWahl(Sitzung(), frmMain);
        VokabelDB = &Programm->DB();
        Einstellungen = &Sitzung().Einstellungen;
    }
    void TearDown() override {
        // The program goes first, while the counter is still installed. Then the function is
        // cleared, because it holds a pointer to this fixture and must not outlive it.
        Programm.reset();
        SetProgrammEndeFunktion({});
    }

    TSitzung& Sitzung() { return Programm->Sitzung(); }
    TfrmBenutzerWahl& Wahl() { return *frmBenutzerWahl; }
    TBenutzerDatenbank& Registry() { return VokabelDB->Benutzerdatenbank(); }
    // The member hides the free function of the same name, so the call inside needs the leading ::
    // to reach it.
    void VokabelnAnlegen(const std::string& benutzer, int anzahl, int kartei, double abfragedatum) {
        ::VokabelnAnlegen(*VokabelDB, benutzer, anzahl, kartei, abfragedatum);
    }
    // A user is deleted once the backup before it is made.
    void SicherungenAbwarten() { Sitzung().Sicherungen.Abwarten(); }

    // Only fills the two fields; nothing is submitted. Tests use it to look at the state of the
    // buttons before they act.
    void Eingeben(const QString& name, const QString& passwort) {
        Wahl().cbbBenutzer->setEditText(name);
        Wahl().edtPasswort->setText(passwort);
    }
    void Anlegen(const QString& name, const QString& passwort) {
        Eingeben(name, passwort);
        // The answer must be waiting before the handler runs, because the question is asked inside
        // it. Without a scripted answer the box counts as answered with "Nein" and no user is
        // made.
        Skript.Antworten.push_back(TAntwort::Ja);
        Wahl().btnNeuClick();
    }
    QStringList Liste() {
        QStringList namen;
        for (int i = 0; i < Wahl().cbbBenutzer->count(); ++i)
            namen << Wahl().cbbBenutzer->itemText(i);
        return namen;
    }
    // The login, when it is shown modally, chooses this user.
    void BeimLoginWaehlen(const QString& name, const QString& passwort = {}) {
        // Name and password are captured by value, since the hook runs later, when this function
        // has returned. It also checks that the main window is hidden during the login and that
        // showing the login empties the password. The dialog's result is returned as the result of
        // the modal call.
        Skript.BeiModal = [this, name, passwort](QDialog& fenster) {
            EXPECT_EQ(&fenster, frmBenutzerWahl);
            EXPECT_FALSE(frmMain->isVisible());
            fenster.show();
            EXPECT_EQ(Wahl().edtPasswort->text(), QString());
            Eingeben(name, passwort);
            Wahl().btnWeiterClick();
            return fenster.result();
        };
    }
    // Reads the file from disk on each call, so tests can tell a setting that changed in memory
    // from one that has been written.
    std::string Einstellungsdatei() { return DateiLesen(Umgebung.BenutzerOrdner() / EinstellungsDateiName); }
};

// Pins down the layout. Equal minimum and maximum sizes mean the window cannot be resized, so
// fixed coordinates are enough.
TEST_F(LoginTest, HauptfensterHatSeineControls) {
    TfrmMain& f = *frmMain;
    EXPECT_EQ(f.windowTitle(), "Lernquirl II");
    EXPECT_EQ(f.minimumSize(), QSize(497, 409));
    EXPECT_EQ(f.maximumSize(), QSize(497, 409));
    EXPECT_EQ(f.lblFaellig->text(), "Fälligkeit...");
    EXPECT_EQ(f.lblFaellig->pos(), QPoint(16, 40));
    struct Zeile {
        QWidget* control;
        QString text;
        QRect lage;
    };
    const std::vector<Zeile> tabelle = {
        {f.Label9, "Lernquirl II", {8, 6, 183, 23}},
        {f.btnAbfrage, "Abfrage", {8, 64, 480, 40}},
        {f.btnEingabe, "Eingabe", {8, 112, 480, 40}},
        {f.btnVokabeltest, "Vokabeltest", {8, 160, 480, 40}},
        {f.btnVerwaltung, "Verwaltung", {8, 216, 480, 40}},
        {f.btnStatistik, "Statistik", {8, 264, 232, 40}},
        {f.btnEinstellungen, "Einstellungen", {256, 264, 232, 40}},
        {f.btnImport, "Import", {8, 312, 232, 40}},
        {f.btnExport, "Export", {256, 312, 232, 40}},
        {f.btnAbmelden, "<= Benutzer wechseln", {256, 360, 232, 40}},
    };
    for (const Zeile& z : tabelle) {
        SCOPED_TRACE(z.text.toStdString());
        // The table mixes a label with buttons. The cast gives null for the label, and the text is
        // then read as a label's.
        auto* knopf = qobject_cast<QPushButton*>(z.control);
        EXPECT_EQ(knopf ? knopf->text() : qobject_cast<QLabel*>(z.control)->text(), z.text);
        EXPECT_EQ(z.control->geometry(), z.lage);
        EXPECT_TRUE(z.control->toolTip().isEmpty());
    }
    EXPECT_TRUE(f.Label9->font().bold());
    EXPECT_EQ(f.Label9->font().pixelSize(), 19);
    EXPECT_EQ(f.Label9->font().family(), "Sans");
    // The Tab order differs from the order on screen: after "Eingabe" it goes to "Statistik" and
    // "Verwaltung" and only then to "Vokabeltest", although that button stands directly below
    // "Eingabe".
    const std::vector<QWidget*> tab = {f.btnAbfrage,    f.btnEingabe,     f.btnStatistik,
                                       f.btnVerwaltung, f.btnVokabeltest, f.btnEinstellungen,
                                       f.btnImport,     f.btnExport,      f.btnAbmelden};
    EXPECT_EQ(TabFolge(tab), tab);
}

// Checks position, text and hint of the controls, and that the login is a top-level window
// although it is constructed with the main window.
TEST_F(LoginTest, LoginHatSeineControls) {
    TfrmBenutzerWahl& w = Wahl();
    EXPECT_EQ(w.windowTitle(), "Lernquirl - Benutzer wählen");
    EXPECT_EQ(w.minimumSize(), QSize(294, 290));
    EXPECT_EQ(w.maximumSize(), QSize(294, 290));
    EXPECT_EQ(w.parentWidget(), nullptr); // its own task-bar button
    struct Zeile {
        QWidget* control;
        QRect lage;
        QString hinweis;
    };
    const std::vector<Zeile> tabelle = {
        {w.Label9, {8, 8, 183, 23}, ""},
        {w.cbbBenutzer, {96, 72, 188, 27}, "Benutzernamen aus der Liste wählen oder einen neuen angeben."},
        {w.edtPasswort, {96, 104, 188, 20}, "Das Passwort ist optional."},
        {w.btnWeiter,
         {184, 128, 100, 40},
         "Geben Sie die Benutzerdaten an und drücken Sie auf \"Weiter\" um das Programm zu starten."},
        {w.btnNeu,
         {16, 176, 128, 40},
         "Geben Sie einen Benutzernamen und ein Passwort in die Eingabefelder ein und drücken Sie auf "
         "\"Benutzer "
         "anlegen\" um einen neuen Benutzer zu erstellen."},
        {w.btnLoeschen,
         {156, 176, 128, 40},
         "Geben Sie den Benutzernamen in das Eingabefeld ein und drücken Sie \"Benutzer löschen\" um den "
         "Benutzer "
         "zu löschen."},
        {w.btnBeenden, {16, 240, 268, 40}, "Beendet das Programm"},
    };
    for (const Zeile& z : tabelle) {
        SCOPED_TRACE(z.hinweis.toStdString());
        EXPECT_EQ(z.control->geometry(), z.lage);
        EXPECT_EQ(z.control->toolTip(), z.hinweis);
    }
    EXPECT_EQ(w.Label1->text(), "Benutzer:");
    EXPECT_EQ(w.Label1->pos(), QPoint(16, 78));
    EXPECT_EQ(w.Label2->text(), "Passwort:");
    EXPECT_EQ(w.Label2->pos(), QPoint(16, 111));
    EXPECT_EQ(w.btnWeiter->text(), "Weiter =>");
    EXPECT_EQ(w.btnNeu->text(), "Benutzer anlegen");
    EXPECT_EQ(w.btnLoeschen->text(), "Benutzer löschen");
    EXPECT_EQ(w.btnBeenden->text(), "Beenden");
    EXPECT_TRUE(w.cbbBenutzer->isEditable());
    EXPECT_EQ(w.edtPasswort->echoMode(), QLineEdit::Password);
    // The style is applied to a widget only when it is polished. Doing that first makes sure the
    // hint below is answered by the style that is really used for the password character.
    w.edtPasswort->ensurePolished();
    EXPECT_EQ(
        w.edtPasswort->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, w.edtPasswort),
        '*');
    w.show();
    // The password field's hint is never shown, the buttons' hints are.
    for (QWidget* control : {static_cast<QWidget*>(w.edtPasswort), static_cast<QWidget*>(w.btnBeenden)}) {
        // The help event is sent directly, which spares the test from waiting for the mouse to
        // rest. The password field has a hint text set but must not show it, whereas the button
        // must show its own.
        QHelpEvent hinweis(QEvent::ToolTip, QPoint(2, 2), control->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(control, &hinweis);
        EXPECT_EQ(QToolTip::isVisible(), control == w.btnBeenden);
        QToolTip::hideText();
    }
    const std::vector<QWidget*> tab = {w.cbbBenutzer, w.edtPasswort, w.btnWeiter,
                                       w.btnNeu,      w.btnLoeschen, w.btnBeenden};
    EXPECT_EQ(TabFolge(tab), tab);
    // An editable combo box contains a line edit of its own, so the focus may be reported for
    // either of them. Both mean that the user can start typing the name.
    EXPECT_TRUE(w.focusWidget() == w.cbbBenutzer || w.cbbBenutzer->isAncestorOf(w.focusWidget()));
}

// " a " has a digest that includes its blanks, and the ö in "Passwört" is hashed as its two UTF-8
// bytes. Digests are stored with the users, so another encoding or any trimming would lock out
// those with such passwords.
TEST(LoginDigest, Md5UeberDieUtf8BytesOhneTrimmen) {
    const std::vector<std::pair<QString, std::string>> tabelle = {
        {"", LeerDigest},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {" a ", "e49736f09a17efd3daec360132426f43"},
        {"Passwört", "f8686e51d883b93aa859e7106f881176"},
    };
    for (const auto& [passwort, digest] : tabelle)
        EXPECT_EQ(PasswortDigest(passwort), digest) << passwort.toStdString();
}

// A fresh folder has no users, so there is nothing to choose and "Weiter" stays locked. Once Anna
// exists she is selected, and the empty password matches her stored digest, which unlocks the
// button at once.
TEST_F(LoginTest, ErsterBenutzerOhnePasswortImFrischenOrdner) {
    Wahl().show();
    EXPECT_EQ(Wahl().cbbBenutzer->count(), 0);
    EXPECT_EQ(Wahl().cbbBenutzer->currentText(), "");
    EXPECT_FALSE(Wahl().btnWeiter->isEnabled());

    Anlegen("Anna", "");
    ASSERT_EQ(Skript.Meldungen.size(), 1u);
    EXPECT_EQ(Skript.Meldungen[0].Text, "Soll ein neuer Benutzer angelegt werden?");
    EXPECT_EQ(Skript.Meldungen[0].Titel, "Benutzer anlegen?");
    EXPECT_EQ(Skript.Meldungen[0].Symbol, TSymbol::Frage);
    EXPECT_EQ(Skript.Meldungen[0].Knoepfe, TKnoepfe::JaNein);
    EXPECT_EQ(Liste(), QStringList{"Anna"});
    EXPECT_EQ(Wahl().cbbBenutzer->currentText(), "Anna");
    EXPECT_TRUE(Registry().PasswortKorrekt("Anna", LeerDigest));
    EXPECT_TRUE(Wahl().btnWeiter->isEnabled());

    // One key makes the password wrong and deleting it makes it right again. The button therefore
    // follows each change of the field and not just its final state.
    QTest::keyClick(Wahl().edtPasswort, Qt::Key_A);
    EXPECT_FALSE(Wahl().btnWeiter->isEnabled());
    QTest::keyClick(Wahl().edtPasswort, Qt::Key_Backspace);
    EXPECT_TRUE(Wahl().btnWeiter->isEnabled());
}

// A user is created only for a new name and only after "Ja". Creating one does not log in: the
// session has no chosen user afterwards, and the database has no current one.
TEST_F(LoginTest, AnlegenNurNachJaUndNurFuerNeueNamen) {
    Registry().BenutzerAnlegen("Anna", LeerDigest);
    Wahl().show();

    Eingeben("Zora", "geheim");
    Wahl().btnNeuClick(); // unscripted: answered "Nein"
    EXPECT_EQ(Liste(), QStringList{"Anna"});

    Anlegen("Zora", "geheim");
    EXPECT_EQ(Liste(), (QStringList{"Anna", "Zora"}));
    // The list is filled again and the first name is selected, so a user who was just created
    // still has to be picked to log in.
    EXPECT_EQ(Wahl().cbbBenutzer->currentText(), "Anna"); // the first name, not the new one
    EXPECT_EQ(Wahl().edtPasswort->text(), "");
    EXPECT_TRUE(Registry().PasswortKorrekt("Zora", PasswortDigest("geheim")));
    EXPECT_FALSE(Sitzung().BenutzerGewaehlt);
    EXPECT_EQ(VokabelDB->AktuellerBenutzer, "");

    // An existing name, one that differs from it only in ASCII case, or an empty name: not even asked.
    Skript.Meldungen.clear();
    // These names are refused before any question, so no answers are scripted. The password check
    // after the loop shows that Zora's old password was not replaced by "anders".
    for (const char* name : {"Zora", "zora", "ZORA", ""}) {
        SCOPED_TRACE(name);
        Eingeben(name, "anders");
        Wahl().btnNeuClick();
    }
    EXPECT_TRUE(Skript.Meldungen.empty());
    EXPECT_EQ(Liste(), (QStringList{"Anna", "Zora"}));
    EXPECT_TRUE(Registry().PasswortKorrekt("Zora", PasswortDigest("geheim")));

    // Return in the user box lists nothing that the registry does not hold.
    Eingeben("Xaver", "");
    // An editable QComboBox by default adds the typed text to its list on Return. The window has
    // to suppress this, or the list would offer a user who does not exist.
    QTest::keyClick(Wahl().cbbBenutzer->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(Liste(), (QStringList{"Anna", "Zora"}));
}

// The table vok_Rest exists without a user named Rest. Creating that user must fail as a whole, or
// the new user would take over entries that belonged to someone else.
TEST_F(LoginTest, UebrigeTabelleGehtInDenFehlerberichtUndLegtNichtsAn) {
    {
        // A second connection of its own, closed at the end of the block, so that it holds nothing
        // open when the window works on the same database.
        uSqlite::TVerbindung andere(VokabelDB->Datenbankpfad);
        andere.Ausfuehren("CREATE TABLE vok_Rest (x)"); // left by a user deleted elsewhere
    }
    Wahl().show();
    Eingeben("Rest", "geheim");
    Skript.Antworten.push_back(TAntwort::Ja);
    QTest::mouseClick(Wahl().btnNeu, Qt::LeftButton);
    ASSERT_EQ(Skript.Fehlerberichte.size(), 1u);
    // Only the beginning is compared. The blank line at its end separates the fixed message from
    // whatever further details the report adds.
    EXPECT_TRUE(Skript.Fehlerberichte[0].startsWith(
        "Für diesen Namen besteht bereits eine Vokabeltabelle; der Benutzer wird nicht angelegt.\n\n"))
        << Skript.Fehlerberichte[0].toStdString();
    EXPECT_TRUE(Liste().isEmpty());
    EXPECT_FALSE(Registry().BenutzerExistiert("Rest"));
    EXPECT_EQ(Wahl().edtPasswort->text(), "geheim"); // the window stays as it was
}

// An editable combo box normally completes what is typed, so "Ann" would become Anna and "anna"
// could take on the stored spelling. Either would put a name in the box that the user did not
// type, so the text is checked after typing and again after Return or Tab.
TEST_F(LoginTest, NameBleibtWieGetippt) {
    Registry().BenutzerAnlegen("Anna", LeerDigest);
    Wahl().show();
    // Tab and the keyboard focus work properly only in the active window, so the test waits for
    // activation before it types.
    QApplication::setActiveWindow(&Wahl());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Wahl()));
    QLineEdit* feld = Wahl().cbbBenutzer->lineEdit();
    for (const auto& [getippt, taste] : {std::pair{"anna", Qt::Key_Return}, std::pair{"ANNA", Qt::Key_Tab},
                                         std::pair{"Ann", Qt::Key_Return}, std::pair{"Ann", Qt::Key_Tab}}) {
        SCOPED_TRACE(getippt);
        Wahl().cbbBenutzer->setFocus();
        feld->clear();
        // Real key presses are needed, because completion reacts to typing and would not be
        // triggered by setting the text.
        QTest::keyClicks(feld, QString::fromLatin1(getippt));
        EXPECT_EQ(Wahl().cbbBenutzer->currentText().toStdString(), getippt);
        QTest::keyClick(feld, taste);
        EXPECT_EQ(Wahl().cbbBenutzer->currentText().toStdString(), getippt);
        EXPECT_FALSE(Wahl().btnWeiter->isEnabled());
        EXPECT_TRUE(Wahl().isVisible());
    }
    // The last case has left "Ann" in the box. It can be created beside Anna, which shows that a
    // name that begins another one counts as new.
    Skript.Antworten.push_back(TAntwort::Ja);
    Wahl().btnNeuClick();
    EXPECT_TRUE(Registry().BenutzerExistiert("Ann"));
}

// Name and password must both match exactly: wrong capitals in either, a trailing blank in the
// name or an unknown user all fail. Nothing is reported; the button just stays locked.
TEST_F(LoginTest, FalschesPasswortOderFremderNameLaesstNichtHinein) {
    Registry().BenutzerAnlegen("Anna", PasswortDigest("geheim"));
    Wahl().show();
    EXPECT_FALSE(Wahl().btnWeiter->isEnabled()); // Anna is chosen, the field empty

    struct Fall {
        QString name, passwort;
    };
    for (const Fall& fall : {Fall{"Anna", "falsch"}, Fall{"Anna", "Geheim"}, Fall{"anna", "geheim"},
                             Fall{"Bert", "geheim"}, Fall{"Anna ", "geheim"}}) {
        SCOPED_TRACE((fall.name + "/" + fall.passwort).toStdString());
        Eingeben(fall.name, fall.passwort);
        EXPECT_FALSE(Wahl().btnWeiter->isEnabled());
        QTest::keyClick(Wahl().edtPasswort, Qt::Key_Return);
        // Calls the handler directly, although the button is disabled. The handler has to check
        // the password itself, since Return in the password field does not depend on the button
        // being clickable.
        Wahl().btnWeiterClick();
        EXPECT_TRUE(Wahl().isVisible());
        EXPECT_FALSE(Sitzung().BenutzerGewaehlt);
        EXPECT_EQ(VokabelDB->AktuellerBenutzer, "");
    }
    EXPECT_TRUE(Skript.Meldungen.empty());

    // Return in the password field logs in when the password is right.
    Eingeben("Anna", "geheim");
    EXPECT_TRUE(Wahl().btnWeiter->isEnabled());
    QTest::keyClick(Wahl().edtPasswort, Qt::Key_Return);
    EXPECT_FALSE(Wahl().isVisible());
    // Accepted is what a modal caller receives as the sign that a user was chosen, as opposed to a
    // login that was left.
    EXPECT_EQ(Wahl().result(), QDialog::Accepted);
    EXPECT_TRUE(Sitzung().BenutzerGewaehlt);
    EXPECT_EQ(VokabelDB->AktuellerBenutzer, "Anna");
    EXPECT_EQ(Enden, 0);
}

// Follows one overlong name through creating, logging in and deleting. All three have to shorten
// it in the same way, or the user could be created but never reached again by the name as typed.
TEST_F(LoginTest, ZuLangerNameMeldetSichGekuerztAn) {
    // 150 two-byte characters: the registry keeps the first 127 of them (254 bytes).
    const QString getippt = QString(150, QChar(u'ä'));
    // 150 characters of two bytes each make 300 bytes. The cut falls between characters: 127 of
    // them take 254 bytes, and a 128th would bring the name to 256.
    const QString gespeichert = QString(127, QChar(u'ä'));
    Wahl().show();
    Anlegen(getippt, "pw");
    EXPECT_EQ(Liste(), QStringList{gespeichert});

    // Typed in full again, the name logs in as the stored one.
    Eingeben(getippt, "pw");
    EXPECT_TRUE(Wahl().btnWeiter->isEnabled());
    Wahl().btnWeiterClick();
    EXPECT_TRUE(Sitzung().BenutzerGewaehlt);
    EXPECT_EQ(VokabelDB->AktuellerBenutzer, gespeichert.toStdString());

    Wahl().show();
    Eingeben(getippt, "pw");
    Skript.Antworten.push_back(TAntwort::Ja);
    Wahl().btnLoeschenClick();
    // The deletion follows the backup, so the list is complete only after waiting for it.
    SicherungenAbwarten();
    EXPECT_TRUE(Liste().isEmpty());
}

// Goes through the three outcomes: a wrong password does not even raise the question, "Nein"
// changes nothing, and "Ja" removes the user together with the vocabulary table.
TEST_F(LoginTest, LoeschenNurMitPasswortUndNachDerWarnung) {
    Registry().BenutzerAnlegen("Anna", LeerDigest);
    Registry().BenutzerAnlegen("Bert", PasswortDigest("pw"));
    VokabelnAnlegen("Bert", 2, 1, TestHeute);
    Wahl().show();

    Eingeben("Bert", "falsch");
    Wahl().btnLoeschenClick();
    EXPECT_TRUE(Skript.Meldungen.empty());

    Eingeben("Bert", "pw");
    Skript.Antworten.push_back(TAntwort::Nein);
    Wahl().btnLoeschenClick();
    ASSERT_EQ(Skript.Meldungen.size(), 1u);
    EXPECT_EQ(Skript.Meldungen[0].Text,
              "Wollen Sie den gewählten Benutzer wirklich löschen?\r\nWarnung: Die Daten "
              "können nach dem Löschen nicht wiederhergestellt werden!");
    EXPECT_EQ(Skript.Meldungen[0].Titel, "Benutzer löschen?");
    EXPECT_EQ(Skript.Meldungen[0].Symbol, TSymbol::Warnung);
    EXPECT_EQ(Skript.Meldungen[0].Knoepfe, TKnoepfe::JaNein);
    EXPECT_EQ(Liste(), (QStringList{"Anna", "Bert"}));
    // After "Nein" the password is still in the field, so the user need not enter it again to try
    // once more.
    EXPECT_EQ(Wahl().edtPasswort->text(), "pw");

    Skript.Antworten.push_back(TAntwort::Ja);
    Wahl().btnLoeschenClick();
    SicherungenAbwarten();
    EXPECT_EQ(Liste(), QStringList{"Anna"});
    EXPECT_FALSE(Registry().BenutzerExistiert("Bert"));
    EXPECT_EQ(Wahl().edtPasswort->text(), "");
    EXPECT_EQ(Wahl().cbbBenutzer->currentText(), "Anna");
    // Anna is selected after the deletion and has no password. The emptied field is therefore
    // right for her and the button is unlocked.
    EXPECT_TRUE(Wahl().btnWeiter->isEnabled());
    // A new Bert starts with an empty collection: the old table went with the user.
    ASSERT_TRUE(Registry().BenutzerAnlegen("Bert", LeerDigest));
    // The second Bert reads the table under the same name as the first. Were the two entries added
    // at the start still there, they would show up now.
    VokabelDB->SetBenutzer("Bert");
    EXPECT_TRUE(VokabelDB->GibAlleVokabeln().empty());
}

// An entry counts when its date is today or earlier and its Kartei is below 6. In "Zwoelf" 7
// overdue entries and 5 due today give 12; in "Eins" only one of four is due; in "Gelernt" all
// three are due by date but are in Kartei 6. The cases also cover the three wordings for none, one
// and several.
TEST_F(LoginTest, FaelligkeitszeileZaehltNurFaelligesUnterKartei6) {
    struct Bestand {
        int anzahl, kartei;
        double datum;
    };
    struct Fall {
        std::string benutzer;
        std::vector<Bestand> bestand;
        QString zeile;
    };
    const std::vector<Fall> faelle = {
        {"Null", {{1, 2, TestHeute + 1}}, "Heute sind keine Vokabeln fällig."},
        {"Eins", {{1, 1, TestHeute}, {3, 2, TestHeute + 3}}, "Heute ist 1 Vokabel fällig."},
        {"Zwoelf", {{7, 3, TestHeute - 5}, {5, 5, TestHeute}}, "Heute sind 12 Vokabeln fällig."},
        {"Gelernt", {{2, 6, TestHeute - 100}, {1, 6, TestHeute}}, "Heute sind keine Vokabeln fällig."},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.benutzer);
        Registry().BenutzerAnlegen(fall.benutzer, LeerDigest);
        // Adding the entries also makes this user the current one, which is the user the due line
        // is counted for.
        for (const Bestand& b : fall.bestand)
            VokabelnAnlegen(fall.benutzer, b.anzahl, b.kartei, b.datum);
        frmMain->FaelligeAnzeigen();
        EXPECT_EQ(Faelligkeit(*frmMain), fall.zeile);
        // The label has to be wide enough for whatever sentence it currently holds, or longer
        // numbers would be cut off.
        EXPECT_GE(frmMain->lblFaellig->width(), frmMain->lblFaellig->sizeHint().width());
    }
}

// Runs the whole cycle: showing the main window opens the login, the choice brings the main window
// up with that user's count, and "Benutzer wechseln" leads through the login again to Bert's
// count. The program's end must not be asked for along the way.
TEST_F(LoginTest, AnmeldenUndBenutzerWechseln) {
    Registry().BenutzerAnlegen("Anna", LeerDigest);
    Registry().BenutzerAnlegen("Bert", PasswortDigest("pw"));
    VokabelnAnlegen("Anna", 2, 1, TestHeute);
    VokabelnAnlegen("Bert", 1, 2, TestHeute - 1);

    // Has to be set before the main window is shown, because that is what opens the login.
    BeimLoginWaehlen("Anna");
    frmMain->show();
    // The login is opened from the event loop, so pending events must run before its result can be
    // checked.
    EreignisseAbarbeiten();
    ASSERT_EQ(Skript.ModalGeoeffnet.size(), 1u);
    EXPECT_TRUE(Sitzung().Angemeldet);
    EXPECT_TRUE(frmMain->isVisible());
    EXPECT_EQ(VokabelDB->AktuellerBenutzer, "Anna");
    EXPECT_EQ(Faelligkeit(*frmMain), "Heute sind 2 Vokabeln fällig.");

    // A leftover text would be taken for the next user's password. The hook of the next login
    // checks that the field is empty by then.
    Wahl().edtPasswort->setText("übrig"); // the login empties it when it is shown again
    BeimLoginWaehlen("Bert", "pw");
    QTest::mouseClick(frmMain->btnAbmelden, Qt::LeftButton);
    EreignisseAbarbeiten();
    EXPECT_EQ(Skript.ModalGeoeffnet.size(), 2u);
    EXPECT_TRUE(Sitzung().Angemeldet);
    EXPECT_TRUE(frmMain->isVisible());
    EXPECT_EQ(VokabelDB->AktuellerBenutzer, "Bert");
    EXPECT_EQ(Faelligkeit(*frmMain), "Heute ist 1 Vokabel fällig.");
    EXPECT_EQ(Enden, 0);
}

// A second TAnmeldeSperre plays another running trainer. While it holds Anna, the right password
// leads only to a message, and neither the session nor the database takes her over.
TEST_F(LoginTest, BereitsAngemeldeterBenutzerBleibtDraussen) {
    Registry().BenutzerAnlegen("Anna", LeerDigest);
    Registry().BenutzerAnlegen("Bert", LeerDigest);
    TAnmeldeSperre andererTrainer;
    ASSERT_EQ(andererTrainer.Nehmen(VokabelDB->Datenbankpfad, "Anna"), TSperrStand::Genommen);
    Wahl().show();

    // By "Weiter =>" and by Return in the password field: only the box, the login stays.
    Eingeben("Anna", "");
    ASSERT_TRUE(Wahl().btnWeiter->isEnabled());
    Wahl().btnWeiterClick();
    // The field keeps its content after the first message, so Return tries the same login again
    // and brings the second one.
    QTest::keyClick(Wahl().edtPasswort, Qt::Key_Return);
    ASSERT_EQ(Skript.Meldungen.size(), 2u);
    for (const TMeldungsAufruf& meldung : Skript.Meldungen) {
        EXPECT_EQ(meldung.Text, "Dieser Benutzer ist bereits angemeldet.");
        EXPECT_EQ(meldung.Titel, "Anmelden");
        EXPECT_EQ(meldung.Symbol, TSymbol::Information);
        EXPECT_EQ(meldung.Knoepfe, TKnoepfe::OK);
    }
    EXPECT_TRUE(Wahl().isVisible());
    EXPECT_FALSE(Sitzung().BenutzerGewaehlt);
    EXPECT_EQ(VokabelDB->AktuellerBenutzer, "");
    EXPECT_EQ(Wahl().cbbBenutzer->currentText(), "Anna");
    EXPECT_TRUE(Wahl().btnWeiter->isEnabled());
    EXPECT_EQ(Enden, 0);

    // Another user logs in beside the other trainer, and is then held against a third one.
    Eingeben("Bert", "");
    Wahl().btnWeiterClick();
    EXPECT_TRUE(Sitzung().BenutzerGewaehlt);
    EXPECT_EQ(VokabelDB->AktuellerBenutzer, "Bert");
    EXPECT_EQ(Skript.Meldungen.size(), 2u);
    // Shows that the login really holds Bert's lock and did not just find it free when it checked.
    TAnmeldeSperre dritterTrainer;
    EXPECT_EQ(dritterTrainer.Nehmen(VokabelDB->Datenbankpfad, "Bert"), TSperrStand::Vergeben);
}

// The lock can be neither taken nor found to be held, a third outcome besides success and refusal.
// The user is let in with a warning that names the path, since otherwise nobody could log in as
// Anna while the obstacle is there.
TEST_F(LoginTest, EtwasAnDerStelleDerSperreLaesstMitHinweisHinein) {
    // A folder at the path can be neither locked nor removed, and its age tells nothing.
    Registry().BenutzerAnlegen("Anna", LeerDigest);
    const std::string pfad = SperrDateiPfad(VokabelDB->Datenbankpfad, "Anna");
    std::filesystem::create_directory(pfad);
    Wahl().show();
    Eingeben("Anna", "");
    Wahl().btnWeiterClick();

    ASSERT_EQ(Skript.Meldungen.size(), 1u);
    const TMeldungsAufruf& meldung = Skript.Meldungen.front();
    EXPECT_TRUE(meldung.Text.contains("\n\n" + QString::fromStdString(pfad) + "\n\n"))
        << meldung.Text.toStdString();
    EXPECT_TRUE(meldung.Text.contains("trotzdem angemeldet")) << meldung.Text.toStdString();
    EXPECT_EQ(meldung.Titel, "Anmelden");
    EXPECT_EQ(meldung.Symbol, TSymbol::Warnung);
    EXPECT_EQ(meldung.Knoepfe, TKnoepfe::OK);
    EXPECT_TRUE(Sitzung().BenutzerGewaehlt);
    EXPECT_EQ(VokabelDB->AktuellerBenutzer, "Anna");
    EXPECT_FALSE(Wahl().isVisible());
    // The folder must still be there: the login may not clear away something it did not create.
    EXPECT_TRUE(std::filesystem::is_directory(pfad));
}

// The lock lasts from the login until logging out or the end of the program. Each of the two is
// tested by a second holder that tries to take it.
TEST_F(LoginTest, AbmeldenUndProgrammendeGebenDenBenutzerFrei) {
    Registry().BenutzerAnlegen("Anna", LeerDigest);
    Registry().BenutzerAnlegen("Bert", LeerDigest);
    // Copied because VokabelDB is gone once the program has been reset, while the path is still
    // needed after that.
    const std::string datenbank = VokabelDB->Datenbankpfad;
    TAnmeldeSperre anderer;
    BeimLoginWaehlen("Anna");
    frmMain->show();
    EreignisseAbarbeiten();
    ASSERT_TRUE(Sitzung().Angemeldet);
    EXPECT_EQ(anderer.Nehmen(datenbank, "Anna"), TSperrStand::Vergeben);

    bool freiNachAbmelden = false;
    Skript.BeiModal = [&](QDialog& fenster) {
        fenster.show();
        // Tried while the login is open and before Bert is chosen. A release that came only with
        // the next login would be too late and would leave this false.
        freiNachAbmelden = anderer.Nehmen(datenbank, "Anna") == TSperrStand::Genommen;
        // Gives Anna back, so that this probe leaves no lock behind.
        anderer.Freigeben();
        Eingeben("Bert", "");
        Wahl().btnWeiterClick();
        return fenster.result();
    };
    QTest::mouseClick(frmMain->btnAbmelden, Qt::LeftButton);
    EreignisseAbarbeiten();
    EXPECT_TRUE(freiNachAbmelden);
    EXPECT_EQ(VokabelDB->AktuellerBenutzer, "Bert");
    EXPECT_EQ(anderer.Nehmen(datenbank, "Bert"), TSperrStand::Vergeben);

    Programm.reset();
    // Destroying the program has to release the lock too, without anyone having logged out first.
    EXPECT_EQ(anderer.Nehmen(datenbank, "Bert"), TSperrStand::Genommen);
}

// Leaving the login by its button, the title bar or Escape ends the program exactly once and
// leaves the settings file as it was. No user was logged in, so there is nothing to save.
TEST_F(LoginTest, LoginVerlassenEndetOhneEinstellungenZuSchreiben) {
    Registry().BenutzerAnlegen("Anna", LeerDigest);
    const std::string vorher = Einstellungsdatei();
    ASSERT_FALSE(vorher.empty());
    const std::vector<std::pair<std::string, std::function<void(TfrmBenutzerWahl&)>>> wege = {
        {"Beenden", [](TfrmBenutzerWahl& w) { QTest::mouseClick(w.btnBeenden, Qt::LeftButton); }},
        {"Titelleiste", [](TfrmBenutzerWahl& w) { w.close(); }},
        {"Escape", [](TfrmBenutzerWahl& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
    };
    for (const auto& [name, verlassen] : wege) {
        SCOPED_TRACE(name);
        Enden = 0;
        // Changes a setting in memory only. Any write to the file would now differ from the copy
        // taken at the start and be noticed.
        Einstellungen->SetKarteiAbstand(2, 7);
        // C++17 does not allow a lambda to capture a structured binding by its plain name, so it
        // is copied into a variable of the same name.
        Skript.BeiModal = [this, verlassen = verlassen](QDialog& fenster) {
            fenster.show();
            verlassen(Wahl());
            EXPECT_FALSE(fenster.isVisible());
            return fenster.result();
        };
        // Hiding first makes sure the following show() is a real change of state and opens the
        // login again in each round.
        frmMain->hide();
        frmMain->show();
        EreignisseAbarbeiten();
        EXPECT_EQ(Enden, 1);
        EXPECT_FALSE(Sitzung().Angemeldet);
        EXPECT_FALSE(frmMain->isVisible());
        EXPECT_EQ(Einstellungsdatei(), vorher);
    }
}

// The counterpart to leaving the login: closing the main window after a login also asks for the
// end once, but writes the settings.
TEST_F(LoginTest, HauptfensterSchliessenSchreibtEinstellungen) {
    Registry().BenutzerAnlegen("Anna", LeerDigest);
    BeimLoginWaehlen("Anna");
    frmMain->show();
    EreignisseAbarbeiten();
    ASSERT_TRUE(Sitzung().Angemeldet);
    Einstellungen->SetKarteiAbstand(2, 7);
    // The changed value is not in the file yet, so finding it after the close proves that the
    // close wrote it.
    EXPECT_EQ(Einstellungsdatei().find("2=7"), std::string::npos);

    EXPECT_TRUE(frmMain->close());
    EXPECT_EQ(Enden, 1);
    EXPECT_NE(Einstellungsdatei().find("2=7"), std::string::npos);
}

// The lock depends on the exact user name and the database path together. The steps build on one
// another: each Nehmen that succeeds also decides what the same holder has let go of, so their
// order cannot be changed freely.
TEST(LoginSperre, EinHalterJeBenutzerUndDatendatei) {
    TTestUmgebung u;
    const std::string db = (u.DatenHeim / "vokabeln.db").string();
    const std::string andereDb = (u.Programmordner / "vokabeln.db").string();
    constexpr TSperrStand ja = TSperrStand::Genommen, nein = TSperrStand::Vergeben;
    TAnmeldeSperre erster, zweiter;
    EXPECT_EQ(erster.Nehmen(db, "Anna"), ja);
    EXPECT_EQ(zweiter.Nehmen(db, "Anna"), nein);
    EXPECT_EQ(zweiter.Nehmen(db, "anna"), ja); // names are exact
    // Taking the lock for the other database succeeds although erster still holds Anna for the
    // first one.
    EXPECT_EQ(zweiter.Nehmen(andereDb, "Anna"), ja);
    // Taking another lock lets go of the one held so far, so does Freigeben and the end of the holder.
    EXPECT_EQ(erster.Nehmen(db, "Bert"), ja);
    // Works only because erster moved on to Bert in the step before and thereby gave up Anna.
    EXPECT_EQ(zweiter.Nehmen(db, "Anna"), ja);
    zweiter.Freigeben();
    {
        // The inner block ends the holder without a call to Freigeben, so the last check depends
        // on its destructor releasing the lock.
        TAnmeldeSperre dritter;
        EXPECT_EQ(dritter.Nehmen(db, "Anna"), ja);
        EXPECT_EQ(erster.Nehmen(db, "Anna"), nein);
    }
    EXPECT_EQ(erster.Nehmen(db, "Anna"), ja);
}

// User names may contain characters that mean something in a path, may be empty or very long.
// Whatever the name, the file must lie beside the database and have a name of limited length, or
// the lock could fail or land in another folder.
TEST(LoginSperre, JederNameGibtEineDateiBeiDerDatenbank) {
    TTestUmgebung u;
    const std::string db = (u.DatenHeim / "vokabeln.db").string();
    for (const std::string& name : {std::string("../../etc/x"), std::string("a/b"), std::string("*?\n"),
                                    std::string(), std::string(255, 'z'), std::string("Zoë")}) {
        SCOPED_TRACE(name);
        const std::filesystem::path pfad = SperrDateiPfad(db, name);
        EXPECT_EQ(pfad.parent_path(), u.DatenHeim);
        // rfind with position 0 tests whether the name begins with this text, without searching
        // any further.
        EXPECT_EQ(pfad.filename().string().rfind("vokabeln.db.", 0), 0u);
        // The 255-character name shows that the file name does not simply contain the user name,
        // as it would then exceed this limit.
        EXPECT_LE(pfad.filename().string().size(), 100u);
        // Two objects in the same process have to exclude each other as well, since the tests play
        // several trainers in one program.
        TAnmeldeSperre sperre, zweite;
        EXPECT_EQ(sperre.Nehmen(db, name), TSperrStand::Genommen);
        EXPECT_TRUE(std::filesystem::is_regular_file(pfad));
        EXPECT_EQ(zweite.Nehmen(db, name), TSperrStand::Vergeben);
    }
    // Names that differ only in case are different users and need separate files; sharing one
    // would make Anna shut out anna.
    EXPECT_NE(SperrDateiPfad(db, "Anna"), SperrDateiPfad(db, "anna"));
}

// A QLockFile stays on disk when its process dies without releasing it. Such a file must not keep
// the user out, while a lock that is held now must still stop another QLockFile.
TEST(LoginSperre, SperreEinerGetoetetenAelterenFassungHaeltNichtAuf) {
    TTestUmgebung u;
    const std::string db = (u.DatenHeim / "vokabeln.db").string();
    const QString pfad = QString::fromStdString(SperrDateiPfad(db, "Anna"));
    // The lock needs a process that really ends, because the file records who holds it. An object
    // destroyed within the test would remove its file tidily.
    const pid_t kind = fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        QLockFile sperre(pfad);
        _exit(sperre.tryLock(0) ? 0 : 1); // ends without letting go, as a killed trainer would
    }
    int status = 0;
    // Waiting also clears the ended child from the process table. Until then its process id would
    // still exist, and the lock could look as if it were held.
    waitpid(kind, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Makes sure the leftover is really there. Without it the following lock would succeed for the
    // wrong reason.
    ASSERT_TRUE(std::filesystem::exists(pfad.toStdString()));
    TAnmeldeSperre sperre;
    EXPECT_EQ(sperre.Nehmen(db, "Anna"), TSperrStand::Genommen);
    // and an older copy started now stays out, as the lock it finds is held
    QLockFile aeltere(pfad);
    EXPECT_FALSE(aeltere.tryLock(0));
}

// Missing write permission gives the state Ungeschuetzt and not Vergeben, so a caller can tell "no
// lock possible" from "someone else is logged in".
TEST(LoginSperre, OrdnerOhneSchreibrechtSperrtNiemandenAus) {
    // No lock file can be made there, and nothing can be written into that database either.
    TTestUmgebung u;
    const std::string db = (u.Programmordner / "vokabeln.db").string();
    OhneSchreibrecht(u.Wurzel, [&] {
        // 0555 allows listing and entering the folder but not creating files in it, so the
        // database's folder cannot take a lock file.
        chmod(u.Programmordner.c_str(), 0555);
        TAnmeldeSperre sperre;
        // The outcome is turned into a word, so that a failure shows readable values.
        return Vergleich("ungeschützt",
                         sperre.Nehmen(db, "Anna") == TSperrStand::Ungeschuetzt ? "ja" : "nein", "ja");
    });
}

// Starts the complete program and checks for eight buttons that each opens its own window, as a
// child of the main window. Only "Eingabe" updates the due line when its window returns.
TEST(LoginStart, KnoepfeOeffnenIhreFensterUndNurEingabeFrischtAuf) {
    TTestUmgebung umgebung;
    TSkript skript;
    std::unique_ptr<TProgramm> programm = ProgrammStarten(umgebung.Programmpfad);
    ASSERT_TRUE(programm);
    const TFensterVerzeichnis& fenster = programm->Fenster();
    ASSERT_NE(fenster.frmVokabelBearbeiten, nullptr);
    programm->DB().Benutzerdatenbank().BenutzerAnlegen("Anna", LeerDigest);
    programm->DB().SetBenutzer("Anna");
    // Set before the main window is shown. Otherwise showing it would open the login, which would
    // appear among the modal windows counted below.
    programm->Sitzung().Angemeldet = true;

    struct Fall {
        QPushButton* knopf;
        QDialog* fenster;
        bool frischtAuf;
    };
    TfrmMain& f = *fenster.frmMain;
    const std::vector<Fall> faelle = {
        {f.btnAbfrage, fenster.frmVorAbfrage, false},
        {f.btnEingabe, fenster.frmEingabe, true},
        {f.btnVokabeltest, fenster.frmVorVokabeltest, false},
        {f.btnVerwaltung, fenster.frmVerwaltung, false},
        {f.btnStatistik, fenster.frmStatistik, false},
        {f.btnEinstellungen, fenster.frmEinstellungen, false},
        {f.btnImport, fenster.frmImport, false},
        {f.btnExport, fenster.frmExport, false},
    };
    f.show();
    QApplication::setActiveWindow(&f);
    // The keyboard variants set the focus on a button, which works reliably only in the active
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // Pressed by a click, by Return and by keypad Enter on the focused button, in turn.
    const std::vector<std::function<void(QPushButton&)>> druecken = {
        [](QPushButton& knopf) { knopf.click(); },
        [](QPushButton& knopf) {
            knopf.setFocus();
            QTest::keyClick(&knopf, Qt::Key_Return);
        },
        [](QPushButton& knopf) {
            knopf.setFocus();
            QTest::keyClick(&knopf, Qt::Key_Enter, Qt::KeypadModifier);
        },
    };
    // Counts the buttons and selects the way of pressing by its remainder modulo 3: "Abfrage" is
    // clicked, "Eingabe" gets Return, "Vokabeltest" the keypad Enter, and "Verwaltung" is clicked
    // again. Each way is thus used at least twice.
    std::size_t art = 0;
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.knopf->text().toStdString() + " " + std::to_string(art));
        EXPECT_TRUE(fall.knopf->isEnabled());
        f.Leser->Abwarten(); // a count still on its way is not the button's
        // A marker no count can produce. If it is still there afterwards, the button did not
        // refresh the line.
        f.lblFaellig->setText("alt");
        skript.ModalGeoeffnet.clear();
        druecken[art++ % druecken.size()](*fall.knopf);
        ASSERT_EQ(skript.ModalGeoeffnet.size(), 1u);
        EXPECT_EQ(skript.ModalGeoeffnet[0], fall.fenster);
        EXPECT_EQ(fall.fenster->parentWidget(), &f);
        EXPECT_EQ(Faelligkeit(f), fall.frischtAuf ? "Heute sind keine Vokabeln fällig." : "alt");
    }
    EXPECT_EQ(fenster.frmBenutzerWahl->parentWidget(), nullptr);
    // The end of the program takes every window with it.
    const QPointer<QWidget> haupt = &f, wahl = fenster.frmBenutzerWahl, verwaltung = fenster.frmVerwaltung;
    programm.reset();
    EXPECT_TRUE(haupt.isNull());
    EXPECT_TRUE(wahl.isNull());
    EXPECT_TRUE(verwaltung.isNull());
}

// Covers two ways out of the import window, reject() and its back button. Both must bring the due
// line up to date, because an import can add entries that are due.
TEST(LoginStart, ImportFensterVerlassenZeigtHauptfensterMitNeuerFaelligkeit) {
    TTestUmgebung umgebung;
    TSkript skript;
    std::unique_ptr<TProgramm> programm = ProgrammStarten(umgebung.Programmpfad);
    ASSERT_TRUE(programm);
    TfrmMain* frmMain = programm->Fenster().frmMain;
    TfrmImport* frmImport = programm->Fenster().frmImport;
    programm->DB().Benutzerdatenbank().BenutzerAnlegen("Anna", LeerDigest);
    // Also makes Anna the current user, so no separate call is needed before the line is counted.
    VokabelnAnlegen(programm->DB(), "Anna", 3, 1, TestHeute - 1);
    programm->Sitzung().Angemeldet = true;
    frmMain->show();

    // The main window stays shown: only the import window can refresh the line.
    frmImport->show();
    // The line is emptied after the import window is shown, so the sentence found below can come
    // only from leaving it.
    frmMain->lblFaellig->clear();
    frmImport->reject();
    EXPECT_EQ(Faelligkeit(*frmMain), "Heute sind 3 Vokabeln fällig.");

    // Now the main window is hidden, so going back has to show it again as well as refresh the
    // count.
    frmMain->hide();
    frmImport->show();
    frmImport->btnZurueckClick();
    EXPECT_TRUE(frmMain->isVisible());
    EXPECT_EQ(Faelligkeit(*frmMain), "Heute sind 3 Vokabeln fällig.");
}

// The program starts with the main window and the login alone; the others come once the login has
// drawn itself, or when the login ends before that.
TEST(LoginStart, DieUebrigenFensterKommenNachDemLogin) {
    // Reads the pointers from the directory on each call. The same function can therefore find
    // them all empty before the login and all filled after it.
    const auto uebrige = [](const TFensterVerzeichnis& f) {
        return std::vector<QWidget*>{
            f.frmVorAbfrage,        f.frmAbfrage,    f.frmEingabe, f.frmStatistik,      f.frmVorVokabeltest,
            f.frmEinstellungen,     f.frmExport,     f.frmImport,  f.frmImportVorschau, f.frmVerwaltung,
            f.frmVokabelBearbeiten, f.frmLernverlauf};
    };
    for (const bool gezeichnet : {true, false}) {
        SCOPED_TRACE(gezeichnet ? "drawn" : "left at once");
        TTestUmgebung umgebung;
        TSkript skript;
        // The second argument makes the start leave out the other windows, which the null checks
        // below confirm.
        std::unique_ptr<TProgramm> programm = ProgrammStarten(umgebung.Programmpfad, true);
        ASSERT_TRUE(programm);
        const TFensterVerzeichnis& f = programm->Fenster();
        ASSERT_NE(f.frmMain, nullptr);
        ASSERT_NE(f.frmBenutzerWahl, nullptr);
        for (QWidget* fenster : uebrige(f))
            EXPECT_EQ(fenster, nullptr);
        programm->DB().Benutzerdatenbank().BenutzerAnlegen("Anna", LeerDigest);
        // Holds a reference to the directory and not a copy, so it sees windows that are created
        // while the login is open.
        skript.BeiModal = [gezeichnet, &f](QDialog& fenster) {
            if (gezeichnet) {
                fenster.show();
                // Once the login has been shown and its events have run, the others must exist
                // while it is still open. Two of them are checked as a sample; the full list
                // follows after the login.
                EreignisseAbarbeiten();
                for (QWidget* andere : std::vector<QWidget*>{f.frmVerwaltung, f.frmLernverlauf})
                    EXPECT_NE(andere, nullptr);
            }
            f.frmBenutzerWahl->cbbBenutzer->setEditText("Anna");
            // In the second round the login is accepted without ever being shown. The remaining
            // windows must then be created because the login ended, or the main window's buttons
            // would have nothing to open.
            f.frmBenutzerWahl->btnWeiterClick();
            return fenster.result();
        };
        f.frmMain->show();
        EreignisseAbarbeiten();
        EXPECT_TRUE(programm->Sitzung().Angemeldet);
        for (QWidget* fenster : uebrige(f)) {
            ASSERT_NE(fenster, nullptr);
            EXPECT_EQ(fenster->parentWidget(), f.frmMain);
        }
        // The import window brings the main window back as before.
        f.frmMain->lblFaellig->clear();
        f.frmImport->show();
        f.frmImport->reject();
        EXPECT_EQ(Faelligkeit(*f.frmMain), "Heute sind keine Vokabeln fällig.");
    }
}

// Each case spoils the store in a different way before the start. The start must return null, give
// exactly one error report, leave no window open and keep the spoilt file byte for byte, so that
// the user's data can still be rescued.
TEST(LoginStart, KaputterSpeicherGehtInDenFehlerberichtUndEndet) {
    struct Fall {
        std::string name;
        std::string unberuehrt; // the file in the data home that must stay as it was
        std::function<void(TTestUmgebung&)> vorbereiten;
        std::string berichtBeginn;
    };
    const std::vector<Fall> faelle = {
        {"keine Datenbank", "Lernquirl/vokabeln.db",
         [](TTestUmgebung& u) {
             std::filesystem::create_directories(u.BenutzerOrdner());
             // 4096 bytes of x give a file of plausible size that SQLite cannot open as a
             // database, which is not the same as a missing or empty file.
             DateiSchreiben(u.BenutzerOrdner() / "vokabeln.db", std::string(4096, 'x'));
         },
         "Die Datei ist keine Datenbank (file is not a database)"},
        {"Ordner ist eine Datei", "Lernquirl",
         [](TTestUmgebung& u) { DateiSchreiben(u.BenutzerOrdner(), "kein Ordner"); }, ""},
        {"Einstellungsdatei zu groß", "Lernquirl/einstellungen.cfg",
         [](TTestUmgebung& u) {
             std::filesystem::create_directories(u.BenutzerOrdner());
             // The contents begin with a valid section, and the rest is one long comment line.
             // Only the size, which passes MaxEinstellungsBytes, can therefore be the reason for
             // the refusal.
             DateiSchreiben(u.BenutzerOrdner() / "einstellungen.cfg",
                            "[Allgemein]\nSpeicherOrt=0\n;" + std::string(MaxEinstellungsBytes, 'x'));
         },
         "Die Einstellungsdatei kann nicht gelesen werden: "},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        TTestUmgebung umgebung;
        TSkript skript;
        fall.vorbereiten(umgebung);
        // Read after the preparation and before the start, so it holds the spoilt state that has
        // to survive.
        const std::string vorher = DateiLesen(umgebung.DatenHeim / fall.unberuehrt);

        EXPECT_EQ(ProgrammStarten(umgebung.Programmpfad), nullptr);
        ASSERT_EQ(skript.Fehlerberichte.size(), 1u);
        const std::string bericht = skript.Fehlerberichte[0].toStdString();
        // rfind at position 0 checks only how the report begins; an empty expected text matches
        // any report.
        EXPECT_EQ(bericht.rfind(fall.berichtBeginn, 0), 0u) << bericht;
        // Nothing left behind: no window of the trainer.
        for (QWidget* fenster : QApplication::topLevelWidgets())
            EXPECT_TRUE(qobject_cast<TfrmMain*>(fenster) == nullptr &&
                        qobject_cast<TfrmBenutzerWahl*>(fenster) == nullptr)
                << fenster->metaObject()->className();
        EXPECT_EQ(DateiLesen(umgebung.DatenHeim / fall.unberuehrt), vorher);
    }
}

} // namespace
