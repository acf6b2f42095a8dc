#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# For CI: configures and builds the fuzz targets in build-fuzz/ (clang++, CMake option LERNQUIRL_FUZZ; any
# arguments go to cmake) and runs each for a bounded time (FUZZ_SEKUNDEN, default 30) from the seed corpus
# in fuzz/korpus/<target>. A crash fails the run and leaves its input in build-fuzz/funde.
set -euo pipefail
cd "$(dirname "$0")/.."
sekunden="${FUZZ_SEKUNDEN:-30}"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DLERNQUIRL_FUZZ=ON "$@" >/dev/null
cmake --build build-fuzz
rm -rf build-fuzz/funde
mkdir -p build-fuzz/funde
for quelle in fuzz/fuzz_*.cpp; do
  name="$(basename "$quelle" .cpp)"
  programm="build-fuzz/bin/$name"
  korpus="build-fuzz/korpus/$name"
  mkdir -p "$korpus"
  saat=()
  [ -d "fuzz/korpus/$name" ] && saat=("fuzz/korpus/$name")
  echo "== $name: $sekunden s"
  protokoll="build-fuzz/funde/$name.log"
  status=0
  "$programm" -max_total_time="$sekunden" -max_len=4096 -artifact_prefix=build-fuzz/funde/ \
    -print_final_stats=1 "$korpus" "${saat[@]}" >"$protokoll" 2>&1 || status=$?
  grep -E '^(stat::number_of_executed_units|==|SUMMARY)' "$protokoll" || true
  funde=$(compgen -G "build-fuzz/funde/crash-*"; compgen -G "build-fuzz/funde/leak-*";
          compgen -G "build-fuzz/funde/oom-*"; compgen -G "build-fuzz/funde/timeout-*") || true
  if [ "$status" -ne 0 ] || [ -n "$funde" ]; then
    echo "$name failed (exit status $status), see $protokoll" $funde
    exit 1
  fi
done
