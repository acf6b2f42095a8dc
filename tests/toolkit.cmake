# The toolkit: error report, message boxes, modal windows, file dialogs, anchors, the date field, and
# Escape in the toolkit's windows.
lernquirl_test(toolkit_test
  SOURCES toolkit_anwendung.cpp toolkit_meldung.cpp toolkit_dateidialog.cpp toolkit_anker.cpp
          toolkit_datumfeld.cpp toolkit_tasten.cpp toolkit_boxen.cpp toolkit_boxen.h
  LIBS toolkit GUI TIMEOUT 60)
