#!/usr/bin/env bash
# Builds (optimised) and runs every benchmark program in bench/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
for program in build/bench/bench_*; do
  echo "== $(basename "$program")"
  "$program" --benchmark_min_time=0.2 "$@"
done
