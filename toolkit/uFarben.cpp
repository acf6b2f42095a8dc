// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/uFarben.h"

#include <QApplication>
#include <QColor>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Derives the colours of marks, outlines and focus frames from a palette passed in, and keeps no
// colour state of its own. Marks start from a hue and adapt to a light or dark ground; outlines
// and focus frames go through Abgehoben, which mixes towards the text colour until Kontrast is
// high enough. TKontrastStil asks for its colours at each drawing, so a changed palette takes
// effect with the next paint. PaletteAusUmgebung installs that style and, on request, the dark
// palette.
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

// A share of 0 gives grund and 1 gives ton. Adding 0.5 before the cut to int rounds to the nearest
// value, which holds because shares from 0 to 1 never go negative: 255 towards 46 at 0.3 is 192.3,
// so 192. Alpha is not carried over.
QColor Mischen(const QColor& grund, const QColor& ton, double anteil) {
    auto kanal = [&](int g, int t) { return static_cast<int>(g + (t - g) * anteil + 0.5); };
    return {kanal(grund.red(), ton.red()), kanal(grund.green(), ton.green()),
            kanal(grund.blue(), ton.blue())};
}

// Relative luminance: each channel is first made linear from sRGB, then weighted. The weights add
// up to 1, so black gives 0 and white 1.
double Leuchtdichte(const QColor& farbe) {
    auto kanal = [](double wert) {
        return wert <= 0.04045 ? wert / 12.92 : std::pow((wert + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * kanal(farbe.redF()) + 0.7152 * kanal(farbe.greenF()) + 0.0722 * kanal(farbe.blueF());
}

// The first shade from ton towards ziel that stands out from grund by mindestens; a little above 3:1, since
// antialiased edges come out lighter than the pen.
QColor Abgehoben(const QColor& ton, const QColor& ziel, const QColor& grund, double mindestens = 4.0) {
    // Step 0 is ton itself, so a colour that already stands out stays unchanged; each further step
    // moves 5 percent towards ziel.
    for (int schritt = 0; schritt <= 20; ++schritt) {
        const QColor farbe = Mischen(ton, ziel, schritt / 20.0);
        if (Kontrast(farbe, grund) >= mindestens)
            return farbe;
    }
    // Even the full target colour misses the ratio here, and it is the end of the mixing range.
    return ziel;
}

// Draws what the base style draws and then the outline of an indicator and the focus frames in colours
// that stand out from the window.
class TKontrastStil : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* maler,
                       const QWidget* widget) const override {
        // Replaces the base style's focus rectangle altogether: without keyboard focus nothing is
        // drawn.
        if (element == PE_FrameFocusRect) {
            if (option->state & State_KeyboardFocusChange)
                Rahmen(QRectF(option->rect), Fokusfarbe(option->palette), maler, 1);
            return;
        }
        // The base goes first, since it would otherwise paint over the outline.
        QProxyStyle::drawPrimitive(element, option, maler, widget);
        // Both flags are needed, so a control focused by a click keeps the plain outline colour.
        const bool fokus = (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange);
        const QColor farbe = fokus ? Fokusfarbe(option->palette) : Umrissfarbe(option->palette);
        // Check boxes and radio buttons get an outline in every state, push buttons and line edits
        // only a frame while they have keyboard focus.
        if (element == PE_IndicatorCheckBox)
            Rahmen(QRectF(option->rect), farbe, maler, 0);
        else if (element == PE_IndicatorRadioButton)
            Kreis(QRectF(option->rect), farbe, maler);
        else if ((element == PE_PanelButtonCommand || element == PE_FrameLineEdit) && fokus)
            Rahmen(QRectF(option->rect), farbe, maler, 2, 2);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* maler,
                            const QWidget* widget) const override {
        QProxyStyle::drawComplexControl(control, option, maler, widget);
        if ((control == CC_ComboBox || control == CC_SpinBox) && (option->state & State_HasFocus) &&
            (option->state & State_KeyboardFocusChange))
            Rahmen(QRectF(option->rect), Fokusfarbe(option->palette), maler, 2, 2);
    }

private:
    // A focus frame two pixels wide covers the control's own outline and the pixels inside it, which are
    // close to the window's colour.
    static void Rahmen(const QRectF& lage, const QColor& farbe, QPainter* maler, double rundung,
                       double breite = 1) {
        // The painter belongs to the caller, so pen, brush and render hint are put back
        // afterwards.
        maler->save();
        maler->setRenderHint(QPainter::Antialiasing, true);
        maler->setPen(QPen(farbe, breite));
        maler->setBrush(Qt::NoBrush);
        // A pen straddles its path, so the path moves in by half the width: at width 2 in a box
        // 100 wide it runs from 1 to 99 and the stroke fills 0 to 100 without being clipped.
        const double rand = breite / 2;
        maler->drawRoundedRect(lage.adjusted(rand, rand, -rand, -rand), rundung, rundung);
        maler->restore();
    }
    // As the base style places its circle: a pixel right of and below the middle.
    static void Kreis(const QRectF& lage, const QColor& farbe, QPainter* maler) {
        maler->save();
        maler->setRenderHint(QPainter::Antialiasing, true);
        maler->setPen(QPen(farbe, 1.5));
        maler->setBrush(Qt::NoBrush);
        const int breite = qRound(lage.width());
        // Even widths are raised to the next odd one: 13 gives a radius of 5.5 and 14 gives 6.5.
        // With the quarter pixel taken off below, the 1.5 pen reaches half a pixel beyond that
        // radius.
        const double halbmesser = (breite + (breite + 1) % 2) / 2.0 - 1;
        maler->drawEllipse(lage.center() + QPointF(0.5, 0.5), halbmesser - 0.25, halbmesser - 0.25);
        maler->restore();
    }
};

} // namespace

