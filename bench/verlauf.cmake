# SPDX-License-Identifier: GPL-3.0-or-later
# The progress figures and the history writer at 1 000 000 entries and 1 000 000 history rows.
add_executable(bench_verlauf ${CMAKE_CURRENT_SOURCE_DIR}/bench_verlauf.cpp)
target_link_libraries(bench_verlauf PRIVATE trainer_fenster SQLite::SQLite3)
