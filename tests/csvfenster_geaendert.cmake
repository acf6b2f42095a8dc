# SPDX-License-Identifier: GPL-3.0-or-later
# The import window with a file that changes after it was read.
lernquirl_test(csvfenster_geaendert SOURCES csvfenster_geaendert.cpp csvfenster_umgebung.h
  LIBS trainer_fenster GUI TIMEOUT 120)
