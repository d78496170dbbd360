#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the Linux build's (on Xvfb when there
# is no display), then the Windows build's under wine (scripts/windows/test.sh; the first run
# builds Tcl/Tk and GoogleTest for Windows into a cache, a few minutes).
#
#   bash scripts/test.sh [ctest arguments for the Linux tests]
#   LUMIVEX_WINDOWS_TESTS=0 bash scripts/test.sh     the Linux tests only
#
# Both parts always run; the last line sums them up, and the exit status is non-zero when
# either failed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
bash scripts/build.sh

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
passed=0
failed=0
status=0

# Runs one ctest command with its output also kept in a log, and adds up its closing line
# ("100% tests passed, 0 tests failed out of 153").
counted() {
  local name=$1
  shift
  local rc=0
  "$@" 2>&1 | tee "$logs/$name" || rc=${PIPESTATUS[0]}
  local line
  line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$logs/$name" | tail -n1 || true)
  if [ -n "$line" ]; then
    local bad all
    bad=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
    all=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")
    passed=$((passed + all - bad))
    failed=$((failed + bad))
  elif [ "$rc" -ne 0 ]; then
    failed=$((failed + 1))  # it stopped before testing anything (a build error, say)
  fi
  [ "$rc" -eq 0 ] || status=1
}

counted linux bash -c 'cd build && exec bash ../scripts/with-display.sh ctest --output-on-failure -j "$(nproc)" "$@"' ctest "$@"
if [ "${LUMIVEX_WINDOWS_TESTS:-1}" != 0 ]; then
  echo "== Windows build and its tests under wine"
  counted windows bash scripts/windows/test.sh
fi
echo "all: $passed passed, $failed failed"
exit $status
