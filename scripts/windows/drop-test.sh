#!/usr/bin/env bash
# Drops files from another program onto Lumivex.exe under wine, as a user drags them from a
# file manager: an X drag-and-drop source (wish with tkdnd) drags file URIs, wine hands them
# to the program as the shell's dropped files. Files dropped on the list give the derived
# output folder; a folder dropped on the output field becomes the chosen one. Both are read
# back from the settings file, which the program saves after each drop.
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

settings="$dest/lumivex_settings.json"
start_program "$dest/Lumivex.exe"

want=$(windows_json "$videos/动图输出")
drop_until "$settings" output_folder "$want" "${drag_files[@]}" 320 300 ||
  fail "after dropping on the list the output folder is $(setting "$settings" output_folder), expected $want"
[ "$(setting "$settings" user_set_output)" = false ] || fail "a drop on the list marked the folder as chosen"
echo "drop on the list: output folder $want"

want=$(windows_json "$folder")
drop_until "$settings" output_folder "$want" "${drag_first[@]}" 823 82 ||
  fail "after dropping on the output field it is $(setting "$settings" output_folder), expected $want"
[ "$(setting "$settings" user_set_output)" = true ] || fail "a drop on the output field did not mark it as chosen"
echo "drop on the output field: output folder $want"

close_program
[ "$(setting "$settings" output_folder)" = "$want" ] || fail "closing lost the dropped folder"
