#!/usr/bin/env bash
# Installs the Windows cross toolchain (mingw-w64), wine and the tools that fetch Debian source
# packages, and enables deb-src entries for this machine's own Debian suites, when missing.
set -euo pipefail

packages=(g++-mingw-w64-x86-64-posix mingw-w64-tools wine64 dpkg-dev make cmake xvfb xauth
          xdotool zip)

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive

# deb-src: one generated file mirrors every enabled "deb" entry whose suite is this release
# (bookworm, bookworm-updates, bookworm-security ...). Third-party suites are left alone.
src_list=/etc/apt/sources.list.d/lumivex-deb-src.sources
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
if [ -n "$codename" ] && [ ! -e "$src_list" ]; then
  entries=$(
    {
      # deb822 files: copy stanzas of type deb as deb-src
      for f in /etc/apt/sources.list.d/*.sources; do
        [ -e "$f" ] && [ "$f" != "$src_list" ] || continue
        awk -v code="$codename" '
          function flush() {
            if (types ~ /(^|[ \t])deb([ \t]|$)/ && uris != "" && suites != "" && enabled !~ /^[Nn]o/) {
              n = split(suites, s, /[ \t]+/); keep = ""
              for (i = 1; i <= n; i++) if (s[i] == code || index(s[i], code "-") == 1) keep = keep " " s[i]
              if (keep != "") {
                print "Types: deb-src"; print "URIs:" uris; print "Suites:" keep
                print "Components:" comps
                if (signed != "") print "Signed-By:" signed
                print ""
              }
            }
            types = uris = suites = comps = signed = enabled = ""
          }
          /^[ \t]*#/ { next }
          /^[ \t]*$/ { flush(); next }
          /^Types:/ { sub(/^Types:[ \t]*/, ""); types = $0; next }
          /^URIs:/ { sub(/^URIs:/, ""); uris = $0; next }
          /^Suites:/ { sub(/^Suites:[ \t]*/, ""); suites = $0; next }
          /^Components:/ { sub(/^Components:/, ""); comps = $0; next }
          /^Signed-By:/ { sub(/^Signed-By:/, ""); signed = $0; next }
          /^Enabled:/ { sub(/^Enabled:[ \t]*/, ""); enabled = $0; next }
          END { flush() }' "$f"
      done
      # one-line format: "deb [opts] URI SUITE COMPONENTS..."
      for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -e "$f" ] || continue
        awk -v code="$codename" '
          $1 == "deb" {
            i = 2; opts = ""
            if ($2 ~ /^\[/) { while (i <= NF && $i !~ /\]$/) { opts = opts " " $i; i++ } opts = opts " " $i; i++ }
            uri = $i; suite = $(i + 1); comps = ""
            for (j = i + 2; j <= NF; j++) comps = comps " " $j
            if (suite == code || index(suite, code "-") == 1) {
              signed = ""
              if (match(opts, /signed-by=[^] ]+/)) signed = " " substr(opts, RSTART + 10, RLENGTH - 10)
              print "Types: deb-src"; print "URIs: " uri; print "Suites: " suite
              print "Components:" comps
              if (signed != "") print "Signed-By:" signed
              print ""
            }
          }' "$f"
      done
    }
  )
  if [ -n "$entries" ]; then
    echo "Enabling Debian source packages in $src_list"
    printf '%s\n' "$entries" | "${sudo_cmd[@]}" tee "$src_list" >/dev/null
    need_update=1
  fi
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ] || [ -n "${need_update:-}" ]; then
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi
