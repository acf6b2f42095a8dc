// SPDX-License-Identifier: GPL-3.0-or-later
// The three printed layouts of a list of entries: "Liste" (a table whose column heads stand on every page),
// "Test" (the known texts numbered, each with a line to write on, the answers after them) and "Karten"
// (cards to cut, a page of fronts followed by its back, mirrored for printing on both sides along the long
// edge). Every page has the header "Lernquirl – <Fach> – <Datum>" and its number. The entries come from a
// source that hands them over one by one, once for each pass a layout needs, and go onto paper as they come,
// page by page: however long the list, no more than one page of cards is held. Paints on any thread.
#pragma once

#include "store/uVokabelDatenbank.h"

#include <QPageLayout>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

class QLocale;
class QPagedPaintDevice;

enum class TDruckLayout { Liste, Test, Karten };

namespace uDruckSatz {
// Cards of about 85 x 50 mm on A4 and Letter alike, a size that cuts by hand and fits a card box.
inline constexpr int KartenSpalten = 2;
inline constexpr int KartenZeilen = 5;
inline constexpr int KartenJeSeite = KartenSpalten * KartenZeilen;
// Margins that every printer prints, also the inkjets that keep 12 mm free at the bottom edge.
inline constexpr double RandMm = 15;
} // namespace uDruckSatz

struct TDruckAuftrag {
    TDruckLayout Layout = TDruckLayout::Liste;
    QString Fach;  // the subject the header names
    QString Datum; // in the header, as the user's locale writes it
    // The test asks the foreign texts and gives the known ones as its answers.
    bool FremdGefragt = false;
};

// Hands every entry to be printed to the receiver, in the same order on each call.
using TVokabelQuelle = std::function<void(const TVokabelEmpfaenger& jede)>;

// Letter where the locale measures in inches (the US), A4 everywhere else; portrait, margins of RandMm.
QPageLayout Seitenlayout(const QLocale& locale);

// Paints the entries onto the device, which has its page layout already, and returns the number of pages.
// anzahl is how many entries the source gives, for the share done that fortschritt is told now and then (it
// may raise to stop the print). With hoechstensSeiten above 0 it stops after that many pages, as a preview
// of a long list does. Raises std::runtime_error where the device cannot be painted on.
int Drucken(QPagedPaintDevice& geraet, const TDruckAuftrag& auftrag, const TVokabelQuelle& quelle,
            int64_t anzahl, const std::function<void(double anteil)>& fortschritt = {},
            int hoechstensSeiten = 0);
