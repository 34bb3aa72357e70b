#!/usr/bin/env bash
# Runs every benchmark of the release tree once, in the least time each allows (a smoke: a
# benchmark that crashes, fails its own check or cannot set itself up is seen; its figures are
# not measurements). Builds the release tree first, without the profile unless COVERLINE_PGO says
# otherwise. Extra arguments go to the benchmark program (a --benchmark_filter, say). Fails when
# the program fails or any benchmark reports an error.
set -euo pipefail
cd "$(dirname "$0")/.."
COVERLINE_PGO=${COVERLINE_PGO:-0} ./scripts/build.sh release
out=$(mktemp)
trap 'rm -f "$out"' EXIT
./build/release/bench/coverline_bench --benchmark_min_time=0.000001 \
  --benchmark_out="$out" --benchmark_out_format=json "$@"
python3 - "$out" <<'EOF'
import json, sys
runs = json.load(open(sys.argv[1])).get("benchmarks", [])
failed = [r for r in runs if r.get("error_occurred")]
for r in failed:
    print(f"benchmark failed: {r['name']}: {r.get('error_message', '')}", file=sys.stderr)
if not runs:
    print("no benchmark ran", file=sys.stderr)
sys.exit(1 if failed or not runs else 0)
EOF
