#!/usr/bin/env bash
# Times the whole PDF -> printer data path at 600 dpi colour beside Ghostscript's colour
# page-printer device (gs -sDEVICE=cljet5c -r600) on the same documents, in one run: a text
# page, a photo page and a mixed five-page document (bench/pdf_print, made with Cairo). Each
# program runs RUNS times (default 5) per document, alternating, and the median wall time
# and CPU time are shown. Ghostscript is installed when missing; the project does not need it
# otherwise. Usage: scripts/pdf-print-bench.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
scripts/setup.sh --packages
if ! command -v gs >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "pdf-print-bench: installing ghostscript" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    ghostscript >/dev/null
fi
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target bench_pdf_print bench_pdf_samples >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build/bench/bench_pdf_samples "$work"

# One run: wall and CPU seconds of the command, appended to FILE.
measure() {
  local file=$1
  shift
  /usr/bin/time -f "%e %U %S" -o "$work/time" "$@" >/dev/null 2>"$work/err" || {
    cat "$work/err" >&2
    exit 1
  }
  awk '{ printf "%.2f %.2f\n", $1, $2 + $3 }' "$work/time" >>"$file"
}
median() { sort -n -k"$2" "$1" | awk -v k="$2" '{ v[NR] = $k } END { print v[int((NR + 1) / 2)] }'; }

printf '%-16s %-28s %10s %10s %12s\n' document program "wall (s)" "CPU (s)" "output (MB)"
for doc in text photo mixed; do
  pdf="$work/$doc.pdf"
  for i in $(seq "$runs"); do
    measure "$work/ours-$doc" build/bench/bench_pdf_print -o "$work/ours.prn" "$pdf"
    measure "$work/ours1-$doc" build/bench/bench_pdf_print --render-threads 1 -o "$work/ours1.prn" "$pdf"
    measure "$work/gs-$doc" gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=cljet5c -r600 \
      -sOutputFile="$work/gs.prn" "$pdf"
  done
  for p in ours ours1 gs; do
    case $p in
      ours) name="QD5293 (all cores)"; out=ours.prn ;;
      ours1) name="QD5293 (1 render thread)"; out=ours1.prn ;;
      gs) name="gs cljet5c"; out=gs.prn ;;
    esac
    size=$(stat -c %s "$work/$out" | awk '{ printf "%.1f", $1 / 1048576 }')
    printf '%-16s %-28s %10s %10s %12s\n' "$doc" "$name" "$(median "$work/$p-$doc" 1)" \
      "$(median "$work/$p-$doc" 2)" "$size"
  done
done
