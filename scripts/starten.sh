#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building and running need, when it is missing, builds the two programs (no tests, no
# benchmarks) into build-start/ and starts the trainer. Arguments go to the trainer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/abhaengigkeiten.sh laufen
scripts/bauen.sh build-start RelWithDebInfo -DLERNQUIRL_TESTS=OFF -DLERNQUIRL_BENCH=OFF
exec build-start/bin/Lernquirl "$@"
