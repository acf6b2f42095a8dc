# SPDX-License-Identifier: GPL-3.0-or-later
# Files from outside: the command line's file, the hand-over to a running trainer (through the real
# program), files dropped onto the main and the import window.
lernquirl_test(desktop_dateien SOURCES desktop_dateien.cpp LIBS trainer_fenster GUI TIMEOUT 120)
target_compile_definitions(desktop_dateien PRIVATE LERNQUIRL_PROGRAMM="$<TARGET_FILE:Lernquirl>")
add_dependencies(desktop_dateien Lernquirl)
