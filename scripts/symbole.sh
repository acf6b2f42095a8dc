#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the icon packaging/lernquirl.svg into the PNG sizes of the icon theme, packaging/symbole/<n>x<n>/
# lernquirl.png. The PNGs are kept in the repository, so that building needs no SVG renderer; run this
# after changing the SVG (Debian: librsvg2-bin for rsvg-convert).
set -euo pipefail
cd "$(dirname "$0")/../packaging"
command -v rsvg-convert >/dev/null || { echo "rsvg-convert is missing (Debian: librsvg2-bin)" >&2; exit 1; }
for n in 16 22 24 32 48 64 128 256; do
  mkdir -p "symbole/${n}x$n"
  rsvg-convert --width "$n" --height "$n" --keep-aspect-ratio lernquirl.svg -o "symbole/${n}x$n/lernquirl.png"
done
