#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Lernquirl need, when they are missing.
set -euo pipefail
pakete=(
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  libsqlite3-dev sqlite3
  libgtest-dev libgmock-dev
  clang libclang-rt-14-dev clang-format
  xvfb xauth xdotool imagemagick openbox fonts-dejavu-core locales
  hyperfine dpkg-dev file
)
fehlend=()
for paket in "${pakete[@]}"; do
  dpkg-query -W -f='${Status}' "$paket" 2>/dev/null | grep -q 'install ok installed' || fehlend+=("$paket")
done
if [ ${#fehlend[@]} -gt 0 ]; then
  echo "Installing: ${fehlend[*]}"
  sudo_befehl=""
  [ "$(id -u)" -ne 0 ] && sudo_befehl="sudo"
  $sudo_befehl apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_befehl apt-get install -y -qq --no-install-recommends "${fehlend[@]}"
fi
