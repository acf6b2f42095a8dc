// SPDX-License-Identifier: GPL-3.0-or-later
// A bar chart drawn with QPainter in the palette's colours: bars of one or more stacked parts, a label under
// some of them, the value above each bar where it fits, a scale on the left. Each bar tells its figures as
// its tooltip, and the chart as a whole as its accessible description; it takes the focus by Tab, so that a
// screen reader reaches it.
#pragma once

#include "toolkit/uFarben.h"

#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

struct TBalken {
    std::vector<double> Teile; // stacked from the bottom, in the order of the chart's parts
    QString Unten;             // the label under the bar; may be empty
    QString Wert;              // shown above the bar where it fits; may be empty
    QString Text;              // the bar in words
};

class TBalkendiagramm : public QWidget {
    Q_OBJECT
public:
    // One part: a bar of a single colour, without a legend. More parts are explained by a legend.
    TBalkendiagramm(const QString& titel, std::vector<std::pair<QString, TFarbton>> teile, QWidget* eltern);

    // The top of the scale is hoechstens, or the tallest bar where it is 0; leer is shown over a chart whose
    // bars are all empty. The description is what a screen reader hears after the title.
    void Setzen(std::vector<TBalken> balken, const QString& beschreibung, double hoechstens = 0,
                const QString& leer = {});

    const QString& Titel() const { return TitelText; }
    const std::vector<TBalken>& Balken() const { return Liste; }
    // The bar under the point, or -1.
    int BalkenBei(const QPoint& punkt) const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* ereignis) override;
    bool event(QEvent* ereignis) override;

private:
    QString TitelText;
    std::vector<std::pair<QString, TFarbton>> Teile;
    std::vector<TBalken> Liste;
    double Hoechstens = 0;
    QString Leer;
    QRect Zeichenflaeche() const;
    double Skalenende(double& schritt) const;
};
