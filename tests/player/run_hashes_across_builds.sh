#!/usr/bin/env bash
# Builds the player four ways (Debug, Release, Release for this CPU with -march=native, Clang
# Release) and checks that every shipped scene gives the same run hash in each: the replay of a
# recording must not depend on the build that plays it. Slow (four builds), so it runs on its own:
#   tests/player/run_hashes_across_builds.sh [BUILD_ROOT]
# Extra flags for every build can be given in PAGEWHEEL_HASH_FLAGS. Prints one line per scene and
# build, then "N scenes agree across ..." or how many run hashes differ.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
root=${1:-$source_dir/build/hashes}
flags=${PAGEWHEEL_HASH_FLAGS:-}
jobs=${PAGEWHEEL_JOBS:-6}
builds=(debug release native clang)
configure() {
  local name=$1; shift
  cmake -S "$source_dir" -B "$root/$name" -G Ninja -DPAGEWHEEL_TESTS=OFF -DPAGEWHEEL_BENCH=OFF \
    -DPAGEWHEEL_PLAYER=ON "$@" >/dev/null
  cmake --build "$root/$name" -j "$jobs" --target pagewheel_player >/dev/null
}
configure debug -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="$flags"
configure release -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS="$flags"
configure native -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS="-march=native $flags"
configure clang -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$flags"
prefs=$(mktemp -d)
trap 'rm -rf "$prefs"' EXIT
differ=0 scenes=0
for scene in "$source_dir"/scenes/*.json; do
  scenes=$((scenes + 1))
  first=""
  for build in "${builds[@]}"; do
    rm -f "$prefs/prefs.txt"
    hash=$("$root/$build/player/player" run "$scene" --frames 240 --every 40 --hash --allow-errors \
      --prefs "$prefs/prefs.txt" 2>/dev/null | grep '^hash run' || true)
    echo "$(basename "$scene") $build ${hash#hash run }"
    if [[ -z "$first" ]]; then first=$hash; elif [[ "$hash" != "$first" ]]; then differ=$((differ + 1)); fi
  done
done
if ((differ == 0)); then echo "$scenes scenes agree across ${builds[*]}"; else echo "$differ run hashes differ"; exit 1; fi
