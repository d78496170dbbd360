#!/usr/bin/env bash
# The Debian package as a user meets it: built with CPack from the build folder, checked by
# lintian, installed with apt-get, started from its menu entry's Exec line as an ordinary user
# on a private Xvfb with a video to open, closed, started again; the user's choices must then
# be in that user's configuration folder and nowhere beside the program.
#   usage: deb_install_test.sh BUILD_DIR       (root only; exits 77, skipped, otherwise)
# It refuses to run when a lumivex package is already installed, and purges its own on every
# exit.
set -euo pipefail
build=$(cd "$1" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: installing a package needs root (CI runs as root)"
  exit 77
fi
if dpkg-query -W -f='${Status}' lumivex 2>/dev/null | grep -q "ok installed"; then
  fail "a lumivex package is installed already; this test installs and purges its own"
fi

work=$(mktemp -d)
chmod 755 "$work"
user=lumivex-test-$$
pid=
xvfb=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq lumivex >/dev/null 2>&1 || true
  userdel -r "$user" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

# Built, then checked.
(cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) ||
  fail "cpack failed: $(cat "$work/cpack.log")"
deb=$(ls "$work"/deb/lumivex_*_amd64.deb)
lintian --fail-on error "$deb" 2>/dev/null || fail "lintian reports errors for $deb"
depends=$(dpkg-deb -f "$deb" Depends)
for want in ffmpeg libtk8.6 libc6; do
  [[ ", $depends," == *", $want"[\ ,]* ]] || fail "Depends lacks $want: $depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = tkdnd ] || fail "tkdnd is not recommended"

# Installed.
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 ||
  fail "apt-get install failed: $(cat "$work/apt.log")"
desktop=/usr/share/applications/app.lumivex.Lumivex.desktop
for f in /usr/bin/lumivex /usr/bin/lumivex-installed "$desktop" \
         /usr/share/metainfo/app.lumivex.Lumivex.metainfo.xml \
         /usr/share/icons/hicolor/48x48/apps/lumivex.png \
         /usr/share/icons/hicolor/scalable/apps/lumivex.svg \
         /usr/share/man/man1/lumivex.1.gz /usr/share/doc/lumivex/copyright \
         /usr/share/doc/lumivex/changelog.gz; do
  [ -f "$f" ] || fail "the package did not install $f"
done
desktop-file-validate "$desktop" || fail "the installed desktop entry does not validate"
appstreamcli validate --no-net /usr/share/metainfo/app.lumivex.Lumivex.metainfo.xml >/dev/null ||
  fail "the installed AppStream metadata does not validate"

# An ordinary user, on a display of its own.
useradd --create-home --shell /bin/bash "$user"
home=$(getent passwd "$user" | cut -d: -f6)
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 300); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
videos="$home/我的 视频"
runuser -u "$user" -- mkdir -p "$videos"
runuser -u "$user" -- touch "$videos/片段 [1].mp4"

# The menu entry's command: its Exec line, %F standing for the files to open.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ "$exec_line" = "lumivex %F" ] || fail "unexpected Exec line: $exec_line"
# as_user FILE...: starts the Exec line as the user, with its own environment.
as_user() {
  local words=() w
  for w in $exec_line; do
    if [ "$w" = %F ]; then words+=("$@"); else words+=("$w"); fi
  done
  runuser -u "$user" -- env -i HOME="$home" USER="$user" DISPLAY="$DISPLAY" LANG=C.UTF-8 \
    PATH=/usr/local/bin:/usr/bin:/bin "${words[@]}" >"$work/out.log" 2>&1 &
  pid=$!
  [ "$(runuser -u "$user" -- env PATH=/usr/local/bin:/usr/bin:/bin which lumivex)" = /usr/bin/lumivex ] ||
    fail "lumivex on the user's PATH is not /usr/bin/lumivex"
}
window() {
  local i found
  for ((i = 0; i < 1200; i++)); do
    found=$(xdotool search --onlyvisible --name '^Lumivex ' 2>/dev/null | head -n1) || true
    [ -n "$found" ] && { echo "$found"; return 0; }
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  return 1
}
close() {
  "$build/tests/x_close_window" "$1"
  for _ in $(seq 1 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "lumivex did not end after its window was closed"
  wait "$pid" || fail "lumivex ended with status $?: $(cat "$work/out.log")"
  pid=
}
settings="$home/.config/lumivex/lumivex_settings.json"
folder() { sed -n 's/^  "output_folder": "\(.*\)",$/\1/p' "$settings" 2>/dev/null; }

as_user "$videos/片段 [1].mp4"
win=$(window) || fail "no Lumivex window appeared: $(cat "$work/out.log")"
# The opened video sets the output folder beside it, and the program saves at once.
for _ in $(seq 1 600); do [[ "$(folder)" == "$videos"/?* ]] && break; sleep 0.1; done
chosen=$(folder)
[[ "$chosen" == "$videos"/?* ]] || fail "the opened video did not reach the settings: '$chosen'"
close "$win"

as_user
win=$(window) || fail "no Lumivex window on the second start: $(cat "$work/out.log")"
close "$win"
[ "$(folder)" = "$chosen" ] || fail "the output folder was not kept: '$(folder)', not '$chosen'"
[ "$(stat -c %U "$settings")" = "$user" ] || fail "the settings file does not belong to the user"
[ ! -e /usr/bin/lumivex_settings.json ] || fail "a settings file was written beside the program"
echo "installed, started twice from the menu entry as $user; settings kept in $settings"
