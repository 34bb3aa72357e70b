#!/usr/bin/env bash
# Sets up the machine, checks the layers of the includes, builds the sanitizer test tree and runs
# every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
# The layer check first: an include against the layers fails before anything is built.
python3 scripts/check_layers.py
./scripts/build.sh test
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir build/test --output-on-failure -j "${JOBS:-$(nproc)}"
