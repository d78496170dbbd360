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

start_drag_source "$folder" "$videos/片段 a.mp4" "$videos/b \$x;%41.mp4"

# The settings file's value for KEY, as written (JSON escapes kept).
setting() { grep -o "\"$1\": [^,]*" "$dest/lumivex_settings.json" | sed "s/^\"$1\": //" | tr -d '\r'; }
# The Windows name wine gives a path of this machine, JSON-escaped as the file writes it.
windows_json() { printf '"Z:%s"' "$(sed 's|/|\\\\|g' <<<"$1")"; }

start_program "$dest/Lumivex.exe"
drag "${drag_files[@]}" $(window_point 320 300)   # the videos onto the list
close_program
got=$(setting output_folder)
want=$(windows_json "$videos/动图输出")
[ "$got" = "$want" ] || fail "after dropping on the list the output folder is $got, expected $want"
[ "$(setting user_set_output)" = false ] || fail "a drop on the list marked the folder as chosen"
echo "drop on the list: output folder $got"

start_program "$dest/Lumivex.exe"
drag "${drag_first[@]}" $(window_point 823 82)   # the folder onto the output field
close_program
got=$(setting output_folder)
want=$(windows_json "$folder")
[ "$got" = "$want" ] || fail "after dropping on the output field it is $got, expected $want"
[ "$(setting user_set_output)" = true ] || fail "a drop on the output field did not mark it as chosen"
echo "drop on the output field: output folder $got"
