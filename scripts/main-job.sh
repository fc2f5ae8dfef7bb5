#!/usr/bin/env bash
# Sets up and runs the main job: reads the shipped EPD file through the driver set's
# parser and writes the device description to out/device.json.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
mkdir -p out
build/bin/qd5293 epd --json > out/device.json
build/bin/qd5293 epd --sections module,default
echo "main job: device description written to out/device.json" >&2
