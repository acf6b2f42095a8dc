# SPDX-License-Identifier: GPL-3.0-or-later
# The reminder's counting over 20 users of 5 000 entries against bare COUNT(*) statements, and an empty Qt
# Widgets program to time the whole reminder process against.
add_executable(bench_erinnerung ${CMAKE_CURRENT_LIST_DIR}/bench_erinnerung.cpp)
target_link_libraries(bench_erinnerung PRIVATE erinnerung SQLite::SQLite3)

add_executable(bench_erinnerung_leer ${CMAKE_CURRENT_LIST_DIR}/bench_erinnerung_leer.cpp)
target_link_libraries(bench_erinnerung_leer PRIVATE Qt6::Widgets)
