#!/usr/bin/env bash
# Measures the three PDF renderers side by side (poppler-cpp, MuPDF, Ghostscript's
# library) on the same sample documents at 600 dpi. Only MuPDF is a dependency of the
# project, so this installs the other two (when missing) and builds the comparison into
# build-pdf-renderers. Extra arguments go to the benchmark program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

extra=(libpoppler-cpp-dev libgs-dev)
missing=()
for p in "${extra[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "pdf-renderers-bench: installing ${missing[*]}" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

cmake -S . -B build-pdf-renderers -G Ninja -DCMAKE_BUILD_TYPE=Release -DQD_BUILD_TESTS=OFF \
  -DQD_BENCH_PDF_RENDERERS=ON >/dev/null
cmake --build build-pdf-renderers --target bench_pdf_renderers >/dev/null
build-pdf-renderers/bench/bench_pdf_renderers --benchmark_min_time=0.3 \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true "$@"
