// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uBenutzerWahl.h"

#include "store/uBenutzer.h"
#include "store/uVokabelDatenbank.h"
#include "toolkit/uAnwendung.h"
#include "toolkit/uBildschirmleser.h"
#include "toolkit/uFensterHilfen.h"
#include "toolkit/uHilfe.h"
#include "toolkit/uMeldung.h"
#include "toolkit/uSchrift.h"
#include "trainer/uSicherungFenster.h"
#include "trainer/uSitzung.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// Runs the login dialog over the user registry. Each change of the name or the password repeats
// one check, whose result enables btnWeiter; logging in, by that button or by Return in the
// password field, checks again and then asks the session for the user. Creating and deleting
// change the registry, reload the list and check anew. Sitzung.BenutzerGewaehlt ties the dialog to
// the session: a close query that finds it false ends the program.
constexpr int TasteReturn = 13;

} // namespace

// The UTF-8 step fixes which bytes are hashed: "ä" goes in as the two bytes C3 A4 whatever the
// locale. With another encoding or hash, the digests already stored would no longer match what
// users type. An empty password has a digest too, not an empty string.
std::string PasswortDigest(const QString& passwort) {
    return QCryptographicHash::hash(passwort.toUtf8(), QCryptographicHash::Md5).toHex().toStdString();
}

QLabel* TitelLabel(QWidget* eltern, int links, int oben) {
    return Ueberschrift(QStringLiteral("Lernquirl II"), QRect(links, oben, 183, 23), eltern);
}

// The registry is held by reference, so the session and its database must outlive this window. The
// user list is not read here but in FormShow, anew at each showing.
TfrmBenutzerWahl::TfrmBenutzerWahl(TSitzung& sitzung, QWidget* hauptfenster)
    : TFormular(nullptr), Sitzung(sitzung), Hauptfenster(hauptfenster),
      Benutzerdatenbank(sitzung.DB.Benutzerdatenbank()) {
    ControlsAnlegen();
}

void TfrmBenutzerWahl::ControlsAnlegen() {
    setWindowTitle(QStringLiteral("Lernquirl - Benutzer wählen"));
    setFixedSize(294, 290);

    Label9 = TitelLabel(this, 8, 8);
    Label1 = Beschriftung(QStringLiteral("Benutzer:"), 16, 78, this);
    cbbBenutzer = FreieAuswahl(this);
    cbbBenutzer->setGeometry(96, 72, 188, 27);
    cbbBenutzer->setToolTip(QStringLiteral("Benutzernamen aus der Liste wählen oder einen neuen angeben."));
    // Seen only while the box is empty, which is when nobody has been registered yet.
    cbbBenutzer->lineEdit()->setPlaceholderText(QStringLiteral("Neuen Namen eintippen"));

    Label2 = Beschriftung(QStringLiteral("Passwort:"), 16, 111, this);
    edtPasswort = new QLineEdit(this);
    edtPasswort->setEchoMode(QLineEdit::Password);
    // 42 is the character code of the asterisk, drawn for each typed character in place of the
    // style's own mark.
    edtPasswort->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    edtPasswort->setGeometry(96, 104, 188, 20);
    // The field keeps its hint, but it is not shown (see eventFilter).
    edtPasswort->setToolTip(QStringLiteral("Das Passwort ist optional."));
    edtPasswort->installEventFilter(this);

    btnWeiter = Knopf(this, QStringLiteral("Weiter =>"), QRect(184, 128, 100, 40),
                      QStringLiteral("Geben Sie die Benutzerdaten an und drücken Sie auf \"Weiter\" um das "
                                     "Programm zu starten."));
    btnNeu =
        Knopf(this, QStringLiteral("Benutzer anlegen"), QRect(16, 176, 128, 40),
              QStringLiteral("Geben Sie einen Benutzernamen und ein Passwort in die Eingabefelder ein und "
                             "drücken Sie auf \"Benutzer anlegen\" um einen neuen Benutzer zu erstellen."));
    btnLoeschen = Knopf(this, QStringLiteral("Benutzer löschen"), QRect(156, 176, 128, 40),
                        QStringLiteral("Geben Sie den Benutzernamen in das Eingabefeld ein und drücken Sie "
                                       "\"Benutzer löschen\" um den Benutzer zu löschen."));
    btnBeenden = Knopf(this, QStringLiteral("Beenden"), QRect(16, 240, 268, 40),
                       QStringLiteral("Beendet das Programm"));

    Tabreihenfolge({cbbBenutzer, edtPasswort, btnWeiter, btnNeu, btnLoeschen, btnBeenden});
    Benennen(*cbbBenutzer, *Label1);
    Benennen(*edtPasswort, *Label2);

    // The signal follows the text in the box, so typing a name and picking one from the list both
    // lead to the check.
    connect(cbbBenutzer, &QComboBox::editTextChanged, this,
            MitBericht(this, &TfrmBenutzerWahl::PasswortPruefen));
    connect(edtPasswort, &QLineEdit::textChanged, this,
            MitBericht(this, &TfrmBenutzerWahl::edtPasswortChange));
    connect(btnWeiter, &QPushButton::clicked, this, MitBericht(this, &TfrmBenutzerWahl::btnWeiterClick));
    connect(btnNeu, &QPushButton::clicked, this, MitBericht(this, &TfrmBenutzerWahl::btnNeuClick));
    connect(btnLoeschen, &QPushButton::clicked, this, MitBericht(this, &TfrmBenutzerWahl::btnLoeschenClick));
    connect(btnBeenden, &QPushButton::clicked, this, MitBericht(this, &TfrmBenutzerWahl::btnBeendenClick));
    // Return in the password field logs in (edtPasswortKeyDown); on a button it presses that button.
    ReturnNurAufKnopf(*this);
    HilfeTaste(*this, QStringLiteral("anmeldung"));
    // Escape leaves the login like its title bar does: the program ends, it is not left without a window.
    EscapeWie(btnBeenden);
}

