#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of Lernquirl (both programs, commands, menu and autostart entries, icons, man
# pages, AppStream metadata) into build-paket/, or into the folder given, and prints its name; with
# --installieren it then installs it with apt-get, through sudo unless run as root.
#
#   scripts/paket.sh [--installieren] [folder]
set -euo pipefail
cd "$(dirname "$0")/.."
installieren=false
if [ "${1:-}" = --installieren ]; then
  installieren=true
  shift
fi
ordner=${1:-build-paket}
scripts/abhaengigkeiten.sh paket
# Only the programs: the package holds nothing else, and the tests run from their own build. The
# hardening flags are Debian's for a package (fortified C library calls, stack protector, read-only
# relocations bound at start); the builds for development and tests keep theirs.
cmake -S . -B "$ordner" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DLERNQUIRL_TESTS=OFF -DLERNQUIRL_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-D_FORTIFY_SOURCE=2 -fstack-protector-strong" \
  -DCMAKE_EXE_LINKER_FLAGS="-Wl,-z,relro,-z,now" >/dev/null
cmake --build "$ordner"
rm -f "$ordner"/lernquirl_*.deb
(cd "$ordner" && cpack -G DEB >/dev/null)
paket=$(ls "$ordner"/lernquirl_*.deb)
echo "$paket"
if $installieren; then
  als_root=()
  [ "$(id -u)" -ne 0 ] && als_root=(sudo)
  "${als_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "$(realpath "$paket")"
fi
