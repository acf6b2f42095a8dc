# SPDX-License-Identifier: GPL-3.0-or-later
# Access keys: the letters chosen, and every window of the trainer worked by keyboard alone and named for a
# screen reader.
lernquirl_test(toolkit_zugriffstasten SOURCES toolkit_zugriffstasten.cpp LIBS toolkit GUI LABELS fenster
               TIMEOUT 60)
