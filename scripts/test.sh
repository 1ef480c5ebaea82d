#!/usr/bin/env bash
# The whole test suite from a fresh Debian 12 machine: installs what it needs, then builds and runs
#   1. the Linux build and every test (api, core, tools, soak),
#   2. the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer,
#   3. the 32-bit Windows DLL and its tests under Wine (scripts/test-windows.sh), and
#   4. the 64-bit Windows DLL and its tests under 64-bit Wine (scripts/test-windows.sh x86_64).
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
  # Both Windows runs at once (each has its own build folder, Wine prefix and X display), each
  # building with half the processors; their outputs follow one another, the 32-bit run's first.
  scripts/install-deps.sh --windows --windows64
  half=$(( (jobs + 1) / 2 ))
  win_logs=$(mktemp -d)
  JOBS=$half scripts/test-windows.sh >"$win_logs/i686.log" 2>&1 &
  win32_pid=$!
  JOBS=$half scripts/test-windows.sh x86_64 >"$win_logs/x86_64.log" 2>&1 &
  win64_pid=$!
  win_status=0
  wait "$win32_pid" || win_status=1
  echo "== Windows under Wine"
  cat "$win_logs/i686.log"
  wait "$win64_pid" || win_status=1
  echo "== Windows, 64-bit, under 64-bit Wine"
  cat "$win_logs/x86_64.log"
  rm -rf "$win_logs"
  exit "$win_status"
fi
