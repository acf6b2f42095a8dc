// SPDX-License-Identifier: GPL-3.0-or-later
// The user selection window: log in, create or delete a user, or end the program. Passwords are kept only
// as the MD5 digest of what was typed.
#pragma once

#include "trainer/uAnmeldeSperre.h"

#include <QDialog>

#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TBenutzerDatenbank;

// The stored form of a password: the MD5 digest of its UTF-8 bytes as 32 lower-case hex digits.
std::string PasswortDigest(const QString& passwort);

class TfrmBenutzerWahl : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBenutzerWahl(QWidget* eltern = nullptr);
    ~TfrmBenutzerWahl() override; // FormDestroy

    QLabel* Label9;
    QLabel* Label1;
    QComboBox* cbbBenutzer;
    QLabel* Label2;
    QLineEdit* edtPasswort;
    QPushButton* btnWeiter;
    QPushButton* btnNeu;
    QPushButton* btnLoeschen;
    QPushButton* btnBeenden;

    void FormShow();
    void FormCloseQuery(bool& schliessen);
    void BenutzerAnzeigen();
    void PasswortPruefen();
    void btnWeiterClick();
    void btnNeuClick();
    void btnLoeschenClick();
    void btnBeendenClick();
    void edtPasswortChange();
    void edtPasswortKeyDown(int taste);
    // The main window logs out: the user may now log in elsewhere.
    void Abmelden();

protected:
    void showEvent(QShowEvent* ereignis) override;
    void closeEvent(QCloseEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    TBenutzerDatenbank* Benutzerdatenbank; // the registry of VokabelDB, which owns it
    TAnmeldeSperre Sperre;                 // of the logged-in user, released with the window at the end
    void ControlsAnlegen();
    void FormCreate();
    std::string Benutzername() const;
    bool PasswortStimmt();
};

extern TfrmBenutzerWahl* frmBenutzerWahl;
