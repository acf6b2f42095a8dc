// Creates the trainer's thirteen windows once, in their fixed order, with the main window first.
#pragma once

void FensterErzeugen();
