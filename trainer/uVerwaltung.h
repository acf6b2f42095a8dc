// SPDX-License-Identifier: GPL-3.0-or-later
// The management window: the whole collection in a grid, sorted by two columns, searched in one, a block
// of marked rows changed in bulk, and one marked row opened in the edit window. The grid reads the rows
// it shows; a bulk change is one statement over the marked block.
#pragma once

#include "store/uVokabelAnsicht.h"
#include "store/uVokabeln.h"

#include "toolkit/uFormular.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <string>
#include <utility>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QTimer;
class TDatumFeld;
class TVerwaltungModell;

class THintergrundLeser;
class TSitzung;

class TfrmVerwaltung : public TFormular<QDialog> {
    Q_OBJECT
public:
    explicit TfrmVerwaltung(TSitzung& sitzung, QWidget* eltern = nullptr);
    ~TfrmVerwaltung() override;

    QLabel* lblUeberschrift;
    QFrame* Panel1;
    QLabel* Label1;
    QLabel* Label2;
    QComboBox* cbbSortieren1;
    QCheckBox* ckbSortieren1;
    QLabel* Label3;
    QComboBox* cbbSortieren2;
    QCheckBox* ckbSortieren2;
    QLabel* Label4;
    QComboBox* cbbSuche;
    QLabel* Label5;
    QLineEdit* edtSuche;
    QTableView* strgrdListe;
    QLabel* Label10;
    QPushButton* btnVokabelAendern;
    QLabel* Label6;
    QComboBox* cbbFach;
    QPushButton* btnFach;
    QLabel* Label7;
    QComboBox* cbbKategorie;
    QPushButton* btnKategorie;
    QLabel* Label8;
    QSpinBox* spnKartei;
    QPushButton* btnKartei;
    QLabel* Label9;
    TDatumFeld* dtedtAbfrage;
    QPushButton* btnAbfrage;
    QPushButton* btnZurueck;

    // The entries shown, row i of the grid the entry of row i of the query: read as they are shown.
    std::shared_ptr<TVokabelAnsicht> Ansicht; // empty while the grid is read anew
    THintergrundLeser* Leser;                 // reads the grid's count and first rows
    std::string SortierKlausel;
    std::string SuchKlausel;
    // The query whose rows the grid shows: "SELECT * FROM <benutzer> " + SuchKlausel + " " + SortierKlausel.
    std::string Abfrage() const;

    void FormShow() override;
    // Reads the grid anew off the windows' thread: it is empty until the count and the first rows are read,
    // and the window stays painted and answers meanwhile; a newer read replaces one that still runs. With
    // mitListen the subjects and categories of the rows follow.
    void VokabelnLaden(bool mitListen = false);
    void ListeAnzeigen();
    void ListenZeigen(const TStringArray& faecher, const TStringArray& kategorien);
    void SucheAendernUndLaden(bool mitListen);
    void SortierungAendern();
    void SucheAendern();
    // The marked rows as blocks (first and last row; the grid marks one block), and copies of their
    // entries.
    TVokabelAnsicht::TBloecke MarkierteBloecke() const;
    TVokabelListe GibMarkierteVokabeln();

    // A typed search waits until the typing pauses this long, so that a word costs one query.
    static constexpr int SuchPauseMs = 150;
    // Runs a search that waits for the pause at once.
    void SucheAusfuehren();

    void cbbSortieren1Change();
    void ckbSortieren1Change();
    void cbbSucheChange();
    void strgrdListeDblClick();
    void btnVokabelAendernClick();
    void btnFachClick();
    void btnKategorieClick();
    void btnKarteiClick();
    void btnAbfrageClick();
    void btnZurueckClick();

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;

private:
    TSitzung& Sitzung;
    TVerwaltungModell* Modell;
    TSortierung Sortierung;
    QTimer* SuchPause;
    void ObenAufbauen();
    void UntenAufbauen();
    void ReihenfolgeSetzen();
    void Verbinden();
    void MarkierteAendern(TFeld feld, const TFeldWert& wert);
    using TListen = std::optional<std::pair<TStringArray, TStringArray>>;
    // Off the windows' thread: the count and the first rows of the view, and the lists where asked for.
    static std::pair<std::shared_ptr<TVokabelAnsicht>, TListen>
    GanzLesen(std::shared_ptr<TVokabelAnsicht> ansicht, bool mitListen);
    void ErgaenzenLesen(bool mitListen);
};
