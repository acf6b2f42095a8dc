// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/uFormular.h"

#include <QLineEdit>
#include <QMetaProperty>

namespace {

// What a field holds: the value of its user property (the text of a line edit, combo box or multi-line
// field, the value of a spin box, the check of a button); a composed field such as the date field shows
// its text in a line edit of its own.
QVariant Wert(const QWidget& feld) {
    if (const QMetaProperty eigenschaft = feld.metaObject()->userProperty(); eigenschaft.isValid())
        return eigenschaft.read(&feld);
    if (const auto* zeile = feld.findChild<QLineEdit*>())
        return zeile->text();
    return {};
}

bool Leer(const QVariant& wert) {
    return wert.typeId() == QMetaType::QString && wert.toString().isEmpty();
}

} // namespace

void TEscapeRegel::Setzen(QAbstractButton* knopf, std::initializer_list<QWidget*> felder) {
    Knopf = knopf;
    Felder.assign(felder.begin(), felder.end());
    Bedingung = nullptr;
    Merken();
}

void TEscapeRegel::Setzen(QAbstractButton* knopf, std::function<bool()> verlustfrei) {
    Knopf = knopf;
    Felder.clear();
    Bedingung = std::move(verlustfrei);
    Merken();
}

void TEscapeRegel::Merken() {
    Stand.clear();
    for (const QPointer<QWidget>& feld : Felder)
        Stand.push_back(feld ? Wert(*feld) : QVariant());
}

bool TEscapeRegel::Verlustfrei() const {
    if (Bedingung && !Bedingung())
        return false;
    for (std::size_t i = 0; i < Felder.size(); ++i) {
        if (!Felder[i])
            continue;
        const QVariant jetzt = Wert(*Felder[i]);
        if (jetzt != Stand[i] && !Leer(jetzt))
            return false;
    }
    return true;
}

void TEscapeRegel::Druecken() const {
    if (Knopf && Knopf->isEnabled() && Verlustfrei())
        Knopf->click();
}
