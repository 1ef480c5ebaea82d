#!/usr/bin/env bash
# Installs the build into a fresh prefix and runs what it installed as a user would, with no
# LD_LIBRARY_PATH: the tool, and ffmpeg's frei0r filter with the installed plugins, which must
# give the tool's bytes.
#   tools.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" > /dev/null
unset LD_LIBRARY_PATH
fx=$work/prefix/bin/tessaro-fx
plugins=$(dirname "$(find "$work/prefix" -name tessaro-invert.so)")
"$fx" --version | grep -q "library: $work/prefix/.*libTessaroEngine.so" || {
    echo "the installed tool does not load the installed library:"; "$fx" --version; exit 1; }
for so in "$plugins"/tessaro-*.so; do
    if ldd "$so" | grep -q "libTessaroEngine.so.* => not found"; then
        echo "$so does not find the installed library"; exit 1
    fi
done

size=32x18
ffmpeg -v error -f lavfi -i "testsrc=size=$size:rate=5" -frames:v 3 -pix_fmt rgba -f rawvideo "$work/in.rgba"
ffmpeg -v error -f rawvideo -pix_fmt rgba -s $size -i "$work/in.rgba" -pix_fmt bgra -f rawvideo "$work/in.bgra"
FREI0R_PATH=$plugins ffmpeg -v error -f rawvideo -pix_fmt rgba -s $size -framerate 5 -i "$work/in.rgba" \
    -vf "frei0r=filter_name=tessaro-oldmovie:filter_params=0|0.1|1" -pix_fmt bgra -f rawvideo "$work/frei0r.bgra"
"$fx" apply oldmovie --set isRandFlick=1 --rate 5 --quiet --size $size "$work/in.bgra" "$work/fx.bgra"
cmp "$work/frei0r.bgra" "$work/fx.bgra"
echo "installed tool and plugins agree"
