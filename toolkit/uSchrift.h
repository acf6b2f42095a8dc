// SPDX-License-Identifier: GPL-3.0-or-later
// Windows that grow with the font. Their geometry is designed for a 12-pixel text font (DejaVu Sans 9 pt at
// 96 dpi); with a larger one each window grows by the font's pixel size over 12: its size, its minimum and
// maximum, the places and sizes of its controls (in a window with layouts, fixed sizes grow to the text), the
// bold pixel fonts of its headings and the column widths of its grids, so that no text is cut off. With 12
// pixels or fewer nothing changes. The font is the one the window's controls really use once polished,
// whichever way it was set: the application font, a style sheet, the display's font DPI or fontconfig's
// choice; no heading comes out smaller than the text.
//
// A constructor places every control in designed pixels, as it always does; what it measures of a text
// (a label as large as its text, a control grown where its text needs more room) it converts to designed
// pixels with Entwurf, and the bold pixel fonts are made at their scaled size. The window is scaled once,
// when it is first polished, right before it is first shown: the controls its code placed (on the window,
// in plain frames and boxes without a layout) move and grow edge by edge, a text still a pixel short grows
// to fit, and the anchors forget the designed distances for the scaled ones. Then it is fitted to the
// screen (BildschirmGroesse in uFensterHilfen); a window placed by its code keeps its centre as far as the
// screen allows.
#pragma once

class QPoint;
class QSize;
class QWidget;

// The pixel size of the application font the windows are designed for.
inline constexpr int EntwurfsSchriftPixel = 12;

// The pixel size of a label's font (the application font with the application's style sheet) over the
// designed one; never below 1.
double Schriftfaktor();
// Designed pixels in pixels on the screen at that font.
int Skaliert(int entwurf);
// Screen pixels in designed ones: sizes rounded up, so that scaling them back never gives less.
QSize Entwurf(const QSize& bildschirm);
QPoint Entwurf(const QPoint& bildschirm);
// What the control's text needs (its size hint), in designed pixels.
QSize EntwurfsGroesse(const QWidget& control);
// Grows the control where it is smaller than noetig, to the right and downwards; a centred label keeps its
// centre.
void WachsenAuf(QWidget& control, const QSize& noetig);

// Scales the window by the font of its controls when it is first polished, and fits it to the screen.
// Every window calls it once in its constructor (the window base does).
void MitSchriftWachsen(QWidget& fenster);
