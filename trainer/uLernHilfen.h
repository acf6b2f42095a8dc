// SPDX-License-Identifier: GPL-3.0-or-later
// The multi-line texts of the entry, edit and review windows: the fields, the centred heads above them, and
// their text, whose lines the store keeps joined with CR LF. The choices of how a review asks, which both
// set-up windows offer.
#pragma once

#include <QRect>
#include <QString>

#include <optional>

#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QWidget;
class TEinstellungen;

// Tab leaves the field instead of going into the text.
QPlainTextEdit* Memo(const QRect& lage, QWidget* eltern);
// The head above a text field, centred over it.
QLabel* SpaltenKopf(const QString& text, const QRect& lage, QWidget* eltern);

// The whole text, lines joined with CR LF, no line break after the last line.
std::string MemoText(const QPlainTextEdit& memo);
// Shows a text whose lines may be separated by CR LF or LF.
void MemoSetzen(QPlainTextEdit& memo, const std::string& text);

// "Richtung:" with its three ways and "Jede Teilantwort zählt": shown as the settings hold them, and kept in
// the settings (section [Abfrage], written with them) when a review starts.
struct TAbfrageWahl {
    QLabel* lblRichtung = nullptr;
    QComboBox* cbbRichtung = nullptr;
    QCheckBox* ckbTeilantworten = nullptr;

    // The label left of the box, in line with its text. A window too full for the label names the box for
    // screen readers and its tooltip only; one with only a narrow place for the check box has its text in two
    // lines.
    void Anlegen(QWidget* eltern, const QRect& richtung, std::optional<int> labelLinks,
                 const QRect& teilantworten, bool zweiZeilen = false);
    void Zeigen(const TEinstellungen& einstellungen) const;
    void Uebernehmen(TEinstellungen& einstellungen) const;
};
