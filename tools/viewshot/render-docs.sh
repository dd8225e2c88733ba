#!/usr/bin/env bash
# Renders the analysis view pictures of the README into docs/views/ with viewshot (built first).
# Usage: tools/viewshot/render-docs.sh [BUILD_FOLDER]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target viewshot >/dev/null
shot="$build/tools/viewshot/viewshot"
out="$root/docs/views"
mkdir -p "$out"
render() {
  local name=$1
  shift
  "$shot" --scale 3 --signal demo --seconds 4 --out "$out/$name.png" "$@"
  echo "$out/$name.png"
}
render comp-dynamics --product VX-Comp --view dynamics --set "Input=6" --set "Threshold=-20" --set "Ratio=4"
render gate-dynamics --product VX-Gate --view dynamics --set "Threshold=3" --set "Range=30" --set "Mode=1"
render pulseeq-eq --product VX-PulseEq --view eq --set "LF Boost=5" --set "LF Cut=3" --set "HF Boost=6" \
  --set "HF Cut=2" --set "HPF=2"
render exciter-eq --product VX-Exciter --view eq --set "Exciter In/Out=1" --set "Exciter Clarity=7" \
  --set "Exciter Fullness=5"
render comp-spectrum --product VX-Comp --view spectrum --set "Threshold=-20"
render buscomp-bands --product VX-BusComp --view bands --set "Threshold=-10"
render exciter-goniometer --product VX-Exciter --view goniometer --set "Input=6" --set "Stereo Width In/Out=1" \
  --set "Stereo Width=170" --set "Exciter In/Out=1" --set "Exciter Clarity=4"
