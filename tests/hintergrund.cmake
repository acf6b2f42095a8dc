# SPDX-License-Identifier: GPL-3.0-or-later
# Reading off the windows' thread: results on the windows' thread, newer jobs first, nothing after the end.
lernquirl_test(fenster_hintergrund SOURCES fenster_hintergrund.cpp LIBS trainer_fenster GUI TIMEOUT 60)
