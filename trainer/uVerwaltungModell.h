// SPDX-License-Identifier: GPL-3.0-or-later
// The management grid's model: shows the rows of a view of the collection, which reads each page as it is
// first shown, so that a grid of a million entries costs the rows on the screen.
#pragma once

#include "store/uVokabeln.h"

#include <QAbstractTableModel>

#include <array>
#include <string>

class TVokabelAnsicht;

// The grid's columns, the next review date before the creation date. They are also the sort choices; the
// first four, the texts, are the search choices.
inline constexpr std::array<TFeld, FeldAnzahl> VerwaltungsSpalten = {
    feFach, feKategorie, feBekannt, feFremd, feKartei, feAbfragedatum, feErstellungsdatum};
inline constexpr int VerwaltungsTextSpalten = 4;
// The heading of a column: the field's name; only the foreign text is headed "Unbekannt", as in the edit
// window.
QString VerwaltungsSpaltentitel(int spalte);

class TVerwaltungModell : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TVerwaltungModell(QObject* eltern = nullptr);

    // Shows the rows of the view, which stays with the window; until the next call the model reads no
    // other view, so the old one may go once this returns.
    void Anzeigen(TVokabelAnsicht* ansicht);
    // Shows no rows at all, before the view goes.
    void Leeren();
    // The view shown has its count now (TVokabelAnsicht::Ergaenzen): the rows after its first page follow,
    // the marks and the current row stay.
    void Ergaenzt();

    int rowCount(const QModelIndex& eltern = QModelIndex()) const override;
    int columnCount(const QModelIndex& eltern = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int rolle = Qt::DisplayRole) const override;
    QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle = Qt::DisplayRole) const override;

    static QString Zelltext(const TVokabel& vokabel, int spalte);

private:
    TVokabelAnsicht* Ansicht = nullptr;
    int Zeilen = 0;
    // A page that cannot be read while the grid paints shows empty cells; the error is reported once,
    // from the event loop rather than from inside the painting.
    mutable bool FehlerGemeldet = false;
    void FehlerMeldenSpaeter(const std::string& meldung) const;
};
