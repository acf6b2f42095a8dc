// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/uFensterHilfen.h"

#include "toolkit/uAnker.h"
#include "toolkit/uAnwendung.h"
#include "toolkit/uSchrift.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidgetItem>

#include <algorithm>

namespace {

QMargins RahmenVon(const QWidget& fenster) {
    const QRect aussen = fenster.frameGeometry(), innen = fenster.geometry();
    return {innen.left() - aussen.left(), innen.top() - aussen.top(), aussen.right() - innen.right(),
            aussen.bottom() - innen.bottom()};
}

// The window manager's frame around the window; a window not shown yet has none, it gets what the others
// that are shown have.
QMargins Rahmen(const QWidget& fenster) {
    if (const QMargins eigener = RahmenVon(fenster); !eigener.isNull())
        return eigener;
    for (const QWidget* anderes : QApplication::topLevelWidgets())
        if (anderes->isVisible())
            if (const QMargins rahmen = RahmenVon(*anderes); !rahmen.isNull())
                return rahmen;
    return {};
}

// The room the window itself may take, without its frame.
QSize FreierPlatz(const QWidget& fenster) {
    const QScreen* bildschirm = fenster.screen();
    return bildschirm ? bildschirm->availableGeometry().size().shrunkBy(Rahmen(fenster)) : QSize();
}

// What the window needs to show all it holds.
QSize Untergrenze(const QWidget& fenster) {
    if (fenster.layout())
        return fenster.minimumSize().expandedTo(fenster.layout()->minimumSize());
    return fenster.minimumSize().isNull() ? fenster.size() : fenster.minimumSize();
}

// The window's controls move into a scrolling area that fills the window, at the size they need at least;
// their anchors follow them.
QScrollArea* Rollbar(QWidget& fenster, const QSize& untergrenze) {
    auto* inhalt = new QWidget;
    inhalt->setMinimumSize(untergrenze);
    inhalt->resize(fenster.size());
    if (QLayout* aufbau = fenster.layout())
        inhalt->setLayout(aufbau);
    for (QWidget* control : fenster.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isWindow())
            continue;
        const bool versteckt = control->isHidden();
        control->setParent(inhalt);
        control->setVisible(!versteckt);
    }
    auto* rollen = new QScrollArea(&fenster);
    rollen->setFrameShape(QFrame::NoFrame);
    // Tab goes from control to control as before; the area follows the focus, wherever it came from (Tab,
    // an access key, a click into the part that shows).
    rollen->setFocusPolicy(Qt::NoFocus);
    QObject::connect(qApp, &QApplication::focusChanged, rollen,
                     MitBericht([rollen](QWidget*, QWidget* jetzt) {
                         if (jetzt && rollen->widget() && rollen->widget()->isAncestorOf(jetzt))
                             rollen->ensureWidgetVisible(jetzt);
                     }));
    rollen->setWidgetResizable(true);
    rollen->setWidget(inhalt);
    rollen->setGeometry(fenster.rect());
    Verankern(rollen, AnkerLinks | AnkerOben | AnkerRechts | AnkerUnten);
    return rollen;
}

} // namespace

void BildschirmMitte(QWidget& fenster) {
    if (const QScreen* bildschirm = fenster.screen())
        fenster.move(bildschirm->availableGeometry().center() - fenster.rect().center());
    AufDenBildschirmSchieben(fenster);
}

void UeberFensterMitte(QWidget& fenster, const QWidget& ueber) {
    QRect lage = fenster.frameGeometry();
    lage.moveCenter(ueber.frameGeometry().center());
    fenster.move(lage.topLeft());
    AufDenBildschirmSchieben(fenster);
}

void AufDenBildschirmSchieben(QWidget& fenster) {
    const QScreen* bildschirm = fenster.screen();
    if (!bildschirm)
        return;
    const QRect frei = bildschirm->availableGeometry();
    QRect lage(fenster.pos(), fenster.size().grownBy(Rahmen(fenster)));
    // Right and bottom first: a window larger than the screen keeps its title bar on it.
    lage.moveRight(std::min(lage.right(), frei.right()));
    lage.moveBottom(std::min(lage.bottom(), frei.bottom()));
    lage.moveLeft(std::max(lage.left(), frei.left()));
    lage.moveTop(std::max(lage.top(), frei.top()));
    fenster.move(lage.topLeft());
}

