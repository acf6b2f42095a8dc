#include "trainer/uVerwaltungModell.h"

#include "store/uSystem.h"

namespace {
const char* const Spaltentitel[] = {"Fach",   "Kategorie",    "Bekannt",         "Unbekannt",
                                    "Kartei", "Abfragedatum", "Erstellungsdatum"};
constexpr int Spaltenzahl = 7;
} // namespace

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
    return QString::fromUtf8(Spaltentitel[abschnitt]);
}

QString TVerwaltungModell::Zelltext(const TVokabel& vokabel, int spalte) {
    switch (spalte) {
    case 0:
        return QString::fromStdString(vokabel.Fach);
    case 1:
        return QString::fromStdString(vokabel.Kategorie);
    case 2:
        return QString::fromStdString(vokabel.Bekannt);
    case 3:
        return QString::fromStdString(vokabel.Fremd);
    case 4:
        return QString::number(vokabel.Kartei);
    case 5:
        return QString::fromStdString(uSystem::DatumAlsText(vokabel.Abfragedatum));
    case 6:
        return QString::fromStdString(uSystem::DatumAlsText(vokabel.Erstellungsdatum));
    }
    return {};
}
