// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uEingabe.h"

#include "store/uVokabelDatenbank.h"
#include "store/uVokabeln.h"
#include "toolkit/uBildschirmleser.h"
#include "toolkit/uFensterHilfen.h"
#include "toolkit/uHilfe.h"
#include "toolkit/uMeldung.h"
#include "trainer/uLernHilfen.h"
#include "trainer/uSitzung.h"
#include "trainer/uVorlesen.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <utility>

namespace {

// Collects new entries in series: subject and category stay in their boxes while the two texts are
// emptied after each save. FormShow refills both lists from the database, sets the prompts and
// locks the input; cbbFachChange unlocks it as soon as the subject box holds text. An event filter
// on the boxes, the open subject list and the foreign text steers the focus and keeps FachGewaehlt
// up to date, the flag that the activated handler reads. btnSpeichernClick checks the four texts,
// stores the entry through Sitzung.DB and raises the counter.
const QString FachAufforderung = QStringLiteral("Bitte Fach wählen");
// Doubles as the mark by which cbbKategorieEnter recognises a box still showing its prompt, so
// showing and comparing must use the same constant.
const QString KategorieAufforderung = QStringLiteral("Bitte Kategorie wählen");

} // namespace

TfrmEingabe::TfrmEingabe(TSitzung& sitzung, QWidget* eltern) : TFormular(eltern), Sitzung(sitzung) {
    setWindowTitle(QStringLiteral("Eingabe"));
    resize(783, 361);

    Label4 = Ueberschrift(QStringLiteral("Eingabe"), QRect(8, 8, 89, 23), this);
    lblZaehler = Beschriftung(QStringLiteral("(0)"), QRect(96, 16, 64, 15), this);
    Label5 = Beschriftung(QStringLiteral("Fach:"), QRect(16, 46, 34, 15), this);
    cbbFach = FreieAuswahl(this);
    cbbFach->setGeometry(64, 40, 272, 27);
    Label1 = SpaltenKopf(QStringLiteral("Das Bekannte:"), QRect(16, 80, 272, 15), this);
    Label2 = SpaltenKopf(QStringLiteral("Das Fremde:"), QRect(296, 80, 272, 15), this);
    Label2->setLayoutDirection(Qt::RightToLeft);
    mmoBekannt = Memo(QRect(16, 104, 272, 216), this);
    mmoFremd = Memo(QRect(296, 104, 272, 216), this);
    Label3 = Beschriftung(QStringLiteral("Kategorie:"), QRect(231, 334, 65, 15), this);
    cbbKategorie = FreieAuswahl(this);
    cbbKategorie->setGeometry(296, 328, 272, 27);
    btnSpeichern = Knopf(this, QStringLiteral("Speichern"), QRect(576, 104, 200, 40));
    btnZuruck = Knopf(this, QStringLiteral("<= Zurück"), QRect(576, 312, 200, 40));
    // Below "Speichern", beside the foreign text.
    btnVorlesen =
        VorleseKnopf(this, QRect(576, 152, 200, 25), QStringLiteral("Das Fremde vorlesen (Strg+L)"));
    // The callback reads the foreign text and the subject as they stand at the moment of the call.
    // While the field is locked it yields nullopt, so there is nothing to speak.
    Vorlesen = new TVorlesen(*btnVorlesen, &Sitzung.Einstellungen, [this]() -> std::optional<TVorlesetext> {
        if (!mmoFremd->isEnabled())
            return std::nullopt;
        return TVorlesetext{MemoText(*mmoFremd), cbbFach->currentText().toStdString()};
    });
    Vorlesen->Beobachten(*mmoFremd);

    Tabreihenfolge({cbbFach, cbbKategorie, mmoBekannt, mmoFremd, btnSpeichern, btnZuruck});
    Benennen(*cbbFach, *Label5);
    Benennen(*cbbKategorie, *Label3);
    Benennen(*mmoBekannt, *Label1, QStringLiteral("Das Bekannte der neuen Vokabel, das die Abfrage zeigt"));
    Benennen(*mmoFremd, *Label2, QStringLiteral("Das Fremde der neuen Vokabel, nach dem die Abfrage fragt"));
    ReturnNurAufKnopf(*this);
    TexteNichtAbschneiden(*this);
    EscapeWie(btnZuruck, {cbbFach, cbbKategorie, mmoBekannt, mmoFremd});
    HilfeTaste(*this, QStringLiteral("eingabe"));
    Kurztaste(*this, QKeySequence::Save, *btnSpeichern);
    lblHinweis = Beschriftung(QStringLiteral("Ungespeicherte Eingabe: Speichern oder Felder leeren"),
                              QRect(176, 16, 600, 15), this);
    // Stays hidden until keyPressEvent finds the window still open after Escape.
    lblHinweis->hide();

    connect(cbbFach, &QComboBox::editTextChanged, this, MitBericht(this, &TfrmEingabe::cbbFachChange));
    // Qt also reports a typed text that equals a listed subject as activated, when the box loses the focus
    // or gets Return; only a pick in the open list moves on to the category.
    connect(cbbFach, &QComboBox::activated, this, MitBericht([this] {
                // Reading and clearing in one step lets a pick move the focus once; a later
                // activation without a new pick finds false and leaves the focus alone.
                if (std::exchange(FachGewaehlt, false))
                    cbbFachSelect();
            }));
    // FachWahlVerfolgen needs all four objects: keys and the wheel go to the box or its line edit,
    // keys in the open list to the view, and mouse releases to the view's viewport.
    cbbFach->installEventFilter(this);
    cbbFach->lineEdit()->installEventFilter(this);
    cbbFach->view()->installEventFilter(this);
    cbbFach->view()->viewport()->installEventFilter(this);
    cbbKategorie->installEventFilter(this);
    cbbKategorie->lineEdit()->installEventFilter(this);
    mmoFremd->installEventFilter(this);
    connect(btnSpeichern, &QPushButton::clicked, this, MitBericht(this, &TfrmEingabe::btnSpeichernClick));
    connect(btnZuruck, &QPushButton::clicked, this, MitBericht(this, &TfrmEingabe::btnZuruckClick));
}

