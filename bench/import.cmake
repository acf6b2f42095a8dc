# SPDX-License-Identifier: GPL-3.0-or-later
# Importing 100 000 rows through the importer against the same rows inserted bare, and the export of them.
add_executable(bench_import ${CMAKE_CURRENT_LIST_DIR}/bench_import.cpp)
target_link_libraries(bench_import PRIVATE csv store SQLite::SQLite3)
