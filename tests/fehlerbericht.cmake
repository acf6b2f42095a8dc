# SPDX-License-Identifier: GPL-3.0-or-later
# An error of the store behind a button of a real window reaches the one error report and nothing else.
lernquirl_test(fenster_fehlerbericht SOURCES fenster_fehlerbericht.cpp LIBS trainer_fenster GUI TIMEOUT 60)
