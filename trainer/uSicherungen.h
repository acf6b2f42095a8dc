// SPDX-License-Identifier: GPL-3.0-or-later
// The list of backups, opened from the settings window: when each was made and why, its size, its users
// and entries; "Wiederherstellen" puts one back in place of the database, after a backup of the present
// state, and returns to the login.
#pragma once

#include "store/uSicherung.h"
#include "toolkit/uFormular.h"

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

class TSitzung;

class TfrmSicherungen : public TFormular<QDialog> {
    Q_OBJECT
public:
    // The result of the window after a restore: the user is logged out.
    static constexpr int Wiederhergestellt = 2;

    explicit TfrmSicherungen(TSitzung& sitzung, QWidget* eltern = nullptr);

    QLabel* Label1;
    QLabel* lblOrdner;
    QTableWidget* grdSicherungen;
    QPushButton* btnWiederherstellen;
    QPushButton* btnZurueck;

    void FormShow() override;
    void SicherungenAnzeigen();
    void btnWiederherstellenClick();
    void btnZurueckClick();

private:
    // After the restore: reported, and on success the user logged out.
    void NachWiederherstellung(const QString& stand, const std::string& fehler);
    TSitzung& Sitzung;
    std::string Ordner;
    std::vector<uSicherung::TSicherungsInhalt> Sicherungen; // in the rows' order, newest first
};

// The button "Sicherungen ..." in the free space of the settings window, right of its heading, next in the
// tab order after the given control; it opens the list, and a restore closes the settings window as
// "Abbrechen" would.
QPushButton* SicherungenKnopfAnlegen(QDialog& einstellungen, TSitzung& sitzung, QWidget* tabVorher);
