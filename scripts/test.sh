#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (on Xvfb when there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
bash scripts/build.sh
cd build
bash ../scripts/with-display.sh ctest --output-on-failure -j "$(nproc)" "$@"
