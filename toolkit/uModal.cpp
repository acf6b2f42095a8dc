// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/uModal.h"

#include <QDialog>

namespace {
// Runs a dialog through the stored replacement if one is set, otherwise through its own exec().
TModalFunktion ModalFunktion;
}

int ModalZeigen(QDialog& fenster) {
    return ModalFunktion ? ModalFunktion(fenster) : fenster.exec();
}

void SetModalFunktion(TModalFunktion funktion) {
    ModalFunktion = std::move(funktion);
}
