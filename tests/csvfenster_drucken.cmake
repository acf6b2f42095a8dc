# SPDX-License-Identifier: GPL-3.0-or-later
# Printing from the export window: each layout printed into a PDF file and read back with pdftotext
# (poppler-utils), the preview, the paper of the locale.
lernquirl_test(csvfenster_drucken_test
  SOURCES csvfenster_drucken.cpp csvfenster_umgebung.h
  LIBS trainer_fenster GUI TIMEOUT 300)
