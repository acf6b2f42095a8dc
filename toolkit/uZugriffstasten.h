// SPDX-License-Identifier: GPL-3.0-or-later
// A window worked without a mouse and heard through a screen reader: every button, check box, radio button
// and label of a field gets an Alt+letter access key unique inside its window, the letter underlined in the
// text it already shows (only the '&' goes in: the first letter where it is free, else another letter of
// the text; a key the text brings is kept); Tab and Shift+Tab leave a table or list for the next control,
// the arrow keys move inside it; every control that takes the focus and has no name for a screen reader is
// named after its label or its text. Keys are given in the order of the tab chain, so that a window always
// gets the same letters.
#pragma once

#include <QChar>
#include <QString>

class QKeySequence;
class QWidget;

// The letter of the text's access key, lower case, or a null character where it has none ("&&" is a plain
// '&').
QChar Zugriffstaste(const QString& text);
// The text with an access key that is not among belegt (lower-case letters and digits); the key's letter is
// added to belegt. A text with a key, or with no free letter, comes back as it is. With nurAnfang only the
// text's first letter will do.
QString MitZugriffstaste(const QString& text, QString& belegt, bool nurAnfang = false);
// The text as it shows, without its '&'.
QString OhneZugriffstaste(const QString& text);

// Keys, tables' Tab and names for what the window holds now; again for controls added or renamed since.
void ZugriffstastenVergeben(QWidget& fenster);
// ZugriffstastenVergeben when the window is first polished (its constructor is done then) and each time
// it is shown, so that texts a window sets while it is hidden get their keys too.
void MitZugriffstasten(QWidget& fenster);

// A shortcut inside the window: a button is clicked where it can be (enabled and shown), a field gets the
// focus with its text marked, so that typing replaces it.
void Kurztaste(QWidget& fenster, const QKeySequence& taste, QWidget& ziel);
