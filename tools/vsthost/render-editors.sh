#!/usr/bin/env bash
# Renders the editor pictures of the README into docs/editors/ with vsthost (built first): each
# bundle's editor, headless on a private Xvfb, after three seconds of the demo signal.
# Usage: tools/vsthost/render-editors.sh [BUILD_FOLDER]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target vsthost bundles >/dev/null
host="$build/tools/vsthost/vsthost"
out="$root/docs/editors"
mkdir -p "$out"
render() {
  local product=$1
  shift
  "$host" "$build/bundles/$product.bundle" --demo 3 --editor-png "$out/$product.png" "$@"
  echo "$out/$product.png"
}
# Parameters as the effect receives them (0..1); "Display Type" 1/3 is the first view.
render VX-Comp --set "Display Type=0.3334" --set "Threshold=0.35" --set "Ratio=0.4"
