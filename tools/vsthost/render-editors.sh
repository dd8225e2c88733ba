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
render VX-Gate --set "Display Type=0.3334" --set "Threshold=0.55" --set "Range=0.5"
render VX-PulseEq --set "Display Type=0.3334" --set "LF Boost=0.5" --set "LF Cut=0.3" --set "HF Boost=0.6" \
  --set "HF Cut=0.2" --set "HPF=0.34"
render VX-BusComp --set "Display Type=0.3334" --set "Threshold=0.3"
render VX-Exciter --set "Display Type=1" --set "Stereo Width In/Out=1" --set "Stereo Width=0.8" \
  --set "Exciter In/Out=1" --set "Exciter Clarity=0.6"
render VX-PreAmp --set "Tube Drive=0.6" --set "Output=0.45"
