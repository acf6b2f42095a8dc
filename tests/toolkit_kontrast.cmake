# SPDX-License-Identifier: GPL-3.0-or-later
# The marks of check boxes and radio buttons and the focus frames, measured on the pixels they are drawn with.
lernquirl_test(toolkit_kontrast SOURCES toolkit_kontrast.cpp LIBS toolkit GUI TIMEOUT 60)
