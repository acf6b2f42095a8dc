// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uImportVorschau.h"

#include "toolkit/uAnwendung.h"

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

TVorschauDatenbank::~TVorschauDatenbank() {
    VokabelListeFreigeben(Vokabeln);
}

void TVorschauDatenbank::VokabelHinzufuegen(const TVokabel& vokabel) {
    Vokabeln.push_back(std::make_unique<TVokabel>(vokabel));
}

void TVorschauDatenbank::Leeren() {
    VokabelListeFreigeben(Vokabeln);
}

// The grid's rows are read from VorschauDB only when they are painted, so that a file of many thousand
// rows previews at once. The row count is taken when the grid is filled; the import window empties
// VorschauDB after the preview has closed, so every read checks the bounds again.
class TVorschauModell : public QAbstractTableModel {
public:
    TVorschauModell(const TVorschauDatenbank& vorschau, QObject* eltern)
        : QAbstractTableModel(eltern), VorschauDB(vorschau) {}

    void Aktualisieren() {
        beginResetModel();
        Anzahl = static_cast<int>(VorschauDB.Vokabeln.size());
        endResetModel();
    }

    int rowCount(const QModelIndex& eltern = {}) const override { return eltern.isValid() ? 0 : Anzahl; }
    int columnCount(const QModelIndex& eltern = {}) const override {
        return eltern.isValid() ? 0 : FeldAnzahl;
    }

    QVariant data(const QModelIndex& index, int rolle) const override {
        if (rolle != Qt::DisplayRole || index.row() < 0 ||
            static_cast<std::size_t>(index.row()) >= VorschauDB.Vokabeln.size())
            return {};
        return QString::fromStdString(FeldAlsText(*VorschauDB.Vokabeln[index.row()], index.column()));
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
