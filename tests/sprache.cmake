# SPDX-License-Identifier: GPL-3.0-or-later
# Reading aloud: the subject's language from the settings, the speech engine without sound, and the
# "Vorlesen" button of the entry and review windows with a fake engine.
lernquirl_test(store_sprachen SOURCES store_sprachen.cpp LIBS store)
lernquirl_test(toolkit_sprecher SOURCES toolkit_sprecher.cpp LIBS toolkit GUI TIMEOUT 60)
lernquirl_test(lernen_vorlesen SOURCES lernen_vorlesen.cpp lernen_umgebung.h
               LIBS trainer_fenster GUI LABELS lernen fenster TIMEOUT 180)