// The order of the colours does not matter. Equal colours give 1, black on white 1.05 / 0.05 = 21;
// the added 0.05 also keeps the divisor above zero.
double Kontrast(const QColor& a, const QColor& b) {
    const double hell = std::max(Leuchtdichte(a), Leuchtdichte(b));
    const double dunkel = std::min(Leuchtdichte(a), Leuchtdichte(b));
    return (hell + 0.05) / (dunkel + 0.05);
}

// Starts from the window colour itself, whose contrast with itself is 1, so the result is the
// faintest mixed shade that reaches the ratio.
QColor Umrissfarbe(const QPalette& palette) {
    const QColor fenster = palette.color(QPalette::Window);
    return Abgehoben(fenster, palette.color(QPalette::WindowText), fenster);
}

// The highlight colour stays as it is where it stands out enough. In the dark palette below it
// reaches only about 3.3 to 1 against the window, so it is shifted a few steps towards the text
// colour.
QColor Fokusfarbe(const QPalette& palette) {
    return Abgehoben(palette.color(QPalette::Highlight), palette.color(QPalette::WindowText),
                     palette.color(QPalette::Window));
}

// Judged by the ground and text of entry fields, not by the window colour; equal lightness counts
// as light.
bool DunklePalette(const QPalette& palette) {
    return palette.color(QPalette::Base).lightness() < palette.color(QPalette::Text).lightness();
}

QColor Farbe(const QPalette& palette, TFarbton ton) {
    // Neutral follows the palette's highlight here, while Hinterlegung uses the fixed hue from
    // Grundton for it. On a dark ground the brightness rises by a quarter, so a green of 160
    // becomes 200.
    const QColor grund = ton == TFarbton::Neutral ? palette.color(QPalette::Highlight) : Grundton(ton);
    return DunklePalette(palette) ? grund.lighter(125) : grund;
}

QColor Hinterlegung(const QPalette& palette, TFarbton ton) {
    return Mischen(palette.color(QPalette::Base), Grundton(ton), DunklePalette(palette) ? 0.45 : 0.3);
}

void PaletteAusUmgebung(QApplication& anwendung) {
    // A style sheet given with -stylesheet wraps the style in one of its own, which has no name; without
    // the sheet for a moment the application's style shows which one it is.
    const QString stil = anwendung.styleSheet();
    anwendung.setStyleSheet({});
    // A fresh instance is created by name because the proxy takes ownership of its base and
    // setStyle disposes of the style it replaces. If the factory does not know the name, the
    // current style stays.
    if (QStyle* grund = QStyleFactory::create(QApplication::style()->name()))
        QApplication::setStyle(new TKontrastStil(grund));
    // Put back only now, so that the sheet wraps the new style.
    anwendung.setStyleSheet(stil);
    const char* wunsch = std::getenv("LERNQUIRL_PALETTE");
    // The style above is installed either way; only the exact value "dunkel" changes the palette.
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
    // Setting a role without a group fills all groups, so the disabled colours must follow the
    // general ones or they would be overwritten.
    for (const auto rolle : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, rolle, grau);
    p.setColor(QPalette::Disabled, QPalette::Base, fenster);
    anwendung.setPalette(p);
}
