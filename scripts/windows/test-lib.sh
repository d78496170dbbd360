# Shared by the window tests of the Windows build: installing the portable folder, starting
# Lumivex.exe under wine, finding its window and closing it as a user would.
# Source it after `set -euo pipefail`; it sets an EXIT trap that ends what it started.

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
pid=
helpers=()
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  for p in "${helpers[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# install_portable BUILD_DIR DEST: the portable folder as the package lays it out.
install_portable() {
  cmake --install "$1" --prefix "$2" >/dev/null
}

# start_program EXE: starts it and waits for its window; sets `pid` and `win` (the window's
# id). Bounded waits, not timing checks: a program that never shows a window fails here.
start_program() {
  LC_ALL=C.UTF-8 "$here/wine-run.sh" "$1" >"$work/out.log" 2>&1 &
  pid=$!
  win=$(timeout 180 xdotool search --sync --name '^Lumivex ' | head -n1) ||
    fail "no window titled 'Lumivex …' appeared; program output: $(cat "$work/out.log")"
}

# close_program: Alt+F4 on the window, then waits for the program to end with status 0.
close_program() {
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  xdotool key --window "$win" --clearmodifiers alt+F4
  for _ in $(seq 1 600); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end after the window was closed"
  wait "$pid" || fail "the program ended with status $?"
  pid=
}
