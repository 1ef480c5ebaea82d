#!/usr/bin/env bash
# From a fresh Debian 12 machine to a picture: installs what the build needs, builds the release,
# runs tessaro-fx on the project's sample picture and prints where the results are.
#   JOBS=N scripts/demo.sh   builds with N parallel jobs (default: every processor)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=build/demo
jobs=${JOBS:-$(nproc)}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$jobs" --target tessaro-fx tessaro-fx-sample

fx="$build/tools/tessaro-fx"
out="$build/demo"
mkdir -p "$out"
"$fx" info
"$fx" apply brightcontr --set dblContrast=0.5 --set dblBrightness=0.05 \
      --then invert "$build/sample.png" "$out/sample-fx.png"
"$fx" gallery "$build/sample.png" "$out/gallery.png"
echo
echo "sample picture: $(realpath "$build/sample.png")"
echo "result:         $(realpath "$out/sample-fx.png")"
echo "every effect:   $(realpath "$out/gallery.png")"
