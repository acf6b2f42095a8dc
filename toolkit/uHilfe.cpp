// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/uHilfe.h"

#include "store/uSqlite.h"
#include "toolkit/uAnwendung.h"

#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <QtGlobal>

#include <algorithm>

#ifndef LERNQUIRL_VERSION
#error "LERNQUIRL_VERSION names the version of the project (set by the build)"
#endif

// The pages are built into the toolkit library, whose resources a program only gets when asked for.
static void HilfeSeitenEinbinden() {
    // The static local runs its initialiser once, so later help windows register nothing again.
    // Q_INIT_RESOURCE must not be used inside a namespace, hence a static function outside the
    // unnamed one.
    static const bool eingebunden = [] {
        Q_INIT_RESOURCE(hilfe);
        return true;
    }();
    (void)eingebunden;
}

// No file lies behind this address: THilfeText::loadResource recognises it and answers with
// generated text.
const QUrl UeberSeite(QStringLiteral("lernquirl:ueber"));

namespace {

// Does not own the window, which dies with its Qt parent; the pointer then turns null and
// HilfeZeigen builds a new one.
QPointer<TfrmHilfe> Fenster;
QString Datenordner;

// Only wert is escaped; name goes in as HTML, so it must be a fixed text. Both are filled in by
// one arg call, so a "%1" within a value stays as it is.
QString Zeile(const QString& name, const QString& wert) {
    return QStringLiteral("<b>%1</b> %2").arg(name, wert.toHtmlEscaped());
}

// Beside the window that asked, so that the help hides as little as possible of what it tells about: to
// its right or left where the screen has room, else against the screen edge on the side with more room.
void DanebenStellen(QWidget& hilfe, const QWidget& fenster) {
    const QScreen* bildschirm = fenster.screen();
    if (!bildschirm)
        return;
    const QRect frei = bildschirm->availableGeometry();
    const QRect neben = fenster.frameGeometry();
    // The frame is not known before the first showing; the window system's usual one is close enough.
    const QSize groesse = hilfe.frameGeometry().size().expandedTo(hilfe.size() + QSize(8, 30));
    // QRect::right() is the last pixel inside, hence the +1 below. On a screen from 0 to 1919 with
    // a help 468 wide: a window from 100 to 899 leaves 1020 on the right, so the help starts at
    // 900; one from 700 to 1699 leaves 220 and 700, so it starts at 232; one from 300 to 1599
    // leaves 320 and 300, too little on both sides, so it starts at 1452 and overlaps.
    const int rechtsFrei = frei.right() - neben.right();
    const int linksFrei = neben.left() - frei.left();
    int links = 0;
    if (rechtsFrei >= groesse.width())
        links = neben.right() + 1;
    else if (linksFrei >= groesse.width())
        links = neben.left() - groesse.width();
    else
        links = rechtsFrei >= linksFrei ? frei.right() + 1 - groesse.width() : frei.left();
    // Level with the window's top, but moved up where the bottom would leave the screen: with rows
    // 0 to 1039 and a height of 470, a top of 700 becomes 570. The inner max keeps the upper limit
    // from falling below the lower one, which std::clamp forbids.
    const int oben =
        std::clamp(neben.top(), frei.top(), std::max(frei.top(), frei.bottom() + 1 - groesse.height()));
    // A help wider than the screen keeps its left edge visible.
    hilfe.move(std::max(frei.left(), links), oben);
}

// What a screen reader hears of the help: a document to read through (Qt calls a read-only text a label),
// its text with the reading position and the marked part.
class THilfeZugang : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit THilfeZugang(THilfeText* text) : QAccessibleWidget(text, QAccessible::Document) {}

    // The cast matters: the text interface is a second base at another address, and a void* can no
    // longer be adjusted by the caller.
    void* interface_cast(QAccessible::InterfaceType art) override {
        return art == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                                 : QAccessibleWidget::interface_cast(art);
    }
    QAccessible::State state() const override {
        QAccessible::State zustand = QAccessibleWidget::state();
        zustand.readOnly = true;
        zustand.multiLine = true;
        return zustand;
    }

