#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds into build/ (or the folder given as first argument, with an optional build type);
# any further arguments go to cmake, e.g. scripts/bauen.sh build RelWithDebInfo -DLERNQUIRL_WERROR=ON
set -euo pipefail
cd "$(dirname "$0")/.."
ordner=${1:-build}
typ=${2:-RelWithDebInfo}
cmake -S . -B "$ordner" -G Ninja -DCMAKE_BUILD_TYPE="$typ" "${@:3}" >/dev/null
cmake --build "$ordner"
