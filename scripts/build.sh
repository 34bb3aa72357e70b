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
# The instruction set (cmake/Coverline.cmake): x86-64-v3 where the compiler and this machine have
# it, unless COVERLINE_ARCH asks for the compiler's default target ("default") or names a -march.
compiler+=(-DCOVERLINE_ARCH="${COVERLINE_ARCH:-auto}")
# A tree configured earlier with another compiler is configured again from scratch.
fresh() {
  if [ -f "$1/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++-16$' "$1/CMakeCache.txt"; then
    rm -rf "$1"
  fi
}
# The training runs of an instrumented tree: every mission document played by the auto-play bot
# under one seed, side by side (one per job, each with one helper thread, which gives the worker
# pool's own paths their counts without crowding the cores); their counts merged into one file.
train_profile() {
  local tree=$1 out=$2 raw=$1/profile-raw
  rm -rf "$raw" && mkdir -p "$raw"
  local docs=(content/missions/*.xml)
  printf '%s\n' "${docs[@]}" | xargs -P "$jobs" -I{} sh -c '
    m=$(basename "$1" .xml); data=$(mktemp -d)
    COVERLINE_HELPER_THREADS=1 LLVM_PROFILE_FILE="$2/$m-%p.profraw" "$3" --content content --data-dir "$data" \
      play --mission "$m" --seed 7 --seconds 120 >/dev/null 2>&1
    rc=$?; rm -rf "$data"
    # 1: the mission did not end within the time, which is fine for a training run.
    [ $rc -le 1 ] || { echo "training run of $m failed ($rc)" >&2; exit 255; }' _ {} "$raw" \
    "$tree/apps/coverline/coverline"
  llvm-profdata-16 merge -o "$out" "$raw"/*.profraw
  rm -rf "$raw"
}

case "$kind" in
  release)
    # Profile-guided: build/profile is the program instrumented, which plays every mission
    # document for up to two minutes of game time; the counts it leaves steer the release build.
    # COVERLINE_PGO=0 builds without them (quicker, and the frames run slower).
    profile=()
    if [ "${COVERLINE_PGO:-1}" != 0 ]; then
      fresh build/profile
      cmake -S . -B build/profile -G Ninja "${compiler[@]}" -DCMAKE_BUILD_TYPE=Release -DCOVERLINE_SANITIZE=OFF \
        -DCOVERLINE_BENCH=OFF -DCOVERLINE_TESTS=OFF -DCOVERLINE_PROFILE_GENERATE=ON >/dev/null
      cmake --build build/profile -j "$jobs" --target coverline
      counts=build/profile/coverline.profdata
      if [ ! -f "$counts" ] || [ build/profile/apps/coverline/coverline -nt "$counts" ]; then
        train_profile build/profile "$counts"
      fi
      profile=(-DCOVERLINE_PROFILE_USE="$PWD/$counts")
    fi
    fresh build/release
    cmake -S . -B build/release -G Ninja "${compiler[@]}" -DCMAKE_BUILD_TYPE=Release -DCOVERLINE_SANITIZE=OFF \
      -DCOVERLINE_BENCH=ON -DCOVERLINE_TESTS=ON -DCOVERLINE_PROFILE_USE= "${profile[@]}" >/dev/null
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
