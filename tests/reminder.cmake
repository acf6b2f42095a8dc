# SPDX-License-Identifier: GPL-3.0-or-later
# The due reminder: counting, the diagnostic log, the window, starting the trainer, and the built program.
add_executable(reminder_testtrainer reminder_testtrainer.cpp)
set_target_properties(reminder_testtrainer PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

lernquirl_test(reminder_test SOURCES reminder_test.cpp LIBS erinnerung GUI TIMEOUT 60)
target_compile_definitions(reminder_test PRIVATE TESTTRAINER="$<TARGET_FILE:reminder_testtrainer>")
add_dependencies(reminder_test reminder_testtrainer)

lernquirl_test(reminder_programm SOURCES reminder_programm.cpp LIBS store Qt6::Core TIMEOUT 60)
target_compile_definitions(reminder_programm PRIVATE ERINNERUNG="$<TARGET_FILE:LernquirlFaellig>")
add_dependencies(reminder_programm LernquirlFaellig)
