#!/usr/bin/env bash
# Sets up the machine, builds the program and runs the game headless.
# Extra arguments go to `coverline` (default: the main job on the menu road, `play --menu`: from
# the game's start, a new profile by the benchmark into the first mission, a returning one by the
# main menu, the campaign map and the briefing into the next campaign mission, played by the
# auto-play bot, its result and reward picks, back to the map; one result line ending in " map").
# The profile is build/data's, kept from run to run: each run goes on from where the last one
# stopped.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh release
if [ $# -eq 0 ]; then
  set -- play --menu
fi
exec ./build/release/apps/coverline/coverline --content content --data-dir build/data "$@"
