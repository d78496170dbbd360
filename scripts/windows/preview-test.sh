#!/usr/bin/env bash
# A trial in the preview window of Lumivex.exe under wine: a video dropped onto the list, a
# double-click on its line opens "预览 — …", Space presses the focused 试转当前设置. The
# ffmpeg.exe beside the program is the tests' stand-in: it makes the trial's files and
# decodes them to flat-coloured frames, so a point of the trial's picture must take several
# colours in turn while the result plays.
# Three starts of the program: the preview closed while its result plays, then the program;
# the program closed while a trial plays; the program closed while a trial is being made (the
# stand-in holds its conversion until a file appears, which never does). Each time the
# program must end, and the trial's temporary folder must be gone with it.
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
# Where wine keeps the temporary folders of Windows programs.
prefix=${WINEPREFIX:-${LUMIVEX_WIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lumivex-windows}/wineprefix}
trial_folders() { find "$prefix/drive_c/users" -maxdepth 6 -name 'lumivex-trial-*' 2>/dev/null | sort; }
win_path() { printf 'Z:%s' "${1//\//\\}"; }

# Starts the program with an empty list, drops the video on it and opens its preview;
# sets `pwin`.
open_preview() {
  rm -f "$dest/lumivex_settings.json"
  start_program "$dest/Lumivex.exe"
  drop_until "$dest/lumivex_settings.json" output_folder "$(windows_json "$videos/动图输出")" \
    "${drag_files[@]}" 320 300 || fail "the video dropped on the list did not arrive"
  pwin=
  for _ in $(seq 1 10); do
    xdotool mousemove $(window_point 320 300) click --repeat 2 --delay 80 1
    pwin=$(visible_window '^预览 — 片段 \[1\]\.mp4$' 5) && break
  done
  [ -n "$pwin" ] || fail "no preview window after a double-click on the line"
}

# Starts a trial and waits until its result plays.
play_trial() {
  # The middle of the trial's picture: the right half of the window, the picture's row.
  eval "$(xdotool getwindowgeometry --shell "$pwin")"
  local px=$((WIDTH * 3 / 4)) py=190 colours=() c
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
}

# Closes the program with the preview open, as a user would: a click on the main window's
# log (below the preview, which wine places over the main window's top), then Alt+F4. Wine
# hands keys to its active window, and without the click that is the preview.
close_main_window() {
  xdotool mousemove $(window_point 320 640) click 1
  close_program
}

# The trial folders that appeared since `before` was taken.
new_trial_folders() { comm -13 <(printf '%s\n' "$before") <(trial_folders); }

# 1. Closing the preview while its result plays; then the program, as a user would.
before=$(trial_folders)
open_preview
play_trial
[ -n "$(new_trial_folders)" ] || fail "no trial folder in wine's temporary folder"
xdotool mousemove --window "$pwin" 60 60 key --window "$pwin" --clearmodifiers alt+F4
for _ in $(seq 1 100); do
  xdotool search --onlyvisible --name '^预览 — ' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^预览 — ' >/dev/null 2>&1 && fail "the preview did not close"
xdotool mousemove $(window_point 320 300)
close_program
[ -z "$(new_trial_folders)" ] || fail "trial folders left: $(new_trial_folders)"

# 2. Closing the program while the preview is open and its trial plays.
open_preview
play_trial
started=$SECONDS
close_main_window
echo "closed while playing: ended in $((SECONDS - started)) s"
[ -z "$(new_trial_folders)" ] || fail "trial folders left: $(new_trial_folders)"

# 3. Closing the program while the trial's conversion runs: the stand-in reports it in the
# log, then waits for the gate.
export LUMIVEX_STAND_IN_LOG=$(win_path "$work/conversions.log")
export LUMIVEX_STAND_IN_GATE=$(win_path "$work/never")
open_preview
for _ in $(seq 1 20); do
  xdotool mousemove --window "$pwin" 60 60 key --window "$pwin" space
  for _ in $(seq 1 30); do
    [ -s "$work/conversions.log" ] && break 2
    sleep 0.1
  done
done
[ -s "$work/conversions.log" ] || fail "the trial's conversion did not start"
[ -n "$(new_trial_folders)" ] || fail "no trial folder while the trial is made"
started=$SECONDS
close_main_window
echo "closed while converting: ended in $((SECONDS - started)) s"
[ -z "$(new_trial_folders)" ] || fail "trial folders left: $(new_trial_folders)"
# The trial's ffmpeg.exe was ended with the program: wine lets it go a moment later, well
# before the stand-in would give up waiting for the gate on its own.
for _ in $(seq 1 100); do
  pgrep -f "$dest/ffmpeg/bin/ffmpeg.exe" >/dev/null || break
  sleep 0.1
done
pgrep -f "$dest/ffmpeg/bin/ffmpeg.exe" >/dev/null && fail "the trial's ffmpeg.exe still runs"
true
