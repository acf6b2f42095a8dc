// SPDX-License-Identifier: GPL-3.0-or-later
// Colours of marks and charts taken from the palette, so that they read on a light and on a dark ground
// alike, and a dark palette to try the windows in: LERNQUIRL_PALETTE=dunkel in the environment.
#pragma once

class QApplication;
class QColor;
class QPalette;

enum class TFarbton {
    Richtig, // right answers
    Falsch,  // wrong answers, wrong characters
    Zuviel,  // characters typed too many
    Fehlt,   // characters missing
    Neutral, // counts without a judgement
};

bool DunklePalette(const QPalette& palette);
// The hue for bars and lines: strong on the window's ground, lighter on a dark one.
QColor Farbe(const QPalette& palette, TFarbton ton);
// The hue as a light tint of the text field's ground (a dark tint on a dark ground), on which the palette's
// text colour keeps its contrast.
QColor Hinterlegung(const QPalette& palette, TFarbton ton);

// Sets the dark palette where the environment asks for it.
void PaletteAusUmgebung(QApplication& anwendung);
