// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/uFensterRundgang.h"

#include "toolkit/uFensterHilfen.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>

namespace {

// A control that the window's code placed itself: on the window, or in a plain frame or box without a
// layout. What a compound control (a grid, a date field) places inside itself is its own business.
bool Platziert(const QWidget& control) {
    const QWidget* eltern = control.parentWidget();
    if (!eltern || eltern->layout())
        return false;
    const QMetaObject* art = eltern->metaObject();
    return eltern->isWindow() || art == &QWidget::staticMetaObject || art == &QFrame::staticMetaObject ||
           art == &QGroupBox::staticMetaObject;
}

// The class and the text.
std::string Art(const QWidget& control) {
    std::string name = control.metaObject()->className();
    const QString text = control.property("text").toString();
    if (!text.isEmpty())
        name += " '" + text.toStdString() + "'";
    return name;
}

std::string Name(const QWidget& control) {
    const std::string name = Art(control);
    const QRect r = control.geometry();
    return name + " at " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
           std::to_string(r.width()) + "x" + std::to_string(r.height());
}

bool PasstAufKnopf(const QAbstractButton& knopf) {
    auto* box = qobject_cast<const QCheckBox*>(&knopf);
    auto* radio = qobject_cast<const QRadioButton*>(&knopf);
    if (auto* werkzeug = qobject_cast<const QToolButton*>(&knopf)) {
        // A tool button's size hint pads its text with a blank each side; it draws the text inside its frame.
        const int rahmen = werkzeug->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, werkzeug);
        const QSize text = werkzeug->fontMetrics().size(Qt::TextShowMnemonic, werkzeug->text());
        return text.width() + 2 * rahmen <= werkzeug->width() &&
               text.height() + 2 * rahmen <= werkzeug->height();
    }
    if (!box && !radio)
        return knopf.sizeHint().width() <= knopf.width() && knopf.sizeHint().height() <= knopf.height();
    QStyleOptionButton option;
    option.initFrom(&knopf);
    option.text = knopf.text();
    const QRect platz = knopf.style()->subElementRect(
        box ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, &knopf);
    const QSize text = knopf.fontMetrics().size(Qt::TextShowMnemonic, knopf.text());
    return text.width() <= platz.width() && text.height() <= platz.height();
}

// The focusable nodes inside the controls that are no widgets of their own (a list's entries, a table's
// headers): each with a name; a table's cell is named by its column's head.
void NamenloseElemente(QAccessibleInterface& knoten, std::vector<std::string>& namenlos, int tiefe = 0) {
    for (int i = 0; i < knoten.childCount() && tiefe < 8; ++i) {
        QAccessibleInterface* kind = knoten.child(i);
        if (!kind)
            continue;
        // The window need not be shown: what it hides itself is not there for a reader.
        auto* control = kind->object() && kind->object()->isWidgetType()
                            ? static_cast<QWidget*>(kind->object())
                            : nullptr;
        if (control && (control->isWindow() || !control->isVisibleTo(control->window())))
            continue;
        if (!control) {
            bool zelle = false;
            if (kind->role() == QAccessible::Cell && kind->tableCellInterface()) {
                const QList<QAccessibleInterface*> koepfe = kind->tableCellInterface()->columnHeaderCells();
                zelle = !koepfe.isEmpty();
                // Qt makes the heads anew for each call and leaves them to the caller.
                for (QAccessibleInterface* kopf : koepfe)
                    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(kopf));
            }
            if (kind->state().focusable && !zelle && kind->text(QAccessible::Name).trimmed().isEmpty())
                namenlos.push_back(
                    "node of " +
                    std::string(knoten.object() ? knoten.object()->metaObject()->className() : "?") +
                    " (role " + std::to_string(static_cast<int>(kind->role())) + ")");
        }
        NamenloseElemente(*kind, namenlos, tiefe + 1);
    }
}

} // namespace

TSchriftGroesse::TSchriftGroesse(double faktor) : Vorher(QApplication::font()) {
    QFont schrift = Vorher;
    schrift.setPixelSize(qRound(12 * faktor));
    QApplication::setFont(schrift);
}

TSchriftGroesse::~TSchriftGroesse() {
    QApplication::setFont(Vorher);
}

void Vorbereiten(QWidget& fenster) {
    fenster.ensurePolished();
    for (QLayout* aufbau : fenster.findChildren<QLayout*>())
        aufbau->activate();
}

std::vector<std::string> AbgeschnitteneTexte(QWidget& fenster) {
    std::vector<std::string> abgeschnitten;
    for (QWidget* control : EigeneControls<QWidget>(fenster)) {
        bool passt = true;
        // A label that wraps its text needs the height of its lines at its own width; its size hint is
        // only one of the shapes it could take.
        if (auto* label = qobject_cast<QLabel*>(control); label && label->wordWrap())
            passt = label->heightForWidth(label->width()) <= label->height();
        else if (label)
            passt =
                label->sizeHint().width() <= label->width() && label->sizeHint().height() <= label->height();
        else if (auto* knopf = qobject_cast<QAbstractButton*>(control); knopf && !knopf->text().isEmpty())
            passt = PasstAufKnopf(*knopf);
        if (!passt)
            abgeschnitten.push_back(Name(*control) + " needs " + std::to_string(control->sizeHint().width()) +
                                    "x" + std::to_string(control->sizeHint().height()));
    }
    return abgeschnitten;
}

std::vector<std::string> Ueberdeckungen(QWidget& fenster) {
    std::vector<std::string> paare;
    const std::vector<QWidget*> controls = EigeneControls<QWidget>(fenster);
    auto name = [&controls](std::size_t i) { return "#" + std::to_string(i) + " " + Art(*controls[i]); };
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            if (Platziert(*controls[i]) && controls[i]->parentWidget() == controls[j]->parentWidget() &&
                controls[i]->geometry().intersects(controls[j]->geometry()))
                paare.push_back(name(i) + " / " + name(j));
    return paare;
}

std::vector<std::string> NamenloseControls(QWidget& fenster) {
    std::vector<std::string> namenlos;
    for (QWidget* control : EigeneControls<QWidget>(fenster)) {
        // A control that hands its focus on (the line edit inside a combo box) is not where the focus lands.
        if (control->focusPolicy() == Qt::NoFocus || control->focusProxy())
            continue;
        // A name of its own, a label that names it (a screen reader on Linux reads a combo box's label this
        // way: as its name, Qt gives it the value), or a text of its own (a button's).
        QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(control);
        const QString name = zugang ? zugang->text(QAccessible::Name).trimmed() : QString();
        const bool benannt = !control->accessibleName().trimmed().isEmpty() ||
                             (zugang && !zugang->relations(QAccessible::Label).isEmpty()) ||
                             (!name.isEmpty() && name != zugang->text(QAccessible::Value).trimmed());
        if (!benannt)
            namenlos.push_back(Name(*control) + " (role " +
                               std::to_string(zugang ? static_cast<int>(zugang->role()) : -1) + ")");
    }
    if (QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(&fenster))
        NamenloseElemente(*zugang, namenlos);
    return namenlos;
}
