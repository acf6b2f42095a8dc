// SPDX-License-Identifier: GPL-3.0-or-later
// The review window: shows the review of the entries that AbfrageSQL selects, in the mode of IstVokabeltest;
// the order, the repeat pass and the judgement are TAbfrageFolge's.
#pragma once

#include "store/uAbfrageFolge.h"

#include "toolkit/uFormular.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class THintergrundLeser;
class TVorlesen;

class TSitzung;

class TfrmAbfrage : public TFormular<QDialog> {
    Q_OBJECT
public:
    explicit TfrmAbfrage(TSitzung& sitzung, QWidget* eltern = nullptr);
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
    QPushButton* btnVorlesen;
    TVorlesen* Vorlesen;      // speaks the right answer once it is revealed
    THintergrundLeser* Leser; // reads the keys of the entries asked
    // Shown with the marks of a typed answer that differs: what their colours mean.
    QLabel* lblAbweichung;
    // What kind of miss a typed answer that differs is, where it is a near one.
    QLabel* lblFehlart;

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

    TVokabel* AktuelleVokabel() const { return Folge.Aktuelle(); }

signals:
    // The window was left, however: what is due has changed.
    void Verlassen();

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;
    void done(int ergebnis) override;

private:
    TSitzung& Sitzung;
    TAbfrageFolge Folge; // the review shown: its keys, the entry shown and those answered wrong
    // The controls of no entry: empty boxes, nothing to judge.
    void FelderLeeren();
    // The user's judgement; where storing it fails, both judging buttons stay.
    void Urteilen(bool richtig);
    // Marks where the typed answer differs from the right one shown; no marks for an exact one.
    void AbweichungenZeigen();
    void AbweichungenLoeschen();
    bool AbweichungenSichtbar = false;
    // The question and the head over it, for the way the entry shown is asked.
    void FrageZeigen();
    bool FrageFremd = false; // the head names the foreign side
};
