# SPDX-License-Identifier: GPL-3.0-or-later
# Tests of the vocabulary store: real database and settings files in a temporary folder per test. With
# sanitizers the large collections take minutes.
lernquirl_test(store_test
  SOURCES store_system.cpp store_ini.cpp store_einstellungen.cpp store_vokabeln.cpp store_datenbank.cpp
          store_benutzer.cpp store_abfragefolge.cpp store_sicherung.cpp store_lernverlauf.cpp
          store_antwortvergleich.cpp store_sammlung.cpp store_sammlung.h store_auswahl.cpp store_ansicht.cpp
          store_teillesen.cpp store_sicherungsplan.cpp store_meldungen.cpp
  LIBS store TIMEOUT 600)
