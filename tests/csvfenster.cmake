# The three CSV windows: export, import with its sample and mapping, and the import preview.
lernquirl_test(csvfenster_test
  SOURCES csvfenster_export.cpp csvfenster_import.cpp csvfenster_vorschau.cpp csvfenster_umgebung.h
  LIBS csv_fenster GUI TIMEOUT 120)
