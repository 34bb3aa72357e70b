#!/usr/bin/env bash
# Sets up the machine, builds the program and runs the game headless.
# Extra arguments go to `coverline` (default: build the first campaign mission in its scene and
# run it for 600 frames).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh release
if [ $# -eq 0 ]; then set -- play chapter1 --mission mission_1 --frames 600; fi
exec ./build/release/apps/coverline/coverline --content content --data-dir build/data "$@"
