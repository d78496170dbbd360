#!/usr/bin/env bash
# Installs the portable Windows folder from a cross build into a path with blanks and CJK,
# starts Lumivex.exe under wine on the current X display, waits for its window titled
# "Lumivex …", closes it as a user would (Alt+F4), and checks that the program ended and left
# its settings file beside itself with CR LF line ends.
#   usage: smoke-test.sh BUILD_DIR
set -euo pipefail
build=$1
source "$(dirname "$0")/test-lib.sh"

dest="$work/便携 版/Lumivex"
install_portable "$build" "$dest"
for f in Lumivex.exe tcl86.dll tk86.dll lib/tcl8.6/init.tcl lib/tk8.6/tk.tcl; do
  [ -f "$dest/$f" ] || fail "portable folder lacks $f"
done
[ -d "$dest/ffmpeg/bin" ] || fail "portable folder lacks ffmpeg/bin"
[ -z "$(ls -A "$dest/ffmpeg/bin")" ] || fail "ffmpeg/bin is not empty"
[ ! -e "$dest/lumivex_settings.json" ] || fail "settings file present before the first start"
# Its manifest: the themed look (common controls 6), long file names where the system allows
# them, sharp text on scaled screens, and no claim of DPI awareness, which Tk cannot keep.
for want in Microsoft.Windows.Common-Controls 'longPathAware>true' 'gdiScaling'; do
  grep -aq "$want" "$dest/Lumivex.exe" || fail "Lumivex.exe carries no manifest with $want"
done
! grep -aqi 'dpiAware' "$dest/Lumivex.exe" || fail "Lumivex.exe declares DPI awareness"

start_program "$dest/Lumivex.exe"
title=$(xdotool getwindowname "$win")
echo "window: $title"
case "$title" in "Lumivex "?*) ;; *) fail "unexpected title '$title'" ;; esac
close_program

settings="$dest/lumivex_settings.json"
[ -s "$settings" ] || fail "no settings file beside the program"
# A first start writes the defaults, with Windows line ends and no line end after the brace.
expected=$(printf '%s\r\n' '{' \
  '  "output_mode": "抖音实况素材",' '  "compression_mode": "标准",' '  "gif_width": "480",' \
  '  "gif_fps": "8",' '  "gif_colors": "96",' '  "gif_duration_mode": "前3秒",' \
  '  "custom_start": "0",' '  "custom_duration": "5",' '  "open_folder_after": false,' \
  '  "include_params_in_name": true,' '  "output_folder": "",' '  "user_set_output": false'; printf '}')
if [ "$(cat "$settings"; echo .)" != "$expected." ]; then
  echo "settings file, as written:" >&2
  od -c "$settings" | head -n 20 >&2
  fail "the settings file is not the defaults with CR LF line ends"
fi
echo "settings file: the defaults, CR LF line ends"
