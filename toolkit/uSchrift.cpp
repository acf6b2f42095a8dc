// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/uSchrift.h"

#include "toolkit/uAnker.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFontInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

int Mal(int wert, double faktor) {
    return qRound(wert * faktor);
}

// Edges rather than sizes are scaled, so that controls that touch in the design still touch.
QRect Mal(const QRect& lage, double faktor) {
    const int links = Mal(lage.x(), faktor), oben = Mal(lage.y(), faktor);
    return QRect(links, oben, Mal(lage.x() + lage.width(), faktor) - links,
                 Mal(lage.y() + lage.height(), faktor) - oben);
}

// A window without a limit keeps none.
QSize Mal(const QSize& groesse, double faktor) {
    auto seite = [faktor](int wert) { return wert >= QWIDGETSIZE_MAX ? wert : Mal(wert, faktor); };
    return QSize(seite(groesse.width()), seite(groesse.height()));
}

int Aufgerundet(int bildschirm, double faktor) {
    // A tiny allowance keeps 18 / 1.5 at 12 instead of 13.
    return static_cast<int>(std::ceil(bildschirm / faktor - 1e-9));
}

// A plain box or frame whose controls the window's code places itself.
bool IstBehaelter(const QWidget& control) {
    const QMetaObject* art = control.metaObject();
    return !control.layout() && (art == &QWidget::staticMetaObject || art == &QFrame::staticMetaObject ||
                                 art == &QGroupBox::staticMetaObject);
}

using TPlaetze = std::vector<std::pair<QWidget*, QRect>>;

// The controls that the window's code has placed, parents before their children, each with its designed
// place. What a layout or a compound control places inside itself follows its owner.
void Sammeln(QWidget& eltern, TPlaetze& plaetze) {
    for (QWidget* kind : eltern.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (kind->isWindow())
            continue;
        // A hidden window that was resized after its controls were anchored moves them only when it is
        // shown; their designed places are those for its present size.
        AnkerAnwenden(kind);
        plaetze.emplace_back(kind, kind->geometry());
        if (IstBehaelter(*kind))
            Sammeln(*kind, plaetze);
    }
}

// Column widths and fixed row heights are designed pixels as well.
void InhaltSkalieren(QWidget& control, double faktor) {
    if (auto* raster = qobject_cast<QTableView*>(&control)) {
        QHeaderView* kopf = raster->horizontalHeader();
        for (int spalte = 0; spalte < kopf->count(); ++spalte)
            kopf->resizeSection(spalte, Mal(kopf->sectionSize(spalte), faktor));
    } else if (auto* liste = qobject_cast<QListWidget*>(&control)) {
        for (int zeile = 0; zeile < liste->count(); ++zeile) {
            QListWidgetItem* eintrag = liste->item(zeile);
            const QSize groesse = eintrag->sizeHint();
            if (groesse.height() > 0)
                eintrag->setSizeHint(
                    QSize(std::max(0, Mal(groesse.width(), faktor)), Mal(groesse.height(), faktor)));
        }
    }
}

bool HatText(const QWidget& control) {
    return qobject_cast<const QLabel*>(&control) || qobject_cast<const QCheckBox*>(&control) ||
           qobject_cast<const QRadioButton*>(&control);
}

// A window with a minimum size works at any size above it (its anchors see to that): where the scaled size
// is larger than the screen, it takes the screen's, but not less than its minimum.
void AufBildschirmBegrenzen(QWidget& fenster) {
    const QScreen* bildschirm = fenster.screen();
    if (!bildschirm || fenster.minimumSize().isNull())
        return;
    const QSize frei = bildschirm->availableGeometry().size();
    if (fenster.width() > frei.width() || fenster.height() > frei.height())
        fenster.resize(fenster.size().boundedTo(frei).expandedTo(fenster.minimumSize()));
}

