# SPDX-License-Identifier: GPL-3.0-or-later
# The toolkit: error report, message boxes, modal windows, file dialogs, anchors, the date field, windows
# that grow with the font, and the keys all windows share (Escape, F1 with the help window).
lernquirl_test(toolkit_test
  SOURCES toolkit_anwendung.cpp toolkit_meldung.cpp toolkit_dateidialog.cpp toolkit_anker.cpp
          toolkit_datumfeld.cpp toolkit_tasten.cpp toolkit_boxen.cpp toolkit_boxen.h toolkit_schrift.cpp
          toolkit_diagramm.cpp
  LIBS toolkit GUI TIMEOUT 60)
target_compile_definitions(toolkit_test PRIVATE LERNQUIRL_VERSION="${PROJECT_VERSION}")