// Tells a pick from typed text by what happened last before the activation. A click on an entry
// sets the flag on release, so the activation that follows moves on to the category; typing the
// same subject and pressing Return clears it with each key, so the activation does nothing. The
// method only watches and consumes no event.
void TfrmEingabe::FachWahlVerfolgen(QObject* ziel, QEvent* ereignis) {
    QAbstractItemView* liste = cbbFach->view();
    const QEvent::Type art = ereignis->type();
    if (ziel == liste->viewport() && art == QEvent::MouseButtonRelease) {
        FachGewaehlt = true; // the list takes the release over an entry as the pick
    } else if (ziel == liste && (art == QEvent::ShortcutOverride || art == QEvent::KeyPress)) {
        // The list takes Return as the pick already when it is offered as a shortcut.
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter)
            FachGewaehlt = true;
    } else if ((ziel == cbbFach || ziel == cbbFach->lineEdit()) &&
               (art == QEvent::KeyPress || art == QEvent::Wheel ||
                (art == QEvent::FocusOut &&
                 static_cast<QFocusEvent*>(ereignis)->reason() != Qt::PopupFocusReason))) {
        // Opening the list also takes the focus from the box, but with PopupFocusReason. The
        // condition leaves that case out, since it is the start of a pick and not the end of the
        // editing.
        FachGewaehlt = false;
    }
}

bool TfrmEingabe::eventFilter(QObject* ziel, QEvent* ereignis) {
    bool erledigt = false;
    MitFehlerbericht([&] {
        FachWahlVerfolgen(ziel, ereignis);
        // The focus may reach the box, its line edit or both. A second call does no harm, because
        // the prompt is already gone by then.
        if (ereignis->type() == QEvent::FocusIn && (ziel == cbbKategorie || ziel == cbbKategorie->lineEdit()))
            cbbKategorieEnter();
        if (ziel == mmoFremd && ereignis->type() == QEvent::KeyPress) {
            auto* taste = static_cast<QKeyEvent*>(ereignis);
            erledigt = mmoFremdKeyDown(taste->key(), taste->modifiers());
        }
    });
    // The only event swallowed here is a Tab that mmoFremdKeyDown has handled; the others go on to
    // the base class.
    return erledigt || QDialog::eventFilter(ziel, ereignis);
}

