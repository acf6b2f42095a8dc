# Faults and bad input against real database files: killed processes, two programs at once, damaged,
# read-only and vanished files, hostile texts.
lernquirl_test(fehler_prozesse SOURCES fehler_prozesse.cpp LIBS csv LABELS fehlerfest TIMEOUT 300)
lernquirl_test(fehler_dateien SOURCES fehler_dateien.cpp LABELS fehlerfest TIMEOUT 300)
lernquirl_test(fehler_texte SOURCES fehler_texte.cpp LABELS fehlerfest)
lernquirl_test(fehler_einstellungen SOURCES fehler_einstellungen.cpp LABELS fehlerfest)
lernquirl_test(fehler_benutzer SOURCES fehler_benutzer.cpp LABELS fehlerfest)
lernquirl_test(fehler_export SOURCES fehler_export.cpp LIBS csv LABELS fehlerfest)
