#!/usr/bin/env bash
# Builds the Debian package of Lernquirl (both programs, menu entry, icon, autostart entry of the reminder)
# into build-paket/, or into the folder given as first argument, and prints its name.
#
#   scripts/paket.sh && sudo apt install ./build-paket/lernquirl_*_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/abhaengigkeiten.sh
ordner=${1:-build-paket}
# Only the programs: the package holds nothing else, and the tests run from their own build.
cmake -S . -B "$ordner" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DLERNQUIRL_TESTS=OFF -DLERNQUIRL_BENCH=OFF >/dev/null
cmake --build "$ordner"
rm -f "$ordner"/lernquirl_*.deb
(cd "$ordner" && cpack -G DEB >/dev/null)
ls "$ordner"/lernquirl_*.deb
