#!/usr/bin/env bash
# Sets up the machine, builds the program and runs the game headless.
# Extra arguments go to `coverline` (default: the main job, `play` without a scene: the first
# campaign mission played by the auto-play bot until its result is saved, one result line).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh release
if [ $# -eq 0 ]; then
  set -- play
fi
exec ./build/release/apps/coverline/coverline --content content --data-dir build/data "$@"
