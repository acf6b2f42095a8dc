// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/uSkript.h"

#include "toolkit/uModal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

// Puts a test's answers behind the toolkit's four hooks for boxes and dialogs. Each replacement
// records its call first, then gives the scripted answer if one is left and a fixed default
// otherwise, so nothing waits for a user. The hooks hold this object's address, which is why the
// destructor clears them. The two free functions run the event loop by hand.
TSkript::TSkript() {
    SetMeldungsFunktion([this](const TMeldungsAufruf& aufruf) {
        Meldungen.push_back(aufruf);
        if (!Antworten.empty()) {
            TAntwort antwort = Antworten.front();
            Antworten.pop_front();
            return antwort;
        }
        return aufruf.Knoepfe == TKnoepfe::JaNein ? TAntwort::Nein : TAntwort::OK;
    });
    SetFehlerbericht([this](const QString&, const QString& text) {
        Fehlerberichte.push_back(text);
        return TFehlerAntwort::OK;
    });
    SetModalFunktion([this](QDialog& fenster) {
        ModalGeoeffnet.push_back(&fenster);
        if (BeiModal)
            return BeiModal(fenster);
        return static_cast<int>(QDialog::Rejected);
    });
    SetDateidialogFunktion([this](const TDateidialogAufruf& aufruf, bool) {
        Dateidialoge.push_back(aufruf);
        if (Dateinamen.empty())
            return QString();
        QString name = Dateinamen.front();
        Dateinamen.pop_front();
        return name;
    });
}

TSkript::~TSkript() {
    SetMeldungsFunktion({});
    SetFehlerbericht({});
    SetModalFunktion({});
    SetDateidialogFunktion({});
}

void EreignisseAbarbeiten() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

bool WartenBis(const std::function<bool()>& bedingung) {
    QElapsedTimer seit;
    seit.start();
    // The condition is tested before the clock, so one that already holds returns without running
    // any events.
    while (!bedingung()) {
        if (seit.elapsed() > 20000)
            return false;
        QTest::qWait(5);
    }
    return true;
}
