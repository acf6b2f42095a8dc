// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/uBalkendiagramm.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr int Rand = 8;

double Summe(const TBalken& balken) {
    return std::accumulate(balken.Teile.begin(), balken.Teile.end(), 0.0);
}

QString Zahl(double wert) {
    return QString::number(static_cast<long long>(std::llround(wert)));
}

QFont TitelSchrift(const QFont& grund) {
    QFont schrift = grund;
    schrift.setBold(true);
    return schrift;
}

} // namespace

// The order of teile counts: entry n names and colours the n-th value in the Teile of every bar.
TBalkendiagramm::TBalkendiagramm(const QString& titel, std::vector<std::pair<QString, TFarbton>> teile,
                                 QWidget* eltern)
    : QWidget(eltern), TitelText(titel), Teile(std::move(teile)) {
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(titel);
}

// A hoechstens above zero fixes the top value of the scale; zero or less lets Skalenende take it
// from the tallest bar. leer is the text shown when there is nothing to draw.
void TBalkendiagramm::Setzen(std::vector<TBalken> balken, const QString& beschreibung, double hoechstens,
                             const QString& leer) {
    Liste = std::move(balken);
    Hoechstens = hoechstens;
    Leer = leer;
    setAccessibleDescription(beschreibung);
    update();
}

QSize TBalkendiagramm::minimumSizeHint() const {
    const QFontMetrics fm(font());
    const QFontMetrics titel(TitelSchrift(font()));
    int breite = titel.horizontalAdvance(TitelText);
    for (const auto& [name, ton] : Teile)
        breite += fm.height() + fm.horizontalAdvance(name) + 2 * Rand;
    return {breite + 2 * Rand, titel.height() + 5 * fm.height() + 3 * Rand};
}

// Returns the top of the scale, a whole multiple of the step, and hands the step back through
// schritt. A chart without values gets a scale from 0 to 1, so that nothing divides by zero.
double TBalkendiagramm::Skalenende(double& schritt) const {
    double groesster = Hoechstens;
    if (groesster <= 0)
        for (const TBalken& balken : Liste)
            groesster = std::max(groesster, Summe(balken));
    if (groesster <= 0)
        groesster = 1;
    // Four steps at most, each 1, 2 or 5 times a power of ten, and never below one.
    const double roh = groesster / 4;
    // For a largest value of 90, roh is 22.5 and zehner 10; 10 and 20 are too small, so the step
    // is 50 and the scale ends at 100.
    const double zehner = std::pow(10.0, std::floor(std::log10(roh)));
    // Stays when even the factor 5 is too small: for 37, roh is 9.25 and zehner 1, which gives
    // steps of 10 up to 40.
    schritt = 10 * zehner;
    for (const double faktor : {1.0, 2.0, 5.0})
        if (faktor * zehner >= roh) {
            schritt = faktor * zehner;
            break;
        }
    // The labels are rounded to whole numbers, so smaller steps would repeat them. For a largest
    // value of 2 the step 0.5 becomes 1.
    schritt = std::max(schritt, 1.0);
    return std::ceil(groesster / schritt) * schritt;
}

// Painting and hit testing both take the plot from here, so a tooltip matches the bar on screen.
// The left margin grows with the width of the topmost scale number.
QRect TBalkendiagramm::Zeichenflaeche() const {
    const QFontMetrics fm(font());
    double schritt = 1;
    const double ende = Skalenende(schritt);
    const int links = Rand + fm.horizontalAdvance(Zahl(ende)) + Rand;
    const int oben = Rand + QFontMetrics(TitelSchrift(font())).height() + Rand + fm.height();
    const int unten = Rand + fm.height() + 4;
    return rect().adjusted(links, oben, -Rand, -unten);
}

// The gaps beside a bar and the strip of labels below it count as part of that bar. Returns -1
// outside of them or without bars.
int TBalkendiagramm::BalkenBei(const QPoint& punkt) const {
    const QRect flaeche = Zeichenflaeche();
    if (Liste.empty() || punkt.x() < flaeche.left() || punkt.x() > flaeche.right() ||
        punkt.y() < flaeche.top() || punkt.y() > flaeche.bottom() + QFontMetrics(font()).height())
        return -1;
    // The checks above leave a plot at least one pixel wide, so breite is above zero. With 300
    // pixels and 4 bars each gets 75, and a point 160 pixels in falls into index 2.
    const double breite = static_cast<double>(flaeche.width()) / static_cast<double>(Liste.size());
    const int index = static_cast<int>((punkt.x() - flaeche.left()) / breite);
    return std::clamp(index, 0, static_cast<int>(Liste.size()) - 1);
}

