// SPDX-License-Identifier: GPL-3.0-or-later
// The user selection window: log in, create or delete a user, or end the program. Passwords are kept only
// as the MD5 digest of what was typed.
#pragma once

#include "toolkit/uFormular.h"

#include <QDialog>
#include <QPointer>

#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TBenutzerDatenbank;
class TSitzung;

// The stored form of a password: the MD5 digest of its UTF-8 bytes as 32 lower-case hex digits.
std::string PasswortDigest(const QString& passwort);

// The bold 19-pixel "Lernquirl II" that heads the login and the main window.
QLabel* TitelLabel(QWidget* eltern, int links, int oben);

class TfrmBenutzerWahl : public TFormular<QDialog> {
    Q_OBJECT
public:
    // Stands alone, without a parent: it has its own task-bar button while the main window is hidden. It
    // shows itself over the middle of the main window.
    explicit TfrmBenutzerWahl(TSitzung& sitzung, QWidget* hauptfenster = nullptr);

    QLabel* Label9;
    QLabel* Label1;
    QComboBox* cbbBenutzer;
    QLabel* Label2;
    QLineEdit* edtPasswort;
    QPushButton* btnWeiter;
    QPushButton* btnNeu;
    QPushButton* btnLoeschen;
    QPushButton* btnBeenden;

    void FormShow() override;
    void FormCloseQuery(bool& schliessen) override;
    void BenutzerAnzeigen();
    void PasswortPruefen();
    void btnWeiterClick();
    void btnNeuClick();
    void btnLoeschenClick();
    void btnBeendenClick();
    void edtPasswortChange();
    void edtPasswortKeyDown(int taste);

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    TSitzung& Sitzung;
    QPointer<QWidget> Hauptfenster;
    TBenutzerDatenbank& Benutzerdatenbank; // the registry of the session's database, which owns it
    void ControlsAnlegen();
    std::string Benutzername() const;
    bool PasswortStimmt();
};
