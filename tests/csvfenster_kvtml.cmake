# SPDX-License-Identifier: GPL-3.0-or-later
# KVTML out of the export window and into the import window again, the languages of a KVTML file chosen, and
# the question-and-answer files of other trainers mapped without a column set.
lernquirl_test(csvfenster_kvtml SOURCES csvfenster_kvtml.cpp csvfenster_umgebung.h LIBS trainer_fenster GUI
               TIMEOUT 120)
