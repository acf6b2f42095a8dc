// SPDX-License-Identifier: GPL-3.0-or-later
// Building blocks for the windows of both programs: the place and size on the screen, the bold heading,
// labels sized to their text, texts that this system's font would cut off, buttons with their place, Return
// only on the focused button, tab order, the combo boxes with their lists, and read-only grids.
#pragma once

#include <QString>
#include <QWidget>

#include <initializer_list>
#include <string>
#include <vector>

class QComboBox;
class QFont;
class QLabel;
class QPushButton;
class QRect;
class QTableView;
class QTableWidgetItem;

// The controls of the window itself, not those of the windows it owns.
template <class T> std::vector<T*> EigeneControls(QWidget& fenster) {
    std::vector<T*> controls;
    for (T* control : fenster.findChildren<T*>())
        if (control->window() == &fenster)
            controls.push_back(control);
    return controls;
}

// Centres the window on its screen; call it once the window has its size.
void BildschirmMitte(QWidget& fenster);
// Centres the window, frame included, over the other window, as far as the screen allows.
void UeberFensterMitte(QWidget& fenster, const QWidget& ueber);
// Moves the window, frame included, as far as it takes to lie whole in the screen's free area.
void AufDenBildschirmSchieben(QWidget& fenster);
// A window larger than the screen's free area shrinks to fit it, but not below its minimum (a window
// without one, whose code places its controls, needs all of its size); where even that does not fit, its
// content scrolls inside it. A window placed by its code is then moved onto the screen. The window base
// calls it when a window is first polished, after it has grown with the font.
void BildschirmGroesse(QWidget& fenster);

// Bold "Sans" of the given designed pixel size, grown with the application font.
QFont FetteSchrift(int pixel);
// The bold 19-pixel heading font.
void UeberschriftSchrift(QWidget& control);
// A heading at its designed place, grown where this font needs more room.
QLabel* Ueberschrift(const QString& text, const QRect& lage, QWidget* eltern);

// A label at the given place, as large as its text.
QLabel* Beschriftung(const QString& text, int links, int oben, QWidget* eltern);
// A label at its designed place and size, grown where this font needs more room.
QLabel* Beschriftung(const QString& text, const QRect& lage, QWidget* eltern);
// The same in the bold of its own font.
QLabel* FetteBeschriftung(const QString& text, int links, int oben, QWidget* eltern);
// The control's own font, bold.
void Fett(QWidget& control);

// Controls were placed for another system's font: where a text would be cut off here, the control grows to
// fit it, to the right and downwards (a centred label keeps its centre). It works in designed pixels, like
// the constructor that calls it (see uSchrift). Call it before anchoring the control, since the anchor
// keeps the distances it finds.
void NichtAbschneiden(QWidget& control);
// NichtAbschneiden for every label, check box and radio button of the window.
void TexteNichtAbschneiden(QWidget& fenster);

QPushButton* Knopf(QWidget* eltern, const QString& text, const QRect& lage, const QString& hinweis = {});
// No push button of the window is a default button, so that Return never presses one by itself. Call it
// once the window has all its buttons.
void KeinStandardKnopf(QWidget& fenster);
// No default button either, and Return (or keypad Enter) presses the focused button and does nothing
// elsewhere, so that Return in a combo box or a read-only text never closes or advances the window. For a
// dialog and a main window alike: a plain window's buttons would otherwise answer only Space.
void ReturnNurAufKnopf(QWidget& fenster);

// Tab order along the given controls.
void Tabreihenfolge(std::initializer_list<QWidget*> controls);

// An editable combo box that keeps the text exactly as typed: it is never completed, changed in case or
// filed into the list by itself.
QComboBox* FreieAuswahl(QWidget* eltern);
// A combo box that only picks from its list.
QComboBox* FesteAuswahl(QWidget* eltern);
// Replaces the list by the values in their order, unsorted, and selects the entry at auswahl; where nothing
// is selected (-1, or an empty list) an editable box shows an empty text.
void ListeFuellen(QComboBox& box, const std::vector<std::string>& werte, int auswahl = -1);

// A grid that shows its model's rows without editing them: no row numbers, rows of one height (the font's
// height plus zugabe), columns of the given widths that the user may resize, one contiguous block markable.
// Call it once the grid has its model.
void NurLeseRaster(QTableView& raster, std::initializer_list<int> spaltenbreiten, int zugabe);
// A cell of a read-only table that can be marked but not edited; a number stands to the right.
QTableWidgetItem* NurLeseZelle(const QString& text, bool zahl);
