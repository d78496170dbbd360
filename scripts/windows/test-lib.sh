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

# visible_window NAME_PATTERN SECONDS: prints the first shown window whose name matches,
# waiting for it. xdotool fails outright when a window it looks at goes away meanwhile (wine
# makes and drops windows while starting), so each look is simply tried again.
visible_window() {
  local found= i
  for ((i = 0; i < $2 * 10; i++)); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1) || true
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}

# start_program EXE: starts it and waits for its window to be shown; sets `pid` and `win`
# (the window's id). The window is titled before it is built and shown once it is complete,
# so waiting for it to be visible means the program is ready for input. Bounded waits, not
# timing checks: a program that never shows a window fails here.
start_program() {
  LC_ALL=C.UTF-8 "$here/wine-run.sh" "$1" >"$work/out.log" 2>&1 &
  pid=$!
  win=$(visible_window '^Lumivex ' 180) ||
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

# file:// URIs with every byte outside the unreserved set escaped.
uri() {
  local LC_ALL=C s=$1 out= c i
  for ((i = 0; i < ${#s}; i++)); do
    c=${s:i:1}
    case "$c" in
      [A-Za-z0-9/._~-]) out+=$c ;;
      *) out+=$(printf '%%%02X' "'$c") ;;
    esac
  done
  echo "file://$out"
}

# start_drag_source FIRST REST...: a second program that offers files for dragging, as a
# file manager would. Dragging from `drag_files` offers REST..., from `drag_first` only FIRST
# (points of the screen).
support=$here/../../tests/support
drag_files=(1330 90)
drag_first=(1490 90)
start_drag_source() {
  local uris=() f
  for f in "$@"; do uris+=("$(uri "$f")"); done
  wish "$support/drag_source.tcl" "${uris[@]}" >/dev/null 2>&1 &
  helpers+=($!)
  visible_window '^lumivex-drag-source$' 30 >/dev/null ||
    fail "the drag source did not start (wish with tkdnd)"
}

# drag X0 Y0 X1 Y1: press, move in steps, release; then a moment for the drop to arrive.
drag() {
  bash "$support/xdnd_drag.sh" "$@"
  sleep 1
}

# window_point DX DY: a point of the program's window, from its top left corner.
window_point() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  echo $((X + $1)) $((Y + $2))
}

# setting FILE KEY: the settings file's value for KEY, as written (JSON escapes kept).
setting() { { tr -d '\r' <"$1"; } 2>/dev/null | sed -n "s/^  \"$2\": \(.*\)\$/\1/p" | sed 's/,$//'; }

# windows_json PATH: the Windows name wine gives a path of this machine, JSON-escaped as the
# settings file writes it.
windows_json() { printf '"Z:%s"' "$(sed 's|/|\\\\|g' <<<"$1")"; }

# drop_until SETTINGS KEY VALUE FROM_X FROM_Y TO_DX TO_DY: drags from a point of the screen
# onto a point of the program's window until the settings file, which the program saves after
# each drop, says KEY is VALUE. Under load wine may answer the drag too late and the source
# then cancels it; a user would simply drag again, and so does this (three times at most).
drop_until() {
  local attempt i
  for attempt in 1 2 3; do
    drag "$4" "$5" $(window_point "$6" "$7")
    for ((i = 0; i < 50; i++)); do
      [ "$(setting "$1" "$2")" = "$3" ] && return 0
      sleep 0.1
    done
  done
  return 1
}
