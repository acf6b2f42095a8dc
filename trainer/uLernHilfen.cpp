// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uLernHilfen.h"

#include "store/uUtils.h"
#include "toolkit/uBildschirmleser.h"
#include "toolkit/uFensterHilfen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>

// Builds multi-line text fields, converts their text to and from the stored form, and ties a combo
// box and a check box to the settings. MemoSetzen and MemoText are counterparts: one reduces line
// ends to LF for the widget, the other writes them as CR LF. In TAbfrageWahl, Anlegen has to come
// first, since Zeigen and Uebernehmen use pointers that are null until then.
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
    // The 16 spare characters cover the added CRs of up to 16 line breaks; with more, the string
    // simply grows.
    text.reserve(roh.size() + 16);
    for (QChar zeichen : roh) {
        // The raw text separates paragraphs with U+2029 and breaks within a paragraph with U+2028.
        // Both become CR LF.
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

void TAbfrageWahl::Anlegen(QWidget* eltern, const QRect& richtung, std::optional<int> labelLinks,
                           const QRect& teilantworten, bool zweiZeilen) {
    cbbRichtung = FesteAuswahl(eltern);
    cbbRichtung->setGeometry(richtung);
    // In the order of the values in the settings.
    cbbRichtung->addItems(
        {QStringLiteral("Bekannt → Fremd"), QStringLiteral("Fremd → Bekannt"), QStringLiteral("Gemischt")});
    cbbRichtung->setToolTip(
        QStringLiteral("Richtung: welche Seite gefragt wird; „Gemischt“ wählt sie für jede "
                       "Vokabel zufällig. Die Vokabel bleibt in ihrer einen Kartei."));
    if (labelLinks) {
        lblRichtung = Beschriftung(QStringLiteral("Richtung:"), *labelLinks, 0, eltern);
        // The label's height is known only once it exists, so it is centred afterwards: a box at
        // 40, 26 high, puts a label 16 high at 40 + 10 / 2 = 45.
        lblRichtung->move(*labelLinks, richtung.top() + (richtung.height() - lblRichtung->height()) / 2);
        Benennen(*cbbRichtung, *lblRichtung);
    } else {
        Benennen(*cbbRichtung, QStringLiteral("Richtung:"));
    }
    const QString text = QStringLiteral("Jede Teilantwort zählt");
    ckbTeilantworten = new QCheckBox(
        zweiZeilen ? QString(text).replace(QStringLiteral(" z"), QStringLiteral("\nz")) : text, eltern);
    ckbTeilantworten->setGeometry(teilantworten);
    // The name for screen readers is the one-line text, without the break that zweiZeilen puts
    // before "zählt".
    Benennen(*ckbTeilantworten, text);
    ckbTeilantworten->setToolTip(
        QStringLiteral("Eine Antwort ist auch dann genau richtig, wenn sie einer der durch „;“, „/“ oder „,“ "
                       "getrennten Teile ist; Teile in Klammern dürfen fehlen."));
}

void TAbfrageWahl::Zeigen(const TEinstellungen& einstellungen) const {
    // The enum's value serves directly as the position, so the order of the items must match
    // TRichtung.
    cbbRichtung->setCurrentIndex(static_cast<int>(einstellungen.Richtung));
    ckbTeilantworten->setChecked(einstellungen.Teilantworten);
}

void TAbfrageWahl::Uebernehmen(TEinstellungen& einstellungen) const {
    // Any position but 1 and 2 gives BekanntFremd, including the -1 of a box without a selection.
    const int index = cbbRichtung->currentIndex();
    einstellungen.Richtung = index == 1   ? TRichtung::FremdBekannt
                             : index == 2 ? TRichtung::Gemischt
                                          : TRichtung::BekanntFremd;
    einstellungen.Teilantworten = ckbTeilantworten->isChecked();
}
