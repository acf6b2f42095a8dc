// SPDX-License-Identifier: GPL-3.0-or-later
// The due reminder LernquirlFaellig.
#include "reminder/uMain.h"
#include "store/uSystem.h"
#include "toolkit/uAnwendung.h"

int main(int argc, char** argv) {
    uSystem::SpeicherEinrichten();
    TAnwendung anwendung(argc, argv, QStringLiteral("LernquirlFaellig"));
    uSystem::SystemInitialisieren();
    TfrmMain fenster;
    frmMain = &fenster;
    // Nobody due: end right after start-up without showing anything.
    if (FaelligeListe.empty())
        return 0;
    fenster.show();
    return anwendung.exec();
}
