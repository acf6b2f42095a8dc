# SPDX-License-Identifier: GPL-3.0-or-later
# A search's first page before its count, and a read in parts stopped by a newer job.
lernquirl_test(store_ansicht_erste_seite_test
  SOURCES store_ansicht_erste_seite.cpp store_sammlung.cpp store_sammlung.h
  LIBS store TIMEOUT 300)
