// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for the reminder's start-up: a Qt Widgets program that only creates its application and ends.
#include <QApplication>

int main(int argc, char** argv) {
    QApplication anwendung(argc, argv);
    return 0;
}
