#!/usr/bin/env bash
# Configures and builds one of the build trees: "release" (program, benchmarks, tests), "test"
# (tests under AddressSanitizer and UndefinedBehaviorSanitizer) or "fuzz" (the libFuzzer targets
# of fuzz/, under both sanitizers; run them with scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
jobs=${JOBS:-$(nproc)}
# clang: GCC 12 destroys some temporaries of co_await expressions twice, and the game is built on
# coroutines (see cmake/Coverline.cmake).
compiler=(-DCMAKE_CXX_COMPILER=clang++-16)
# A tree configured earlier with another compiler is configured again from scratch.
fresh() {
  if [ -f "$1/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++-16$' "$1/CMakeCache.txt"; then
    rm -rf "$1"
  fi
}
case "$kind" in
  release)
    fresh build/release
    cmake -S . -B build/release -G Ninja "${compiler[@]}" -DCMAKE_BUILD_TYPE=Release -DCOVERLINE_SANITIZE=OFF \
      -DCOVERLINE_BENCH=ON -DCOVERLINE_TESTS=ON >/dev/null
    cmake --build build/release -j "$jobs"
    ;;
  test)
    fresh build/test
    cmake -S . -B build/test -G Ninja "${compiler[@]}" -DCMAKE_BUILD_TYPE=Debug -DCOVERLINE_SANITIZE=ON \
      -DCOVERLINE_BENCH=OFF -DCOVERLINE_TESTS=ON -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" >/dev/null
    cmake --build build/test -j "$jobs"
    ;;
  fuzz)
    fresh build/fuzz
    cmake -S . -B build/fuzz -G Ninja "${compiler[@]}" -DCMAKE_BUILD_TYPE=Debug -DCOVERLINE_FUZZ=ON \
      -DCOVERLINE_BENCH=OFF -DCOVERLINE_TESTS=OFF -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" >/dev/null
    cmake --build build/fuzz -j "$jobs"
    ;;
  *) echo "usage: $0 [release|test|fuzz]" >&2; exit 2 ;;
esac
