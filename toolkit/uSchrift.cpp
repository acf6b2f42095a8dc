// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/uSchrift.h"

#include "toolkit/uAnker.h"
#include "toolkit/uAnwendung.h"
#include "toolkit/uFensterHilfen.h"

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
#include <map>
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

// A window placed by its code keeps its centre; a dialog placed by Qt is centred over its owner with its new
// size when it is shown.
void MitteBehalten(QWidget& fenster, const QSize& vorher) {
    const QSize mehr = fenster.size() - vorher;
    fenster.move(fenster.pos() - QPoint(mehr.width() / 2, mehr.height() / 2));
}

double FaktorAus(int pixel) {
    return std::max(1.0, static_cast<double>(pixel) / EntwurfsSchriftPixel);
}

int Pixel(const QWidget& control) {
    return QFontInfo(control.font()).pixelSize();
}

bool IstUeberschrift(const QLabel& label) {
    return label.font().bold();
}

// The pixel size of the window's text: the one most of its controls use once polished, whatever set it (the
// application font, a style sheet, fontconfig's choice for the font asked for); headings are few.
int Textpixel(QWidget& fenster) {
    std::map<int, int> anzahl;
    ++anzahl[Pixel(fenster)];
    for (QWidget* control : EigeneControls<QWidget>(fenster))
        ++anzahl[Pixel(*control)];
    return std::max_element(anzahl.begin(), anzahl.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

// A style sheet may give a heading its own size, or the text's; a heading smaller than the text is never
// meant.
void UeberschriftenNichtKleiner(QWidget& fenster, int textpixel) {
    for (QLabel* label : EigeneControls<QLabel>(fenster))
        if (IstUeberschrift(*label) && Pixel(*label) < textpixel) {
            QFont schrift = label->font();
            schrift.setPixelSize(textpixel);
            label->setFont(schrift);
            WachsenAuf(*label, label->sizeHint());
        }
}

// The window's controls get their fonts when they are polished: from the style sheet, and from the window,
// which its own polish gives the style sheet's font first.
void KinderPolieren(QWidget& eltern) {
    for (QWidget* kind : eltern.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!kind->isWindow()) {
            kind->ensurePolished();
            KinderPolieren(*kind);
        }
}

// In a window with layouts, a control of fixed width or height grows where its text needs more room; it
// does not scale, since the layout's minimum is the sum of such sizes and would soon be wider than the
// screen.
void FesteGroessenAnpassen(QWidget& fenster) {
    for (QWidget* control : EigeneControls<QWidget>(fenster)) {
        const QWidget* eltern = control->parentWidget();
        if (!eltern || !eltern->layout())
            continue;
        const QSize noetig = control->sizeHint();
        if (control->minimumWidth() == control->maximumWidth() && noetig.width() > control->minimumWidth())
            control->setFixedWidth(noetig.width());
        if (control->minimumHeight() == control->maximumHeight() &&
            noetig.height() > control->minimumHeight())
            control->setFixedHeight(noetig.height());
    }
}

void Skalieren(QWidget& fenster, double faktor) {
    if (faktor <= 1)
        return;
    TPlaetze plaetze;
    if (!fenster.layout())
        Sammeln(fenster, plaetze);
    else
        FesteGroessenAnpassen(fenster);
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
    if (fenster.testAttribute(Qt::WA_Moved))
        MitteBehalten(fenster, vorher);
}

// Waits for the window's first polish: the constructor is done then, and nothing has been shown yet. The
// window is polished first, with its controls, so that their fonts are the ones they are shown with.
class TSchriftWachstum : public QObject {
public:
    explicit TSchriftWachstum(QWidget& fenster) : QObject(&fenster) { fenster.installEventFilter(this); }

    bool eventFilter(QObject* objekt, QEvent* ereignis) override {
        if (ereignis->type() != QEvent::Polish || objekt != parent())
            return false;
        objekt->removeEventFilter(this);
        auto& fenster = *static_cast<QWidget*>(objekt);
        // The window's own polish, early; the event goes on to the other filters, which then find the
        // window at its size, and to the window, whose style's polish comes to no other result again.
        static_cast<QObject&>(fenster).event(ereignis);
        MitFehlerbericht([&fenster] {
            KinderPolieren(fenster);
            const int textpixel = Textpixel(fenster);
            Skalieren(fenster, FaktorAus(textpixel));
            UeberschriftenNichtKleiner(fenster, textpixel);
            BildschirmGroesse(fenster);
        });
        return false;
    }
};

} // namespace

double Schriftfaktor() {
    // What a label gets from the application font and the application's style sheet; measured again only
    // when one of them changes.
    static QFont schrift;
    static QString stil;
    static double faktor = 0;
    const QString jetzt = qApp->styleSheet();
    if (faktor == 0 || !(schrift == QApplication::font()) || stil != jetzt) {
        schrift = QApplication::font();
        stil = jetzt;
        QLabel probe;
        probe.ensurePolished();
        faktor = FaktorAus(Pixel(probe));
    }
    return faktor;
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
