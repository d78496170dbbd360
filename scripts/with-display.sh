#!/usr/bin/env bash
# Runs a command with an X display: the current one, or a private Xvfb started for it.
# LUMIVEX_XVFB_SCREEN sets that Xvfb's screen as WIDTHxHEIGHTxDEPTH (default 1600x1200x24).
set -euo pipefail
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
screen=${LUMIVEX_XVFB_SCREEN:-1600x1200x24}
if ! [[ $screen =~ ^[0-9]+x[0-9]+x[0-9]+$ ]]; then
  echo "LUMIVEX_XVFB_SCREEN must read WIDTHxHEIGHTxDEPTH, such as 1600x1000x24: $screen" >&2
  exit 2
fi
numfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$numfile" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; rm -f "$numfile"' EXIT
for _ in $(seq 1 300); do  # 30 s at most: a loaded machine starts it slowly
  [ -s "$numfile" ] && break
  sleep 0.1
done
[ -s "$numfile" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$numfile")"
"$@"
