#!/usr/bin/env bash
# ffmpeg's frei0r filter with our plugins against tessaro-fx on the same generated clip: every
# one-source effect with its default record, and a few with parameters set; byte-identical.
#   compare.sh BUILD_DIR
set -euo pipefail
build=$1
fx=$build/tools/tessaro-fx
export FREI0R_PATH=$build/frei0r
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
size=64x36

ffmpeg -v error -f lavfi -i "testsrc=size=$size:rate=5" -frames:v 3 -pix_fmt rgba -f rawvideo "$work/in.rgba"
ffmpeg -v error -f rawvideo -pix_fmt rgba -s $size -i "$work/in.rgba" -pix_fmt bgra -f rawvideo "$work/in.bgra"

failures=0
check() {  # name, frei0r params ('|' separated, in field order), tessaro-fx --set arguments...
    local name=$1 params=$2
    shift 2
    local filter="frei0r=filter_name=tessaro-$name"
    [ -n "$params" ] && filter="$filter:filter_params=$params"
    ffmpeg -y -v error -f rawvideo -pix_fmt rgba -s $size -i "$work/in.rgba" -vf "$filter" \
        -pix_fmt bgra -f rawvideo "$work/frei0r.bgra"
    "$fx" apply "$name" "$@" --size $size - - < "$work/in.bgra" > "$work/fx.bgra"
    if cmp -s "$work/frei0r.bgra" "$work/fx.bgra"; then
        echo "same: $name $*"
    else
        echo "DIFFERENT: $name $*"
        failures=$((failures + 1))
    fi
}

for name in $("$fx" list | sed -n -E 's/^([a-z0-9]+):.*\(1 picture\)$/\1/p'); do
    check "$name" ""
done
check brightcontr "1|1|0.05|0.4" --set dblBrightness=0.05 --set dblContrast=0.4
check invert "0" --set invert=0

[ "$failures" -eq 0 ]
