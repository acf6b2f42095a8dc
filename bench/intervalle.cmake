# SPDX-License-Identifier: GPL-3.0-or-later
# The hard words and the forgetting curves at 1 000 000 history rows.
add_executable(bench_intervalle ${CMAKE_CURRENT_SOURCE_DIR}/bench_intervalle.cpp)
target_link_libraries(bench_intervalle PRIVATE store)
