# SPDX-License-Identifier: GPL-3.0-or-later
# Every window on a 1366x768 screen with a larger font, whichever way the user sets it: the application font
# and a style sheet, and the font DPI of the display.
set(laptop "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/daten/bildschirm_1366x768.json")
add_test(NAME fenster_schriftwege COMMAND fenster_schrift --gtest_filter=*Schriftweg*:*Stilvorlage*:*Entwurf*)
set_tests_properties(fenster_schriftwege PROPERTIES TIMEOUT 120 LABELS fenster ENVIRONMENT "${laptop}")
foreach(dpi 96 120 144 192)
  add_test(NAME fenster_schriftwege_${dpi}dpi COMMAND fenster_schrift --gtest_filter=*Systemschrift*)
  set_tests_properties(fenster_schriftwege_${dpi}dpi PROPERTIES TIMEOUT 120 LABELS fenster
                       ENVIRONMENT "${laptop};QT_ENABLE_HIGHDPI_SCALING=0;QT_FONT_DPI=${dpi}")
endforeach()
