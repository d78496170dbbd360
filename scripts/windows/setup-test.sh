#!/usr/bin/env bash
# The Windows setup program under wine: made with makensis from the portable folder of a
# cross build, installed silently (/S) for the current user, checked (files, Start-menu
# shortcut, "Open with" and uninstall entries), started (its window appears, and it keeps its
# settings in %APPDATA%\Lumivex), then removed silently, which must leave those settings.
#   usage: setup-test.sh BUILD_DIR
set -euo pipefail
build=$1
source "$(dirname "$0")/test-lib.sh"

export WINEPREFIX=${WINEPREFIX:-${LUMIVEX_WIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lumivex-windows}/wineprefix}
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
wine_cmd() { "$here/wine-run.sh" "$@"; }
wine_cmd cmd /c exit >/dev/null 2>&1 || true  # the prefix exists from here on
"$wineserver" -w
users=$WINEPREFIX/drive_c/users/$(id -un)
installed=$users/AppData/Local/Programs/Lumivex
roaming=$users/AppData/Roaming/Lumivex
shortcut="$users/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Lumivex.lnk"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumivex'
# Whatever an earlier run left (it would make the checks below meaningless), and at the end
# what this one made.
remove_installed() {
  [ -x "$installed/uninstall.exe" ] && { wine_cmd "$installed/uninstall.exe" /S || true; "$wineserver" -w; }
  rm -rf "$installed" "$roaming" "$shortcut"
}
remove_installed
trap 'remove_installed >/dev/null 2>&1 || true; cleanup' EXIT

install_portable "$build" "$work/Lumivex"
makensis -V1 -DSOURCE_DIR="$work/Lumivex" -DOUTDIR="$work" "$build/lumivex.nsi" ||
  fail "makensis failed"
setup=$(ls "$work"/Lumivex-*-setup.exe)
echo "setup program: $(basename "$setup"), $(stat -c %s "$setup") bytes"

wine_cmd "$setup" /S || fail "the silent install ended with status $?"
"$wineserver" -w
for f in Lumivex.exe tcl86.dll tk86.dll lib/tk8.6/tk.tcl lumivex-installed uninstall.exe; do
  [ -f "$installed/$f" ] || fail "the setup did not install $f into $installed"
done
[ -d "$installed/ffmpeg/bin" ] || fail "the setup did not make ffmpeg/bin"
if [ -f "$build/lumivex-cli.exe" ]; then
  [ -f "$installed/lumivex-cli.exe" ] || fail "the setup did not install lumivex-cli.exe"
fi
[ -f "$shortcut" ] || fail "no Start-menu shortcut at $shortcut"
query() { wine_cmd reg query "$@" 2>/dev/null | tr -d '\r'; }
query "$uninstall_key" /v DisplayName | grep -q 'Lumivex' || fail "no uninstall entry $uninstall_key"
query "$uninstall_key" /v UninstallString | grep -q 'uninstall.exe' ||
  fail "the uninstall entry names no uninstaller"
query 'HKCU\Software\Classes\.mp4\OpenWithProgids' | grep -q 'Lumivex.Video' ||
  fail "no \"Open with\" entry for .mp4"
query 'HKCU\Software\Classes\Lumivex.Video\shell\open\command' | grep -q 'Lumivex.exe" "%1"' ||
  fail "the \"Open with\" command does not hand the file to Lumivex.exe"

start_program "$installed/Lumivex.exe"
close_program
[ -s "$roaming/lumivex_settings.json" ] || fail "the installed program kept no settings in $roaming"
[ ! -e "$installed/lumivex_settings.json" ] || fail "the installed program wrote its settings beside itself"

wine_cmd "$installed/uninstall.exe" /S || fail "the silent uninstall ended with status $?"
# The uninstaller copies itself away and runs from there: wait for that copy, then for the
# files it removes.
"$wineserver" -w
for _ in $(seq 1 300); do [ -e "$installed" ] || break; sleep 0.1; done
[ ! -e "$installed" ] || fail "the uninstall left $installed: $(ls -A "$installed")"
[ ! -e "$shortcut" ] || fail "the uninstall left the shortcut"
query "$uninstall_key" | grep -q DisplayName && fail "the uninstall left its entry"
query 'HKCU\Software\Classes\.mp4\OpenWithProgids' | grep -q 'Lumivex.Video' &&
  fail "the uninstall left the \"Open with\" entry for .mp4"
[ -s "$roaming/lumivex_settings.json" ] || fail "the uninstall removed the user's settings"
echo "installed, started and removed; the settings stayed in %APPDATA%\\Lumivex"
