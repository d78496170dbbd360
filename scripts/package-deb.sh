#!/usr/bin/env bash
# Builds the Debian package out/debian/lumivex_<version>_amd64.deb from the build folder
# (installs what is missing and builds first, as scripts/build.sh does).
#   install it with:  sudo apt-get install ./out/debian/lumivex_*_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
bash scripts/build.sh
(cd build && cpack -G DEB -B "$PWD/../out/debian" >/dev/null)
ls out/debian/lumivex_*_amd64.deb
