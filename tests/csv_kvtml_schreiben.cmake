# SPDX-License-Identifier: GPL-3.0-or-later
# The KVTML writer and the reader's languages: files written and read back, checked against the KVTML 2.0
# document type with xmllint; Qt Core, no windows.
lernquirl_test(csv_kvtml_schreiben SOURCES csv_kvtml_schreiben.cpp LIBS csv_kvtml)
target_compile_definitions(csv_kvtml_schreiben PRIVATE CSV_TESTDATEN="${CMAKE_CURRENT_LIST_DIR}/daten")
