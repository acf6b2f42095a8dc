# The toolkit: error report, message boxes, modal windows, file dialogs, anchors and the date field.
lernquirl_test(toolkit_test
  SOURCES toolkit_anwendung.cpp toolkit_meldung.cpp toolkit_dateidialog.cpp toolkit_anker.cpp
          toolkit_datumfeld.cpp toolkit_boxen.cpp toolkit_boxen.h toolkit_diagramm.cpp
  LIBS toolkit GUI TIMEOUT 60)
