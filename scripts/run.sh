#!/usr/bin/env bash
# Sets up the machine, builds the program and runs the game headless.
# Extra arguments go to `coverline` (default: build the first campaign mission in its scene and
# run it for 1200 frames, fed the touches of scripts/road.input.jsonl: the start screen's button,
# then fire held while dragging to aim, a reload and the left cover arrow).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh release
if [ $# -eq 0 ]; then
  set -- play chapter1 --mission mission_1 --frames 1200 --input scripts/road.input.jsonl
fi
exec ./build/release/apps/coverline/coverline --content content --data-dir build/data "$@"
