#!/usr/bin/env bash
# Builds the GUI tests with ThreadSanitizer into the folder given and runs them (CTest label gui).
# Usage: tools/gui-tsan.sh BUILD_FOLDER
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: tools/gui-tsan.sh BUILD_FOLDER}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_SANITIZE=thread -DVX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target tests_gui
cd "$build"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}" \
  ctest -L gui --output-on-failure -j"$(nproc)"
