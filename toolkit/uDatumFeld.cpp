// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/uDatumFeld.h"

#include "store/uSystem.h"
#include "toolkit/uAnwendung.h"
#include "toolkit/uModal.h"
#include "toolkit/uSchrift.h"
#include "toolkit/uZugriffstasten.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The text of the line edit is the field's only record of the date: the setters write text and the
// getters parse it afresh, so a half-typed entry simply reads as no date. The button and the keys
// caught by the event filter both end in KalenderZeigen, which starts from the parsed text and
// writes back only when the popup is accepted. Dates travel as day numbers and become a QDate only
// for the calendar widget.
constexpr int KnopfBreite = 23;

QDate AlsQDate(double tagesNummer) {
    int jahr = 0;
    unsigned monat = 0, tag = 0;
    uSystem::Kalenderdatum(tagesNummer, jahr, monat, tag);
    return QDate(jahr, static_cast<int>(monat), static_cast<int>(tag));
}

double AlsTagesNummer(const QDate& datum) {
    return uSystem::TagesNummer(datum.year(), static_cast<unsigned>(datum.month()),
                                static_cast<unsigned>(datum.day()));
}

} // namespace

TDatumFeld::TDatumFeld(QWidget* eltern)
    : QWidget(eltern), edt(new QLineEdit(this)), btn(new QToolButton(this)) {
    btn->setArrowType(Qt::DownArrow);
    // Like the field's own drop-down: reached by the mouse or Alt+Down, not a tab stop of its own.
    btn->setFocusPolicy(Qt::NoFocus);
    // Focus given to the field lands in the edit, so other code can treat the pair as one control.
    setFocusProxy(edt);
    setFocusPolicy(edt->focusPolicy());
    edt->installEventFilter(this);
    // Fires for typing, SetText, SetDatum and the calendar alike, but not when the new text equals
    // the old.
    connect(edt, &QLineEdit::textChanged, this, &TDatumFeld::Geaendert);
    connect(btn, &QToolButton::clicked, this, MitBericht(this, &TDatumFeld::KalenderZeigen));
    resize(120, 20);
}

QString TDatumFeld::Text() const {
    return edt->text();
}

void TDatumFeld::SetText(const QString& text) {
    edt->setText(text);
}

void TDatumFeld::SetDatum(double tagesNummer) {
    // Zero is tested before rounding down; other values lose their fraction, so 45000.75 is
    // written as day 45000.
    if (tagesNummer == 0)
        edt->clear();
    else
        edt->setText(QString::fromStdString(uSystem::DatumAlsText(std::floor(tagesNummer))));
}

std::optional<double> TDatumFeld::Datum() const {
    const std::optional<double> datum = uSystem::TextAlsDatum(edt->text().trimmed().toStdString());
    if (!datum)
        return std::nullopt;
    return std::floor(*datum);
}

double TDatumFeld::DatumOder(double standard) const {
    // The fallback is returned as given, without the rounding down that Datum applies.
    return Datum().value_or(standard);
}

void TDatumFeld::SetWochenAbMontag(bool abMontag) {
    // The popup is built anew at each opening, so a change shows the next time it opens.
    WochenAbMontag = abMontag;
}

void TDatumFeld::resizeEvent(QResizeEvent*) {
    // A field narrower than the button gives the edit width 0 instead of a negative one.
    const int knopf = std::min(Skaliert(KnopfBreite), width());
    edt->setGeometry(0, 0, width() - knopf, height());
    btn->setGeometry(width() - knopf, 0, knopf, height());
}

bool TDatumFeld::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (objekt == edt && ereignis->type() == QEvent::KeyPress) {
        auto* taste = static_cast<QKeyEvent*>(ereignis);
        // Down without Alt falls through to the edit.
        if ((taste->key() == Qt::Key_Down && (taste->modifiers() & Qt::AltModifier)) ||
            taste->key() == Qt::Key_F4) {
            MitFehlerbericht([this] { KalenderZeigen(); });
            return true;
        }
    }
    return QWidget::eventFilter(objekt, ereignis);
}

void TDatumFeld::KalenderZeigen() {
    // Lives on the stack and owns its child widgets, so the calendar can still be read after the
    // popup closes.
    QDialog popup(this, Qt::Popup);
    popup.setObjectName(QStringLiteral("Kalender"));
    auto* kalender = new QCalendarWidget(&popup);
    kalender->setObjectName(QStringLiteral("kalender"));
    kalender->setNavigationBarVisible(true);
    kalender->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    kalender->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    kalender->setFirstDayOfWeek(WochenAbMontag ? Qt::Monday : QLocale().firstDayOfWeek());
    kalender->setSelectedDate(AlsQDate(DatumOder(uSystem::Heute())));
    auto* knoepfe = new QDialogButtonBox(&popup);
    QPushButton* ok = knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    knoepfe->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(knoepfe, &QDialogButtonBox::accepted, &popup, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, &popup, &QDialog::reject);
    // A double click or Return on a day accepts at once, like OK.
    connect(kalender, &QCalendarWidget::activated, &popup, &QDialog::accept);
    auto* aufbau = new QVBoxLayout(&popup);
    aufbau->setContentsMargins(4, 4, 4, 4);
    aufbau->addWidget(kalender);
    aufbau->addWidget(knoepfe);

    ZugriffstastenVergeben(popup);
    // The size must be final here, because PopupPlatzieren reckons with the popup's height and
    // width.
    popup.adjustSize();
    PopupPlatzieren(popup);
    kalender->setFocus();
    if (ModalZeigen(popup) == QDialog::Accepted) {
        edt->setText(QString::fromStdString(uSystem::DatumAlsText(AlsTagesNummer(kalender->selectedDate()))));
        edt->setFocus();
    }
}

void TDatumFeld::PopupPlatzieren(QWidget& popup) const {
    QPoint ort = mapToGlobal(QPoint(0, height()));
    if (const QScreen* bildschirm = screen()) {
        const QRect flaeche = bildschirm->availableGeometry();
        // Too little room below puts the popup above the field: with the screen ending at 1079, a
        // field from 1000 to 1020 and a popup 200 high, 1220 is too far, so it starts at 800.
        if (ort.y() + popup.height() > flaeche.bottom())
            ort.setY(mapToGlobal(QPoint(0, 0)).y() - popup.height());
        // The inner maximum keeps the upper bound from falling below the lower one, which
        // std::clamp forbids; a popup wider than the screen starts at its left edge.
        ort.setX(
            std::clamp(ort.x(), flaeche.left(), std::max(flaeche.left(), flaeche.right() - popup.width())));
        // Comes last, so that a popup too high for either place keeps its top visible.
        ort.setY(std::max(ort.y(), flaeche.top()));
    }
    popup.move(ort);
}
