// SPDX-License-Identifier: GPL-3.0-or-later
// The progress window, opened from the statistics window: the entries per box, the due entries of the next
// 30 days, the answers of the last 90 days by day and the share of right ones by box, and the days in a row
// with a review; beside them the words that keep failing, which "Diese abfragen" asks in a vocabulary test,
// and the way to "Intervalle prüfen". Read anew at every showing, off the windows' thread: the window shows
// at once and the charts fill in when the figures are read. Every chart tells its figures to screen readers.
#pragma once

#include "store/uLernverlauf.h"
#include "toolkit/uFormular.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;
class TBalkendiagramm;
class THintergrundLeser;

class TSitzung;

class TfrmLernverlauf : public TFormular<QDialog> {
    Q_OBJECT
public:
    explicit TfrmLernverlauf(TSitzung& sitzung, QWidget* eltern = nullptr);

    QLabel* Label1;
    QLabel* lblSerie;
    TBalkendiagramm* dgrKarteien;
    TBalkendiagramm* dgrQuote;
    TBalkendiagramm* dgrFaellig;
    TBalkendiagramm* dgrAntworten;
    QPushButton* btnZuruck;
    QPushButton* btnIntervalle;
    QLabel* lblSchwierige;
    QTableWidget* strgrdSchwierige;
    QLabel* lblKeineSchwierigen;
    QPushButton* btnAbfragen;
    THintergrundLeser* Leser; // reads the figures

    void FormShow() override;
    void btnZuruckClick();
    void btnIntervalleClick();
    void btnAbfragenClick();
    // The figures shown.
    void Anzeigen(const TLernverlauf& zahlen);

protected:
    // A window that goes needs no figures: its reading ends, and lets go of the file.
    void hideEvent(QHideEvent* ereignis) override;

private:
    TSitzung& Sitzung;
    std::vector<int32_t> Schwierige; // the keys of the hard words shown
    void Lesen();
    void SchwierigeZeigen(const std::vector<TSchwierigeVokabel>& schwierige);
};
