// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/uAnker.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct TAnkerFall {
    const char* Name;
    unsigned Anker;
    QRect Nachher; // parent 300 x 220 grown to 400 x 300; control at 184, 174, 108 x 40
};

const TAnkerFall Faelle[] = {
    {"oben links", AnkerLinks | AnkerOben, QRect(184, 174, 108, 40)},
    {"unten links", AnkerLinks | AnkerUnten, QRect(184, 254, 108, 40)},
    {"unten rechts", AnkerRechts | AnkerUnten, QRect(284, 254, 108, 40)},
    {"links und rechts", AnkerLinks | AnkerRechts | AnkerOben, QRect(184, 174, 208, 40)},
    {"alle vier", AnkerLinks | AnkerRechts | AnkerOben | AnkerUnten, QRect(184, 174, 208, 120)},
};

// `vorher`: the window sets its own size before the anchors (or only after them, which must not matter).
void Pruefen(bool groesseZuerst) {
    QWidget fenster;
    if (groesseZuerst)
        fenster.resize(300, 220);
    std::vector<QWidget*> controls;
    for (const auto& fall : Faelle) {
        auto* control = new QWidget(&fenster);
        control->setGeometry(184, 174, 108, 40);
        Verankern(control, fall.Anker);
        controls.push_back(control);
    }
    if (!groesseZuerst)
        fenster.resize(300, 220);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    for (QWidget* control : controls)
        EXPECT_EQ(control->geometry(), QRect(184, 174, 108, 40)) << "before resizing";
    fenster.resize(400, 300);
    for (size_t i = 0; i < controls.size(); ++i) {
        SCOPED_TRACE(Faelle[i].Name);
        EXPECT_EQ(controls[i]->geometry(), Faelle[i].Nachher);
    }
    // Back to the first size gives the first geometry again.
    fenster.resize(300, 220);
    for (QWidget* control : controls)
        EXPECT_EQ(control->geometry(), QRect(184, 174, 108, 40));
}

TEST(toolkit_Anker, AbstaendeZuDenGenanntenKantenBleiben) {
    {
        SCOPED_TRACE("size first");
        Pruefen(true);
    }
    {
        SCOPED_TRACE("anchors first");
        Pruefen(false);
    }
}

} // namespace
