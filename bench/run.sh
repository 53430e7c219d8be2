#!/usr/bin/env bash
# Builds the benchmarks in a Release tree (build-rel, or BUILD_DIR) and runs every one of
# them; arguments go to each benchmark, e.g. bench/run.sh --benchmark_filter=posting.
# Each prints its cases and, at the end, the table of project / floor ratios.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/korvio-ccache}
BUILD_DIR=${BUILD_DIR:-build-rel}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
benchmarks=()
for src in bench/*.cpp; do
  benchmarks+=("$(basename "$src" .cpp)")
done
cmake --build "$BUILD_DIR" -j "$(nproc)" --target "${benchmarks[@]}"
echo "Kuormitus ennen ajoa: $(uptime)"
for b in "${benchmarks[@]}"; do
  echo "== $b"
  "$BUILD_DIR/bench/$b" "$@"
done
echo "Kuormitus ajon jälkeen: $(uptime)"
