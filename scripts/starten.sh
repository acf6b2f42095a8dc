#!/usr/bin/env bash
# Installs what is missing, builds and starts the trainer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/abhaengigkeiten.sh
scripts/bauen.sh build RelWithDebInfo
exec build/bin/Lernquirl
