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
for product in VX-Comp VX-Gate VX-PulseEq VX-BusComp VX-Exciter VX-PreAmp; do
  echo "== $product"
  "$build/tools/vsthost/vsthost" "$build/bundles/$product.bundle" --rate 48000 --block 512 \
    --demo 8 --out "$out/$product.wav"
done
echo "rendered files: $out"
