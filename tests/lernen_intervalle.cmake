# SPDX-License-Identifier: GPL-3.0-or-later
# Intervals from the learner's own history and the words that keep failing: the curves and the history's
# queries, then the windows that show them, offscreen.
lernquirl_test(store_intervalle SOURCES store_vergessenskurve.cpp store_verlaufabfragen.cpp LIBS store)
