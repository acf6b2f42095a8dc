#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the normal build, then the sanitizer build (both
# with the fault suite, CTest label fehlerfest), then a bounded run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/abhaengigkeiten.sh test
scripts/bauen.sh build RelWithDebInfo
ctest --test-dir build --output-on-failure -j "$(nproc)"
scripts/bauen.sh build-asan Asan
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
if [ -x fuzz/kurzlauf.sh ]; then
  fuzz/kurzlauf.sh
fi
