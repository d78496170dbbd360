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

# start_drag_source FIRST REST...: a second program (wish with tkdnd) that offers files for
# dragging, as a file manager would. Dragging from `drag_files` offers REST..., from
# `drag_first` only FIRST (points of the screen).
drag_files=(1330 90)
drag_first=(1490 90)
start_drag_source() {
  cat >"$work/source.tcl" <<'TCL'
package require tkdnd
wm title . lumivex-drag-source
wm geometry . 320x100+1250+40
label .files -text files -background yellow
label .first -text first -background orange
pack .files .first -side left -fill both -expand 1
tkdnd::drag_source register .files DND_Files
tkdnd::drag_source register .first DND_Files
bind .files <<DragInitCmd>> {list copy DND_Files [lrange $::argv 1 end]}
bind .first <<DragInitCmd>> {list copy DND_Files [lrange $::argv 0 0]}
TCL
  local uris=() f
  for f in "$@"; do uris+=("$(uri "$f")"); done
  wish "$work/source.tcl" "${uris[@]}" >/dev/null 2>&1 &
  helpers+=($!)
  timeout 30 xdotool search --sync --name '^lumivex-drag-source$' >/dev/null ||
    fail "the drag source did not start (wish with tkdnd)"
}

# drag X0 Y0 X1 Y1: press, move in steps, release.
drag() {
  xdotool mousemove "$1" "$2"; sleep 0.3
  xdotool mousedown 1; sleep 0.2
  xdotool mousemove $(($1 + 8)) $(($2 + 8)); sleep 0.1
  for i in 1 2 3 4 5; do
    xdotool mousemove $(($1 + ($3 - $1) * i / 5)) $(($2 + ($4 - $2) * i / 5)); sleep 0.1
  done
  xdotool mousemove $(($3 + 2)) $(($4 + 2)); sleep 0.3
  xdotool mouseup 1; sleep 1
}

# window_point DX DY: a point of the program's window, from its top left corner.
window_point() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  echo $((X + $1)) $((Y + $2))
}
