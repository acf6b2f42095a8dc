# SPDX-License-Identifier: GPL-3.0-or-later
# The management window at 100 000 entries: keystroke in the search field against the bare query.
add_executable(bench_verwaltung ${CMAKE_CURRENT_SOURCE_DIR}/bench_verwaltung.cpp)
target_link_libraries(bench_verwaltung PRIVATE trainer_fenster SQLite::SQLite3)
