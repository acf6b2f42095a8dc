// SPDX-License-Identifier: GPL-3.0-or-later
// "Intervalle prüfen", opened from the progress window: for boxes 1 to 5 the interval set today, the review
// answers the history holds from that box with their share right and the median time since the entry's
// previous judgement, and the interval that the box's forgetting curve suggests for the share aimed at.
// "Übernehmen" asks, then writes the suggestions to the settings as the settings window does; "<= Zurück"
// changes nothing. The answers are read and the curves fitted off the windows' thread at every showing;
// another share only redraws.
#pragma once

#include "store/uVergessenskurve.h"
#include "toolkit/uFormular.h"

#include <QDialog>
#include <QStringList>

#include <optional>

class QLabel;
class QPushButton;
class QRect;
class QSpinBox;
class QString;
class QTableWidget;
class QHideEvent;
class THintergrundLeser;
class TSitzung;

// A grid of a few rows that shows without editing: no row numbers, no sideways scrolling, whole rows marked.
QTableWidget* NurLeseTabelle(QWidget* eltern, const QRect& lage, const QStringList& spalten);
// One cell's text, right-aligned for a number, bold where it stands out.
void ZelleSetzen(QTableWidget& tabelle, int zeile, int spalte, const QString& text, bool zahl, bool fett);

class TfrmIntervalle : public TFormular<QDialog> {
    Q_OBJECT
public:
    explicit TfrmIntervalle(TSitzung& sitzung, QWidget* eltern = nullptr);

    QLabel* Label1;
    QLabel* lblZiel;
    QSpinBox* spnZiel;
    QTableWidget* strgrdKarteien;
    QLabel* lblHinweis;
    QPushButton* btnZuruck;
    QPushButton* btnUebernehmen;
    THintergrundLeser* Leser; // reads the answers and fits the curves

    void FormShow() override;
    void spnZielChange();
    void btnUebernehmenClick();
    void btnZuruckClick();
    // The figures read, with the suggestions for the share now chosen.
    void Anzeigen(const uVergessenskurve::TPruefung& pruefung);

protected:
    void hideEvent(QHideEvent* ereignis) override;

private:
    TSitzung& Sitzung;
    std::optional<uVergessenskurve::TPruefung> Pruefung; // empty until read
    TKarteiAbstaende Heutige() const;
    void Fuellen();
};
