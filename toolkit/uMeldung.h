// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes with German buttons ("Ja", "Nein", "OK"); tests replace the box by scripted answers.
#pragma once

#include <QString>

#include <functional>

class QWidget;

enum class TSymbol { Fehler, Warnung, Frage, Information };
enum class TKnoepfe { OK, JaNein };
enum class TAntwort { OK, Ja, Nein };

// In a question box "Ja" is the default button unless standard names "Nein" (a question whose "Ja" risks
// data); Escape answers "Nein".
TAntwort Meldung(const QString& text, const QString& titel, TSymbol symbol, TKnoepfe knoepfe,
                 QWidget* eltern = nullptr, TAntwort standard = TAntwort::Ja);

struct TMeldungsAufruf {
    QString Text;
    QString Titel;
    TSymbol Symbol;
    TKnoepfe Knoepfe;
    TAntwort Standard = TAntwort::Ja;
};
using TMeldungsFunktion = std::function<TAntwort(const TMeldungsAufruf& aufruf)>;
void SetMeldungsFunktion(TMeldungsFunktion funktion); // an empty function restores the real box
