// SPDX-License-Identifier: GPL-3.0-or-later
// Check boxes, radio buttons and the focus frames in the light and the dark palette, as drawn: the pixels of
// an empty mark stand out from the window around it by at least 3:1, and the keyboard focus changes pixels
// of a control by as much.
#include "toolkit/uFarben.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The palette of the environment's choice for as long as the object lives.
class TPalette {
public:
    explicit TPalette(bool dunkel) : Vorher(QApplication::palette()) {
        if (dunkel)
            setenv("LERNQUIRL_PALETTE", "dunkel", 1);
        else
            unsetenv("LERNQUIRL_PALETTE");
        QApplication::setPalette(QApplication::style()->standardPalette());
        PaletteAusUmgebung(*qApp);
        unsetenv("LERNQUIRL_PALETTE");
    }
    ~TPalette() { QApplication::setPalette(Vorher); }
    TPalette(const TPalette&) = delete;
    TPalette& operator=(const TPalette&) = delete;

private:
    QPalette Vorher;
};

QImage Bild(QWidget& control) {
    return control.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The highest contrast that a pixel inside lage has with the colour grund.
double HoechsterKontrast(const QImage& bild, const QRect& lage, const QColor& grund) {
    double hoechster = 1;
    for (int y = lage.top(); y <= lage.bottom(); ++y)
        for (int x = lage.left(); x <= lage.right(); ++x)
            if (bild.rect().contains(x, y))
                hoechster = std::max(hoechster, Kontrast(bild.pixelColor(x, y), grund));
    return hoechster;
}

// The most a pixel changes between the two pictures, as a contrast ratio: a focus frame is seen where the
// focus makes a pixel differ from what it was by 3:1.
double HoechsteAenderung(const QImage& ohne, const QImage& mit) {
    double hoechste = 1;
    for (int y = 0; y < std::min(ohne.height(), mit.height()); ++y)
        for (int x = 0; x < std::min(ohne.width(), mit.width()); ++x)
            hoechste = std::max(hoechste, Kontrast(ohne.pixelColor(x, y), mit.pixelColor(x, y)));
    return hoechste;
}

struct TFall {
    const char* Name;
    bool Dunkel;
};

class Kontrast_ : public ::testing::TestWithParam<TFall> {};

TEST_P(Kontrast_, LeereMarkenHebenSichVomFensterAb) {
    const TPalette palette(GetParam().Dunkel);
    QDialog fenster;
    auto* box = new QCheckBox(QStringLiteral("Kästchen"), &fenster);
    auto* radio = new QRadioButton(QStringLiteral("Knopf"), &fenster);
    box->setGeometry(10, 10, 150, 24);
    radio->setGeometry(10, 40, 150, 24);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    const QColor grund = fenster.palette().color(QPalette::Window);
    for (auto [control, art] :
         {std::pair<QAbstractButton*, QStyle::SubElement>{box, QStyle::SE_CheckBoxIndicator},
          {radio, QStyle::SE_RadioButtonIndicator}}) {
        SCOPED_TRACE(control->text().toStdString());
        QStyleOptionButton option;
        option.initFrom(control);
        const QRect marke = control->style()->subElementRect(art, &option, control);
        const double kontrast = HoechsterKontrast(Bild(*control), marke, grund);
        RecordProperty(std::string(GetParam().Name) + "_" + control->metaObject()->className(),
                       std::to_string(kontrast));
        EXPECT_GE(kontrast, 3.0);
    }
}

// The focus that came by the keyboard changes pixels of the control by at least 3:1.
TEST_P(Kontrast_, FokusrahmenHebenSichVomFensterAb) {
    const TPalette palette(GetParam().Dunkel);
    QDialog fenster;
    auto* box = new QCheckBox(QStringLiteral("Kästchen"), &fenster);
    auto* radio = new QRadioButton(QStringLiteral("Knopf"), &fenster);
    auto* knopf = new QPushButton(QStringLiteral("Weiter"), &fenster);
    auto* zeile = new QLineEdit(QStringLiteral("Wort"), &fenster);
    zeile->setReadOnly(true); // no cursor, whose blinking is no frame
    auto* auswahl = new QComboBox(&fenster);
    auswahl->addItem(QStringLiteral("Englisch"));
    auto* anderes = new QPushButton(QStringLiteral("Anderes"), &fenster); // holds the focus meanwhile
    anderes->move(200, 10);
    int oben = 10;
    for (QWidget* control : std::initializer_list<QWidget*>{box, radio, knopf, zeile, auswahl}) {
        control->setGeometry(10, oben, 150, 28);
        oben += 34;
    }
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    fenster.setAttribute(Qt::WA_KeyboardFocusChange);
    for (QWidget* control : std::initializer_list<QWidget*>{box, radio, knopf, zeile, auswahl}) {
        SCOPED_TRACE(control->metaObject()->className());
        anderes->setFocus();
        const QImage ohne = Bild(*control);
        control->setFocus(Qt::OtherFocusReason); // Tab would mark the line's text
        ASSERT_TRUE(control->hasFocus());
        const QImage mit = Bild(*control);
        const double kontrast = HoechsteAenderung(ohne, mit);
        RecordProperty(std::string(GetParam().Name) + "_Fokus_" + control->metaObject()->className(),
                       std::to_string(kontrast));
        EXPECT_GE(kontrast, 3.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Paletten, Kontrast_, ::testing::Values(TFall{"hell", false}, TFall{"dunkel", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
