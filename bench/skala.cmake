# SPDX-License-Identifier: GPL-3.0-or-later
# Every screen path of the trainer at 1 000, 100 000 and 1 000 000 entries against bare SQLite, with the
# start of the trainer and of the reminder as processes (the reminder is run from the same folder).
add_executable(bench_skala ${CMAKE_CURRENT_LIST_DIR}/bench_skala.cpp)
target_link_libraries(bench_skala PRIVATE trainer_fenster SQLite::SQLite3)
add_dependencies(bench_skala LernquirlFaellig)
