// SPDX-License-Identifier: GPL-3.0-or-later
// "Vorlesen": a button and the shortcut Ctrl+L that speak the foreign text a window offers at the
// moment, in the language of its subject (section [Sprachen] of the settings). The button is enabled
// only while there is such a text and the speech engine can speak; without an engine or voice its
// tooltip says why, and nothing else in the window changes. It takes no focus, so that the window's tab
// order stays as it is; the shortcut is the way by keyboard.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class ISprecher;
class QPlainTextEdit;
class QPushButton;
class QRect;
class QWidget;
class TEinstellungen;

struct TVorlesetext {
    std::string Text; // as the store keeps it, lines joined with CR LF
    std::string Fach;
};

// The button at its place in the window, with its tooltip for the time it can speak.
QPushButton* VorleseKnopf(QWidget* fenster, const QRect& lage, const QString& hinweis);

class TVorlesen : public QObject {
    Q_OBJECT
public:
    // What may be read now; nothing while the window offers no text.
    using TQuelle = std::function<std::optional<TVorlesetext>()>;

    // Belongs to the button; the shortcut works in the button's window.
    // The settings name each subject's language; without them the subjects' defaults hold.
    TVorlesen(QPushButton& knopf, const TEinstellungen* einstellungen, TQuelle quelle);

    // The button follows the text field: its text and whether it is enabled.
    void Beobachten(QPlainTextEdit& feld);
    // Enables the button, or disables it with the reason as its tooltip.
    void Aktualisieren();
    // Speaks what the source offers now; false when there is nothing to speak or no engine to speak it.
    bool Vorlesen();

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;

private:
    QPushButton& Knopf;
    const TEinstellungen* Einstellungen;
    TQuelle Quelle;
    QString Hinweis;
    QPointer<ISprecher> Verbunden; // the speaker whose changes the button follows
    ISprecher& AktuellerSprecher();
    std::optional<TVorlesetext> Text() const;
};
