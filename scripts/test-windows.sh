#!/usr/bin/env bash
# The test suite against a Windows DLL: installs the cross compiler and Wine, cross-builds, and runs
# every test program under Wine on a virtual X display of its own, in a fresh Wine prefix inside
# the build folder. Any failing program fails the script.
#   scripts/test-windows.sh          the 32-bit DLL, in build/windows
#   scripts/test-windows.sh x86_64   the 64-bit DLL, in build/windows64, under 64-bit Wine
# The two use separate build folders, prefixes and displays, so they may run at the same time.
set -euo pipefail
cd "$(dirname "$0")/.."
arch=${1:-i686}
case "$arch" in
  i686)
    deps=--windows build=build/windows winearch=win32 wine=wine label=wine what=Wine
    boot=(wineboot) ;;
  x86_64)
    # Debian's "wine" command starts the 32-bit loader whenever that is installed.
    deps=--windows64 build=build/windows64 winearch=win64 wine=/usr/lib/wine/wine64 label=wine64
    what="64-bit Wine" boot=("$wine" wineboot)
    export WINELOADER=$wine ;;
  *)
    echo "usage: $0 [i686|x86_64]" >&2
    exit 2 ;;
esac
scripts/install-deps.sh "$deps"
jobs=${JOBS:-$(nproc)}

# The tools' record table builds for Windows too (the reliability tests use it); the tool itself
# and the benchmarks need libraries packaged for Linux only.
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-$arch.cmake" \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARO_BUILD_TOOLS=ON -DTESSARO_BUILD_BENCH=OFF
cmake --build "$build" -j "$jobs"

build_abs=$(cd "$build" && pwd)
export WINEPREFIX="$build_abs/wineprefix" WINEARCH=$winearch WINEDEBUG=-all
# No Mono or Gecko installer while the prefix is made: nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="

display_file=$(mktemp)
xvfb_pid=
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -f "$display_file"
}
trap cleanup EXIT

# Xvfb takes the first free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >"$build/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$display_file" ] && break
  sleep 0.1
done
if [ ! -s "$display_file" ]; then
  echo "Xvfb did not start; see $build/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n 1 "$display_file")"

rm -rf "$WINEPREFIX"
"${boot[@]}" -i >/dev/null 2>&1
wineserver -w

# The programs run side by side in the one prefix; each one's output is shown when all are done.
# The last is the host built with the MSVC ABI against TessaroEngine.lib.
names=()
pids=()
for exe in "$build"/bin/*_tests.exe "$build"/bin/tessaro_msvc_host.exe; do
  name=$(basename "$exe" .exe)
  timeout 1800 "$wine" "$exe" >"$build/$name.wine.log" 2>&1 &
  names+=("$name")
  pids+=($!)
done
status=0
failures=()
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    status=1
    failures+=("${names[$i]}")
  fi
done
is_failure() {
  local name
  for name in "${failures[@]}"; do [ "$name" = "$1" ] && return 0; done
  return 1
}

passed=0
failed=0
for name in "${names[@]}"; do
  log="$build/$name.wine.log"
  echo "== $name.exe under $what"
  cat "$log"
  n=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p' "$log" | tail -n 1)
  f=$(sed -n 's/^\[  FAILED  \] \([0-9]*\) test.*/\1/p' "$log" | tail -n 1)
  # A program that stopped before its summary (a crash, the time limit) counts as one failure.
  if [ -z "$f" ] && is_failure "$name"; then f=1; fi
  # The MSVC host prints no GoogleTest summary: it is one test, passed when it exits with 0.
  if [ -z "$n$f" ]; then n=1; fi
  passed=$((passed + ${n:-0}))
  failed=$((failed + ${f:-0}))
done
for name in "${failures[@]}"; do
  echo "!! $name.exe failed under $what (its output: $build/$name.wine.log)" >&2
done
echo "$label: $passed passed, $failed failed"
exit "$status"
