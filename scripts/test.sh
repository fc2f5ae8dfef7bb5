#!/usr/bin/env bash
# Sets up, builds and runs every test: that the sources are formatted as .clang-format says,
# the normal build, its suite once as built and once with every fast path switched off (the
# generic routines must give the same results end to end),
# then the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer (leaks count
# as failures), then a short run of every fuzzing harness, built in the sanitizer tree from the
# same objects, and last the Debian packages, built, installed, used and purged.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/setup.sh
scripts/check-format.sh
(cd build && ctest -j"$jobs" --output-on-failure --timeout 600)
(cd build && QD5293_GENERIC=1 ctest -j"$jobs" --output-on-failure --timeout 600)

scripts/setup.sh --sanitize
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest -j"$jobs" --output-on-failure --timeout 900)

scripts/fuzz.sh --smoke --build build-asan

# The Debian packages, built in a tree of their own (build/deb/, with Debian's flags and
# without the tests), installed into this system with apt-get, used, and purged again
# (tests/packages/package_test.py). Last, because the packages are in /usr while it runs.
scripts/package.sh
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo python3 tests/packages/package_test.py build/packages
