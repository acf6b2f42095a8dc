#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, checks the formatting, builds and runs every test: the normal build, then the
# sanitizer build with leak checking (both with the fault suite, CTest label fehlerfest), then each fuzz
# target for a short while. Warnings are errors here.
# CTEST_PARALLEL_LEVEL limits how many tests run at once (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/abhaengigkeiten.sh test
scripts/format-pruefen.sh
parallel=${CTEST_PARALLEL_LEVEL:-$(nproc)}
scripts/bauen.sh build RelWithDebInfo -DLERNQUIRL_WERROR=ON
ctest --test-dir build --output-on-failure -j "$parallel"
scripts/bauen.sh build-asan Asan -DLERNQUIRL_WERROR=ON
# A leak fails its test; tests/lsan.supp names what libraries lose on their own, and its matching needs the
# full stacks through Qt, which has no frame pointers.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0:fast_unwind_on_malloc=0 \
  ctest --test-dir build-asan --output-on-failure -j "$parallel"
fuzz/kurzlauf.sh -DLERNQUIRL_WERROR=ON
