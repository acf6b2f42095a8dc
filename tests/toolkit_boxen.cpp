// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit_boxen.h"

#include <QApplication>
#include <QTimer>

// Polls every 5 ms until a modal widget, or else a popup, is visible. The timer stops before
// handeln runs, so an event loop inside it cannot trigger a second call.
void BeimNaechstenModal(std::function<void(QWidget* modal)> handeln) {
    auto* uhr = new QTimer(qApp);
    uhr->setInterval(5);
    QObject::connect(uhr, &QTimer::timeout, [uhr, handeln]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            modal = QApplication::activePopupWidget();
        if (!modal || !modal->isVisible())
            return;
        uhr->stop();
        uhr->deleteLater();
        handeln(modal);
    });
    uhr->start();
}
