// The review window: asks the entries that AbfrageSQL selects in random order, judges the answers by the
// card-box rule of the mode in IstVokabeltest, stores every judgement at once and asks the wrong ones again.
#pragma once

#include "store/uVokabeln.h"

#include "toolkit/uFormular.h"

#include <QDialog>

#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The typed answer without the characters of code 32 or less around it.
std::string AntwortBereinigen(const std::string& antwort);

class TfrmAbfrage : public TFormular<QDialog> {
    Q_OBJECT
public:
    explicit TfrmAbfrage(QWidget* eltern = nullptr);
    ~TfrmAbfrage() override;

    QLabel* Label5;
    QLabel* lblZaehler;
    QLabel* lblFach;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QPlainTextEdit* mmoFrage;
    QPlainTextEdit* mmoAntwort;
    QPlainTextEdit* mmoRichtig;
    QPushButton* btnBearbeiten;
    QLabel* Label4;
    QPushButton* btnJa;
    QPushButton* btnNein;
    QPushButton* btnWeiter;
    QPushButton* btnZuruck;

    TVokabelVerweise AbfrageListe;
    int AbfragePosition = -1;
    TVokabelVerweise WiederholListe;

    void FormShow() override;
    void FormDestroy();
    // True when the key reveals the answer.
    bool mmoRichtigKeyUp(int taste);
    void btnJaClick();
    void btnNeinClick();
    void btnWeiterClick();
    void btnBearbeitenClick();
    void btnZuruckClick();

    void NaechsteVokabel();
    void AntwortPruefen();
    void AntwortWerten(bool richtig);

    TVokabel* AktuelleVokabel() const;

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;

private:
    // No entry shown, nothing revealed, nothing to judge.
    void FelderLeeren();

    TVokabelListe Abgefragt; // owns every entry of the current review
    bool Aufgedeckt = false;
};

extern TfrmAbfrage* frmAbfrage;
