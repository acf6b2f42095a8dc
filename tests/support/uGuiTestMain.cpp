// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every window test: the toolkit's application, offscreen, with a speech engine that makes no
// sound, around GoogleTest.
#include "tests/support/uSprecherAttrappe.h"
#include "toolkit/uAnwendung.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    TAnwendung anwendung(argc, argv, QStringLiteral("Lernquirl"));
    SetSprecher(&TestSprecher());
    return RUN_ALL_TESTS();
}
