#!/usr/bin/env bash
# Configures and builds into build/ (or the folder given as first argument, with an optional build type;
# further arguments go to CMake's configure step, e.g. -DLERNQUIRL_TESTS=OFF).
set -euo pipefail
cd "$(dirname "$0")/.."
ordner=${1:-build}
typ=${2:-RelWithDebInfo}
shift $(($# < 2 ? $# : 2))
cmake -S . -B "$ordner" -G Ninja -DCMAKE_BUILD_TYPE="$typ" "$@" >/dev/null
cmake --build "$ordner"
