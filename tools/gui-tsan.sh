#!/usr/bin/env bash
# Builds the tests of the areas given (default: gui) with ThreadSanitizer into the folder given
# and runs them (their CTest labels).
# Usage: tools/gui-tsan.sh BUILD_FOLDER [AREA...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: tools/gui-tsan.sh BUILD_FOLDER [AREA...]}
shift
areas=("${@:-gui}")
targets=()
for area in "${areas[@]}"; do targets+=("tests_$area"); done
labels=$(IFS='|'; echo "${areas[*]}")
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_SANITIZE=thread -DVX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"
cd "$build"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}" \
  ctest -L "^($labels)\$" --output-on-failure -j"$(nproc)"
