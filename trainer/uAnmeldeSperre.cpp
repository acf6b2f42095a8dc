// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uAnmeldeSperre.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QLockFile>
#include <QString>

std::string SperrDateiPfad(const std::string& datenbankpfad, const std::string& benutzer) {
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(benutzer), QCryptographicHash::Sha256).toHex();
    return datenbankpfad + "." + digest.toStdString() + ".lock";
}

TAnmeldeSperre::TAnmeldeSperre() = default;

TAnmeldeSperre::~TAnmeldeSperre() = default;

bool TAnmeldeSperre::Nehmen(const std::string& datenbankpfad, const std::string& benutzer) {
    Freigeben();
    auto sperre =
        std::make_unique<QLockFile>(QString::fromStdString(SperrDateiPfad(datenbankpfad, benutzer)));
    // A lock whose process is gone is stale and taken over; a live holder keeps its lock however old it
    // is, since it also holds a lock on the file that the system drops only when the process ends.
    if (sperre->tryLock(0)) {
        Sperre = std::move(sperre);
        return true;
    }
    return sperre->error() != QLockFile::LockFailedError;
}

void TAnmeldeSperre::Freigeben() {
    Sperre.reset();
}
