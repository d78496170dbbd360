#!/usr/bin/env bash
# Builds what the Windows program links against, from Debian's own source packages, with the
# mingw-w64 cross compiler: Tcl/Tk 8.6 (their win/ folders) and GoogleTest. Everything goes into
# a cache folder outside the repository and is reused on the next run.
#
#   LUMIVEX_WIN_CACHE   the cache folder (default: ~/.cache/lumivex-windows)
#   LUMIVEX_JOBS        parallel jobs for make (default: 2)
#
# Prints nothing but progress; the prefixes are $cache/tcltk and $cache/googletest.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cache=${LUMIVEX_WIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lumivex-windows}
jobs=${LUMIVEX_JOBS:-2}
host=x86_64-w64-mingw32
mkdir -p "$cache/src" "$cache/build"

# Bump when the build steps below change, so that cached builds are made again.
recipe=1
toolchain_id() { echo "recipe $recipe, $("$host-gcc-posix" --version | head -n1)"; }

# Fetches a Debian source package (without Debian's patches, which are for Linux builds) and
# prints the folder it unpacked to.
fetch_source() {
  local package=$1
  local dsc
  dsc=$(ls "$cache/src/${package}"_*.dsc 2>/dev/null | head -n1 || true)
  if [ -z "$dsc" ]; then
    (cd "$cache/src" && apt-get source --download-only -qq "$package" >/dev/null 2>&1) ||
      { echo "apt-get source $package failed (are deb-src entries enabled?)" >&2; return 1; }
    dsc=$(ls "$cache/src/${package}"_*.dsc | head -n1)
  fi
  local dir="$cache/build/$(basename "$dsc" .dsc)"
  if [ ! -d "$dir" ]; then
    rm -rf "$dir.tmp"
    # apt checked the files against the signed archive index; dpkg-source's own signature
    # check needs keys this machine lacks, so its warnings go to a log.
    dpkg-source --skip-patches -x "$dsc" "$dir.tmp" >"$dir.log" 2>&1 ||
      { cat "$dir.log" >&2; return 1; }
    mv "$dir.tmp" "$dir"
  fi
  echo "$dir"
}

# ---- Tcl/Tk --------------------------------------------------------------------------------
tcltk=$cache/tcltk
tcltk_key="tcl8.6 tk8.6, $(toolchain_id)"
if [ "$(cat "$tcltk/.built" 2>/dev/null)" != "$tcltk_key" ]; then
  echo "Building Tcl/Tk for Windows into $tcltk"
  rm -rf "$tcltk"
  tcl_src=$(fetch_source tcl8.6)
  tk_src=$(fetch_source tk8.6)
  tcl_build=$cache/build/tcl-win
  tk_build=$cache/build/tk-win
  rm -rf "$tcl_build" "$tk_build"
  mkdir -p "$tcl_build" "$tk_build"
  (
    cd "$tcl_build"
    "$tcl_src/win/configure" --host=$host --enable-64bit --enable-threads --prefix="$tcltk" \
      >configure.log 2>&1 || { tail -n 30 configure.log >&2; exit 1; }
    # zlib goes into tcl86.dll from its sources instead of the prebuilt zlib1.dll beside them.
    sed -i -e 's|^\(TCL_OBJS[[:space:]]*=.*\)|\1 ${ZLIB_OBJS}|' \
           -e 's|^ZLIB_DLL_FILE[[:space:]]*=.*|ZLIB_DLL_FILE =|' \
           -e "s|^\(LIBS[[:space:]]*=.*\)\$(shell \$(CYGPATH) '[^']*libz[^']*')|\1|" Makefile
    make -j"$jobs" binaries libraries >make.log 2>&1 || { tail -n 30 make.log >&2; exit 1; }
    make install-binaries install-libraries >install.log 2>&1 || { tail -n 30 install.log >&2; exit 1; }
  )
  (
    cd "$tk_build"
    "$tk_src/win/configure" --host=$host --enable-64bit --enable-threads --prefix="$tcltk" \
      --with-tcl="$tcl_build" >configure.log 2>&1 || { tail -n 30 configure.log >&2; exit 1; }
    make -j"$jobs" binaries libraries >make.log 2>&1 || { tail -n 30 make.log >&2; exit 1; }
    make install-binaries install-libraries >install.log 2>&1 || { tail -n 30 install.log >&2; exit 1; }
  )
  echo "$tcltk_key" >"$tcltk/.built"
fi

# ---- GoogleTest ----------------------------------------------------------------------------
gtest=$cache/googletest
gtest_key="googletest, $(toolchain_id)"
if [ "$(cat "$gtest/.built" 2>/dev/null)" != "$gtest_key" ]; then
  echo "Building GoogleTest for Windows into $gtest"
  rm -rf "$gtest"
  gtest_src=$(fetch_source googletest)
  gtest_build=$cache/build/googletest-win
  rm -rf "$gtest_build"
  cmake -S "$gtest_src" -B "$gtest_build" -DCMAKE_TOOLCHAIN_FILE="$here/../../cmake/toolchain-mingw64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest" -Dgtest_disable_pthreads=OFF \
    >"$cache/build/googletest-configure.log" 2>&1 ||
    { tail -n 30 "$cache/build/googletest-configure.log" >&2; exit 1; }
  cmake --build "$gtest_build" -j"$jobs" >"$cache/build/googletest-make.log" 2>&1 ||
    { tail -n 30 "$cache/build/googletest-make.log" >&2; exit 1; }
  cmake --install "$gtest_build" >/dev/null
  echo "$gtest_key" >"$gtest/.built"
fi
