# SPDX-License-Identifier: GPL-3.0-or-later
# A CSV file read block by block from where it lies, against the same bytes read at once.
lernquirl_test(csv_datei_lesen SOURCES csv_datei_lesen.cpp LIBS csv)
