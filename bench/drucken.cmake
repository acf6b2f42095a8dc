# SPDX-License-Identifier: GPL-3.0-or-later
# Printing 10 000 and 100 000 entries into a PDF file in each layout: time, pages and peak memory.
add_executable(bench_drucken ${CMAKE_CURRENT_LIST_DIR}/bench_drucken.cpp)
target_link_libraries(bench_drucken PRIVATE trainer_fenster)
