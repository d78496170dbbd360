#!/usr/bin/env bash
# Installs the Debian packages Lumivex needs to build, run and test, when any are missing.
set -euo pipefail

packages=(cmake g++ make pkg-config tcl8.6-dev tk8.6-dev tkdnd ffmpeg xvfb xauth xdotool
          fonts-noto-cjk nlohmann-json3-dev libgtest-dev libgmock-dev imagemagick
          libcli11-dev help2man parallel librsvg2-bin icoutils desktop-file-utils appstream
          lintian nsis)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
