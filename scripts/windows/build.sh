#!/usr/bin/env bash
# Cross-builds the Windows program on Debian and lays out the portable folder:
#   build-win/                          the cross build (Lumivex.exe, lumivex-cli.exe, core_tests.exe)
#   out/windows/Lumivex/                the portable folder
#   out/windows/Lumivex-windows-x64.zip the same folder zipped
#   out/windows/Lumivex-<version>-setup.exe  the setup program (NSIS) that installs it
# Installs what is missing first (mingw-w64, wine, Debian source packages) and builds Tcl/Tk
# and GoogleTest for Windows into a cache outside the repository on the first run.
# Extra arguments go to the configure step (e.g. -DLUMIVEX_PUBLISHER_URL=...).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
cache=${LUMIVEX_WIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lumivex-windows}
export LUMIVEX_WIN_CACHE=$cache
jobs=${LUMIVEX_JOBS:-2}

bash scripts/setup-debian.sh
bash scripts/windows/setup-debian.sh
bash scripts/windows/build-deps.sh

# The JSON library is header-only: its own folder of headers, without the rest of /usr/include.
mkdir -p "$cache/json/include"
ln -sfn /usr/include/nlohmann "$cache/json/include/nlohmann"

cmake -S . -B build-win \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DLUMIVEX_TCLTK_PREFIX="$cache/tcltk" \
  -DLUMIVEX_JSON_INCLUDE_DIR="$cache/json/include" \
  -DGTest_DIR="$cache/googletest/lib/cmake/GTest" \
  -DLUMIVEX_BUILD_BENCH=OFF \
  "$@" >/dev/null
cmake --build build-win -j "$jobs"

dist=out/windows
rm -rf "$dist/Lumivex" "$dist/Lumivex-windows-x64.zip" "$dist"/Lumivex-*-setup.exe
cmake --install build-win --prefix "$dist/Lumivex" >/dev/null
# The terminal program, a console program beside the window's.
cp build-win/lumivex-cli.exe "$dist/Lumivex/"
(cd "$dist" && zip -qr Lumivex-windows-x64.zip Lumivex)
makensis -V2 -DSOURCE_DIR="$root/$dist/Lumivex" -DOUTDIR="$root/$dist" build-win/lumivex.nsi
echo "Portable folder: $dist/Lumivex  (zipped: $dist/Lumivex-windows-x64.zip)"
echo "Setup program: $(ls "$dist"/Lumivex-*-setup.exe)"