// Reads the text of the box, not the chosen index, so a name that is not in the list works as
// well. Check, login, creation and deletion all take the name from here and so mean the same user.
std::string TfrmBenutzerWahl::Benutzername() const {
    // The registry stores a long name cut, so the typed one is cut the same way before it is compared.
    return TextKuerzen(cbbBenutzer->currentText().toStdString());
}

// Asks the registry afresh from what the controls hold now; no result is kept, so an action can
// repeat the check right before it acts.
bool TfrmBenutzerWahl::PasswortStimmt() {
    return Benutzerdatenbank.PasswortKorrekt(Benutzername(), PasswortDigest(edtPasswort->text()));
}

void TfrmBenutzerWahl::FormShow() {
    if (Hauptfenster)
        UeberFensterMitte(*this, *Hauptfenster);
    Sitzung.BenutzerGewaehlt = false;
    edtPasswort->clear();
    BenutzerAnzeigen();
    // Needed although both controls are connected to the check: clearing a field that is already
    // empty sends no signal, and BenutzerAnzeigen blocks those of the box.
    PasswortPruefen();
    cbbBenutzer->setFocus();
}

// Does not refuse to close; without a chosen user it asks for the end of the program first.
void TfrmBenutzerWahl::FormCloseQuery(bool& schliessen) {
    if (!Sitzung.BenutzerGewaehlt)
        ProgrammBeenden();
    schliessen = true;
}

bool TfrmBenutzerWahl::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (objekt == edtPasswort) {
        if (ereignis->type() == QEvent::ToolTip)
            return true; // hints are off for the password field
        if (ereignis->type() == QEvent::KeyPress) {
            const int taste = static_cast<QKeyEvent*>(ereignis)->key();
            // Return and the keypad's Enter have Qt codes of their own; both are passed on as 13,
            // the one value edtPasswortKeyDown acts on. The key press is not swallowed and still
            // reaches the field.
            if (taste == Qt::Key_Return || taste == Qt::Key_Enter)
                MitFehlerbericht([this] { edtPasswortKeyDown(TasteReturn); });
        }
    }
    return QDialog::eventFilter(objekt, ereignis);
}

void TfrmBenutzerWahl::edtPasswortKeyDown(int taste) {
    if (taste == TasteReturn)
        btnWeiterClick();
}

void TfrmBenutzerWahl::edtPasswortChange() {
    PasswortPruefen();
}