    // A text cursor has one selection, number 0; for another number, or with nothing marked, the
    // range is 0 to 0.
    void selection(int nummer, int* anfang, int* ende) const override {
        const QTextCursor zeiger = Text().textCursor();
        *anfang = *ende = 0;
        if (nummer == 0 && zeiger.hasSelection()) {
            *anfang = zeiger.selectionStart();
            *ende = zeiger.selectionEnd();
        }
    }
    int selectionCount() const override { return Text().textCursor().hasSelection() ? 1 : 0; }
    // With room for one selection only, adding one replaces the present one.
    void addSelection(int anfang, int ende) override { setSelection(0, anfang, ende); }
    void removeSelection(int) override {
        // textCursor() returns a copy, so a change shows only after setTextCursor.
        QTextCursor zeiger = Text().textCursor();
        zeiger.clearSelection();
        Text().setTextCursor(zeiger);
    }
    // The anchor goes to anfang and the cursor to ende. Both are limited to the text: in one of
    // 100 characters, 90 to 120 marks 90 to 100.
    void setSelection(int, int anfang, int ende) override {
        QTextCursor zeiger = Text().textCursor();
        zeiger.setPosition(Begrenzt(anfang));
        zeiger.setPosition(Begrenzt(ende), QTextCursor::KeepAnchor);
        Text().setTextCursor(zeiger);
    }
    int cursorPosition() const override { return Text().textCursor().position(); }
    void setCursorPosition(int stelle) override {
        QTextCursor zeiger = Text().textCursor();
        zeiger.setPosition(Begrenzt(stelle));
        Text().setTextCursor(zeiger);
    }
    QString text(int anfang, int ende) const override {
        // ende is exclusive: 5 to 9 gives four characters. Without the max, a range such as 5 to 4
        // would pass -1 to mid, which means the whole rest.
        return Text().toPlainText().mid(anfang, std::max(0, ende - anfang));
    }
    // Declaring text(int, int) hides the base's overload of the same name, so it is passed on
    // here.
    QString text(QAccessible::Text art) const override { return QAccessibleWidget::text(art); }
    int characterCount() const override { return static_cast<int>(Text().toPlainText().size()); }
    QRect characterRect(int stelle) const override {
        // A cursor of its own leaves the reader's position and selection alone. cursorRect answers
        // in viewport coordinates, while accessibility works in screen coordinates.
        QTextCursor zeiger(Text().document());
        zeiger.setPosition(Begrenzt(stelle));
        const QRect ort = Text().cursorRect(zeiger);
        return QRect(Text().viewport()->mapToGlobal(ort.topLeft()), ort.size());
    }
    int offsetAtPoint(const QPoint& punkt) const override {
        return Text().cursorForPosition(Text().viewport()->mapFromGlobal(punkt)).position();
    }
    void scrollToSubstring(int anfang, int ende) override {
        setSelection(0, anfang, ende);
        Text().ensureCursorVisible();
    }
    QString attributes(int stelle, int* anfang, int* ende) const override {
        *anfang = *ende = stelle;
        return {};
    }

private:
    // The cast holds because the constructor takes nothing but a THilfeText.
    THilfeText& Text() const { return *static_cast<THilfeText*>(widget()); }
    // The count itself is allowed: it is the position after the last character.
    int Begrenzt(int stelle) const { return std::clamp(stelle, 0, characterCount()); }
};

// Qt calls this for objects of other classes too; null leaves those to the other factories.
QAccessibleInterface* HilfeZugang(const QString& klasse, QObject* objekt) {
    if (klasse == QLatin1String("THilfeText"))
        if (auto* text = qobject_cast<THilfeText*>(objekt))
            return new THilfeZugang(text);
    return nullptr;
}

} // namespace

THilfeText::THilfeText(QWidget* eltern) : QTextBrowser(eltern) {
    static const bool eingerichtet = [] {
        QAccessible::installFactory(HilfeZugang);
        return true;
    }();
    (void)eingerichtet;
}

// The about page is built at each load, so it shows the data folder known by then.
QVariant THilfeText::loadResource(int art, const QUrl& name) {
    if (name == UeberSeite)
        return UeberText();
    return QTextBrowser::loadResource(art, name);
}

TfrmHilfe::TfrmHilfe(QWidget* eltern) : TFormular(eltern) {
    HilfeSeitenEinbinden();
    setWindowTitle(QStringLiteral("Hilfe"));
    resize(460, 440);

    txtHilfe = new THilfeText(this);
    txtHilfe->setAccessibleName(QStringLiteral("Hilfetext"));
    btnZurueck = new QPushButton(QStringLiteral("<= Zurück"), this);
    // There is no history yet; backwardAvailable switches the button from here on.
    btnZurueck->setEnabled(false);
    btnUeber = new QPushButton(QStringLiteral("Über Lernquirl"), this);
    btnSchliessen = new QPushButton(QStringLiteral("Schließen"), this);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(btnZurueck);
    knoepfe->addStretch();
    knoepfe->addWidget(btnUeber);
    knoepfe->addWidget(btnSchliessen);
    auto* aufbau = new QVBoxLayout(this);
    aufbau->addWidget(txtHilfe);
    aufbau->addLayout(knoepfe);
    // Push buttons in a dialog are auto-default, so Return in the text would otherwise click one
    // of them.
    for (QPushButton* knopf : {btnZurueck, btnUeber, btnSchliessen})
        knopf->setAutoDefault(false);

    connect(txtHilfe, &QTextBrowser::backwardAvailable, btnZurueck, &QPushButton::setEnabled);
    // The signal comes after the page is loaded, so the title is already the new one, such as
    // "Hilfe - Über Lernquirl".
    connect(txtHilfe, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(QStringLiteral("Hilfe - ") + txtHilfe->documentTitle()); });
    connect(btnZurueck, &QPushButton::clicked, txtHilfe, &QTextBrowser::backward);
    connect(btnUeber, &QPushButton::clicked, this, MitBericht(this, &TfrmHilfe::btnUeberClick));
    connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::close);
    // Nothing in the help can be lost: Escape closes it.
    EscapeWie(btnSchliessen);
}

