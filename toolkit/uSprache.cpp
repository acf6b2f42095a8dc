// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/uSprache.h"

#include "toolkit/uQtSprecher.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// Hands out the program-wide speaker, a set one before Qt's own. Both are held by QPointer, so a
// speaker deleted elsewhere reads as null and is not returned.
QPointer<ISprecher> GesetzterSprecher;
QPointer<TQtSprecher> QtSprecher;

} // namespace

ISprecher& Sprecher() {
    if (GesetzterSprecher)
        return *GesetzterSprecher;
    if (!QtSprecher)
        QtSprecher = new TQtSprecher(QString(), TQtSprecher::StartFristMs, QCoreApplication::instance());
    return *QtSprecher;
}

void SetSprecher(ISprecher* sprecher) {
    GesetzterSprecher = sprecher;
}
