// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping a control's distance to the edges of its parent when the window is resized.
#pragma once

class QWidget;

enum TAnker : unsigned {
    AnkerLinks = 1,
    AnkerOben = 2,
    AnkerRechts = 4,
    AnkerUnten = 8,
};

// Call once the control has its geometry: it keeps its distance to the named edges from then on; with both
// left and right (or top and bottom) it stretches.
void Verankern(QWidget* control, unsigned anker);

// Moves the control to keep its distances to the parent's present size at once, not only when a hidden
// parent is shown.
void AnkerAnwenden(QWidget* control);
// The control has been placed anew on purpose (its window grew with the font): from now on it keeps the
// distances it has now. Nothing happens to a control without an anchor.
void AbstaendeNeuMerken(QWidget* control);
