#!/usr/bin/env bash
# Installs the build into a fresh prefix and builds a host against it, once through
# find_package and once through pkg-config; both hosts must run.
set -euo pipefail
build=$1
source_dir=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" > /dev/null
test -L "$work/prefix/lib/libTessaroEngine.so.1" -o -L "$work/prefix/lib/x86_64-linux-gnu/libTessaroEngine.so.1" \
  -o -f "$work/prefix/lib/libTessaroEngine.so.1"

cmake -S "$source_dir/consumer" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$work/prefix" > /dev/null
cmake --build "$work/cmake" > /dev/null
"$work/cmake/consumer"

libdir=$(dirname "$(find "$work/prefix" -name tessaroengine.pc)")
export PKG_CONFIG_PATH=$libdir
c++ -std=c++20 "$source_dir/consumer/main.cpp" -o "$work/pc-consumer" $(pkg-config --cflags --libs tessaroengine)
LD_LIBRARY_PATH=$(pkg-config --variable=libdir tessaroengine) "$work/pc-consumer"
