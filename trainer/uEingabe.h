// SPDX-License-Identifier: GPL-3.0-or-later
// The entry window: new entries typed in series under one subject and category, counted since the window
// was opened.
#pragma once

#include "toolkit/uFormular.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TVorlesen;

class TSitzung;

class TfrmEingabe : public TFormular<QDialog> {
    Q_OBJECT
public:
    explicit TfrmEingabe(TSitzung& sitzung, QWidget* eltern = nullptr);

    QLabel* Label4;
    QLabel* lblZaehler;
    QLabel* Label5;
    QComboBox* cbbFach;
    QLabel* Label1;
    QLabel* Label2;
    QPlainTextEdit* mmoBekannt;
    QPlainTextEdit* mmoFremd;
    QLabel* Label3;
    QComboBox* cbbKategorie;
    QPushButton* btnSpeichern;
    QPushButton* btnZuruck;
    QPushButton* btnVorlesen;
    QLabel* lblHinweis;  // why Escape keeps the window: shown the first time it does
    TVorlesen* Vorlesen; // speaks the foreign text

    void FormShow() override;
    void cbbFachChange();
    void cbbFachSelect();
    void cbbKategorieEnter();
    // True when the key was consumed.
    bool mmoFremdKeyDown(int taste, Qt::KeyboardModifiers umschalter);
    void btnSpeichernClick();
    void btnZuruckClick();

    // Entries saved since the window was last shown.
    int EingabeZaehler = 0;

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;

private:
    TSitzung& Sitzung;
    // Set by a pick in the open subject list; cleared by a key, the wheel or the loss of the focus in the box
    // itself, which come before every activation that Qt reports for a typed text.
    bool FachGewaehlt = false;
    void TexteFreigeben(bool frei);
    void FachWahlVerfolgen(QObject* ziel, QEvent* ereignis);
};
