// SPDX-License-Identifier: GPL-3.0-or-later
// Answers the next modal box that the code under test opens, from inside its event loop.
#pragma once

#include <QWidget>

#include <functional>

// Calls `handeln` with the first modal widget that appears (once), then returns at once; the box itself
// runs its own event loop in the meantime.
void BeimNaechstenModal(std::function<void(QWidget* modal)> handeln);
