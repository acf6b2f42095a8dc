# SPDX-License-Identifier: GPL-3.0-or-later
# Intervals from the learner's own history and the words that keep failing: the curves and the history's
# queries, then the windows that show them, offscreen.
lernquirl_test(store_intervalle SOURCES store_vergessenskurve.cpp store_verlaufabfragen.cpp LIBS store)
lernquirl_test(lernen_intervalle SOURCES lernen_intervalle.cpp LIBS trainer_fenster GUI LABELS lernen fenster
               TIMEOUT 120)
