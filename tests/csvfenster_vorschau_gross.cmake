# SPDX-License-Identifier: GPL-3.0-or-later
# The import preview made off the windows' thread from a file read where it lies.
lernquirl_test(csvfenster_vorschau_gross SOURCES csvfenster_vorschau_gross.cpp csvfenster_umgebung.h
  LIBS trainer_fenster GUI TIMEOUT 120)
