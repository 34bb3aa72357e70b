#!/usr/bin/env bash
# Sets up the machine, checks the layers of the includes, builds the sanitizer test tree, runs
# every test and prints the campaign test's table.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
# The layer check first: an include against the layers fails before anything is built.
python3 scripts/check_layers.py
./scripts/build.sh test
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The campaign test's cases leave their results here; the table of this run follows the tests.
rm -rf build/test/campaign-results
status=0
# The tests run side by side, one per job: each with one helper thread for the physics' islands
# (the pool's paths still run) rather than the machine's share, which would crowd the cores.
COVERLINE_HELPER_THREADS=${COVERLINE_HELPER_THREADS:-1} \
  ctest --test-dir build/test --output-on-failure -j "${JOBS:-$(nproc)}" || status=$?
python3 scripts/campaign_table.py build/test/campaign-results
exit "$status"
