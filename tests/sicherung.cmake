# SPDX-License-Identifier: GPL-3.0-or-later
# Backups from the windows: before a change and at login, the progress window, the hooks in the windows,
# the button of the settings window and the list of backups with its restore.
lernquirl_test(sicherung_fenster SOURCES sicherung_fenster.cpp LIBS trainer_fenster GUI TIMEOUT 60)
