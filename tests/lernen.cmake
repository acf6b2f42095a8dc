# SPDX-License-Identifier: GPL-3.0-or-later
# Entering, editing, reviewing and testing vocabulary: the five windows, offscreen.
foreach(fenster abfrage eingabe bearbeiten vorfenster)
  lernquirl_test(lernen_${fenster} SOURCES lernen_${fenster}.cpp lernen_umgebung.h
                 verwaltung_hilfen.cpp verwaltung_hilfen.h
                 LIBS trainer_fenster GUI LABELS lernen fenster TIMEOUT 180)
endforeach()