void BildschirmGroesse(QWidget& fenster) {
    const QSize frei = FreierPlatz(fenster);
    if (frei.isValid() && (fenster.width() > frei.width() || fenster.height() > frei.height())) {
        const QSize untergrenze = Untergrenze(fenster);
        if (untergrenze.width() <= frei.width() && untergrenze.height() <= frei.height()) {
            fenster.resize(fenster.size().boundedTo(frei).expandedTo(untergrenze));
        } else {
            QScrollArea* rollen = Rollbar(fenster, untergrenze);
            fenster.setMinimumSize(fenster.minimumSize().boundedTo(frei));
            fenster.setMaximumSize(fenster.maximumSize().expandedTo(fenster.minimumSize()));
            // Room for the scroll bar where the screen has it, so that a window too high need not scroll
            // sideways as well.
            QSize ziel = fenster.size();
            const int senkrecht = rollen->verticalScrollBar()->sizeHint().width();
            if (untergrenze.height() > frei.height())
                ziel.rwidth() += senkrecht;
            // A window manager may leave the window a pixel narrower than asked; that pixel of the margin
            // is no reason to scroll sideways.
            if (untergrenze.height() > frei.height() && untergrenze.width() + senkrecht <= frei.width())
                rollen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            if (untergrenze.width() > frei.width())
                ziel.rheight() += rollen->horizontalScrollBar()->sizeHint().height();
            fenster.resize(ziel.boundedTo(frei).expandedTo(fenster.minimumSize()));
        }
    }
    if (fenster.testAttribute(Qt::WA_Moved))
        AufDenBildschirmSchieben(fenster);
}

QFont FetteSchrift(int pixel) {
    QFont schrift(QStringLiteral("Sans"));
    schrift.setPixelSize(Skaliert(pixel));
    schrift.setBold(true);
    return schrift;
}

void UeberschriftSchrift(QWidget& control) {
    control.setFont(FetteSchrift(19));
}

QLabel* Ueberschrift(const QString& text, const QRect& lage, QWidget* eltern) {
    auto* label = new QLabel(text, eltern);
    UeberschriftSchrift(*label);
    label->setGeometry(lage);
    NichtAbschneiden(*label);
    return label;
}

namespace {

// As large as its text, in designed pixels.
void TextGroesse(QLabel& label) {
    // A label that was never shown may not have its final style and font yet; measuring it
    // unpolished could give the wrong size.
    label.ensurePolished();
    label.resize(EntwurfsGroesse(label));
}

} // namespace

QLabel* Beschriftung(const QString& text, int links, int oben, QWidget* eltern) {
    auto* label = new QLabel(text, eltern);
    label->move(links, oben);
    TextGroesse(*label);
    return label;
}

QLabel* Beschriftung(const QString& text, const QRect& lage, QWidget* eltern) {
    auto* label = new QLabel(text, eltern);
    label->setGeometry(lage);
    NichtAbschneiden(*label);
    return label;
}

QLabel* FetteBeschriftung(const QString& text, int links, int oben, QWidget* eltern) {
    auto* label = new QLabel(text, eltern);
    Fett(*label);
    label->move(links, oben);
    TextGroesse(*label);
    return label;
}

void Fett(QWidget& control) {
    // Starts from a copy of the control's font, so family and size stay, unlike with FetteSchrift.
    QFont schrift = control.font();
    schrift.setBold(true);
    control.setFont(schrift);
}

void NichtAbschneiden(QWidget& control) {
    WachsenAuf(control, EntwurfsGroesse(control));
}

void TexteNichtAbschneiden(QWidget& fenster) {
    for (QWidget* control : fenster.findChildren<QWidget*>())
        if (qobject_cast<QLabel*>(control) || qobject_cast<QCheckBox*>(control) ||
            qobject_cast<QRadioButton*>(control))
            NichtAbschneiden(*control);
}

