# SPDX-License-Identifier: GPL-3.0-or-later
# Asking the other way round, alternatives and near misses: the rules in the store, then the windows.
lernquirl_test(store_richtung SOURCES store_richtung.cpp store_teilantworten.cpp LIBS store TIMEOUT 120)
