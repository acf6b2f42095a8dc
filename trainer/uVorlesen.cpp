// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uVorlesen.h"

#include "store/uIniDatei.h"
#include "store/uSprachen.h"
#include "store/uUtils.h"
#include "toolkit/uAnwendung.h"
#include "toolkit/uFensterHilfen.h"
#include "toolkit/uSprache.h"

#include <QEvent>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>

QPushButton* VorleseKnopf(QWidget* fenster, const QRect& lage, const QString& hinweis) {
    QPushButton* knopf = Knopf(fenster, QStringLiteral("Vorlesen"), lage, hinweis);
    knopf->setFocusPolicy(Qt::NoFocus);
    return knopf;
}

// The tooltip is copied into Hinweis here because Aktualisieren later overwrites the button's own
// with the reason for silence. As a child of the button, this object is deleted along with it.
TVorlesen::TVorlesen(QPushButton& knopf, const TEinstellungen* einstellungen, TQuelle quelle)
    : QObject(&knopf), Knopf(knopf), Einstellungen(einstellungen), Quelle(std::move(quelle)),
      Hinweis(knopf.toolTip()) {
    auto* kurzwahl = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), knopf.window());
    connect(kurzwahl, &QShortcut::activated, this, MitBericht([this] { Vorlesen(); }));
    connect(&knopf, &QPushButton::clicked, this, MitBericht([this] { Vorlesen(); }));
    // The engine is first asked for when the window shows the button, not at the program's start.
    knopf.installEventFilter(this);
    // Stays disabled until the Show event runs the first Aktualisieren.
    Knopf.setEnabled(false);
}

void TVorlesen::Beobachten(QPlainTextEdit& feld) {
    connect(&feld, &QPlainTextEdit::textChanged, this, MitBericht(this, &TVorlesen::Aktualisieren));
    feld.installEventFilter(this);
}

bool TVorlesen::eventFilter(QObject* ziel, QEvent* ereignis) {
    // The button counts only for Show: Aktualisieren itself switches its enabled state, so
    // reacting to that change would call it again from within. Watched fields count only for
    // EnabledChange, as their text arrives by signal.
    if ((ziel == &Knopf && ereignis->type() == QEvent::Show) ||
        (ziel != &Knopf && ereignis->type() == QEvent::EnabledChange))
        MitFehlerbericht([this] { Aktualisieren(); });
    return QObject::eventFilter(ziel, ereignis);
}

ISprecher& TVorlesen::AktuellerSprecher() {
    ISprecher& sprecher = Sprecher();
    // Sprecher() may hand out another object than last time, so the connection moves along. A
    // destroyed speaker leaves the QPointer null, and there is nothing to disconnect.
    if (Verbunden != &sprecher) {
        if (Verbunden)
            disconnect(Verbunden, nullptr, this, nullptr);
        Verbunden = &sprecher;
        connect(&sprecher, &ISprecher::Geaendert, this, MitBericht(this, &TVorlesen::Aktualisieren));
    }
    return sprecher;
}

std::optional<TVorlesetext> TVorlesen::Text() const {
    auto text = Quelle();
    // White space alone, such as " \r\n", counts as no text; otherwise the text is passed on
    // untrimmed.
    if (!text || QString::fromStdString(text->Text).trimmed().isEmpty())
        return std::nullopt;
    return text;
}

void TVorlesen::Aktualisieren() {
    ISprecher& sprecher = AktuellerSprecher();
    const bool verfuegbar = sprecher.Verfuegbar();
    // With a working engine but no text, the button is disabled yet keeps its normal tooltip.
    Knopf.setToolTip(verfuegbar ? Hinweis : sprecher.Grund());
    Knopf.setEnabled(verfuegbar && Text().has_value());
}

bool TVorlesen::Vorlesen() {
    ISprecher& sprecher = AktuellerSprecher();
    // Text and engine are checked afresh, since the shortcut gets here even while the button is
    // disabled.
    const auto text = Text();
    if (!text || !sprecher.Verfuegbar())
        return false;
    const std::string sprache = Einstellungen ? SpracheFuerFach(*Einstellungen, text->Fach)
                                              : SpracheFuerFach(TIniDatei(), text->Fach);
    // "eins\r\nzwei" is spoken as "eins\nzwei".
    sprecher.Sprechen(
        QString::fromStdString(text->Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), sprache);
    return true;
}
