// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a text aloud. Windows reach the speech engine only through ISprecher, so that tests run with a
// fake engine and without sound; the program-wide one is Qt's speech engine (uQtSprecher), started on
// first use.
#pragma once

#include <QObject>
#include <QString>

#include <string>

class ISprecher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // False while nothing can be spoken: no engine, no voice, or the engine is still starting. Grund then
    // tells why, in a sentence for the user; it is empty while Verfuegbar.
    virtual bool Verfuegbar() const = 0;
    virtual QString Grund() const = 0;
    // Speaks the text in the language of the code (en, fr, pt_BR), stopping what is still being spoken.
    // An empty code, or a language the engine has no voice for, speaks with the engine's own voice.
    // Does nothing while not Verfuegbar.
    virtual void Sprechen(const QString& text, const std::string& sprachcode) = 0;

signals:
    // Verfuegbar or Grund changed, for instance when the engine has started.
    void Geaendert();
};

// The program-wide speaker: the one set with SetSprecher, or else Qt's engine, made on first use (it needs
// the application, which releases it).
ISprecher& Sprecher();
// The speaker stays the caller's; nullptr brings Qt's engine back.
void SetSprecher(ISprecher* sprecher);
