# SPDX-License-Identifier: GPL-3.0-or-later
# The CSV format, the exporter, the importer and the two cell conversions: no Qt.
lernquirl_test(csv_format SOURCES csv_format.cpp LIBS csv)
target_compile_definitions(csv_format PRIVATE CSV_TESTDATEN="${CMAKE_CURRENT_LIST_DIR}/daten")
lernquirl_test(csv_konvertierung SOURCES csv_konvertierung.cpp LIBS csv)
lernquirl_test(csv_export SOURCES csv_export.cpp LIBS csv)
lernquirl_test(csv_import SOURCES csv_import.cpp LIBS csv)
# The KVTML reader: Qt Core, no windows.
lernquirl_test(csv_kvtml_lesen SOURCES csv_kvtml_lesen.cpp LIBS csv_kvtml)
target_compile_definitions(csv_kvtml_lesen PRIVATE CSV_TESTDATEN="${CMAKE_CURRENT_LIST_DIR}/daten")
