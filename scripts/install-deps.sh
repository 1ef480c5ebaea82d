#!/usr/bin/env bash
# Installs what the build, the tests and the tools need on Debian 12.
#   scripts/install-deps.sh            Linux build, tests, tool and benchmarks
#   scripts/install-deps.sh --windows    also the 32-bit mingw-w64 cross compiler, Wine and Xvfb
#   scripts/install-deps.sh --windows64  also the 64-bit mingw-w64 cross compiler, Wine and Xvfb
# (both options may be given).
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config
          libepoxy-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libglu1-mesa-dev
          googletest libgtest-dev libbenchmark-dev libpng-dev libcli11-dev
          frei0r-plugins-dev ffmpeg
          # Real frei0r hosts the tests drive: GStreamer's frei0r elements and MLT's melt.
          gstreamer1.0-tools gstreamer1.0-plugins-base gstreamer1.0-plugins-bad melt libmlt7
          # The Python module: the system interpreter's pybind11 and NumPy.
          python3-dev python3-pybind11 python3-numpy)
windows=0
windows64=0
for arg in "$@"; do
  [ "$arg" = "--windows" ] && windows=1
  [ "$arg" = "--windows64" ] && windows64=1
done

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "$windows" = 1 ]; then
  if ! dpkg --print-foreign-architectures | grep -q i386; then
    "${sudo_cmd[@]}" dpkg --add-architecture i386
    missing+=(wine32:i386)
  fi
  # Wine renders through the 32-bit Mesa of the host: its GL libraries come with it.
  # clang-cl, lld-link and the LLVM tools build and check the DLL's MSVC side.
  for p in g++-mingw-w64-i686 wine wine32:i386 xvfb libgl1:i386 libglx-mesa0:i386 libgl1-mesa-dri:i386 \
           clang-tools-14 lld-14 llvm-14; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
fi
if [ "$windows64" = 1 ]; then
  # 64-bit Wine renders through the host's own 64-bit Mesa.
  for p in g++-mingw-w64-x86-64 wine wine64 xvfb libgl1 libglx-mesa0 libgl1-mesa-dri \
           clang-tools-14 lld-14 llvm-14; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
fi
if [ "${#missing[@]}" -gt 0 ]; then
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
