#!/usr/bin/env bash
# Set-up, build, and run the game: in a window where there is a display, otherwise a headless
# match that prints its summary. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target wreckfield
exec build/release/wreckfield "$@"