void TfrmHilfe::SeiteZeigen(const QString& seite) {
    // Must come before the clearing, since setSource itself adds to the history. clearHistory
    // keeps the page shown and reports that there is no way back, which disables btnZurueck.
    txtHilfe->setSource(HilfeSeite(seite));
    // "<= Zurück" goes back within the help, not to the page of a window asked before.
    txtHilfe->clearHistory();
}

void TfrmHilfe::btnUeberClick() {
    // The history stays here, so "<= Zurück" returns to the help page.
    txtHilfe->setSource(UeberSeite);
}

QUrl HilfeSeite(const QString& seite) {
    return QUrl(QStringLiteral("qrc:/hilfe/") + seite + QStringLiteral(".html"));
}

void HilfeTaste(QWidget& fenster, const QString& seite) {
    // The shortcut belongs to fenster and goes with it, so the reference captured below cannot
    // outlive the window; seite is copied.
    auto* taste = new QShortcut(QKeySequence(Qt::Key_F1), &fenster);
    taste->setContext(Qt::WindowShortcut);
    QObject::connect(taste, &QShortcut::activated, &fenster,
                     MitBericht([&fenster, seite] { HilfeZeigen(seite, fenster); }));
}

void HilfeZeigen(const QString& seite, QWidget& fenster) {
    // A modal window blocks every window but its own children: the help window moves to the one that asked.
    QWidget* eltern = fenster.window();
    if (!Fenster) {
        Fenster = new TfrmHilfe(eltern);
    } else if (Fenster->parentWidget() != eltern) {
        const bool sichtbar = Fenster->isVisible();
        const QPoint ort = Fenster->pos();
        // Without the flags the help would lose its window type and be embedded in the new parent.
        // Changing the parent also hides it, so the show() below is needed.
        Fenster->setParent(eltern, Fenster->windowFlags());
        if (sichtbar)
            Fenster->move(ort);
    }
    Fenster->SeiteZeigen(seite);
    // A visible help whose owner stays the same keeps the place the user gave it.
    if (!Fenster->isVisible())
        DanebenStellen(*Fenster, *eltern);
    Fenster->show();
    Fenster->raise();
    Fenster->activateWindow();
}

TfrmHilfe* Hilfefenster() {
    return Fenster;
}

void SetDatenordner(const QString& ordner) {
    Datenordner = ordner;
}

QString UeberText() {
    const QString ordner = Datenordner.isEmpty() ? QStringLiteral("(noch nicht bekannt)") : Datenordner;
    // qVersion() names the Qt library running now, not the one built against. LERNQUIRL_VERSION
    // must be a string literal, as QStringLiteral accepts nothing else.
    const QStringList zeilen = {
        Zeile(QStringLiteral("Version:"), QStringLiteral(LERNQUIRL_VERSION)),
        Zeile(QStringLiteral("Lizenz:"),
              QStringLiteral("GPL-3.0-or-later (GNU General Public License, Version 3 oder später)")),
        Zeile(QStringLiteral("Datenordner:"), ordner),
        Zeile(QStringLiteral("Qt:"), QString::fromLatin1(qVersion())),
        Zeile(QStringLiteral("SQLite:"), QString::fromStdString(uSqlite::Bibliotheksversion())),
    };
    // The title element is what documentTitle() returns for the window title.
    return QStringLiteral("<html><head><title>Über Lernquirl</title></head><body><h2>Über Lernquirl</h2>"
                          "<p>Lernquirl ist ein Vokabeltrainer mit Karteikasten.</p><p>") +
           zeilen.join(QStringLiteral("<br>")) +
           QStringLiteral("</p><p>Lernquirl ist freie Software: Sie dürfen es nach den Bedingungen der "
                          "GNU General Public License, Version 3 oder (nach Ihrer Wahl) jeder späteren "
                          "Version, weitergeben und verändern. Es wird ohne jede Gewährleistung "
                          "verbreitet.</p></body></html>");
}
