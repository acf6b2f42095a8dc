# SPDX-License-Identifier: GPL-3.0-or-later
# The marks of check boxes and radio buttons and the focus frames, measured on the pixels they are drawn with.
lernquirl_test(toolkit_kontrast SOURCES toolkit_kontrast.cpp LIBS toolkit GUI TIMEOUT 60)
# The same with a user's style sheet, which wraps the application's style in one of its own.
add_test(NAME toolkit_kontrast_stilvorlage
         COMMAND toolkit_kontrast -stylesheet ${CMAKE_CURRENT_SOURCE_DIR}/daten/gross.qss)
set_tests_properties(toolkit_kontrast_stilvorlage PROPERTIES TIMEOUT 60 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
