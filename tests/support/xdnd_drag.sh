#!/usr/bin/env bash
# An X drag with the mouse: press at X0,Y0, move there in steps to X1,Y1, release.
#   xdnd_drag.sh X0 Y0 X1 Y1
# For the Windows build's window tests (scripts/windows), whose drop target runs under wine
# where nothing tells when it has answered; they drag again when a drop does not arrive. The
# Linux tests drag step by step on what their own window answers instead.
set -e
xdotool mousemove "$1" "$2"; sleep 0.3
xdotool mousedown 1; sleep 0.2
xdotool mousemove $(($1 + 8)) $(($2 + 8)); sleep 0.1
for i in 1 2 3 4 5; do
  xdotool mousemove $(($1 + ($3 - $1) * i / 5)) $(($2 + ($4 - $2) * i / 5)); sleep 0.1
done
# The target answers each position with its own message; give it time to do so before the
# release, or the source cancels the drop.
xdotool mousemove $(($3 + 2)) $(($4 + 2)); sleep 0.8
xdotool mouseup 1
