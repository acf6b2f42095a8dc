# SPDX-License-Identifier: GPL-3.0-or-later
# The login and the main window: users, the password digest, the due line, logging out and in, the end of
# the program with and without writing the settings, and a start against a broken store.
lernquirl_test(login_fenster SOURCES login_fenster.cpp LIBS trainer_fenster GUI TIMEOUT 60)
