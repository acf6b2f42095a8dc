// SPDX-License-Identifier: GPL-3.0-or-later
// Creates the trainer's windows once, in their fixed order, with the main window first, releases
// them at the end, and ends the program. Also the heading that the login and the main window share.
#pragma once

#include <functional>
#include <string>

class QLabel;
class QWidget;

// An empty program path stands for the running program file.
void FensterErzeugen(const std::string& programmpfad = {});
// Makes the windows besides the main window that are not made yet, in their order.
void UebrigeFensterErzeugen();
// Releases every window that exists, the main window (and with it the database object) last.
void FensterFreigeben();

// The start of the program: creates the windows; an error on the way (a database that cannot be opened,
// a folder that cannot be written) goes to the error report, whatever was created is released again and
// the result is false. With uebrigeSpaeter only the main window and the login are made at once, so that
// the login is on the screen sooner; the others follow once the login has drawn itself, and are there
// before the login hands over to the main window.
bool ProgrammStarten(const std::string& programmpfad = {}, bool uebrigeSpaeter = false);

// Ends the program's event loop, also from inside a modal window. Tests replace it to see that the end
// was asked for.
void ProgrammBeenden();
void SetProgrammEndeFunktion(std::function<void()> funktion); // an empty function restores the real end

// The bold 19-pixel "Lernquirl II" that heads the login and the main window.
QLabel* TitelLabel(QWidget* eltern, int links, int oben);
