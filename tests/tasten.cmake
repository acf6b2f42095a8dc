# SPDX-License-Identifier: GPL-3.0-or-later
# Escape and F1 in every window of the trainer, reached through the main window as a user reaches them.
lernquirl_test(fenster_tasten SOURCES fenster_tasten.cpp LIBS trainer_fenster GUI LABELS fenster TIMEOUT 120)
