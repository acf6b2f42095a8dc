// SPDX-License-Identifier: GPL-3.0-or-later
// Colours of marks and charts taken from the palette, so that they read on a light and on a dark ground
// alike, and a dark palette to try the windows in: LERNQUIRL_PALETTE=dunkel in the environment. The
// application's style draws the marks of check boxes and radio buttons and the focus frames in colours that
// stand out from the window by at least 3:1 in either palette: the styles take them from the window's own
// colour, a shade that on a dark window is barely darker than the window itself.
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

// The contrast ratio of two colours as the accessibility guidelines define it, 1 to 21.
double Kontrast(const QColor& a, const QColor& b);
// The outline of an empty check box or radio button, and the focus frame, on the palette's window.
QColor Umrissfarbe(const QPalette& palette);
QColor Fokusfarbe(const QPalette& palette);

// Wraps the application's style in the one that keeps outlines and focus frames visible, and sets the
// dark palette where the environment asks for it.
void PaletteAusUmgebung(QApplication& anwendung);
