#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ (clang, ASan+UBSan, into build-fuzz/) and runs each
# for a bounded time. Fails when a harness finds a crash, a hang, a leak or an out-of-bounds
# access; the input that found it is saved under build-fuzz/findings/NAME/.
#
# Usage: scripts/fuzz.sh --smoke                 every harness for a few seconds (CI)
#        scripts/fuzz.sh --seconds N [NAME...]   every (or the named) harness for N seconds
#        options: --jobs N  harnesses run side by side (default: the cores, at most 6)
#                 --timeout N  seconds one input may take before it counts as a hang (10)
#                 --build DIR  use the harnesses of a tree configured with -DQD_FUZZ=ON
#                              (the sanitizer tree build-asan is) instead of build-fuzz/
#
# Each harness NAME starts from its seeds (fuzz/corpus/NAME/) and from the inputs earlier runs
# found (build-fuzz/corpus/NAME/, where new ones are added), with fuzz/NAME.dict and the flags
# of fuzz/NAME.options when they exist. To rerun one input: build-fuzz/bin/NAME_fuzzer FILE.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=""
build=""
jobs=$(nproc)
((jobs > 6)) && jobs=6
timeout=10
names=()
while (($#)); do
  case "$1" in
    --smoke) seconds=10 ;;
    --seconds) seconds="${2:?--seconds needs a number}"; shift ;;
    --jobs) jobs="${2:?--jobs needs a number}"; shift ;;
    --timeout) timeout="${2:?--timeout needs a number}"; shift ;;
    --build) build="${2:?--build needs a directory}"; shift ;;
    -h|--help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "fuzz: unknown option $1" >&2; exit 2 ;;
    *) names+=("$1") ;;
  esac
  shift
done
if [ -z "$seconds" ]; then
  echo "fuzz: say --smoke or --seconds N" >&2
  exit 2
fi
if ((${#names[@]} == 0)); then
  for source in fuzz/*_fuzzer.cpp; do
    name=$(basename "$source" _fuzzer.cpp)
    names+=("$name")
  done
fi
for name in "${names[@]}"; do
  if [ ! -f "fuzz/${name}_fuzzer.cpp" ]; then
    echo "fuzz: no harness fuzz/${name}_fuzzer.cpp" >&2
    exit 2
  fi
done

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is missing (scripts/setup.sh --packages installs it)" >&2
  exit 1
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
if [ -n "$build" ]; then
  if ! grep -q '^QD_FUZZ:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
    echo "fuzz: $build is no tree configured with -DQD_FUZZ=ON" >&2
    exit 2
  fi
  configure=(true)
else
  build=build-fuzz
  configure=(cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
             -DQD_FUZZ=ON -DQD_BUILD_TESTS=OFF -DQD_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
             -DQD_WERROR=ON
             "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only"
             "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only")
fi
if ! { "${configure[@]}" && cmake --build "$build" --target fuzzers; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "fuzz: the build in $build failed" >&2
  exit 1
fi

# Input files go to a memory file system when there is one.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
# Leaks count; undefined behaviour already stops the run (-fno-sanitize-recover).
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

mkdir -p "$build/logs"
run() {
  local name=$1
  local corpus="$build/corpus/$name" findings="$build/findings/$name"
  mkdir -p "$corpus" "$findings"
  local args=(-max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048
              -artifact_prefix="$findings/" -print_final_stats=1)
  [ -f "fuzz/$name.dict" ] && args+=(-dict="fuzz/$name.dict")
  if [ -f "fuzz/$name.options" ]; then
    while read -r option; do
      [ -n "$option" ] && args+=("$option")
    done <"fuzz/$name.options"
  fi
  local seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  if "$build/bin/${name}_fuzzer" "${args[@]}" "$corpus" "${seeds[@]}" \
       >"$build/logs/$name.log" 2>&1; then
    echo 0 >"$build/logs/$name.status"
  else
    echo 1 >"$build/logs/$name.status"
  fi
}

echo "fuzz: ${#names[@]} harnesses, ${seconds} s each, $jobs at a time"
running=0
for name in "${names[@]}"; do
  if ((running >= jobs)); then
    wait -n
    running=$((running - 1))
  fi
  rm -f "$build/logs/$name.status"
  run "$name" &
  running=$((running + 1))
done
wait

failed=()
for name in "${names[@]}"; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$name.log")
  added=$(sed -n 's/^stat::new_units_added: *//p' "$build/logs/$name.log")
  if [ "$(cat "$build/logs/$name.status" 2>/dev/null)" = 0 ]; then
    echo "fuzz: $name: ok (${runs:-?} inputs, ${added:-?} new in $build/corpus/$name)"
  else
    failed+=("$name")
    echo "fuzz: $name: FAILED (log: $build/logs/$name.log)" >&2
    grep -E -A40 '^==[0-9]+==ERROR|runtime error|broken promise|ALARM|deadly signal' \
      "$build/logs/$name.log" | head -60 >&2 || tail -40 "$build/logs/$name.log" >&2
    ls "$build/findings/$name" >&2
  fi
done
if ((${#failed[@]})); then
  echo "fuzz: findings in ${failed[*]}; the inputs are under $build/findings/" >&2
  exit 1
fi
