#!/usr/bin/env bash
# Builds (optimised) and runs the bench/ suite, then prints its table (bench/bench_table.py):
# raster kernels and block coders in megapixels per second, the spool side per A4 600 dpi
# colour page, the whole `qd5293 print` per print mode in pages per minute, each beside a
# memcpy of the same bytes measured in the same run, and PDF to printer data beside
# Ghostscript's colour page-printer device (cljet5c, scripts/pdf-print-bench.sh, 3 runs).
#
# Usage: scripts/bench.sh [BENCHMARK OPTIONS...]   e.g. --benchmark_filter=Xbicol
# The JSON results, each program's console output and the table (table.md) are kept in
# build/bench-results/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

results=build/bench-results
rm -rf "$results"
mkdir -p "$results"
for program in build/bench/bench_*; do
  name=$(basename "$program")
  # Google Benchmark programs only (the PDF path's programs are run by
  # scripts/pdf-print-bench.sh, bench_memcpy_bytes by the table script).
  [ "$name" = bench_memcpy_bytes ] && continue
  grep -q RunSpecifiedBenchmarks "$program" || continue
  echo "bench: $name" >&2
  "$program" --benchmark_min_time=0.2 --benchmark_out="$results/$name.json" \
    --benchmark_out_format=json "$@" >"$results/$name.txt" 2>&1 || {
    cat "$results/$name.txt" >&2
    echo "bench: $name failed" >&2
    exit 1
  }
done

pdf_speed=()
if [ -x scripts/pdf-print-bench.sh ]; then
  echo "bench: scripts/pdf-print-bench.sh" >&2
  if scripts/pdf-print-bench.sh 3 >"$results/pdf-print.txt" 2>"$results/pdf-print.log"; then
    pdf_speed=(--pdf-speed "$results/pdf-print.txt")
  else
    echo "bench: scripts/pdf-print-bench.sh failed (see $results/pdf-print.log)" >&2
  fi
fi
echo "bench: whole print jobs and Ghostscript" >&2
python3 bench/bench_table.py --build build --results "$results" "${pdf_speed[@]}"
