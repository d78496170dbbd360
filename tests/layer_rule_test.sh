#!/usr/bin/env bash
# The include rule holds for the tree, and the check catches an upward include and the
# terminal program reaching into the window's layers in a small fixture tree, naming the
# file and the line.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check="$here/../scripts/check-layers.sh"

bash "$check" "$here/../src" || { echo "FAIL: the source tree breaks the layer order"; exit 1; }

out=$(bash "$check" "$here/data/layers_upward/src")
status=$?
expected="cli/cli_run.cpp:3: cli may not include app/app.h
convert/naming.cpp:4: convert may not include ui/main_window.h"
if [ "$status" -ne 1 ] || [ "$out" != "$expected" ]; then
  echo "FAIL: expected status 1 and '$expected', got status $status and:"
  echo "$out"
  exit 1
fi
echo "layer rule: the tree follows it, and an upward include is caught"