QPushButton* Knopf(QWidget* eltern, const QString& text, const QRect& lage, const QString& hinweis) {
    auto* knopf = new QPushButton(text, eltern);
    knopf->setGeometry(lage);
    if (!hinweis.isEmpty())
        knopf->setToolTip(hinweis);
    return knopf;
}

void KeinStandardKnopf(QWidget& fenster) {
    for (QPushButton* knopf : fenster.findChildren<QPushButton*>()) {
        // Clearing the default alone is not enough: in a dialog, an auto-default button becomes
        // the default again as soon as it gets the focus.
        knopf->setAutoDefault(false);
        knopf->setDefault(false);
    }
}

namespace {

// Sits on the window, so it sees a key only after the focused control has passed it on; a control
// that uses Return itself keeps it.
class TReturnFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override {
        if (ereignis->type() != QEvent::KeyPress)
            return QObject::eventFilter(ziel, ereignis);
        auto* taste = static_cast<QKeyEvent*>(ereignis);
        // Other keys go on to the window, so Escape still reaches a dialog.
        if (taste->key() != Qt::Key_Return && taste->key() != Qt::Key_Enter)
            return false;
        // The focus widget is that of the whole application, hence the check that the button
        // belongs to this window.
        if (auto* knopf = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            knopf && knopf->isEnabled() && knopf->window() == ziel)
            knopf->click();
        // Return ends here even when no button was pressed, so the window's own handling never
        // gets it.
        return true;
    }
};

} // namespace

void ReturnNurAufKnopf(QWidget& fenster) {
    KeinStandardKnopf(fenster);
    // The window owns the filter and deletes it along with itself.
    fenster.installEventFilter(new TReturnFilter(&fenster));
}

void Tabreihenfolge(std::initializer_list<QWidget*> controls) {
    QWidget* vorher = nullptr;
    for (QWidget* control : controls) {
        // Links neighbours pair by pair: for A, B, C it sets A to B, then B to C.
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
    // A text counts as typed: the default completer would finish "Eng" to a listed "Englisch" and, since
    // it ignores case, turn "latein" into a listed "Latein" on Return or when the box loses the focus.
    // Without it the box only takes a list entry whose text is exactly the typed one.
    box->setCompleter(nullptr);
    return box;
}

QComboBox* FesteAuswahl(QWidget* eltern) {
    auto* box = new QComboBox(eltern);
    box->setEditable(false);
    return box;
}

void ListeFuellen(QComboBox& box, const std::vector<std::string>& werte, int auswahl) {
    box.clear();
    QStringList texte;
    texte.reserve(static_cast<qsizetype>(werte.size()));
    for (const std::string& wert : werte)
        texte << QString::fromStdString(wert);
    box.addItems(texte);
    // Qt selects the first entry by itself when an empty box is filled, so -1 has to be set
    // explicitly to leave nothing selected.
    box.setCurrentIndex(auswahl);
    if (box.isEditable() && box.currentIndex() < 0)
        box.clearEditText();
}

void NurLeseRaster(QTableView& raster, std::initializer_list<int> spaltenbreiten, int zugabe) {
    raster.setEditTriggers(QAbstractItemView::NoEditTriggers);
    raster.setSelectionMode(QAbstractItemView::ContiguousSelection);
    raster.setWordWrap(false);
    QHeaderView* zeilen = raster.verticalHeader();
    zeilen->hide();
    // Rows of one height let the view place 100 000 rows without measuring any of them; the style's
    // minimum must not make them higher than asked.
    zeilen->setSectionResizeMode(QHeaderView::Fixed);
    zeilen->setMinimumSectionSize(1);
    // With a font height of 16 and a zugabe of 4, each row is 20 pixels high.
    zeilen->setDefaultSectionSize(raster.fontMetrics().height() + zugabe);
    raster.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    raster.horizontalHeader()->setHighlightSections(false);
    int spalte = 0;
    // Widths apply from column 0 onwards; columns beyond the list keep the width they have.
    for (int breite : spaltenbreiten)
        raster.setColumnWidth(spalte++, breite);
}

QTableWidgetItem* NurLeseZelle(const QString& text, bool zahl) {
    auto* zelle = new QTableWidgetItem(text);
    zelle->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (zahl)
        zelle->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return zelle;
}
