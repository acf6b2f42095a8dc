# SPDX-License-Identifier: GPL-3.0-or-later
# Faults and bad input against real database files: killed processes, two programs at once, damaged,
# read-only and vanished files, hostile texts.
lernquirl_test(fehler_prozesse SOURCES fehler_prozesse.cpp LIBS csv LABELS fehlerfest TIMEOUT 300)
lernquirl_test(fehler_dateien SOURCES fehler_dateien.cpp LABELS fehlerfest TIMEOUT 300)
lernquirl_test(fehler_texte SOURCES fehler_texte.cpp LABELS fehlerfest)
lernquirl_test(fehler_einstellungen SOURCES fehler_einstellungen.cpp LABELS fehlerfest)
lernquirl_test(fehler_benutzer SOURCES fehler_benutzer.cpp LABELS fehlerfest)
lernquirl_test(fehler_sicherung SOURCES fehler_sicherung.cpp LABELS fehlerfest TIMEOUT 300)
# Both wait on file locks while they write with syncs: run side by side on a busy disk, a lock wait of the
# one could outlast its busy timeout through the other's syncs.
set_tests_properties(fehler_prozesse fehler_sicherung PROPERTIES RESOURCE_LOCK syncende_schreiber)
lernquirl_test(fehler_export SOURCES fehler_export.cpp LIBS csv LABELS fehlerfest)
lernquirl_test(fehler_sperre SOURCES fehler_sperre.cpp LIBS trainer_fenster LABELS fehlerfest TIMEOUT 120)
