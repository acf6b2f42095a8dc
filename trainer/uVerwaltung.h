// The management window: the whole collection in a grid, sorted by two columns, searched in one, a block
// of marked rows changed in bulk, and one marked row opened in the edit window.
#pragma once

#include "store/uVokabeln.h"

#include "toolkit/uFormular.h"

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class TDatumFeld;
class TVerwaltungModell;

class TfrmVerwaltung : public TFormular<QDialog> {
    Q_OBJECT
public:
    explicit TfrmVerwaltung(QWidget* eltern = nullptr);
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

    TVokabelListe AngezeigteVokabeln; // row i of the grid shows entry i
    std::string SortierKlausel;
    std::string SuchKlausel;

    void FormShow() override;
    void VokabelnLaden();
    void ListeAnzeigen();
    void FachUndKategorieLaden();
    void SortierungAendern();
    void SucheAendern();
    TVokabelVerweise GibMarkierteVokabeln() const;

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
    TVerwaltungModell* Modell;
    void ObenAufbauen();
    void UntenAufbauen();
    void ReihenfolgeSetzen();
    void Verbinden();
    void MarkierteAendern(const std::function<bool(const TVokabel&)>& hatWert,
                          const std::function<void(TVokabel&)>& setzen);
};

extern TfrmVerwaltung* frmVerwaltung;
