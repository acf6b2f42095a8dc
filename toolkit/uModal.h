// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a window modally: the one place that calls exec(), so that tests can script modal windows.
#pragma once

#include <functional>

class QDialog;

int ModalZeigen(QDialog& fenster);

using TModalFunktion = std::function<int(QDialog& fenster)>;
void SetModalFunktion(TModalFunktion funktion); // an empty function restores exec()
