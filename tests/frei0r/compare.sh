#!/usr/bin/env bash
# ffmpeg's frei0r filter with our plugins against tessaro-fx on the same generated clip: every
# one-source effect with its default record, and a few with parameters set (frei0r's 0..1 for
# the plugin, record units for the tool) and with time moving at the clip's rate; byte-identical.
# Then a plugin whose engine cannot start: ffmpeg must fail, not pass the picture through.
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

. "$(dirname "$0")/same.sh"
check() {  # name, frei0r params ('|' separated, in field order), tessaro-fx arguments...
    local name=$1 params=$2
    shift 2
    local filter="frei0r=filter_name=tessaro-$name"
    [ -n "$params" ] && filter="$filter:filter_params=$params"
    ffmpeg -y -v error -f rawvideo -pix_fmt rgba -s $size -framerate 5 -i "$work/in.rgba" -vf "$filter" \
        -pix_fmt bgra -f rawvideo "$work/frei0r.bgra"
    "$fx" apply "$name" "$@" --rate 5 --quiet --size $size - - < "$work/in.bgra" > "$work/fx.bgra"
    same "$name $*" "$work/frei0r.bgra" "$work/fx.bgra"
}

for name in $("$fx" list | sed -n -E 's/^([a-z0-9]+):.*\(1 picture\)$/\1/p'); do
    check "$name" ""
done
# Gain 0..4, white level 0..4, brightness -1..1, contrast -1..3.
check brightcontr "0.25|0.25|0.525|0.35" --set dblBrightness=0.05 --set dblContrast=0.4
check invert "0" --set invert=0
# Gaussian (type 0..3), quality 0..2, amounts -100..100 across and 0..100 down: values above 1.
check blur "0.6666667|0|0.5|0.65|0.3" --set iBlurType=2 --set iBlurQual=1 --set dblPar1=30 --set dblPar2=30
# Jitter and flicker at the clip's time: 0.2 s a frame.
check oldmovie "1|0.1|1" --set isJitter=1 --set isRandFlick=1
check deband "0.5" --set fAmount=8

if __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json ffmpeg -y -v quiet -f rawvideo -pix_fmt rgba -s $size \
    -i "$work/in.rgba" -vf frei0r=filter_name=tessaro-invert -f rawvideo "$work/none.rgba"; then
    echo "DIFFERENT: without an engine ffmpeg reported success"
    failures=$((failures + 1))
else
    echo "same: without an engine the plugin gives no instance"
fi

[ "$failures" -eq 0 ]
