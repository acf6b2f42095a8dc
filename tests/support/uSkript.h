// SPDX-License-Identifier: GPL-3.0-or-later
// Scripted answers for the boxes and dialogs that windows open: every message box, error report, modal
// window and file dialog goes through the toolkit, and a test replaces them here and reads what was asked.
#pragma once

#include "toolkit/uAnwendung.h"
#include "toolkit/uDateidialog.h"
#include "toolkit/uMeldung.h"

#include <QDialog>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

class TSkript {
public:
    TSkript();  // replaces the boxes: unscripted message boxes answer "Nein" (or OK), reports OK
    ~TSkript(); // restores the real ones

    std::deque<TAntwort> Antworten; // answers for the next message boxes, in order
    std::vector<TMeldungsAufruf> Meldungen;
    std::vector<QString> Fehlerberichte; // whole texts of the error reports shown
    std::deque<QString> Dateinamen;      // answers for the next file dialogs (empty: cancelled)
    std::vector<TDateidialogAufruf> Dateidialoge;

    // What a modal window does when it is opened; without one, it is only recorded and closed at once.
    std::function<int(QDialog&)> BeiModal;
    std::vector<QDialog*> ModalGeoeffnet;
};

// Runs the event loop until the pending events are handled.
void EreignisseAbarbeiten();
// Runs the event loop until the condition holds; false when it did not within a generous while.
bool WartenBis(const std::function<bool()>& bedingung);
