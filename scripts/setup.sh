#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing; silent when all are
# present), then configures and builds. Usage: scripts/setup.sh [--sanitize | --packages]
#   --sanitize  build into build-asan with AddressSanitizer and UndefinedBehaviorSanitizer
#   --packages  only install the packages
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core libpng-dev
  libjpeg62-turbo-dev zlib1g-dev libcairo2-dev
  libmupdf-dev libmujs-dev libgumbo-dev libopenjp2-7-dev libjbig2dec0-dev libharfbuzz-dev
  clang libclang-rt-14-dev clang-format
  libcups2-dev cups cups-filters
  libcpp-httplib-dev chromium
  libpappl-dev cups-ipp-utils libavahi-client-dev libpam0g-dev
  man-db dpkg-dev debhelper lintian
)
# The browser tests run on Node.js; a newer Node.js from elsewhere brings its own npm.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "setup: installing ${missing[*]}" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi
[ "${1:-}" = "--packages" ] && exit 0

# Line tables (-g1) are enough for stack traces and cost far less to build than full debug
# information.
build_dir=build
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
         -DQD_WERROR=ON)
if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-asan
  # clang builds the instrumented tree about twice as fast as g++ does, and a second compiler
  # sees what the first lets pass. The same objects carry the fuzzer's coverage, so that the
  # harnesses of fuzz/ are built here too (scripts/fuzz.sh --build build-asan) instead of in
  # a tree of their own.
  options=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug
           "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DQD_SANITIZE=ON -DQD_FUZZ=ON -DQD_BUILD_BENCH=OFF
           -DQD_WERROR=ON)
  if [ -f build-asan/CMakeCache.txt ] && ! grep -q 'CMAKE_CXX_COMPILER:.*clang' build-asan/CMakeCache.txt; then
    rm -rf build-asan
  fi
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { cmake -S . -B "$build_dir" -G Ninja "${options[@]}" && cmake --build "$build_dir"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "setup: the build in $build_dir failed" >&2
  exit 1
fi

# Playwright for the browser tests, from the committed lock file into the build tree (no
# browser download: the tests drive the system's Chromium).
e2e_source=tests/settings_web/e2e
e2e="$build_dir/settings_web_e2e"
if ! cmp -s "$e2e_source/package-lock.json" "$e2e/package-lock.json" ||
   [ ! -d "$e2e/node_modules/playwright-core" ]; then
  mkdir -p "$e2e"
  cp "$e2e_source/package.json" "$e2e_source/package-lock.json" "$e2e/"
  if ! (cd "$e2e" && npm ci --no-audit --no-fund --loglevel=error) >"$log" 2>&1; then
    cat "$log" >&2
    echo "setup: npm ci in $e2e failed" >&2
    exit 1
  fi
fi
