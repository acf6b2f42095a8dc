#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, outside the g++ CMake tree: the CSV reader, the whole-number
# conversion and the date conversion, each over the csv/ and store/ sources it needs.
# Usage: fuzz/bauen.sh [output folder, default build-fuzz]
set -euo pipefail
cd "$(dirname "$0")/.."
ziel="${1:-build-fuzz}"
mkdir -p "$ziel/obj"
CXX="${CXX_FUZZ:-clang++}"
flags=(-std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined
       -fno-sanitize-recover=undefined -I.)
objekte=()
for quelle in csv/uCsvDokument.cpp csv/uImportExport.cpp store/*.cpp; do
  objekt="$ziel/obj/$(echo "$quelle" | tr / _).o"
  if [ ! -f "$objekt" ] || [ "$quelle" -nt "$objekt" ] || [ "csv/uImportExport.h" -nt "$objekt" ]; then
    "$CXX" "${flags[@]}" -c "$quelle" -o "$objekt"
  fi
  objekte+=("$objekt")
done
# An archive, so that each target pulls in only the units it uses.
rm -f "$ziel/libquellen.a"
ar rcs "$ziel/libquellen.a" "${objekte[@]}"
for ziel_quelle in fuzz/fuzz_*.cpp; do
  name="$(basename "$ziel_quelle" .cpp)"
  "$CXX" "${flags[@]}" -fsanitize=fuzzer "$ziel_quelle" "$ziel/libquellen.a" -lsqlite3 -o "$ziel/$name"
done
echo "fuzz targets in $ziel"
