#!/usr/bin/env bash
# Cross-builds the Windows program and its tests (scripts/windows/build.sh), then runs them
# under wine on X (a private Xvfb when there is no display): the core tests, the child-process
# tests against a stand-in ffmpeg.exe, and the window smoke test of the portable folder.
# Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/windows/build.sh
export LUMIVEX_WIN_CACHE=${LUMIVEX_WIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lumivex-windows}
cd build-win
status=0
bash ../scripts/with-display.sh ctest --output-on-failure "$@" || status=$?
# wine keeps a server per prefix for a few seconds after the last program; end it now so
# nothing outlives the tests.
WINEPREFIX="${WINEPREFIX:-$LUMIVEX_WIN_CACHE/wineprefix}" /usr/lib/wine/wineserver -k 2>/dev/null || true
exit $status