// The base class handles the key first. If the window is still visible after Escape, it was kept
// open, and the hint tells the user why.
void TfrmEingabe::keyPressEvent(QKeyEvent* ereignis) {
    const bool zurueck = ereignis->matches(QKeySequence::Cancel);
    TFormular::keyPressEvent(ereignis);
    if (zurueck && isVisible())
        lblHinweis->show();
}

void TfrmEingabe::FormShow() {
    lblHinweis->hide();
    const auto [faecher, kategorien] = Sitzung.DB.GibFaecherUndKategorien();
    ListeFuellen(*cbbFach, faecher);
    cbbFach->setEditText(FachAufforderung);
    ListeFuellen(*cbbKategorie, kategorien);
    cbbKategorie->setEditText(KategorieAufforderung);
    // Has to follow setEditText: the prompt is a text too, so the change signal makes
    // cbbFachChange unlock the fields, and this call locks them again.
    TexteFreigeben(false);
    cbbFach->setFocus();
    // Typing replaces the prompt instead of extending it.
    cbbFach->lineEdit()->selectAll();
    mmoBekannt->clear();
    mmoFremd->clear();
    EingabeZaehler = 0;
    lblZaehler->setText(QStringLiteral("(0)"));
}

// The subject box is left out on purpose of the lock: text in it is what unlocks the rest.
void TfrmEingabe::TexteFreigeben(bool frei) {
    mmoBekannt->setEnabled(frei);
    mmoFremd->setEnabled(frei);
    cbbKategorie->setEnabled(frei);
    btnSpeichern->setEnabled(frei);
}

// Runs on changes made by typing and by code alike. The first letter already unlocks the fields;
// emptying the box locks them again without clearing what they hold.
void TfrmEingabe::cbbFachChange() {
    TexteFreigeben(!cbbFach->currentText().isEmpty());
}

// The new focus passes through eventFilter, which calls cbbKategorieEnter and so removes the
// prompt.
void TfrmEingabe::cbbFachSelect() {
    cbbKategorie->setFocus();
}

// Only the prompt is removed; a category left from the entry before stays for the next one.
void TfrmEingabe::cbbKategorieEnter() {
    if (cbbKategorie->currentText() == KategorieAufforderung)
        cbbKategorie->clearEditText();
}

// A Tab without Shift, Ctrl or Alt goes to the save button. As the filter takes the key before the
// field sees it, no tab character gets into the text.
bool TfrmEingabe::mmoFremdKeyDown(int taste, Qt::KeyboardModifiers umschalter) {
    if (taste != Qt::Key_Tab || (umschalter & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return false;
    btnSpeichern->setFocus(Qt::TabFocusReason);
    return true;
}

void TfrmEingabe::btnSpeichernClick() {
    std::string fach = cbbFach->currentText().toStdString();
    std::string kategorie = cbbKategorie->currentText().toStdString();
    std::string bekannt = MemoText(*mmoBekannt);
    std::string fremd = MemoText(*mmoFremd);
    // One missing text is enough to refuse. Nothing has been stored or cleared at this point, so
    // the user can fill the gap and save again.
    if (fach.empty() || kategorie.empty() || bekannt.empty() || fremd.empty()) {
        Meldung(QStringLiteral(
                    "Es fehlen einige Angaben. Bitte überprüfen Sie ob sie alle Felder ausgefüllt haben."),
                QStringLiteral("Fehlende Angaben"), TSymbol::Fehler, TKnoepfe::OK, this);
        return;
    }
    {
        // Stored before the fields are cleared: if this throws, the lines below do not run, the
        // typed texts remain and the entry is not counted.
        TVokabel neu(0, fach, kategorie, bekannt, fremd, &Sitzung.Einstellungen);
        Sitzung.DB.VokabelHinzufuegen(neu);
    }
    mmoBekannt->clear();
    mmoFremd->clear();
    FelderGemerkt();
    mmoBekannt->setFocus();
    ++EingabeZaehler;
    lblZaehler->setText(QStringLiteral("(%1)").arg(EingabeZaehler));
}

void TfrmEingabe::btnZuruckClick() {
    close();
}
