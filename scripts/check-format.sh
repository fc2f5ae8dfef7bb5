#!/usr/bin/env bash
# Checks that every C and C++ source of the tree is laid out as the committed .clang-format
# says (clang-format 14, as Debian bookworm ships it); names the files that are not and how
# to mend them. Usage: scripts/check-format.sh
set -euo pipefail
cd "$(dirname "$0")/.."
files=$(git ls-files '*.c' '*.cpp' '*.h')
if ! out=$(echo "$files" | xargs -P"$(nproc)" -n 40 clang-format --dry-run -Werror 2>&1); then
  echo "$out" | grep -o '^[^:]*\.\(c\|cpp\|h\):' | sort -u | sed 's/:$//; s/^/not formatted: /' >&2
  echo "check-format: run clang-format -i on the files above" >&2
  exit 1
fi
