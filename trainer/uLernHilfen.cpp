// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uLernHilfen.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>

// Builds the multi-line fields and their heads as children of the given window, and carries text
// between a field and the store. Within a field a line break is one character: MemoText widens it
// to CR LF and MemoSetzen narrows CR LF to LF again.
QPlainTextEdit* Memo(const QRect& lage, QWidget* eltern) {
    auto* memo = new QPlainTextEdit(eltern);
    memo->setGeometry(lage);
    memo->setTabChangesFocus(true);
    return memo;
}

QLabel* SpaltenKopf(const QString& text, const QRect& lage, QWidget* eltern) {
    auto* label = new QLabel(text, eltern);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(lage);
    return label;
}

std::string MemoText(const QPlainTextEdit& memo) {
    // toPlainText would turn non-breaking blanks into ordinary ones; the raw text keeps them.
    QString roh = memo.document()->toRawText();
    QString text;
    text.reserve(roh.size() + 16);
    for (QChar zeichen : roh) {
        // A paragraph break, a break within a paragraph and a plain LF each become two characters:
        // three lines "ab" give 6 + 2 * 2 = 10.
        if (zeichen == QChar::ParagraphSeparator || zeichen == QChar::LineSeparator || zeichen == u'\n')
            text += QStringLiteral("\r\n");
        else
            text += zeichen;
    }
    return text.toStdString();
}

void MemoSetzen(QPlainTextEdit& memo, const std::string& text) {
    QString zeilen = QString::fromStdString(text);
    zeilen.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memo.setPlainText(zeilen);
}
