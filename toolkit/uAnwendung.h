// SPDX-License-Identifier: GPL-3.0-or-later
// The application of both programs: catches every error that escapes an event handler and shows the one
// error report. OK returns to the event loop, Cancel ends the program at once.
#pragma once

#include <QApplication>
#include <QString>

#include <functional>
#include <string>

class TAnwendung : public QApplication {
public:
    TAnwendung(int& argc, char** argv, const QString& titel);
    bool notify(QObject* empfaenger, QEvent* ereignis) override;
    QString Titel;
};

enum class TFehlerAntwort { OK, Cancel };

// The report's text: the message with a full stop added where it lacks one, an empty line, then the two
// English lines.
QString FehlerberichtText(const std::string& meldung);

// Shows the report for an error; on Cancel ends the program at once.
void FehlerMelden(const std::string& meldung);

// Tests replace the box itself; the function gets the caption and the whole text.
using TFehlerberichtFunktion = std::function<TFehlerAntwort(const QString& titel, const QString& text)>;
void SetFehlerbericht(TFehlerberichtFunktion funktion); // an empty function restores the real box
