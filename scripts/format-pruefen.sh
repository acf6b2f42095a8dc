#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a tracked C++ source (*.cpp, *.h) is not formatted as clang-format formats it with the
# project's .clang-format, and names each such file.
set -euo pipefail
cd "$(dirname "$0")/.."
dateien=()
while IFS= read -r -d '' datei; do
  [ -f "$datei" ] && dateien+=("$datei") # not one deleted in the working tree but still in the index
done < <(git ls-files -z -- '*.cpp' '*.h')
[ ${#dateien[@]} -gt 0 ] || exit 0
if ausgabe=$(clang-format --dry-run -Werror "${dateien[@]}" 2>&1); then
  exit 0
fi
unformatiert=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$ausgabe" | sort -u)
if [ -z "$unformatiert" ]; then
  echo "$ausgabe" >&2 # clang-format failed for another reason
  exit 1
fi
echo "Not formatted ($(wc -l <<<"$unformatiert") files); format them with: clang-format -i FILE..." >&2
sed 's/^/  /' <<<"$unformatiert" >&2
exit 1
