# SPDX-License-Identifier: GPL-3.0-or-later
# The three CSV windows: export, import with its sample and mapping, the import preview, and the files users
# bring run through the import window.
lernquirl_test(csvfenster_test
  SOURCES csvfenster_export.cpp csvfenster_import.cpp csvfenster_vorschau.cpp csvfenster_dateien.cpp
          csvfenster_umgebung.h
  LIBS trainer_fenster GUI TIMEOUT 120)
target_compile_definitions(csvfenster_test PRIVATE CSV_TESTDATEN="${CMAKE_CURRENT_LIST_DIR}/daten")
