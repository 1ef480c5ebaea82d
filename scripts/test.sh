#!/usr/bin/env bash
# The whole test suite from a fresh Debian 12 machine: installs what it needs, then builds and runs
#   1. the Linux build and every test (api, core, tools, soak),
#   2. the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer,
#   3. the 32-bit Windows DLL and its tests under Wine (scripts/test-windows.sh).
# Any failure fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/install-deps.sh
jobs=$(nproc)

echo "== Linux"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"

echo "== Linux, sanitizers"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSARO_SANITIZE=ON -DTESSARO_BUILD_BENCH=OFF
cmake --build build/asan -j "$jobs"
# Mesa's shader cache is off (its thread also unsettles LeakSanitizer) and llvmpipe renders on the
# calling thread. LeakSanitizer's own tracer still crashes now and then inside the driver's
# threads, so the leak check runs only when asked for: TESSARO_LEAK_CHECK=1 scripts/test.sh.
MESA_SHADER_CACHE_DISABLE=true LP_NUM_THREADS=0 \
ASAN_OPTIONS=detect_leaks=${TESSARO_LEAK_CHECK:-0}:abort_on_error=1 \
LSAN_OPTIONS=suppressions=$root/tests/sanitizer/lsan.supp \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan --output-on-failure -j "$jobs"

if [ -x scripts/test-windows.sh ]; then
  echo "== Windows under Wine"
  scripts/test-windows.sh
fi