// A window placed by its code keeps its centre, as far as the screen allows; a dialog placed by Qt is
// centred over its owner with its new size when it is shown.
void MitteBehalten(QWidget& fenster, const QSize& vorher) {
    const QSize mehr = fenster.size() - vorher;
    QPoint ort = fenster.pos() - QPoint(mehr.width() / 2, mehr.height() / 2);
    if (const QScreen* bildschirm = fenster.screen()) {
        const QRect frei = bildschirm->availableGeometry();
        ort = QPoint(std::max(ort.x(), frei.left()), std::max(ort.y(), frei.top()));
    }
    fenster.move(ort);
}

void Skalieren(QWidget& fenster, double faktor) {
    if (faktor <= 1)
        return;
    TPlaetze plaetze;
    if (!fenster.layout())
        Sammeln(fenster, plaetze);
    const QSize vorher = fenster.size();
    fenster.setMaximumSize(Mal(fenster.maximumSize(), faktor));
    fenster.setMinimumSize(Mal(fenster.minimumSize(), faktor));
    if (fenster.testAttribute(Qt::WA_Resized))
        fenster.resize(Mal(vorher, faktor));
    for (const auto& [control, lage] : plaetze) {
        control->setMinimumSize(Mal(control->minimumSize(), faktor));
        control->setGeometry(Mal(lage, faktor));
        InhaltSkalieren(*control, faktor);
    }
    // Rounding, hinting and the fonts' own steps make a text a pixel or two wider than its scaled place.
    for (const auto& [control, lage] : plaetze)
        if (HatText(*control))
            WachsenAuf(*control, control->sizeHint());
    // The anchors measured their distances on the designed places; from now on they keep the scaled ones.
    for (const auto& eintrag : plaetze)
        AbstaendeNeuMerken(eintrag.first);
    AufBildschirmBegrenzen(fenster);
    if (fenster.testAttribute(Qt::WA_Moved))
        MitteBehalten(fenster, vorher);
}

// Waits for the window's first polish: the constructor is done then, and nothing has been shown yet.
class TSchriftWachstum : public QObject {
public:
    explicit TSchriftWachstum(QWidget& fenster) : QObject(&fenster), Faktor(Schriftfaktor()) {
        fenster.installEventFilter(this);
    }

    bool eventFilter(QObject* objekt, QEvent* ereignis) override {
        if (ereignis->type() == QEvent::Polish && objekt == parent()) {
            objekt->removeEventFilter(this);
            Skalieren(*static_cast<QWidget*>(objekt), Faktor);
        }
        return false;
    }

private:
    const double Faktor; // of the font the constructor placed the controls for
};

} // namespace

double Schriftfaktor() {
    const int pixel = QFontInfo(QApplication::font()).pixelSize();
    return std::max(1.0, static_cast<double>(pixel) / EntwurfsSchriftPixel);
}

int Skaliert(int entwurf) {
    return Mal(entwurf, Schriftfaktor());
}

QSize Entwurf(const QSize& bildschirm) {
    const double faktor = Schriftfaktor();
    return QSize(Aufgerundet(bildschirm.width(), faktor), Aufgerundet(bildschirm.height(), faktor));
}

QPoint Entwurf(const QPoint& bildschirm) {
    const double faktor = Schriftfaktor();
    return QPoint(qRound(bildschirm.x() / faktor), qRound(bildschirm.y() / faktor));
}

QSize EntwurfsGroesse(const QWidget& control) {
    return Entwurf(control.sizeHint());
}

void WachsenAuf(QWidget& control, const QSize& noetig) {
    QRect ort = control.geometry();
    const int mehrBreite = std::max(0, noetig.width() - ort.width());
    const int mehrHoehe = std::max(0, noetig.height() - ort.height());
    if (!mehrBreite && !mehrHoehe)
        return;
    if (auto* label = qobject_cast<QLabel*>(&control); label && (label->alignment() & Qt::AlignHCenter))
        ort.moveLeft(std::max(0, ort.left() - mehrBreite / 2));
    ort.setWidth(ort.width() + mehrBreite);
    ort.setHeight(ort.height() + mehrHoehe);
    control.setGeometry(ort);
}

void MitSchriftWachsen(QWidget& fenster) {
    new TSchriftWachstum(fenster);
}
