#!/usr/bin/env bash
# Sets up and runs the main job: prints the built-in test page through the whole driver set
# (the default printer "QD5293" with its default job settings, in a platform home of its own
# under out/), writes the printer data to out/testpage.prn, decodes them with the virtual
# printer into out/testpage/page-N.png and out/testpage/report.json, and writes the device
# description to out/device.json.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
mkdir -p out
# A platform home of the job's own, so that the user's printers and settings stay untouched
# and the default printer is the shipped driver with its default settings.
export QD5293_HOME="$PWD/out/home"
rm -rf "$QD5293_HOME" out/testpage
mkdir -p "$QD5293_HOME"
build/bin/qd5293 epd --json > out/device.json
build/bin/qd5293 print -o out/testpage.prn
build/bin/qd5293 decode out/testpage.prn -o out/testpage
echo "main job: out/testpage.prn decoded into out/testpage/ (page-N.png, report.json);" \
     "device description in out/device.json" >&2
