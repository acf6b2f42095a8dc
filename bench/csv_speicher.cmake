# SPDX-License-Identifier: GPL-3.0-or-later
# The peak memory of reading 50 MB CSV files of the shapes that cost the reader most, against their size, and
# of a KVTML file of deeply nested lessons.
add_executable(bench_csv_speicher ${CMAKE_CURRENT_LIST_DIR}/bench_csv_speicher.cpp)
target_link_libraries(bench_csv_speicher PRIVATE csv csv_kvtml)
