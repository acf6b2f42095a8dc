// The main of every window test: the toolkit's application, offscreen, around GoogleTest.
#include "toolkit/uAnwendung.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    TAnwendung anwendung(argc, argv, QStringLiteral("Lernquirl"));
    return RUN_ALL_TESTS();
}
