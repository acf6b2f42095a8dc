// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uDruckSatz.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QTextOption>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

namespace {

using namespace uDruckSatz;

// A preview has its pages: the pass over the source ends here.
struct TSeitenVoll {};

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

QFont Schrift(double punkte, bool fett = false) {
    QFont schrift(QStringLiteral("Sans"));
    schrift.setPointSizeF(punkte);
    schrift.setBold(fett);
    return schrift;
}

// Lines break between words, and inside a word only where it is longer than the line: nothing is cut off.
QTextOption Umbruch(Qt::Alignment ausrichtung = Qt::AlignLeft | Qt::AlignTop) {
    QTextOption option(ausrichtung);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// The pages of one print, each begun with its header and its number; the body lies between the two.
class TSeiten {
public:
    TSeiten(QPagedPaintDevice& geraet, const TDruckAuftrag& auftrag, int hoechstens)
        : Geraet(geraet), Kopf(QStringLiteral("Lernquirl – %1 – %2").arg(auftrag.Fach, auftrag.Datum)),
          Hoechstens(hoechstens) {
        if (!Maler.begin(&geraet))
            throw std::runtime_error("Der Druck kann nicht beginnen: das Ziel nimmt ihn nicht an.");
        Breite = geraet.width();
        const double hoehe = geraet.height();
        const double kopfzeile = QFontMetricsF(Schrift(KopfPunkte), &geraet).height();
        Koerper = QRectF(0, kopfzeile * 2, Breite, hoehe - kopfzeile * 4);
        Fuss = QRectF(0, hoehe - kopfzeile, Breite, kopfzeile);
    }
    // A print that stops halfway is called off, so that a printer gets no half of it where it can.
    ~TSeiten() {
        if (!Maler.isActive())
            return;
        if (auto* drucker = dynamic_cast<QPrinter*>(&Geraet))
            drucker->abort();
        Maler.end();
    }
    TSeiten(const TSeiten&) = delete;
    TSeiten& operator=(const TSeiten&) = delete;

    QPainter Maler;
    double Breite = 0;
    QRectF Koerper;
    int Seite = 0;

    // Begins the next page (the first one on the first call) with its header and its number.
    void Neu() {
        if (Hoechstens > 0 && Seite >= Hoechstens)
            throw TSeitenVoll{};
        if (Seite > 0 && !Geraet.newPage())
            throw std::runtime_error("Der Druck kann keine weitere Seite beginnen.");
        ++Seite;
        Maler.save();
        Maler.setFont(Schrift(KopfPunkte));
        const double zeile = Maler.fontMetrics().height();
        Maler.drawText(QRectF(0, 0, Breite, zeile), Qt::AlignLeft | Qt::AlignTop, Kopf);
        Maler.setPen(QPen(Qt::black, 0));
        Maler.drawLine(QPointF(0, zeile * 1.3), QPointF(Breite, zeile * 1.3));
        Maler.drawText(Fuss, Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("Seite %1").arg(Seite));
        Maler.restore();
    }

    void Abschliessen() {
        if (Seite == 0)
            Neu();
        if (!Maler.end())
            throw std::runtime_error("Der Druck konnte nicht abgeschlossen werden.");
    }

    // How high the text stands when it wraps within the width.
    double Hoehe(const QString& text, double breite, const QTextOption& option = Umbruch()) {
        return Maler.boundingRect(QRectF(0, 0, breite, 1e9), text, option).height();
    }

private:
    static constexpr double KopfPunkte = 8;
    QPagedPaintDevice& Geraet;
    QString Kopf;
    QRectF Fuss;
    int Hoechstens;
};

// Tells the share done now and then; a print of several passes counts each entry once per pass.
class TZaehler {
public:
    TZaehler(int64_t gesamt, const std::function<void(double)>& fortschritt)
        : Gesamt(std::max<int64_t>(gesamt, 1)), Fortschritt(fortschritt) {}
    void Eins() {
        if (Fortschritt && ++Getan % 256 == 0)
            Fortschritt(std::min(1.0, static_cast<double>(Getan) / static_cast<double>(Gesamt)));
    }

private:
    int64_t Gesamt;
    int64_t Getan = 0;
    const std::function<void(double)>& Fortschritt;
};

void ListeDrucken(TSeiten& s, const TVokabelQuelle& quelle, TZaehler& zaehler) {
    constexpr std::array<double, 5> anteile{0.15, 0.17, 0.29, 0.29, 0.10};
    using TZeile = std::array<QString, 5>;
    const TZeile koepfe{QStringLiteral("Fach"), QStringLiteral("Kategorie"), QStringLiteral("Das Bekannte"),
                        QStringLiteral("Das Fremde"), QStringLiteral("Kartei")};
    const QFont normal = Schrift(10);
    const QFont fett = Schrift(10, true);
    s.Maler.setFont(normal);
    const double rand = s.Maler.fontMetrics().height() * 0.25;
    std::array<double, 6> links{};
    for (std::size_t i = 0; i < anteile.size(); ++i)
        links[i + 1] = links[i] + anteile[i] * s.Breite;
    const double unten = s.Koerper.bottom();
    double y = 0;

    const auto hoehe = [&](const TZeile& texte) {
        double h = 0;
        for (std::size_t i = 0; i < texte.size(); ++i)
            h = std::max(h, s.Hoehe(texte[i], links[i + 1] - links[i] - 2 * rand));
        return h + 2 * rand;
    };
    const auto malen = [&](const TZeile& texte, double h) {
        for (std::size_t i = 0; i < texte.size(); ++i)
            s.Maler.drawText(QRectF(links[i] + rand, y + rand, links[i + 1] - links[i] - 2 * rand, h),
                             texte[i], Umbruch());
        y += h;
        s.Maler.drawLine(QPointF(0, y), QPointF(s.Breite, y));
    };
    const auto seiteMitKoepfen = [&] {
        s.Neu();
        y = s.Koerper.top();
        s.Maler.setFont(fett);
        malen(koepfe, hoehe(koepfe));
        s.Maler.setFont(normal);
    };

    s.Maler.setPen(QPen(Qt::black, 0));
    quelle([&](const TVokabel& vokabel) {
        const TZeile texte{Text(vokabel.Fach), Text(vokabel.Kategorie), Text(vokabel.Bekannt),
                           Text(vokabel.Fremd), QString::number(vokabel.Kartei)};
        const double h = hoehe(texte);
        if (s.Seite == 0 || y + h > unten)
            seiteMitKoepfen();
        malen(texte, h);
        zaehler.Eins();
    });
    if (s.Seite == 0)
        seiteMitKoepfen();
}

// The questions numbered, each with a line to write the answer on; the answers from a new page on.
void TestDrucken(TSeiten& s, const TVokabelQuelle& quelle, TZaehler& zaehler, bool fremdGefragt) {
    const auto frage = [fremdGefragt](const TVokabel& v) { return Text(fremdGefragt ? v.Fremd : v.Bekannt); };
    const auto antwort = [fremdGefragt](const TVokabel& v) {
        return Text(fremdGefragt ? v.Bekannt : v.Fremd);
    };
    s.Maler.setFont(Schrift(11));
    s.Maler.setPen(QPen(Qt::black, 0));
    const double zeile = s.Maler.fontMetrics().height();
    const double nummer = s.Maler.fontMetrics().horizontalAdvance(QStringLiteral("000000. "));
    const double textBreite = s.Breite * 0.5 - nummer;
    const double linieAb = s.Breite * 0.55;
    const double unten = s.Koerper.bottom();
    double y = 0;

    // One numbered text with room below it; a new page where it no longer fits on this one.
    const auto eintrag = [&](int n, const QString& text, double breite, double zugabe) {
        const double h = std::max(s.Hoehe(text, breite), zeile) + zugabe;
        if (s.Seite == 0 || y + h > unten) {
            s.Neu();
            y = s.Koerper.top();
        }
        s.Maler.drawText(QRectF(0, y, nummer - zeile * 0.3, zeile), Qt::AlignRight | Qt::AlignTop,
                         QStringLiteral("%1.").arg(n));
        s.Maler.drawText(QRectF(nummer, y, breite, h), text, Umbruch());
        y += h;
    };

    int n = 0;
    quelle([&](const TVokabel& vokabel) {
        eintrag(++n, frage(vokabel), textBreite, zeile * 1.2);
        s.Maler.drawLine(QPointF(linieAb, y - zeile * 0.3), QPointF(s.Breite, y - zeile * 0.3));
        zaehler.Eins();
    });

    s.Neu();
    s.Maler.setFont(Schrift(12, true));
    s.Maler.drawText(QRectF(0, s.Koerper.top(), s.Breite, zeile * 2), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("Lösungen"));
    s.Maler.setFont(Schrift(11));
    y = s.Koerper.top() + zeile * 2;
    n = 0;
    quelle([&](const TVokabel& vokabel) {
        eintrag(++n, antwort(vokabel), s.Breite - nummer, zeile * 0.3);
        zaehler.Eins();
    });
}

// A text as large as fits into the card, from 14 points down to 5; smaller no one reads it, and the longest
// text an entry holds fits at that size.
void KarteMalen(TSeiten& s, const QRectF& karte, const QString& text) {
    s.Maler.setPen(QPen(Qt::gray, 0, Qt::DashLine));
    s.Maler.drawRect(karte);
    s.Maler.setPen(QPen(Qt::black, 0));
    const QRectF innen = karte.adjusted(karte.height() * 0.1, karte.height() * 0.1, -karte.height() * 0.1,
                                        -karte.height() * 0.1);
    const QTextOption option = Umbruch(Qt::AlignCenter);
    for (double punkte = 14; punkte >= 5; punkte -= 1) {
        s.Maler.setFont(Schrift(punkte));
        if (s.Hoehe(text, innen.width(), option) <= innen.height())
            break;
    }
    s.Maler.drawText(innen, text, option);
}

// A page of fronts, then its back with each card in the mirrored column, so that the two sides meet when
// the sheet turns over its long edge.
void KartenDrucken(TSeiten& s, const TVokabelQuelle& quelle, TZaehler& zaehler) {
    std::vector<std::pair<QString, QString>> blatt;
    blatt.reserve(KartenJeSeite);
    const double breite = s.Koerper.width() / KartenSpalten;
    const double hoehe = s.Koerper.height() / KartenZeilen;
    const auto seite = [&](bool vorne) {
        s.Neu();
        for (std::size_t k = 0; k < blatt.size(); ++k) {
            const int zeile = static_cast<int>(k) / KartenSpalten;
            const int spalte = static_cast<int>(k) % KartenSpalten;
            const int platz = vorne ? spalte : KartenSpalten - 1 - spalte;
            const QRectF karte(s.Koerper.left() + platz * breite, s.Koerper.top() + zeile * hoehe, breite,
                               hoehe);
            KarteMalen(s, karte, vorne ? blatt[k].first : blatt[k].second);
        }
    };
    const auto blattDrucken = [&] {
        seite(true);
        seite(false);
        blatt.clear();
    };
    quelle([&](const TVokabel& vokabel) {
        blatt.emplace_back(Text(vokabel.Bekannt), Text(vokabel.Fremd));
        if (blatt.size() == KartenJeSeite)
            blattDrucken();
        zaehler.Eins();
    });
    if (!blatt.empty())
        blattDrucken();
}

} // namespace

QPageLayout Seitenlayout(const QLocale& locale) {
    const bool zoll = locale.measurementSystem() == QLocale::ImperialUSSystem;
    return QPageLayout(QPageSize(zoll ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(RandMm, RandMm, RandMm, RandMm), QPageLayout::Millimeter);
}

int Drucken(QPagedPaintDevice& geraet, const TDruckAuftrag& auftrag, const TVokabelQuelle& quelle,
            int64_t anzahl, const std::function<void(double anteil)>& fortschritt, int hoechstensSeiten) {
    TSeiten seiten(geraet, auftrag, hoechstensSeiten);
    TZaehler zaehler(auftrag.Layout == TDruckLayout::Test ? 2 * anzahl : anzahl, fortschritt);
    try {
        switch (auftrag.Layout) {
        case TDruckLayout::Liste:
            ListeDrucken(seiten, quelle, zaehler);
            break;
        case TDruckLayout::Test:
            TestDrucken(seiten, quelle, zaehler, auftrag.FremdGefragt);
            break;
        case TDruckLayout::Karten:
            KartenDrucken(seiten, quelle, zaehler);
            break;
        }
    } catch (const TSeitenVoll&) {
    }
    seiten.Abschliessen();
    return seiten.Seite;
}
