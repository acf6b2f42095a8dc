// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uImportVorschau.h"

#include "toolkit/uAnwendung.h"

#include "store/uProtokoll.h"
#include "store/uSicherung.h"
#include "store/uSystem.h"
#include "store/uVokabeln.h"
#include "toolkit/uAnker.h"
#include "toolkit/uBildschirmleser.h"
#include "toolkit/uFensterHilfen.h"
#include "toolkit/uHilfe.h"
#include "toolkit/uSchrift.h"

#include <QAbstractTableModel>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>

TVorschauDatenbank::~TVorschauDatenbank() {
    Leeren();
}

void TVorschauDatenbank::VokabelHinzufuegen(const TVokabel& vokabel) {
    if (Importer) {
        Zeilen.push_back(Importer->Zeile());
        return;
    }
    Kopien.push_back(std::make_unique<TVokabel>(vokabel));
    Zeilen.push_back(-static_cast<int32_t>(Kopien.size()));
}

void TVorschauDatenbank::Leeren() {
    // Swapped out, so that a million rows give their memory back and not only their size.
    std::vector<int32_t>().swap(Zeilen);
    VokabelListeFreigeben(Kopien);
    Importer.reset();
}

void TVorschauDatenbank::Sammeln(const TImportEinstellung& einstellung, const TCsvDokument& dokument,
                                 const std::function<void(double anteil)>& fortschritt) {
    Leeren();
    Importer = std::make_unique<TImporter>(einstellung, *this, dokument);
    try {
        Importer->Importieren(fortschritt);
    } catch (const uSicherung::TAbgebrochen&) {
        Leeren();
        throw;
    }
}

TVokabel TVorschauDatenbank::Vokabel(std::size_t i) const {
    const int32_t zeile = Zeilen.at(i);
    if (zeile < 0)
        return *Kopien[-1 - zeile];
    return Importer->VokabelAusZeile(zeile);
}

// The grid's rows are built from VorschauDB only when they are painted, so that a file of many thousand
// rows previews at once; the row painted last is kept, since a row is painted cell by cell. The row count
// is taken when the grid is filled; the import window empties VorschauDB after the preview has closed, so
// every read checks the bounds again.
class TVorschauModell : public QAbstractTableModel {
public:
    TVorschauModell(const TVorschauDatenbank& vorschau, QObject* eltern)
        : QAbstractTableModel(eltern), VorschauDB(vorschau) {}

    void Aktualisieren() {
        beginResetModel();
        Anzahl = static_cast<int>(VorschauDB.Anzahl());
        Gebaut.reset();
        endResetModel();
    }

    int rowCount(const QModelIndex& eltern = {}) const override { return eltern.isValid() ? 0 : Anzahl; }
    int columnCount(const QModelIndex& eltern = {}) const override {
        return eltern.isValid() ? 0 : FeldAnzahl;
    }

    QVariant data(const QModelIndex& index, int rolle) const override {
        if (rolle != Qt::DisplayRole || index.row() < 0 ||
            static_cast<std::size_t>(index.row()) >= VorschauDB.Anzahl())
            return {};
        const TVokabel* vokabel = Zeile(index.row());
        if (!vokabel)
            return {};
        return QString::fromStdString(FeldAlsText(*vokabel, index.column()));
    }

    QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle) const override {
        if (rolle != Qt::DisplayRole || richtung != Qt::Horizontal || abschnitt < 0 ||
            abschnitt >= FeldAnzahl)
            return {};
        return QString::fromUtf8(Feldnamen[abschnitt]);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    const TVorschauDatenbank& VorschauDB;
    int Anzahl = 0;
    // The row built last, and its entry; none where it could not be built.
    mutable std::optional<std::pair<int, std::optional<TVokabel>>> Gebaut;

    // Nothing where the row cannot be built (its file changed since it was read): an empty cell, since no
    // exception may leave a paint; the preview still closes as always.
    const TVokabel* Zeile(int zeile) const {
        if (!Gebaut || Gebaut->first != zeile) {
            Gebaut.emplace(zeile, std::nullopt);
            try {
                Gebaut->second.emplace(VorschauDB.Vokabel(static_cast<std::size_t>(zeile)));
            } catch (const std::exception& fehler) {
                uProtokoll::Schreiben(std::string("Vorschau, Zeile nicht lesbar: ") + fehler.what());
            }
        }
        return Gebaut->second ? &*Gebaut->second : nullptr;
    }
};

TfrmImportVorschau::TfrmImportVorschau(QWidget* eltern) : TFormular(eltern) {
    setWindowTitle(QStringLiteral("Importieren - Vorschau"));
    resize(732, 327);
    setMinimumSize(732, 171);
    move(802, 238);

    Label1 = Ueberschrift(QStringLiteral("Importieren - Vorschau"), QRect(8, 8, 251, 23), this);

    Modell = new TVorschauModell(VorschauDB, this);
    strgrdVokabeln = new QTableView(this);
    strgrdVokabeln->setModel(Modell);
    strgrdVokabeln->setGeometry(8, 40, 721, 231);
    NurLeseRaster(*strgrdVokabeln, {64, 80, 150, 150, 50, 120, 100}, 6);
    strgrdVokabeln->setSelectionBehavior(QAbstractItemView::SelectItems);
    Verankern(strgrdVokabeln, AnkerLinks | AnkerOben | AnkerRechts | AnkerUnten);
    Benennen(*strgrdVokabeln, *Label1);

    btnSchliessen = Knopf(this, QStringLiteral("S&chließen"), QRect(312, 281, 124, 40));
    Verankern(btnSchliessen, AnkerLinks | AnkerRechts | AnkerUnten);
    connect(btnSchliessen, &QPushButton::clicked, this,
            MitBericht(this, &TfrmImportVorschau::btnSchliessenClick));
    // Escape closes the preview as "Schließen" does: nothing shown here can be lost.
    EscapeWie(btnSchliessen);
    HilfeTaste(*this, QStringLiteral("vorschau"));
}

TfrmImportVorschau::~TfrmImportVorschau() = default;

// The designed place lies partly off a small screen; there the window moves just far enough to be seen.
void TfrmImportVorschau::FormShow() {
    const QScreen* bildschirm = screen();
    if (!bildschirm)
        return;
    const QRect frei = bildschirm->availableGeometry();
    const QRect rahmen = frameGeometry();
    const int links = std::max(frei.left(), std::min(rahmen.left(), frei.right() + 1 - rahmen.width()));
    const int oben = std::max(frei.top(), std::min(rahmen.top(), frei.bottom() + 1 - rahmen.height()));
    if (links != rahmen.left() || oben != rahmen.top())
        move(links, oben);
}

void TfrmImportVorschau::ListeAktualisieren() {
    Modell->Aktualisieren();
    strgrdVokabeln->scrollToTop();
}

void TfrmImportVorschau::btnSchliessenClick() {
    close();
}
