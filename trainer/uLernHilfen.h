// The multi-line texts of the entry, edit and review windows: the store keeps their lines joined with CR LF.
#pragma once

#include <string>

class QPlainTextEdit;

// The whole text, lines joined with CR LF, no line break after the last line.
std::string MemoText(const QPlainTextEdit& memo);
// Shows a text whose lines may be separated by CR LF or LF.
void MemoSetzen(QPlainTextEdit& memo, const std::string& text);
