// The trainer's main window and the program-wide variables through which the windows hand values on.
#pragma once

#include <QWidget>

#include <string>

class TEinstellungen;
class TVokabelDatenbank;

extern TEinstellungen* Einstellungen; // owned by VokabelDB once that exists
extern TVokabelDatenbank* VokabelDB;
extern bool Angemeldet;
extern bool BenutzerGewaehlt;
extern std::string AbfrageSQL;
extern bool IstVokabeltest;

class TfrmMain : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* eltern = nullptr);
    ~TfrmMain() override;

    void FaelligeAnzeigen();
    void Anmelden();
};

extern TfrmMain* frmMain;