bool TBalkendiagramm::event(QEvent* ereignis) {
    if (ereignis->type() == QEvent::ToolTip) {
        auto* hilfe = static_cast<QHelpEvent*>(ereignis);
        const int index = BalkenBei(hilfe->pos());
        if (index >= 0)
            QToolTip::showText(hilfe->globalPos(), Liste[static_cast<std::size_t>(index)].Text, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(ereignis);
}

void TBalkendiagramm::paintEvent(QPaintEvent*) {
    QPainter maler(this);
    const QPalette& p = palette();
    const QFontMetrics fm(font());
    maler.fillRect(rect(), p.color(QPalette::Base));
    maler.setPen(hasFocus() ? QPen(p.color(QPalette::Highlight), 2) : QPen(p.color(QPalette::Mid)));
    maler.drawRect(rect().adjusted(0, 0, -1, -1));

    // The title, and the legend to its right.
    maler.setPen(p.color(QPalette::Text));
    maler.setFont(TitelSchrift(font()));
    const int titelHoehe = QFontMetrics(maler.font()).height();
    maler.drawText(QRect(Rand, Rand, width() - 2 * Rand, titelHoehe), Qt::AlignLeft | Qt::AlignVCenter,
                   TitelText);
    maler.setFont(font());
    if (Teile.size() > 1) {
        int x = width() - Rand;
        // Laid out from the right edge inwards, so the last part comes first here and the legend
        // still reads in the order of Teile.
        for (auto teil = Teile.rbegin(); teil != Teile.rend(); ++teil) {
            x -= fm.horizontalAdvance(teil->first);
            maler.setPen(p.color(QPalette::Text));
            maler.drawText(QRect(x, Rand, fm.horizontalAdvance(teil->first), titelHoehe), Qt::AlignVCenter,
                           teil->first);
            x -= fm.height() / 2 + 4 + fm.height() / 2;
            maler.fillRect(
                QRect(x, Rand + (titelHoehe - fm.height() / 2) / 2, fm.height() / 2, fm.height() / 2),
                Farbe(p, teil->second));
            x -= 2 * Rand;
        }
    }

    const QRect flaeche = Zeichenflaeche();
    double schritt = 1;
    const double ende = Skalenende(schritt);
    auto hoehe = [&](double wert) { return static_cast<int>(std::lround(wert / ende * flaeche.height())); };

    // The scale: a line and its number at every step.
    for (double wert = 0; wert <= ende + schritt / 2; wert += schritt) {
        // The half step of slack in the loop's bound keeps the topmost line even if the added
        // steps land slightly above ende.
        const int y = flaeche.bottom() - hoehe(wert);
        maler.setPen(p.color(QPalette::Mid));
        maler.drawLine(flaeche.left(), y, flaeche.right(), y);
        maler.setPen(p.color(QPalette::Text));
        maler.drawText(QRect(Rand, y - fm.height() / 2, flaeche.left() - 2 * Rand, fm.height()),
                       Qt::AlignRight | Qt::AlignVCenter, Zahl(wert));
    }

    // Also true for an empty list. Bars that are all zero still get their labels below, in
    // addition to the text in the middle.
    const bool alleLeer =
        std::all_of(Liste.begin(), Liste.end(), [](const TBalken& balken) { return Summe(balken) <= 0; });
    if (Liste.empty() || (alleLeer && !Leer.isEmpty())) {
        maler.setPen(p.color(QPalette::Text));
        maler.drawText(flaeche, Qt::AlignCenter | Qt::TextWordWrap, Leer);
    }
    if (Liste.empty())
        return;

    const double platz = static_cast<double>(flaeche.width()) / static_cast<double>(Liste.size());
    // The remaining 30 percent is the gap between bars; with very many bars each keeps at least
    // one pixel.
    const int balkenBreite = std::max(1, static_cast<int>(platz * 0.7));
    // Starts far left of the plot so that the first label is not taken for an overlap.
    int beschriftetBis = flaeche.left() - flaeche.width(); // right end of the last label under the bars
    for (std::size_t i = 0; i < Liste.size(); ++i) {
        const TBalken& balken = Liste[i];
        const int mitte = flaeche.left() + static_cast<int>((static_cast<double>(i) + 0.5) * platz);
        const int links = mitte - balkenBreite / 2;
        double summe = 0;
        // Parts are stacked from the bottom up. Both edges come from the rounded running sum, so
        // neighbours meet without a gap: with ende 10 and a height of 200, parts 3 and 4 cover 0
        // to 60 and 60 to 140. Values without a matching entry in the legend are left out.
        for (std::size_t teil = 0; teil < balken.Teile.size() && teil < Teile.size(); ++teil) {
            const int unten = flaeche.bottom() - hoehe(summe);
            summe += balken.Teile[teil];
            const int oben = flaeche.bottom() - hoehe(summe);
            if (unten > oben)
                maler.fillRect(QRect(links, oben + 1, balkenBreite, unten - oben),
                               Farbe(p, Teile[teil].second));
        }
        maler.setPen(p.color(QPalette::Text));
        // A value wider than its bar's share of the plot is dropped, as it would run into its
        // neighbours. The rectangle is twice as wide as the text, which centres it on mitte.
        const int wertBreite = fm.horizontalAdvance(balken.Wert);
        if (!balken.Wert.isEmpty() && wertBreite <= static_cast<int>(platz) + 2)
            maler.drawText(QRect(mitte - wertBreite, flaeche.bottom() - hoehe(summe) - fm.height(),
                                 2 * wertBreite, fm.height()),
                           Qt::AlignCenter, balken.Wert);
        const int untenBreite = fm.horizontalAdvance(balken.Unten);
        // Labels at the ends are pushed inwards to stay inside the widget. The inner maximum keeps
        // the upper limit from falling below zero, which std::clamp does not allow.
        const int untenLinks =
            std::clamp(mitte - untenBreite / 2, 0, std::max(0, width() - Rand - untenBreite));
        // Labels go from left to right, and one that would come within half a Rand of the last one
        // drawn is skipped. beschriftetBis moves on only for drawn labels, so crowded bars show as
        // many as fit.
        if (!balken.Unten.isEmpty() && untenLinks > beschriftetBis + Rand / 2) {
            maler.drawText(QRect(untenLinks, flaeche.bottom() + 4, untenBreite, fm.height()), Qt::AlignCenter,
                           balken.Unten);
            beschriftetBis = untenLinks + untenBreite;
        }
    }
}
