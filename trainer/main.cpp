// SPDX-License-Identifier: GPL-3.0-or-later
// The trainer Lernquirl. A file named on the command line (a file manager opens CSV, TSV and KVTML files
// with it) goes to the import window once the user is logged in, or to the trainer that already runs on
// the same data folder.
#include "store/uSystem.h"
#include "toolkit/uAnwendung.h"
#include "trainer/uDateiOeffnen.h"
#include "trainer/uFenster.h"
#include "trainer/uMain.h"
#include "trainer/uSitzung.h"

int main(int argc, char** argv) {
    // Before any thread starts: the allocator fixes its number of arenas with the first thread beyond them.
    uSystem::SpeicherEinrichten();
    TAnwendung anwendung(argc, argv, QStringLiteral("Lernquirl"));
    // The desktop entry's name, by which a desktop finds the program's icon and name for its windows.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.lernquirl"));
    // The main window hides during the login and modal windows come and go: the program ends only when
    // the main window is closed or the login is left, never because no window happens to be visible.
    anwendung.setQuitOnLastWindowClosed(false);
    uSystem::SystemInitialisieren();
    // Qt has taken its own options out of the arguments by now.
    const QString datei = DateiAusArgumenten(QCoreApplication::arguments().mid(1));
    // The login first: the other windows are made while it is on the screen.
    std::unique_ptr<TProgramm> programm = ProgrammStarten({}, true);
    if (!programm)
        return 1;
    TDateiOeffnen& dateien = programm->Dateien();
    if (!datei.isEmpty() && dateien.Uebergeben(datei))
        return 0;
    dateien.Lauschen();
    if (!datei.isEmpty())
        dateien.Oeffnen(datei);
    programm->Fenster().frmMain->show();
    return anwendung.exec();
}
