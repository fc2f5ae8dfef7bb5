#!/usr/bin/env bash
# Builds the Debian packages of the driver set into build/packages/: qd5293-driver (the
# modules, their data and the platform library), qd5293-tools, printer-driver-qd5293 (the
# CUPS filter and PPD) and qd5293-printer-app (with its systemd service). Installs the build
# dependencies that debian/control names when some are missing (with sudo when not root),
# builds in build/deb/ (kept, so that a second run only builds what changed) and checks the
# packages with lintian, which fails the script on any error or warning.
# Usage: scripts/package.sh [--no-lintian]
set -euo pipefail
cd "$(dirname "$0")/.."
lintian=1
[ "${1:-}" = "--no-lintian" ] && lintian=0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
tools=(dpkg-dev debhelper)
((lintian)) && tools+=(lintian)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})) || ! dpkg-checkbuilddeps >/dev/null 2>&1; then
  echo "package: installing the build dependencies" >&2
  $sudo apt-get update -qq
  ((${#missing[@]})) && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq \
    --no-install-recommends "${missing[@]}" >/dev/null
  DEBIAN_FRONTEND=noninteractive $sudo apt-get build-dep -y -qq --no-install-recommends ./ \
    >/dev/null
fi

out=build/packages
mkdir -p "$out"
rm -f "$out"/*.deb "$out"/*.changes "$out"/*.buildinfo
version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
options=${DEB_BUILD_OPTIONS:-}
[[ $options == *parallel=* ]] || options="parallel=${QD_PACKAGE_JOBS:-$(nproc)} $options"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# -nc: the build tree of the last run is kept and reused; without the stamp of the last build
# dh configures and builds again, which only compiles what changed.
rm -f debian/debhelper-build-stamp
if ! QD_PACKAGE_DIR="$out" DEB_BUILD_OPTIONS="$options" \
     dpkg-buildpackage -b -nc --no-sign \
       --buildinfo-file="$out/qd5293_${version}_${arch}.buildinfo" \
       --changes-file="$out/qd5293_${version}_${arch}.changes" \
       --buildinfo-option=-u"$out" --changes-option=-u"$out" >"$log" 2>&1; then
  cat "$log" >&2
  echo "package: dpkg-buildpackage failed" >&2
  exit 1
fi
ls -1 "$out"/*.deb
if ((lintian)); then
  lintian --fail-on error,warning "$out"/*.deb
fi
