#!/usr/bin/env bash
# Runs a Windows program under wine in a private prefix (created on first use), quietly.
#   LUMIVEX_WIN_CACHE   holds the prefix (default: ~/.cache/lumivex-windows)
#   WINEPATH            extra folders searched for DLLs (e.g. the Tcl/Tk bin folder)
set -euo pipefail
cache=${LUMIVEX_WIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lumivex-windows}
export WINEPREFIX=${WINEPREFIX:-$cache/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installers: the programs here need neither.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)

mkdir -p "$cache"
if [ ! -e "$WINEPREFIX/.ready" ]; then
  # Parallel tests may arrive here together: one of them creates the prefix.
  exec 9>"$cache/wineprefix.lock"
  flock 9
  if [ ! -e "$WINEPREFIX/.ready" ]; then
    "$wine" wineboot --init >/dev/null 2>&1 || true
    "$(dirname "$wine")/wineserver" -w 2>/dev/null || wineserver -w 2>/dev/null || true
    touch "$WINEPREFIX/.ready"
  fi
  exec 9>&-
fi
exec "$wine" "$@"
