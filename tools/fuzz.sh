#!/bin/sh
# Builds the fuzz targets of the state readers with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, then runs each for a bounded time, starting from the seed corpus.
# Fails when a target finds a crash (its input is left in BUILD_DIR/fuzz/findings/).
#
# usage: tools/fuzz.sh BUILD_DIR [SECONDS_PER_TARGET]   (default 20; three targets)
set -eu

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: tools/fuzz.sh BUILD_DIR [SECONDS_PER_TARGET]" >&2
    exit 2
fi
build=$1
seconds=${2:-20}
source_dir=$(cd "$(dirname "$0")/.." && pwd)

cmake -S "$source_dir" -B "$build" \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVX_FUZZ=ON -DVX_SANITIZE=address,undefined -DVX_BUILD_TESTS=OFF -DVX_BUILD_BENCH=OFF
cmake --build "$build" -j"$(nproc)" --target fuzzers

findings="$build/fuzz/findings"
mkdir -p "$findings"
for target in host_chunk preset_file midi_map_file; do
    # New inputs go to a working folder; the seeds stay as written.
    work="$build/fuzz/work/$target"
    mkdir -p "$work"
    echo "fuzz_$target: ${seconds} s"
    "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=16384 -print_final_stats=1 -artifact_prefix="$findings/$target-" \
        "$work" "$build/fuzz/corpus/$target"
done
echo "fuzz: no crash"
