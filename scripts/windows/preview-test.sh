#!/usr/bin/env bash
# A trial in the preview window of Lumivex.exe under wine: a video dropped onto the list, a
# double-click on its line opens "预览 — …", Space presses the focused 试转当前设置. The
# ffmpeg.exe beside the program is the tests' stand-in: it makes the trial's files and
# decodes them to flat-coloured frames, so a point of the trial's picture must take several
# colours in turn while the result plays.
#   usage: preview-test.sh BUILD_DIR
set -euo pipefail
build=$1
source "$(dirname "$0")/test-lib.sh"

dest="$work/Lumivex"
install_portable "$build" "$dest"
cp "$build/tests/stand_in_ffmpeg.exe" "$dest/ffmpeg/bin/ffmpeg.exe"
videos="$work/视频"
mkdir -p "$videos"
touch "$videos/片段 [1].mp4"
start_drag_source "$videos" "$videos/片段 [1].mp4"

start_program "$dest/Lumivex.exe"
drop_until "$dest/lumivex_settings.json" output_folder "$(windows_json "$videos/动图输出")" \
  "${drag_files[@]}" 320 300 || fail "the video dropped on the list did not arrive"

pwin=
for _ in $(seq 1 10); do
  xdotool mousemove $(window_point 320 300) click --repeat 2 --delay 80 1
  pwin=$(visible_window '^预览 — 片段 \[1\]\.mp4$' 5) && break
done
[ -n "$pwin" ] || fail "no preview window after a double-click on the line"

# The middle of the trial's picture: the right half of the window, the picture's row.
eval "$(xdotool getwindowgeometry --shell "$pwin")"
px=$((WIDTH * 3 / 4)) py=190
colours=()
for _ in $(seq 1 20); do
  xdotool mousemove --window "$pwin" 60 60 key --window "$pwin" space
  for _ in $(seq 1 30); do
    c=$(import -window "$pwin" -crop "1x1+$px+$py" txt:- 2>/dev/null | sed -n 2p | awk '{print $3}')
    [ -n "$c" ] && [[ " ${colours[*]} " != *" $c "* ]] && colours+=("$c")
    [ ${#colours[@]} -ge 3 ] && break 2
    sleep 0.2
  done
done
# The background, then at least two frames of the stand-in's result.
[ ${#colours[@]} -ge 3 ] || fail "the trial's picture did not play; colours seen: ${colours[*]}"
echo "trial played: ${colours[*]}"
# Closing the preview while its result plays; then the program, as a user would.
xdotool mousemove --window "$pwin" 60 60 key --window "$pwin" --clearmodifiers alt+F4
for _ in $(seq 1 100); do
  xdotool search --onlyvisible --name '^预览 — ' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^预览 — ' >/dev/null 2>&1 && fail "the preview did not close"
xdotool mousemove $(window_point 320 300)
close_program
