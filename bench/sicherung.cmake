# SPDX-License-Identifier: GPL-3.0-or-later
# Backups of 1 000 000 entries: before a change, in the background at login while answers are written,
# listing and restoring.
add_executable(bench_sicherung ${CMAKE_CURRENT_LIST_DIR}/bench_sicherung.cpp)
target_link_libraries(bench_sicherung PRIVATE trainer_fenster store)
