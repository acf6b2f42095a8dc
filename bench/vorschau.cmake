# SPDX-License-Identifier: GPL-3.0-or-later
# The import preview of a 1 000 000-row CSV file: the longest stall of the windows' thread, the time to the
# shown preview and the peak memory.
add_executable(bench_vorschau ${CMAKE_CURRENT_LIST_DIR}/bench_vorschau.cpp)
target_link_libraries(bench_vorschau PRIVATE trainer_fenster)
