// SPDX-License-Identifier: GPL-3.0-or-later
// The multi-line texts of the entry, edit and review windows: the fields, the centred heads above them, and
// their text, whose lines the store keeps joined with CR LF.
#pragma once

#include <QString>

#include <string>

class QLabel;
class QPlainTextEdit;
class QRect;
class QWidget;

// Tab leaves the field instead of going into the text.
QPlainTextEdit* Memo(const QRect& lage, QWidget* eltern);
// The head above a text field, centred over it.
QLabel* SpaltenKopf(const QString& text, const QRect& lage, QWidget* eltern);

// The whole text, lines joined with CR LF, no line break after the last line.
std::string MemoText(const QPlainTextEdit& memo);
// Shows a text whose lines may be separated by CR LF or LF.
void MemoSetzen(QPlainTextEdit& memo, const std::string& text);
