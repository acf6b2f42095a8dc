// SPDX-License-Identifier: GPL-3.0-or-later
// A window that grows with the font: built in designed pixels, scaled once before it is first shown, and
// anchored controls that keep the scaled distances when the window is resized afterwards.
#include "tests/support/uFensterRundgang.h"
#include "toolkit/uAnker.h"
#include "toolkit/uFensterHilfen.h"
#include "toolkit/uFormular.h"
#include "toolkit/uSchrift.h"

#include <QCheckBox>
#include <QDialog>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class TProbefenster : public TFormular<QDialog> {
public:
    TProbefenster() {
        resize(300, 220);
        setMinimumSize(200, 150);
        Kopf = Ueberschrift(QStringLiteral("Überschrift"), QRect(8, 8, 100, 23), this);
        Text = Beschriftung(QStringLiteral("Eine Beschriftung:"), 16, 40, this);
        Box = new QCheckBox(QStringLiteral("Ein Kästchen mit langem Text"), this);
        Box->setGeometry(16, 60, 60, 17);
        NichtAbschneiden(*Box);
        Raster = new QTableWidget(0, 2, this);
        Raster->setGeometry(16, 80, 200, 60);
        Raster->setColumnWidth(0, 70);
        Liste = new QListWidget(this);
        Liste->setGeometry(220, 80, 70, 60);
        (new QListWidgetItem(QStringLiteral("Zeile"), Liste))->setSizeHint(QSize(0, 17));
        Knopf = ::Knopf(this, QStringLiteral("Weiter =>"), QRect(184, 174, 108, 40));
        Verankern(Knopf, AnkerRechts | AnkerUnten);
    }
    void FormShow() override {}

    QLabel* Kopf;
    QLabel* Text;
    QCheckBox* Box;
    QTableWidget* Raster;
    QListWidget* Liste;
    QPushButton* Knopf;
};

TEST(toolkit_Schrift, DasFensterWaechstMitDerSchriftUndDieAnkerMitIhm) {
    for (const double faktor : {1.0, 1.5}) {
        SCOPED_TRACE(faktor);
        const TSchriftGroesse schrift(faktor);
        EXPECT_EQ(Schriftfaktor(), faktor);
        auto mal = [faktor](int wert) { return qRound(wert * faktor); };
        TProbefenster fenster;
        fenster.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
        EXPECT_EQ(fenster.size(), QSize(mal(300), mal(220)));
        EXPECT_EQ(fenster.minimumSize(), QSize(mal(200), mal(150)));
        const QRect knopf(mal(184), mal(174), mal(108), mal(40));
        EXPECT_EQ(fenster.Knopf->geometry(), knopf);
        EXPECT_EQ(fenster.Kopf->font().pixelSize(), mal(19));
        EXPECT_EQ(fenster.Kopf->pos(), QPoint(mal(8), mal(8)));
        EXPECT_EQ(fenster.Raster->columnWidth(0), mal(70));
        EXPECT_EQ(fenster.Liste->item(0)->sizeHint().height(), mal(17));
        EXPECT_EQ(AbgeschnitteneTexte(fenster), std::vector<std::string>{});
        // The anchor keeps the scaled distance to the right and the bottom edge.
        fenster.resize(fenster.size() + QSize(100, 50));
        EXPECT_EQ(fenster.Knopf->geometry(), knopf.translated(100, 50));
        fenster.resize(fenster.size() - QSize(100, 50));
        EXPECT_EQ(fenster.Knopf->geometry(), knopf);
    }
}

bool GanzAufDemBildschirm(const QWidget& fenster) {
    return fenster.screen()->availableGeometry().contains(fenster.frameGeometry());
}

// A window with a minimum size that would grow larger than the screen shrinks to fit it, frame included,
// not below its minimum; its anchored controls follow when it is shown.
TEST(toolkit_Schrift, EinFensterMitMindestmassBleibtAufDemBildschirm) {
    const TSchriftGroesse schrift(1.5);
    TProbefenster fenster;
    const QSize frei = fenster.screen()->availableGeometry().size();
    fenster.resize(frei); // 1.5 times the screen, scaled
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    EXPECT_TRUE(GanzAufDemBildschirm(fenster));
    EXPECT_GE(fenster.width(), frei.width() - 16);
    EXPECT_GE(fenster.height(), frei.height() - 40);
    EXPECT_EQ(fenster.Knopf->geometry().bottomRight(), QPoint(fenster.width() - 13, fenster.height() - 10));
    EXPECT_EQ(fenster.findChild<QScrollArea*>(), nullptr);
}

