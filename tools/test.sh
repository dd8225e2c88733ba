#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
"$root/tools/setup-debian.sh"
"$root/tools/build.sh" "$build" "$@"
cd "$build"
ctest --output-on-failure -j"$(nproc)"
