#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that Lernquirl needs, when they are missing:
#
#   scripts/abhaengigkeiten.sh laufen   building and running both programs
#   scripts/abhaengigkeiten.sh paket    that, and building the Debian package
#   scripts/abhaengigkeiten.sh [test]   everything: that, and the tests, sanitizers, fuzzing, benchmarks and
#                                       screenshots
#
# Works as root and as a user allowed to use sudo (sudo is asked only when something is missing).
set -euo pipefail
satz=${1:-test}
# Qt TextToSpeech's CMake files and headers need Qt6QmlIntegration, which only qt6-declarative-dev brings
# and qt6-speech-dev does not depend on. Reading aloud also needs, at run time, the plug-in
# qt6-speech-speechd-plugin with speech-dispatcher and espeak-ng; without them the trainer runs and its
# "Vorlesen" button says what is missing.
laufen=(
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n
  qt6-speech-dev qt6-declarative-dev
  libsqlite3-dev libicu-dev fonts-dejavu-core
)
paket=(dpkg-dev file)
# The speech plug-in without the speech service: the tests check what the trainer does when the service is
# not there or does not answer, and never make a sound.
test=(
  libgtest-dev libgmock-dev qt6-speech-speechd-plugin
  clang libclang-rt-14-dev clang-format llvm
  xvfb xauth xdotool imagemagick openbox locales sqlite3
  hyperfine libxml2-utils poppler-utils
)
case "$satz" in
  laufen) pakete=("${laufen[@]}") ;;
  paket) pakete=("${laufen[@]}" "${paket[@]}") ;;
  test) pakete=("${laufen[@]}" "${paket[@]}" "${test[@]}") ;;
  *)
    echo "Usage: $0 [laufen|paket|test]" >&2
    exit 2
    ;;
esac
fehlend=()
for name in "${pakete[@]}"; do
  dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed' || fehlend+=("$name")
done
[ ${#fehlend[@]} -eq 0 ] && exit 0
echo "Installing: ${fehlend[*]}"
als_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Missing packages; run this as root or install sudo" >&2; exit 1; }
  als_root=(sudo)
fi
"${als_root[@]}" apt-get update -qq
"${als_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${fehlend[@]}"