// Where even the minimum does not fit, the window takes the screen and its content scrolls, at the size it
// needs, with the anchors kept inside it.
TEST(toolkit_Schrift, EinZuGrossesMindestmassRolltImFenster) {
    const TSchriftGroesse schrift(1.5);
    TProbefenster fenster;
    const QSize frei = fenster.screen()->availableGeometry().size();
    // A designed minimum 1.5 times larger than the screen, the window at it, the button anchored in its
    // corner.
    const QSize minimum(frei.width() * 2 / 3 + 40, frei.height() * 2 / 3 + 40);
    fenster.setMinimumSize(minimum);
    fenster.resize(minimum);
    const QRect knopf(minimum.width() - 116, minimum.height() - 46, 108, 40);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    EXPECT_TRUE(GanzAufDemBildschirm(fenster));
    auto* rollen = fenster.findChild<QScrollArea*>();
    ASSERT_NE(rollen, nullptr);
    EXPECT_EQ(rollen->geometry(), fenster.rect());
    EXPECT_EQ(fenster.Knopf->parentWidget(), rollen->widget());
    auto mal = [](int wert) { return qRound(wert * 1.5); };
    EXPECT_EQ(rollen->widget()->size(), QSize(mal(minimum.width()), mal(minimum.height())));
    EXPECT_EQ(fenster.Knopf->geometry(),
              QRect(QPoint(mal(knopf.left()), mal(knopf.top())),
                    QPoint(mal(knopf.right() + 1) - 1, mal(knopf.bottom() + 1) - 1)));
    EXPECT_GT(rollen->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(AbgeschnitteneTexte(fenster), std::vector<std::string>{});
    // The area is no stop of its own for Tab, and shows the control that gets the focus.
    EXPECT_EQ(rollen->focusPolicy(), Qt::NoFocus);
    fenster.Knopf->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(rollen->viewport()->rect().contains(
        QRect(fenster.Knopf->mapTo(rollen->viewport(), QPoint(0, 0)), fenster.Knopf->size())));
    // Larger than its minimum the content fills the window, and the anchored button keeps to its edges.
    fenster.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    rollen->widget()->setMinimumSize(100, 100);
    fenster.resize(fenster.size() - QSize(10, 10));
    QCoreApplication::processEvents();
    const QSize inhalt = rollen->widget()->size();
    EXPECT_EQ(fenster.Knopf->geometry().bottomRight(), QPoint(inhalt.width() - 13, inhalt.height() - 10));
}

// A window only too high scrolls up and down, not sideways: it takes the room of the scroll bar.
TEST(toolkit_Schrift, EinZuHohesFensterRolltNurSenkrecht) {
    TProbefenster fenster;
    const QSize frei = fenster.screen()->availableGeometry().size();
    fenster.setMinimumSize(300, frei.height() + 100);
    fenster.resize(300, frei.height() + 100);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    auto* rollen = fenster.findChild<QScrollArea*>();
    ASSERT_NE(rollen, nullptr);
    EXPECT_GT(rollen->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(rollen->horizontalScrollBar()->maximum(), 0);
    EXPECT_FALSE(rollen->horizontalScrollBar()->isVisible());
}

// A window that its code places past the screen's edge is moved onto it.
TEST(toolkit_Schrift, EinFensterLiegtGanzAufDemBildschirm) {
    const QRect frei = TProbefenster().screen()->availableGeometry();
    for (const QPoint ort : {frei.bottomRight() - QPoint(100, 50), frei.topLeft() - QPoint(30, 30)}) {
        TProbefenster fenster;
        fenster.move(ort);
        fenster.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
        EXPECT_TRUE(GanzAufDemBildschirm(fenster)) << ort.x() << "," << ort.y();
    }
}

// A font size in the application's style sheet scales the window as the same application font does.
TEST(toolkit_Schrift, EineStilvorlageSkaliertWieDieAnwendungsschrift) {
    QSize groesse;
    QRect knopf;
    {
        const TSchriftGroesse schrift(1.5);
        TProbefenster fenster;
        fenster.ensurePolished();
        groesse = fenster.size();
        knopf = fenster.Knopf->geometry();
    }
    qApp->setStyleSheet(QStringLiteral("* { font-size: 18px; }"));
    EXPECT_EQ(Schriftfaktor(), 1.5);
    TProbefenster fenster;
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    EXPECT_EQ(fenster.size(), groesse);
    EXPECT_EQ(fenster.Knopf->geometry(), knopf);
    EXPECT_EQ(AbgeschnitteneTexte(fenster), std::vector<std::string>{});
    EXPECT_GE(QFontInfo(fenster.Kopf->font()).pixelSize(), 18);
    qApp->setStyleSheet({});
}

// The window's text is what most of its controls use; a heading that the style sheet leaves at its own
// size below it grows to the text's size.
TEST(toolkit_Schrift, UeberschriftenSindNichtKleinerAlsDerText) {
    qApp->setStyleSheet(
        QStringLiteral("QCheckBox, QPushButton, QAbstractScrollArea, QHeaderView, QScrollBar, "
                       "QListWidget, QTableWidget, QWidget { font-size: 30px; } QLabel { }"));
    TProbefenster fenster;
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    EXPECT_GE(QFontInfo(fenster.Kopf->font()).pixelSize(), QFontInfo(fenster.Knopf->font()).pixelSize());
    EXPECT_EQ(AbgeschnitteneTexte(fenster), std::vector<std::string>{});
    qApp->setStyleSheet({});
}

// Scaling a size measured on the screen back to design and forth again never gives less.
TEST(toolkit_Schrift, EntwurfsmasseSindAufgerundet) {
    const TSchriftGroesse schrift(1.25);
    ASSERT_EQ(Schriftfaktor(), 1.25);
    for (int pixel : {0, 1, 14, 15, 16, 17, 100, 101}) {
        SCOPED_TRACE(pixel);
        const QSize entwurf = Entwurf(QSize(pixel, pixel));
        EXPECT_GE(Skaliert(entwurf.width()), pixel);
        EXPECT_LE(Skaliert(entwurf.width() - 1), pixel);
    }
    EXPECT_EQ(Entwurf(QSize(15, 30)), QSize(12, 24));
    EXPECT_EQ(Entwurf(QPoint(15, 31)), QPoint(12, 25));
}

TEST(toolkit_Schrift, KleinereSchriftenBehaltenDenEntwurf) {
    const TSchriftGroesse schrift(0.75);
    EXPECT_EQ(Schriftfaktor(), 1.0);
    EXPECT_EQ(Skaliert(19), 19);
}

} // namespace
