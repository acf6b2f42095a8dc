# SPDX-License-Identifier: GPL-3.0-or-later
# Every window of the trainer at larger fonts, and what a screen reader can say of its controls.
lernquirl_test(fenster_schrift SOURCES fenster_schrift.cpp LIBS trainer_fenster GUI LABELS fenster TIMEOUT 120)
# The same windows at the font a larger system setting gives.
add_test(NAME fenster_schrift_144dpi COMMAND fenster_schrift --gtest_filter=*Systemschrift*)
set_tests_properties(fenster_schrift_144dpi PROPERTIES TIMEOUT 120 LABELS fenster
                     ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_ENABLE_HIGHDPI_SCALING=0;QT_FONT_DPI=144")