void TfrmBenutzerWahl::BenutzerAnzeigen() {
    Benutzerdatenbank.BenutzerLaden();
    // The caller checks the password once the list stands, not for every name on the way.
    const QSignalBlocker sperre(cbbBenutzer);
    cbbBenutzer->clear();
    cbbBenutzer->clearEditText();
    for (const std::string& name : Benutzerdatenbank.Benutzerliste)
        cbbBenutzer->addItem(QString::fromStdString(name));
    // The first name is shown after every reload, also after a new user was created. With an empty
    // list the box stays empty and shows its placeholder.
    if (cbbBenutzer->count() > 0)
        cbbBenutzer->setCurrentIndex(0);
}

// Takes a choice back but does not make one; that is left to the login. With "abc" as the
// password, btnWeiter is off at "ab", on at "abc" and off again at "abcd".
void TfrmBenutzerWahl::PasswortPruefen() {
    const bool korrekt = PasswortStimmt();
    btnWeiter->setEnabled(korrekt);
    if (!korrekt)
        Sitzung.BenutzerGewaehlt = false;
}

void TfrmBenutzerWahl::btnWeiterClick() {
    // Return in the password field calls this directly, past the disabled button, so the check has
    // to stand here too.
    if (!PasswortStimmt())
        return;
    // Can fail with the right password, when the user is already logged in; the dialog then stays
    // open for another choice.
    const TSitzung::TWahl wahl = Sitzung.BenutzerWaehlen(Benutzername());
    if (!wahl) {
        Meldung(QStringLiteral("Dieser Benutzer ist bereits angemeldet."), QStringLiteral("Anmelden"),
                TSymbol::Information, TKnoepfe::OK, this);
        return;
    }
    if (!wahl.SperreImWeg.empty())
        Meldung(QStringLiteral("Die Sperrdatei, die eine zweite Anmeldung dieses Benutzers zur selben Zeit "
                               "verhindert, kann nicht angelegt werden, weil an ihrer Stelle etwas anderes "
                               "liegt:\n\n%1\n\nSie werden trotzdem angemeldet. Solange "
                               "es dort liegt, kann derselbe Benutzer zugleich in einem zweiten Lernquirl "
                               "angemeldet werden. Entfernen Sie es, um das zu verhindern.")
                    .arg(QString::fromStdString(wahl.SperreImWeg)),
                QStringLiteral("Anmelden"), TSymbol::Warnung, TKnoepfe::OK, this);
    accept();
}

void TfrmBenutzerWahl::btnNeuClick() {
    // Read once, so the name checked before the question is the one created after it.
    const std::string name = Benutzername();
    // A name the registry would refuse is not even asked about.
    if (name.empty() || Benutzerdatenbank.NameVergeben(name))
        return;
    if (Meldung(QStringLiteral("Soll ein neuer Benutzer angelegt werden?"),
                QStringLiteral("Benutzer anlegen?"), TSymbol::Frage, TKnoepfe::JaNein, this) != TAntwort::Ja)
        return;
    Benutzerdatenbank.BenutzerAnlegen(name, PasswortDigest(edtPasswort->text()));
    edtPasswort->clear();
    BenutzerAnzeigen();
    PasswortPruefen();
}

void TfrmBenutzerWahl::btnLoeschenClick() {
    // PasswortPruefen does not disable btnLoeschen, so this check is what keeps a user from being
    // deleted without the password.
    if (!PasswortStimmt())
        return;
    if (Meldung(
            QStringLiteral("Wollen Sie den gewählten Benutzer wirklich löschen?\r\nWarnung: Die Daten können "
                           "nach dem Löschen nicht wiederhergestellt werden!"),
            QStringLiteral("Benutzer löschen?"), TSymbol::Warnung, TKnoepfe::JaNein, this) != TAntwort::Ja)
        return;
    // The deletion is handed over as a callback that holds its own copy of the name, so later
    // changes in the box do not alter who is deleted. It uses this window's controls, so the
    // window must still exist when it runs.
    Sitzung.Sicherungen.VorAenderung(TSicherungsAnlass::BenutzerLoeschen, this,
                                     [this, name = Benutzername()] {
                                         Benutzerdatenbank.BenutzerLoeschen(name);
                                         edtPasswort->clear();
                                         BenutzerAnzeigen();
                                         PasswortPruefen();
                                     });
}

void TfrmBenutzerWahl::btnBeendenClick() {
    // Has to come before close(), since FormCloseQuery reads the flag.
    Sitzung.BenutzerGewaehlt = false;
    close(); // the close query asks for the end of the program
}
