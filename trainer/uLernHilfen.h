// What the entry, edit and review windows share: multi-line texts with CR LF between their lines, the bold
// heading font, and Return pressing only the button that has the focus.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

class QComboBox;
class QDialog;
class QLabel;
class QPlainTextEdit;
class QWidget;

// The whole text, lines joined with CR LF, no line break after the last line.
std::string MemoText(const QPlainTextEdit& memo);
// Shows a text whose lines may be separated by CR LF or LF.
void MemoSetzen(QPlainTextEdit& memo, const std::string& text);

void UeberschriftSchrift(QLabel& label);

// No button of the window is a default button: Return presses the focused button and does nothing
// elsewhere, so that Return in a combo box or a read-only text never closes or advances the window.
void ReturnNurAufKnopf(QDialog& fenster);

// Labels, check boxes and radio buttons were placed for another system's font: where their text would be
// cut off here, they grow to fit it (centred labels keep their centre).
void TexteNichtAbschneiden(QWidget& fenster);

// Tab order along the given controls.
void Tabreihenfolge(std::initializer_list<QWidget*> controls);

// An editable combo box whose typed text never goes into its list by itself.
QComboBox* FreieAuswahl(QWidget* eltern);
// A combo box that only picks from its list.
QComboBox* FesteAuswahl(QWidget* eltern);
// Replaces the list by the values in their order, unsorted, with nothing selected and an empty text.
void ListeFuellen(QComboBox& box, const std::vector<std::string>& werte);
