// SPDX-License-Identifier: GPL-3.0-or-later
// The trainer Lernquirl.
#include "store/uSystem.h"
#include "toolkit/uAnwendung.h"
#include "trainer/uFenster.h"
#include "trainer/uMain.h"
#include "trainer/uSitzung.h"

int main(int argc, char** argv) {
    TAnwendung anwendung(argc, argv, QStringLiteral("Lernquirl"));
    // The main window hides during the login and modal windows come and go: the program ends only when
    // the main window is closed or the login is left, never because no window happens to be visible.
    anwendung.setQuitOnLastWindowClosed(false);
    uSystem::SystemInitialisieren();
    // The login first: the other windows are made while it is on the screen.
    std::unique_ptr<TProgramm> programm = ProgrammStarten({}, true);
    if (!programm)
        return 1;
    programm->Fenster().frmMain->show();
    return anwendung.exec();
}
