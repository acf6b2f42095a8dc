// The management grid's model: reads the seven columns straight from the entries shown, so that even a
// collection of 100 000 entries needs no text object per cell and a reload costs one reset.
#pragma once

#include "store/uVokabeln.h"

#include <QAbstractTableModel>

#include <array>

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
    // The list stays with the window; the model only looks at it.
    explicit TVerwaltungModell(const TVokabelListe& liste, QObject* eltern = nullptr);

    // Shows the list as it is now. Until the next call the model reads no more rows than it had then, so
    // the list may be freed and refilled in between.
    void Anzeigen();
    // Shows no rows at all, before the list is freed.
    void Leeren();

    int rowCount(const QModelIndex& eltern = QModelIndex()) const override;
    int columnCount(const QModelIndex& eltern = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int rolle = Qt::DisplayRole) const override;
    QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle = Qt::DisplayRole) const override;

    static QString Zelltext(const TVokabel& vokabel, int spalte);

private:
    const TVokabelListe& Liste;
    int Zeilen = 0;
};
