# SPDX-License-Identifier: GPL-3.0-or-later
# Access keys: the letters chosen, and every window of the trainer worked by keyboard alone and named for a
# screen reader.
lernquirl_test(toolkit_zugriffstasten SOURCES toolkit_zugriffstasten.cpp LIBS toolkit GUI LABELS fenster
               TIMEOUT 60)
lernquirl_test(fenster_zugriff SOURCES fenster_zugriff.cpp LIBS trainer_fenster GUI LABELS fenster TIMEOUT 180)
