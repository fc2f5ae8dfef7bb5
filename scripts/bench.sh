#!/usr/bin/env bash
# Builds (optimised) and runs the bench/ suite, then prints its table (bench/bench_table.py):
# raster kernels and block coders in megapixels per second, the spool side per A4 600 dpi
# colour page, the whole `qd5293 print` per print mode in pages per minute, each beside a
# memcpy of the same bytes measured in the same run, and PDF to printer data beside
# Ghostscript's colour page-printer device (cljet5c) when gs is installed.
#
# Usage: scripts/bench.sh [BENCHMARK OPTIONS...]   e.g. --benchmark_filter=Xbicol
# The JSON results, each program's console output and the table (table.md) are kept in
# build/bench-results/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

results=build/bench-results
rm -rf "$results"
mkdir -p "$results/documents"
export QD5293_BENCH_DOCUMENTS="$PWD/$results/documents"
for program in build/bench/bench_*; do
  name=$(basename "$program")
  [ "$name" = bench_memcpy_bytes ] && continue
  echo "bench: $name" >&2
  "$program" --benchmark_min_time=0.2 --benchmark_out="$results/$name.json" \
    --benchmark_out_format=json "$@" >"$results/$name.txt" 2>&1 || {
    cat "$results/$name.txt" >&2
    echo "bench: $name failed" >&2
    exit 1
  }
done

pdf_speed=()
if [ -x scripts/pdf-speed.sh ]; then
  echo "bench: scripts/pdf-speed.sh" >&2
  if scripts/pdf-speed.sh >"$results/pdf-speed.txt" 2>&1; then
    pdf_speed=(--pdf-speed "$results/pdf-speed.txt")
  else
    echo "bench: scripts/pdf-speed.sh failed (its output: $results/pdf-speed.txt)" >&2
  fi
fi
echo "bench: whole print jobs and Ghostscript" >&2
python3 bench/bench_table.py --build build --results "$results" "${pdf_speed[@]}"
