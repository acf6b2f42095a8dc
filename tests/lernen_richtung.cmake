# SPDX-License-Identifier: GPL-3.0-or-later
# Asking the other way round, alternatives and near misses: the rules in the store, then the windows.
lernquirl_test(store_richtung SOURCES store_richtung.cpp store_teilantworten.cpp LIBS store TIMEOUT 120)
lernquirl_test(lernen_richtung SOURCES lernen_richtung.cpp lernen_umgebung.h
               LIBS trainer_fenster GUI LABELS lernen fenster TIMEOUT 180)
