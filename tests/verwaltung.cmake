# SPDX-License-Identifier: GPL-3.0-or-later
# Management, statistics and settings windows.
set(VERWALTUNG_HILFEN ${CMAKE_CURRENT_SOURCE_DIR}/verwaltung_hilfen.cpp ${CMAKE_CURRENT_SOURCE_DIR}/verwaltung_hilfen.h)
lernquirl_test(verwaltung_verwaltung SOURCES verwaltung_verwaltung.cpp ${VERWALTUNG_HILFEN}
               LIBS trainer_fenster GUI LABELS verwaltung TIMEOUT 60)
lernquirl_test(verwaltung_statistik SOURCES verwaltung_statistik.cpp ${VERWALTUNG_HILFEN}
               LIBS trainer_fenster GUI LABELS verwaltung TIMEOUT 60)
lernquirl_test(verwaltung_einstellungen SOURCES verwaltung_einstellungen.cpp ${VERWALTUNG_HILFEN}
               LIBS trainer_fenster GUI LABELS verwaltung TIMEOUT 60)
