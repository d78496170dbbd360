#!/usr/bin/env bash
# Drops files from another program onto Lumivex.exe under wine, as a user drags them from a
# file manager: an X drag-and-drop source (wish with tkdnd) drags file URIs, wine hands them
# to the program as the shell's dropped files. Files dropped on the list give the derived
# output folder; a folder dropped on the output field becomes the chosen one. Both are read
# back from the settings file the program writes when it is closed.
#   usage: drop-test.sh BUILD_DIR
set -euo pipefail
build=$1
source "$(dirname "$0")/test-lib.sh"

dest="$work/便携 版/Lumivex"
install_portable "$build" "$dest"
videos="$work/视频 dir [1]"
folder="$work/输出 😀 {folder}"
mkdir -p "$videos" "$folder"
touch "$videos/片段 a.mp4" "$videos/b \$x;%41.mp4"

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

# The drag source: its left half drags the two videos, its right half the folder.
cat >"$work/source.tcl" <<'TCL'
package require tkdnd
wm title . lumivex-drag-source
wm geometry . 320x100+1250+40
label .files -text files -background yellow
label .folder -text folder -background orange
pack .files .folder -side left -fill both -expand 1
tkdnd::drag_source register .files DND_Files
tkdnd::drag_source register .folder DND_Files
bind .files <<DragInitCmd>> {list copy DND_Files [lrange $::argv 1 end]}
bind .folder <<DragInitCmd>> {list copy DND_Files [lrange $::argv 0 0]}
TCL
wish "$work/source.tcl" "$(uri "$folder")" "$(uri "$videos/片段 a.mp4")" \
  "$(uri "$videos/b \$x;%41.mp4")" >/dev/null 2>&1 &
helpers+=($!)
timeout 30 xdotool search --sync --name '^lumivex-drag-source$' >/dev/null ||
  fail "the drag source did not start (wish with tkdnd)"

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

# A point of the window, from its top left corner.
window_point() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  echo $((X + $1)) $((Y + $2))
}

# The settings file's value for KEY, as written (JSON escapes kept).
setting() { grep -o "\"$1\": [^,]*" "$dest/lumivex_settings.json" | sed "s/^\"$1\": //" | tr -d '\r'; }
# The Windows name wine gives a path of this machine, JSON-escaped as the file writes it.
windows_json() { printf '"Z:%s"' "$(sed 's|/|\\\\|g' <<<"$1")"; }

start_program "$dest/Lumivex.exe"
drag 1330 90 $(window_point 320 300)   # the videos onto the list
close_program
got=$(setting output_folder)
want=$(windows_json "$videos/动图输出")
[ "$got" = "$want" ] || fail "after dropping on the list the output folder is $got, expected $want"
[ "$(setting user_set_output)" = false ] || fail "a drop on the list marked the folder as chosen"
echo "drop on the list: output folder $got"

start_program "$dest/Lumivex.exe"
drag 1490 90 $(window_point 823 82)    # the folder onto the output field
close_program
got=$(setting output_folder)
want=$(windows_json "$folder")
[ "$got" = "$want" ] || fail "after dropping on the output field it is $got, expected $want"
[ "$(setting user_set_output)" = true ] || fail "a drop on the output field did not mark it as chosen"
echo "drop on the output field: output folder $got"
