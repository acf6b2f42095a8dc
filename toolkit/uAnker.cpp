// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/uAnker.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace {

// Lives as a child of the control and watches the control's parent.
class TAnkerFilter : public QObject {
public:
    TAnkerFilter(QWidget* control, unsigned anker) : QObject(control), Control(control), Anker(anker) {
        QWidget* eltern = control->parentWidget();
        // A parent whose size the program has not set yet gets it before it is first shown: the control's
        // geometry is meant for that size, whatever the order of the calls in a window's constructor.
        if (eltern->testAttribute(Qt::WA_Resized) || eltern->isVisible())
            AbstaendeMerken();
        eltern->installEventFilter(this);
        control->installEventFilter(this);
    }

    bool eventFilter(QObject* objekt, QEvent* ereignis) override {
        // A window too large for the screen moves its controls into a scrolling area.
        if (objekt == Control && ereignis->type() == QEvent::ParentChange && Control->parentWidget())
            Control->parentWidget()->installEventFilter(this);
        if (objekt == Control->parentWidget()) {
            if (ereignis->type() == QEvent::Resize || ereignis->type() == QEvent::Show) {
                if (!Gemerkt)
                    AbstaendeMerken();
                else if (ereignis->type() == QEvent::Resize)
                    Anpassen();
            }
        }
        return false;
    }

    void Anwenden() {
        if (Gemerkt)
            Anpassen();
    }

    void AbstaendeMerken() {
        const QRect r = Control->geometry();
        const QSize groesse = Control->parentWidget()->size();
        Links = r.left();
        Oben = r.top();
        // Counted from left plus width, because QRect::right() lies one pixel short of that sum.
        // In a parent 400 wide, a control at 10 with width 100 gets Rechts 290.
        Rechts = groesse.width() - r.left() - r.width();
        Unten = groesse.height() - r.top() - r.height();
        Gemerkt = true;
    }

private:
    QWidget* Control;
    unsigned Anker;
    bool Gemerkt = false;
    int Links = 0, Oben = 0, Rechts = 0, Unten = 0;

    void Anpassen() {
        const QSize groesse = Control->parentWidget()->size();
        QRect r = Control->geometry();
        // With those numbers and a parent grown to 500, both anchors give a width of 500 - 10 -
        // 290 = 200; the right one alone moves the left edge to 110. The width stops at zero when
        // the parent is narrower than both distances together.
        if ((Anker & AnkerRechts) && (Anker & AnkerLinks))
            r.setWidth(std::max(0, groesse.width() - Links - Rechts));
        else if (Anker & AnkerRechts)
            r.moveLeft(groesse.width() - Rechts - r.width());
        if ((Anker & AnkerUnten) && (Anker & AnkerOben))
            r.setHeight(std::max(0, groesse.height() - Oben - Unten));
        else if (Anker & AnkerUnten)
            r.moveTop(groesse.height() - Unten - r.height());
        Control->setGeometry(r);
    }
};

TAnkerFilter* AnkerVon(const QWidget& control) {
    for (QObject* kind : control.children())
        if (auto* anker = dynamic_cast<TAnkerFilter*>(kind))
            return anker;
    return nullptr;
}

} // namespace

void Verankern(QWidget* control, unsigned anker) {
    if (!control || !control->parentWidget())
        return;
    // The old filter goes first, otherwise two of them would move the control on every resize.
    delete AnkerVon(*control);
    new TAnkerFilter(control, anker);
}

void AnkerAnwenden(QWidget* control) {
    if (TAnkerFilter* anker = control ? AnkerVon(*control) : nullptr)
        anker->Anwenden();
}

void AbstaendeNeuMerken(QWidget* control) {
    if (TAnkerFilter* anker = control ? AnkerVon(*control) : nullptr)
        anker->AbstaendeMerken();
}
