#!/usr/bin/env bash
# Builds the tests of the areas given (default: gui) with ThreadSanitizer into the folder given
# and runs them (their CTest labels); VX_TSAN_TESTS, when set, runs only the tests whose names
# match that regular expression.
# Usage: [VX_TSAN_TESTS=REGEX] tools/gui-tsan.sh BUILD_FOLDER [AREA...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: tools/gui-tsan.sh BUILD_FOLDER [AREA...]}
shift
areas=("${@:-gui}")
targets=()
for area in "${areas[@]}"; do targets+=("tests_$area"); done
labels=$(IFS='|'; echo "${areas[*]}")
# Less optimisation and line tables only, as for the other sanitizer build: shorter builds.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
  -DVX_SANITIZE=thread -DVX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"
cd "$build"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}" \
  ctest -L "^($labels)\$" -R "${VX_TSAN_TESTS:-.}" --output-on-failure -j"$(nproc)"
