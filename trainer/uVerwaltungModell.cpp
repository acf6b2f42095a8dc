// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uVerwaltungModell.h"

#include "store/uVokabelAnsicht.h"
#include "toolkit/uAnwendung.h"

#include <QTimer>

#include <algorithm>
#include <climits>
#include <exception>

namespace {
// Lets the grid show a view owned by the window: Anzeigen and Ergaenzt copy the number of its
// known rows into Zeilen, and rowCount and data answer from that copy. The size the grid sees
// therefore changes only between a begin and an end notification, even if the view grows earlier.
// data fetches the entry anew for each cell and turns an exception into an empty cell and a
// delayed message.
constexpr int Spaltenzahl = static_cast<int>(VerwaltungsSpalten.size());

// Qt counts rows in int while the view counts in 64 bits: 3,000,000,000 known rows become
// 2,147,483,647.
int Sichtbar(TVokabelAnsicht& ansicht) {
    return static_cast<int>(std::min<int64_t>(ansicht.Bekannt(), INT_MAX));
}
} // namespace

QString VerwaltungsSpaltentitel(int spalte) {
    const TFeld feld = VerwaltungsSpalten[static_cast<std::size_t>(spalte)];
    return QString::fromUtf8(feld == feFremd ? "Unbekannt" : Feldnamen[feld]);
}

TVerwaltungModell::TVerwaltungModell(QObject* eltern) : QAbstractTableModel(eltern) {}

void TVerwaltungModell::Anzeigen(TVokabelAnsicht* ansicht) {
    beginResetModel();
    Ansicht = ansicht;
    Zeilen = ansicht ? Sichtbar(*ansicht) : 0;
    FehlerGemeldet = false;
    endResetModel();
}

void TVerwaltungModell::Leeren() {
    Anzeigen(nullptr);
}

void TVerwaltungModell::Ergaenzt() {
    if (!Ansicht)
        return;
    const int neu = Sichtbar(*Ansicht);
    if (neu < Zeilen) {
        // Another program took rows away meanwhile.
        Anzeigen(Ansicht);
        return;
    }
    const int vorher = Zeilen;
    if (neu > Zeilen) {
        // The last row is inclusive: growing from 100 to 250 announces rows 100 to 249. Zeilen
        // must change between the two calls.
        beginInsertRows({}, Zeilen, neu - 1);
        Zeilen = neu;
        endInsertRows();
    }
    // The first page may have been read anew.
    if (vorher > 0)
        emit dataChanged(index(0, 0), index(vorher - 1, Spaltenzahl - 1));
}

int TVerwaltungModell::rowCount(const QModelIndex& eltern) const {
    return eltern.isValid() ? 0 : Zeilen;
}

int TVerwaltungModell::columnCount(const QModelIndex& eltern) const {
    return eltern.isValid() ? 0 : Spaltenzahl;
}

QVariant TVerwaltungModell::data(const QModelIndex& index, int rolle) const {
    if (rolle != Qt::DisplayRole || !index.isValid() || index.row() >= Zeilen || !Ansicht)
        return {};
    try {
        return Zelltext(Ansicht->Zeile(index.row()), index.column());
    } catch (const std::exception& fehler) {
        FehlerMeldenSpaeter(fehler.what());
        return {};
    }
}

void TVerwaltungModell::FehlerMeldenSpaeter(const std::string& meldung) const {
    if (FehlerGemeldet)
        return;
    // Stays set until the next Anzeigen, so later failing cells of the same view are silent.
    FehlerGemeldet = true;
    QTimer::singleShot(0, this, [meldung] { FehlerMelden(meldung); });
}

QVariant TVerwaltungModell::headerData(int abschnitt, Qt::Orientation richtung, int rolle) const {
    if (rolle != Qt::DisplayRole || richtung != Qt::Horizontal || abschnitt < 0 || abschnitt >= Spaltenzahl)
        return QAbstractTableModel::headerData(abschnitt, richtung, rolle);
    return VerwaltungsSpaltentitel(abschnitt);
}

QString TVerwaltungModell::Zelltext(const TVokabel& vokabel, int spalte) {
    if (spalte < 0 || spalte >= Spaltenzahl)
        return {};
    return QString::fromStdString(FeldAlsText(vokabel, VerwaltungsSpalten[static_cast<std::size_t>(spalte)]));
}
