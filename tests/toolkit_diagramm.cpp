// SPDX-License-Identifier: GPL-3.0-or-later
// The bar chart and the palette colours: bars found under the pointer, bars drawn in their part's colour to
// the scale, and the tints of the marks readable on a light and on a dark ground.
#include "toolkit/uBalkendiagramm.h"
#include "toolkit/uFarben.h"

#include <QImage>
#include <QPalette>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

QPalette Palette(const QColor& grund, const QColor& text) {
    QPalette palette;
    palette.setColor(QPalette::Base, grund);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Window, grund);
    return palette;
}

TEST(toolkit_farben, HinterlegungenLesenSichHellUndDunkel) {
    const std::vector<std::pair<const char*, QPalette>> paletten = {
        {"light", Palette(Qt::white, Qt::black)},
        {"dark", Palette(QColor(30, 30, 32), QColor(235, 235, 235))},
        {"dark grey", Palette(QColor(53, 53, 53), Qt::white)},
    };
    for (const auto& [name, palette] : paletten) {
        SCOPED_TRACE(name);
        for (const TFarbton ton : {TFarbton::Falsch, TFarbton::Zuviel, TFarbton::Fehlt}) {
            const QColor tint = Hinterlegung(palette, ton);
            // The text stays readable on the tint, and the tint stands out from the field.
            EXPECT_GE(Kontrast(tint, palette.color(QPalette::Text)), 4.5);
            EXPECT_GE(Kontrast(tint, palette.color(QPalette::Base)), 1.2);
        }
        // Right and wrong bars stand out from the ground they are drawn on.
        for (const TFarbton ton : {TFarbton::Richtig, TFarbton::Falsch})
            EXPECT_GE(Kontrast(Farbe(palette, ton), palette.color(QPalette::Base)), 2.0);
    }
}

TEST(toolkit_diagramm, BalkenUnterDemZeigerUndInIhrerFarbe) {
    TBalkendiagramm diagramm(
        QStringLiteral("Titel"),
        {{QStringLiteral("richtig"), TFarbton::Richtig}, {QStringLiteral("falsch"), TFarbton::Falsch}},
        nullptr);
    diagramm.resize(400, 200);
    diagramm.Setzen({{{10, 0}, QStringLiteral("a"), {}, QStringLiteral("A")},
                     {{0, 0}, {}, {}, QStringLiteral("B")},
                     {{5, 5}, QStringLiteral("c"), {}, QStringLiteral("C")},
                     {{0, 10}, {}, {}, QStringLiteral("D")}},
                    QStringLiteral("alles"));
    EXPECT_EQ(diagramm.accessibleName(), QStringLiteral("Titel"));
    EXPECT_EQ(diagramm.accessibleDescription(), QStringLiteral("alles"));
    EXPECT_EQ(diagramm.BalkenBei(QPoint(2, 100)), -1);
    std::vector<int> gefunden;
    for (int x = 0; x < 400; x += 4)
        if (const int index = diagramm.BalkenBei(QPoint(x, 150));
            index >= 0 && (gefunden.empty() || gefunden.back() != index))
            gefunden.push_back(index);
    EXPECT_EQ(gefunden, (std::vector<int>{0, 1, 2, 3}));

    QImage bild(diagramm.size(), QImage::Format_RGB32);
    diagramm.render(&bild);
    const QPalette& p = diagramm.palette();
    // A column through the middle of each bar, from the plot's top to its bottom: the colours it meets.
    auto farbenIn = [&](int index) {
        std::vector<QRgb> farben;
        int x = -1;
        for (int versuch = 0; versuch < 400 && x < 0; ++versuch)
            if (diagramm.BalkenBei(QPoint(versuch, 150)) == index)
                x = versuch + 20;
        for (int y = 40; y < 180; ++y)
            if (farben.empty() || farben.back() != bild.pixel(x, y))
                farben.push_back(bild.pixel(x, y));
        return farben;
    };
    auto enthaelt = [](const std::vector<QRgb>& farben, const QColor& farbe) {
        return std::find(farben.begin(), farben.end(), farbe.rgb()) != farben.end();
    };
    const QColor richtig = Farbe(p, TFarbton::Richtig), falsch = Farbe(p, TFarbton::Falsch);
    EXPECT_TRUE(enthaelt(farbenIn(0), richtig));
    EXPECT_FALSE(enthaelt(farbenIn(0), falsch));
    EXPECT_FALSE(enthaelt(farbenIn(1), richtig));
    EXPECT_TRUE(enthaelt(farbenIn(2), richtig) && enthaelt(farbenIn(2), falsch));
    EXPECT_TRUE(enthaelt(farbenIn(3), falsch));
}

TEST(toolkit_diagramm, LeerUndOhneBalken) {
    TBalkendiagramm diagramm(QStringLiteral("Titel"), {{QStringLiteral("x"), TFarbton::Neutral}}, nullptr);
    diagramm.resize(300, 150);
    QImage bild(diagramm.size(), QImage::Format_RGB32);
    diagramm.render(&bild); // nothing set yet
    diagramm.Setzen({{{0}, QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("eins")}}, QString(), 0,
                    QStringLiteral("Nichts da."));
    diagramm.render(&bild);
    EXPECT_EQ(diagramm.BalkenBei(QPoint(150, 100)), 0);
    EXPECT_GE(diagramm.minimumSizeHint().width(), 40);
}

} // namespace
