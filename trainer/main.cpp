// The trainer Lernquirl.
#include "uAnwendung.h"
#include "uFenster.h"
#include "uMain.h"
#include "uSystem.h"

int main(int argc, char** argv) {
    TAnwendung anwendung(argc, argv, QStringLiteral("Lernquirl"));
    uSystem::SystemInitialisieren();
    FensterErzeugen();
    frmMain->show();
    return anwendung.exec();
}
