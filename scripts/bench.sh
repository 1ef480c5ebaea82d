#!/usr/bin/env bash
# The benchmarks: builds the release and runs every benchmark, then prints each time as a ratio
# to the bare-GL floor measured in the same run. Arguments go to Google Benchmark, for example
#   scripts/bench.sh --benchmark_filter=invert --benchmark_repetitions=3
# The full results are also written to build/release/bench.json.
#   JOBS=N scripts/bench.sh   builds with N parallel jobs (default: every processor)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=build/release
jobs=${JOBS:-$(nproc)}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$jobs" --target tessaro_bench tessaro-fx

echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs), $(nproc) processors," \
     "load $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/tools/tessaro-fx" info | grep -E '^GL (renderer|version)'
"$build/bench/tessaro_bench" --benchmark_out="$build/bench.json" --benchmark_out_format=json "$@"
