// SPDX-License-Identifier: GPL-3.0-or-later
// File dialogs for saving and opening; tests replace them with a chosen file name.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

struct TDateidialogAufruf {
    QString Titel;
    QStringList Filter;     // "CSV-Dateien (*.csv)", ...; the first one is preselected
    QString Standardendung; // "csv"; appended when the typed name has none
    QString Startname;
};

// The chosen file name, or an empty text when the user cancels.
QString DateiSpeichernDialog(const TDateidialogAufruf& aufruf, QWidget* eltern = nullptr);
QString DateiOeffnenDialog(const TDateidialogAufruf& aufruf, QWidget* eltern = nullptr);

using TDateidialogFunktion = std::function<QString(const TDateidialogAufruf& aufruf, bool speichern)>;
void SetDateidialogFunktion(TDateidialogFunktion funktion); // an empty function restores the real dialogs
