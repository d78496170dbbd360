#!/usr/bin/env bash
# A whole conversion run of Lumivex.exe under wine, as a user does it: a video dropped onto
# the list, the window made tall enough to show the run buttons, 开始转换 clicked. The
# ffmpeg.exe beside the program is the tests' stand-in, which writes a small file where the
# program asks for an output, so the run goes through the worker, the child processes (no
# console window, arguments quoted for Windows) and the naming on Windows paths. The default
# form is the live package: cover, clip, and the note with Windows line ends.
#   usage: run-test.sh BUILD_DIR
set -euo pipefail
build=$1
source "$(dirname "$0")/test-lib.sh"

dest="$work/便携 版/Lumivex"
install_portable "$build" "$dest"
cp "$build/tests/stand_in_ffmpeg.exe" "$dest/ffmpeg/bin/ffmpeg.exe"
videos="$work/视频 dir [1]"
mkdir -p "$videos"
touch "$videos/片段 a;\$b.mp4"
start_drag_source "$videos" "$videos/片段 a;\$b.mp4"

start_program "$dest/Lumivex.exe"
drop_until "$dest/lumivex_settings.json" output_folder "$(windows_json "$videos/动图输出")" \
  "${drag_files[@]}" 320 300 || fail "the video dropped on the list did not arrive"
xdotool windowsize "$win" 1060 1000

# The new layout can take a while under wine, and until it is there the click lands on empty
# space: click again every few seconds until the note is complete (twelve lines). While the
# run is going the button is disabled, so a second click starts nothing.
package="$videos/动图输出/片段 a;\$b_w480_fps8_d3_live"
for _ in $(seq 1 20); do
  xdotool mousemove $(window_point 748 717) click 1   # 开始转换
  for _ in $(seq 1 30); do
    [ "$(cat "$package/发布建议.txt" 2>/dev/null | wc -l)" -ge 11 ] && break 2
    sleep 0.1
  done
done
[ -f "$package/发布建议.txt" ] ||
  fail "no live package appeared; outputs: $(find "$videos" | tr '\n' ' ')"
for f in 封面.jpg 动态视频.mov; do
  [ "$(cat "$package/$f")" = "stand-in output" ] || fail "$f was not written by ffmpeg.exe"
done
grep -q $'\r$' "$package/发布建议.txt" || fail "the note lacks Windows line ends"
[ "$(grep -c -v $'\r$' "$package/发布建议.txt" || true)" -le 1 ] ||
  fail "the note mixes line ends"
echo "live package: $(ls "$package" | tr '\n' ' ')"
close_program
