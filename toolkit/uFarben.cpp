// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/uFarben.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

#include <cstdlib>
#include <cstring>

namespace {

// Turns the meaning of a mark into a colour that suits the palette in use. Farbe and Hinterlegung
// both ask DunklePalette about the ground: the first returns the hue itself, brightened on a dark
// ground, the second blends it into the Base colour through Mischen. Neutral is the exception,
// since Farbe takes the palette's Highlight for it while Hinterlegung uses the fixed tone from
// here. PaletteAusUmgebung sets a palette that DunklePalette recognises as dark.
QColor Grundton(TFarbton ton) {
    switch (ton) {
    case TFarbton::Richtig:
        return {46, 160, 67};
    case TFarbton::Falsch:
        return {215, 48, 39};
    case TFarbton::Zuviel:
        return {230, 145, 0};
    case TFarbton::Fehlt:
        return {40, 110, 220};
    case TFarbton::Neutral:
        break;
    }
    return {90, 110, 160};
}

QColor Mischen(const QColor& grund, const QColor& ton, double anteil) {
    // The 0.5 rounds to the nearest whole value, as the cast alone would cut off: from 255 towards
    // 46 at 0.3 gives 192.3, hence 192.
    auto kanal = [&](int g, int t) { return static_cast<int>(g + (t - g) * anteil + 0.5); };
    return {kanal(grund.red(), ton.red()), kanal(grund.green(), ton.green()),
            kanal(grund.blue(), ton.blue())};
}

} // namespace

bool DunklePalette(const QPalette& palette) {
    // Only the two colours' relation counts, not a fixed threshold; equal lightness counts as
    // light.
    return palette.color(QPalette::Base).lightness() < palette.color(QPalette::Text).lightness();
}

QColor Farbe(const QPalette& palette, TFarbton ton) {
    const QColor grund = ton == TFarbton::Neutral ? palette.color(QPalette::Highlight) : Grundton(ton);
    return DunklePalette(palette) ? grund.lighter(125) : grund;
}

QColor Hinterlegung(const QPalette& palette, TFarbton ton) {
    return Mischen(palette.color(QPalette::Base), Grundton(ton), DunklePalette(palette) ? 0.45 : 0.3);
}

void PaletteAusUmgebung(QApplication& anwendung) {
    const char* wunsch = std::getenv("LERNQUIRL_PALETTE");
    // The comparison is exact, so "Dunkel" changes nothing.
    if (!wunsch || std::strcmp(wunsch, "dunkel") != 0)
        return;
    QPalette p;
    const QColor fenster(45, 45, 48), feld(30, 30, 32), text(235, 235, 235), grau(140, 140, 140);
    p.setColor(QPalette::Window, fenster);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, feld);
    p.setColor(QPalette::AlternateBase, fenster);
    p.setColor(QPalette::ToolTipBase, feld);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, grau);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, fenster);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, QColor(255, 90, 90));
    p.setColor(QPalette::Light, QColor(75, 75, 80));
    p.setColor(QPalette::Midlight, QColor(60, 60, 64));
    p.setColor(QPalette::Mid, QColor(90, 90, 95));
    p.setColor(QPalette::Dark, QColor(25, 25, 27));
    p.setColor(QPalette::Shadow, QColor(10, 10, 10));
    p.setColor(QPalette::Highlight, QColor(60, 125, 215));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(100, 160, 240));
    // Setting a role without a group fills all groups, so the disabled colours must come after the
    // general ones.
    for (const auto rolle : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, rolle, grau);
    p.setColor(QPalette::Disabled, QPalette::Base, fenster);
    anwendung.setPalette(p);
}
