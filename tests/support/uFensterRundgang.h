// SPDX-License-Identifier: GPL-3.0-or-later
// A walk through a window's controls as a user sees them and a screen reader hears them: texts that their
// place cuts off, controls that cover each other, and focusable controls without a name. Controls are named
// by their class and text, so that a failure says which one it is.
#pragma once

#include <QFont>

#include <string>
#include <vector>

class QWidget;

// The application font at the given multiple of the designed 12 pixels, for as long as the object lives.
class TSchriftGroesse {
public:
    explicit TSchriftGroesse(double faktor);
    ~TSchriftGroesse();
    TSchriftGroesse(const TSchriftGroesse&) = delete;
    TSchriftGroesse& operator=(const TSchriftGroesse&) = delete;

private:
    QFont Vorher;
};

// Polishes the window, which is where it takes its size for the font, and lays out what its layouts hold,
// as showing it would; it is not shown, so that nothing of its show handler runs.
void Vorbereiten(QWidget& fenster);

// Every label, push or tool button, check box and radio button whose text does not fit its place: a label
// or a push button needs its size hint, a tool button its text inside its frame, a check box or a radio
// button the room of its text beside the mark.
std::vector<std::string> AbgeschnitteneTexte(QWidget& fenster);
// Every pair of controls with one parent whose places overlap, as "#i a / #j b": each by its number in the
// order of creation, its class and its text, so that the pairs of two windows built alike compare.
std::vector<std::string> Ueberdeckungen(QWidget& fenster);
// Every control that takes the focus itself and has no name for a screen reader, with its accessible role:
// named is a control with an accessible name of its own, a label whose buddy it is, or a text of its own
// (a button's). A combo box's accessible name on Linux is its value, which names nothing. And every
// focusable node inside a control (a list's entry, a table's header) without a name.
std::vector<std::string> NamenloseControls(QWidget& fenster);
