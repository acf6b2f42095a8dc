// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/uMeldung.h"

#include "toolkit/uZugriffstasten.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

// Asks or informs the user through one call, Meldung, which packs its arguments into a
// TMeldungsAufruf. If this function is set, it gets that record and its answer is returned;
// otherwise BoxZeigen runs a modal QMessageBox. The setting holds for the whole program until
// SetMeldungsFunktion replaces it.
TMeldungsFunktion MeldungsFunktion;

QMessageBox::Icon BoxSymbol(TSymbol symbol) {
    switch (symbol) {
    case TSymbol::Fehler:
        return QMessageBox::Critical;
    case TSymbol::Warnung:
        return QMessageBox::Warning;
    case TSymbol::Frage:
        return QMessageBox::Question;
    case TSymbol::Information:
        break;
    }
    // Information leaves the switch by its break and ends here.
    return QMessageBox::Information;
}

TAntwort BoxZeigen(const TMeldungsAufruf& aufruf, QWidget* eltern) {
    QMessageBox box(BoxSymbol(aufruf.Symbol), aufruf.Titel, aufruf.Text, QMessageBox::NoButton, eltern);
    if (aufruf.Knoepfe == TKnoepfe::OK) {
        QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        ZugriffstastenVergeben(box);
        box.exec();
        // There is one answer, however the box was closed.
        return TAntwort::OK;
    }
    QPushButton* ja = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
    QPushButton* nein = box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
    // Any standard but Nein, even OK, makes "Ja" the default.
    box.setDefaultButton(aufruf.Standard == TAntwort::Nein ? nein : ja);
    box.setEscapeButton(nein);
    ZugriffstastenVergeben(box);
    box.exec();
    // Only "Ja" acts; closing the box in any other way counts as "Nein".
    return box.clickedButton() == ja ? TAntwort::Ja : TAntwort::Nein;
}

} // namespace

TAntwort Meldung(const QString& text, const QString& titel, TSymbol symbol, TKnoepfe knoepfe, QWidget* eltern,
                 TAntwort standard) {
    // Filled by position: the order must match the members of TMeldungsAufruf.
    const TMeldungsAufruf aufruf{text, titel, symbol, knoepfe, standard};
    return MeldungsFunktion ? MeldungsFunktion(aufruf) : BoxZeigen(aufruf, eltern);
}

void SetMeldungsFunktion(TMeldungsFunktion funktion) {
    MeldungsFunktion = std::move(funktion);
}
