// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says of a control: its name is the text of its label, and a text field may add what
// it holds. Buttons, check boxes and radio buttons are named by their own texts already.
#pragma once

#include <QString>

class QLabel;
class QWidget;

// The label names the control: it becomes the label's buddy, and the control gets the label's text (without
// access-key ampersands and the closing colon) as its accessible name, and the description where one is
// given. A control that hands its focus on (the date field to its line edit) names that one as well, since
// that is where the screen reader is.
void Benennen(QWidget& control, QLabel& beschriftung, const QString& beschreibung = {});
// A control without a label of its own: the name it is read out with.
void Benennen(QWidget& control, const QString& name, const QString& beschreibung = {});
