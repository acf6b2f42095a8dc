#include "trainer/uVerwaltungModell.h"

namespace {
constexpr int Spaltenzahl = static_cast<int>(VerwaltungsSpalten.size());
} // namespace

QString VerwaltungsSpaltentitel(int spalte) {
    const TFeld feld = VerwaltungsSpalten[static_cast<std::size_t>(spalte)];
    return QString::fromUtf8(feld == feFremd ? "Unbekannt" : Feldnamen[feld]);
}

TVerwaltungModell::TVerwaltungModell(const TVokabelListe& liste, QObject* eltern)
    : QAbstractTableModel(eltern), Liste(liste) {}

void TVerwaltungModell::Anzeigen() {
    beginResetModel();
    Zeilen = static_cast<int>(Liste.size());
    endResetModel();
}

void TVerwaltungModell::Leeren() {
    beginResetModel();
    Zeilen = 0;
    endResetModel();
}

int TVerwaltungModell::rowCount(const QModelIndex& eltern) const {
    return eltern.isValid() ? 0 : Zeilen;
}

int TVerwaltungModell::columnCount(const QModelIndex& eltern) const {
    return eltern.isValid() ? 0 : Spaltenzahl;
}

QVariant TVerwaltungModell::data(const QModelIndex& index, int rolle) const {
    if (rolle != Qt::DisplayRole || !index.isValid() || index.row() >= Zeilen)
        return {};
    return Zelltext(*Liste[static_cast<std::size_t>(index.row())], index.column());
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
