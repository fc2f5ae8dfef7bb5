#!/usr/bin/env bash
# Times `qd5293 print` on real documents that Debian packages ship, beside Ghostscript's
# colour page-printer device (gs -sDEVICE=cljet5c -r600), both at 600 dpi colour on A4:
#   text      fontconfig-user.pdf (package fontconfig), all 15 pages
#   drawings  asymptote.pdf (asymptote-doc), pages 132-136: plots and vector drawings
#   long      nettle.pdf (nettle-dev), pages 1-60
#   photos    4 pages, each one camera photograph (Sony DSC, 5640 x 3172 and 3840 x 2160) of
#             mate-backgrounds (abstract/Elephants_5640x3172.jpg, Elephants_3840x2160.jpg),
#             in baseline JPEG as cameras write it (the package ships them re-saved as
#             progressive JPEG; jpegtran turns them back losslessly), made into an A4
#             landscape PDF by img2pdf
#   progressive  the same pages with the package's progressive JPEG files as they are
# Each program runs RUNS times (default 3) per document, alternating, on all cores and
# pinned to two (taskset -c CPUS, default 2,3); the medians of wall time, CPU time (user +
# system) and peak memory (maximum resident set, GNU time) of the whole process are shown as
# a Markdown table. The packages are installed when missing; the project needs none of them
# otherwise (CI does not run this). QD5293=PROGRAM times another build's qd5293 (a copy of
# an earlier one, say) instead of building this tree's.
# Usage: scripts/pdf-documents-bench.sh [RUNS [CPUS]]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
pinned=${2:-2,3}
scripts/setup.sh --packages
wanted=(ghostscript img2pdf libjpeg-turbo-progs time fontconfig asymptote-doc nettle-dev
  mate-backgrounds)
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "pdf-documents-bench: installing ${missing[*]}" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi
qd5293=${QD5293:-}
if [ -z "$qd5293" ]; then
  cmake -S . -B build -G Ninja >/dev/null
  cmake --build build --target qd5293 >/dev/null
  qd5293=build/bin/qd5293
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The printer store of the runs: the default printer, added on the first run.
export QD5293_HOME="$work/home"
zcat /usr/share/doc/fontconfig/fontconfig-user.pdf.gz >"$work/text.pdf"
cp /usr/share/doc/asymptote/asymptote.pdf "$work/drawings.pdf"
zcat /usr/share/doc/nettle-dev/nettle.pdf.gz >"$work/long.pdf"
photos=/usr/share/backgrounds/mate/abstract
for p in Elephants_5640x3172 Elephants_3840x2160; do
  jpegtran -copy all -outfile "$work/$p.jpg" "$photos/$p.jpg"
done
img2pdf --pagesize 'A4^T' -o "$work/photos.pdf" "$work/Elephants_5640x3172.jpg" \
  "$work/Elephants_3840x2160.jpg" "$work/Elephants_5640x3172.jpg" "$work/Elephants_3840x2160.jpg"
img2pdf --pagesize 'A4^T' -o "$work/progressive.pdf" "$photos/Elephants_5640x3172.jpg" \
  "$photos/Elephants_3840x2160.jpg" "$photos/Elephants_5640x3172.jpg" \
  "$photos/Elephants_3840x2160.jpg"

# The pages of each document: first and last.
declare -A first=([text]=1 [drawings]=132 [long]=1 [photos]=1 [progressive]=1)
declare -A last=([text]=15 [drawings]=136 [long]=60 [photos]=4 [progressive]=4)

# One run: wall seconds, CPU seconds and peak memory (MiB) of the command, appended to FILE.
measure() {
  local file=$1
  shift
  /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" || {
    cat "$work/err" >&2
    exit 1
  }
  awk '{ printf "%.2f %.2f %.0f\n", $1, $2 + $3, $4 / 1024 }' "$work/time" >>"$file"
}
median() { sort -n -k"$2" "$1" | awk -v k="$2" '{ v[NR] = $k } END { print v[int((NR + 1) / 2)] }'; }

echo "| document | pages | cores | program | wall (s) | CPU (s) | peak memory (MiB) | wall qd/gs | CPU qd/gs |"
echo "|---|---|---|---|---|---|---|---|---|"
for doc in text drawings long photos progressive; do
  pdf="$work/$doc.pdf"
  pages=$((last[$doc] - first[$doc] + 1))
  for cores in all two; do
    pin=()
    [ "$cores" = two ] && pin=(taskset -c "$pinned")
    for i in $(seq "$runs"); do
      measure "$work/qd-$doc-$cores" "${pin[@]}" "$qd5293" print "$pdf" \
        --pages "${first[$doc]}-${last[$doc]}" -o "$work/qd.prn"
      measure "$work/gs-$doc-$cores" "${pin[@]}" gs -q -dSAFER -dBATCH -dNOPAUSE \
        -sDEVICE=cljet5c -r600 -sPAPERSIZE=a4 -dFIXEDMEDIA -dPDFFitPage \
        -dFirstPage="${first[$doc]}" -dLastPage="${last[$doc]}" -sOutputFile="$work/gs.prn" "$pdf"
    done
    qd="$work/qd-$doc-$cores"
    gs="$work/gs-$doc-$cores"
    ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
    echo "| $doc | $pages | $cores | qd5293 print | $(median "$qd" 1) | $(median "$qd" 2) |" \
      "$(median "$qd" 3) | $(ratio "$(median "$qd" 1)" "$(median "$gs" 1)") |" \
      "$(ratio "$(median "$qd" 2)" "$(median "$gs" 2)") |"
    echo "| $doc | $pages | $cores | gs cljet5c | $(median "$gs" 1) | $(median "$gs" 2) |" \
      "$(median "$gs" 3) | | |"
  done
done
