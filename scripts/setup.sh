#!/usr/bin/env bash
# Installs the Debian packages coverline builds against, when they are missing.
set -euo pipefail

packages=(
  build-essential clang-16 libclang-rt-16-dev cmake ninja-build ccache pkg-config
  libglm-dev nlohmann-json3-dev libpugixml-dev libspdlog-dev libfmt-dev libcli11-dev
  libbullet-dev libcurl4-openssl-dev libssl-dev libcpp-httplib-dev
  # the service's databases (server/): SQLite, and PostgreSQL's client library; the server
  # package lets the tests start a throw-away PostgreSQL cluster
  libsqlite3-dev libpq-dev postgresql
  # cpp-httplib's pkg-config file requires openssl, zlib and brotli
  zlib1g-dev libbrotli-dev
  libgtest-dev libgmock-dev libbenchmark-dev clang-format
  # the release build is profile-guided: llvm-profdata merges its counts, lld orders its code
  llvm-16 lld-16
  # the layer check (scripts/check_layers.py) and its test
  python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
