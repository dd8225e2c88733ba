#!/usr/bin/env bash
# The main job: installs the dependencies, builds the six bundles and renders a demo signal
# through each of them with the command-line host, printing input and output levels.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
"$root/tools/setup-debian.sh"
"$root/tools/build.sh" "$build"
out="$build/demo"
mkdir -p "$out"
# Settings (scaled 0..1) that make each product audibly work on the demo signal.
settings() {
  case "$1" in
    VX-Comp) args=(--set "Threshold=1") ;;                                   # -20 dB, 4:1
    VX-Gate) args=(--set "Threshold=0.9" --set "Release=0") ;;              # gate at about -15 dB
    VX-PulseEq) args=(--set "LF Boost=0.3" --set "HF Boost=0.3" --set "HPF=0.5") ;;
    VX-BusComp) args=(--set "Threshold=0.25") ;;                             # -10 dB, 4:1
    VX-Exciter) args=(--set "Stereo Width In/Out=1" --set "Stereo Width=0.6" --set "Exciter In/Out=1"
                      --set "Exciter Clarity=0.3" --set "Exciter Fullness=0.2") ;;
    VX-PreAmp) args=(--set "Tube Drive=0.6") ;;
  esac
}
for product in VX-Comp VX-Gate VX-PulseEq VX-BusComp VX-Exciter VX-PreAmp; do
  settings "$product"
  echo "== $product ${args[*]}"
  "$build/tools/vsthost/vsthost" "$build/bundles/$product.bundle" --rate 48000 --block 512 \
    --demo 8 "${args[@]}" --out "$out/$product.wav"
done
echo "rendered files: $out"
