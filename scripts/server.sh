#!/usr/bin/env bash
# Builds the analytics service and serves it on 127.0.0.1:8787 with its database in
# build/server-data/ (server/README.md describes it). On its first run it writes
# build/server-data/settings.json with a fresh dev and live key (readable only by you), loads
# the engagement rules of server/seed/engage.json and puts the backend's remote configuration
# (server/seed/beacon-dev/) in build/server-data/beacon/. Options go to the program, before `serve`:
#   ./scripts/server.sh --port 9000
#   ./scripts/server.sh --data-dir /tmp/analytics --settings my-settings.json
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
# A tree of its own (optimised, without tests or benchmarks), so the release tree stays as built.
cmake -S . -B build/server -G Ninja -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_BUILD_TYPE=Release \
  -DCOVERLINE_SANITIZE=OFF -DCOVERLINE_TESTS=OFF -DCOVERLINE_BENCH=OFF >/dev/null
cmake --build build/server -j "${JOBS:-$(nproc)}" --target coverline_server
program=build/server/apps/coverline_server/coverline_server

data=build/server-data
args=("$@")
given=0
for ((i = 0; i < ${#args[@]}; i++)); do
  if [ "${args[$i]}" = --data-dir ]; then data=${args[$((i + 1))]}; given=1; fi
done
[ "$given" = 1 ] || args=(--data-dir "$data" "${args[@]}")
mkdir -p "$data"
if [ ! -f "$data/settings.json" ]; then
  key() { od -An -N24 -tx1 /dev/urandom | tr -d ' \n'; }
  (umask 077 && printf '{\n  "keys": {"dev": "%s", "live": "%s"},\n  "beacon": {"bucket": "%s"}\n}\n' \
    "$(key)" "$(key)" "coverline-local" >"$data/settings.json")
  echo "wrote $data/settings.json with new environment keys"
fi
# The backend's remote configuration: the seed's, with this service's login address and an
# identity pool of this deployment (the game's settings must name the same host and bucket).
if [ ! -d "$data/beacon" ]; then
  mkdir -p "$data/beacon/beacon-dev/0.1"
  pool="eu-west-1:$(cat /proc/sys/kernel/random/uuid)"
  sed -e "s|\"_AWSIdentityPoolId\": \"\"|\"_AWSIdentityPoolId\": \"$pool\"|" \
    -e "s|\"_loginServiceUrl\": \"\"|\"_loginServiceUrl\": \"http://127.0.0.1:8787/dev/players/\"|" \
    server/seed/beacon-dev/0.1/config.json >"$data/beacon/beacon-dev/0.1/config.json"
fi
if [ ! -f "$data/analytics.db" ]; then
  "$program" --data-dir "$data" init --rules server/seed/engage.json
fi
exec "$program" "${args[@]}" serve
