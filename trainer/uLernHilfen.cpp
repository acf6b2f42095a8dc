#include "uLernHilfen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>

#include <algorithm>

std::string MemoText(const QPlainTextEdit& memo) {
    // toPlainText would turn non-breaking blanks into ordinary ones; the raw text keeps them.
    QString roh = memo.document()->toRawText();
    QString text;
    text.reserve(roh.size() + 16);
    for (QChar zeichen : roh) {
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

void UeberschriftSchrift(QLabel& label) {
    QFont schrift(QStringLiteral("Sans"));
    schrift.setPixelSize(19);
    schrift.setBold(true);
    label.setFont(schrift);
}

namespace {

class TReturnFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override {
        if (ereignis->type() != QEvent::KeyPress)
            return QObject::eventFilter(ziel, ereignis);
        auto* taste = static_cast<QKeyEvent*>(ereignis);
        if (taste->key() != Qt::Key_Return && taste->key() != Qt::Key_Enter)
            return false;
        if (auto* knopf = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            knopf && knopf->isEnabled() && knopf->window() == ziel)
            knopf->click();
        return true;
    }
};

} // namespace

void ReturnNurAufKnopf(QDialog& fenster) {
    for (QPushButton* knopf : fenster.findChildren<QPushButton*>()) {
        knopf->setAutoDefault(false);
        knopf->setDefault(false);
    }
    fenster.installEventFilter(new TReturnFilter(&fenster));
}

void TexteNichtAbschneiden(QWidget& fenster) {
    for (QWidget* control : fenster.findChildren<QWidget*>()) {
        auto* label = qobject_cast<QLabel*>(control);
        if (!label && !qobject_cast<QCheckBox*>(control) && !qobject_cast<QRadioButton*>(control))
            continue;
        const QSize noetig = control->sizeHint();
        QRect ort = control->geometry();
        const int mehrBreite = std::max(0, noetig.width() - ort.width());
        const int mehrHoehe = std::max(0, noetig.height() - ort.height());
        if (!mehrBreite && !mehrHoehe)
            continue;
        if (label && (label->alignment() & Qt::AlignHCenter))
            ort.moveLeft(std::max(0, ort.left() - mehrBreite / 2));
        ort.setWidth(ort.width() + mehrBreite);
        ort.setHeight(ort.height() + mehrHoehe);
        control->setGeometry(ort);
    }
}

void Tabreihenfolge(std::initializer_list<QWidget*> controls) {
    QWidget* vorher = nullptr;
    for (QWidget* control : controls) {
        if (vorher)
            QWidget::setTabOrder(vorher, control);
        vorher = control;
    }
}

QComboBox* FreieAuswahl(QWidget* eltern) {
    auto* box = new QComboBox(eltern);
    box->setEditable(true);
    // Return must not file a typed text into the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QComboBox* FesteAuswahl(QWidget* eltern) {
    auto* box = new QComboBox(eltern);
    box->setEditable(false);
    return box;
}

void ListeFuellen(QComboBox& box, const std::vector<std::string>& werte) {
    box.clear();
    QStringList texte;
    texte.reserve(static_cast<qsizetype>(werte.size()));
    for (const std::string& wert : werte)
        texte << QString::fromStdString(wert);
    box.addItems(texte);
    box.setCurrentIndex(-1);
    if (box.isEditable())
        box.clearEditText();
}
