#!/usr/bin/env bash
# For CI: builds the fuzz targets and runs each for a bounded time (FUZZ_SEKUNDEN, default 30) from the
# seed corpus in fuzz/korpus/<target>. A crash fails the run and leaves its input in build-fuzz/funde.
set -euo pipefail
cd "$(dirname "$0")/.."
sekunden="${FUZZ_SEKUNDEN:-30}"
fuzz/bauen.sh build-fuzz
rm -rf build-fuzz/funde
mkdir -p build-fuzz/funde
for programm in build-fuzz/fuzz_*; do
  [ -x "$programm" ] || continue
  name="$(basename "$programm")"
  korpus="build-fuzz/korpus/$name"
  mkdir -p "$korpus"
  saat=()
  [ -d "fuzz/korpus/$name" ] && saat=("fuzz/korpus/$name")
  echo "== $name: $sekunden s"
  "$programm" -max_total_time="$sekunden" -max_len=4096 -artifact_prefix=build-fuzz/funde/ \
    -print_final_stats=1 "$korpus" "${saat[@]}" 2>&1 | grep -E '^(stat::number_of_executed_units|==|SUMMARY)' || true
  if compgen -G "build-fuzz/funde/crash-*" >/dev/null || compgen -G "build-fuzz/funde/leak-*" >/dev/null || compgen -G "build-fuzz/funde/oom-*" >/dev/null || compgen -G "build-fuzz/funde/timeout-*" >/dev/null; then
    echo "$name found a failing input:" build-fuzz/funde/*
    exit 1
  fi
done
