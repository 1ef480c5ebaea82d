#!/usr/bin/env bash
# MLT's melt with our plugins against tessaro-fx: a filter and a transition rendered to raw
# frames, compared byte for byte with the tool on the frames melt renders without them. Exits 77
# (skipped) when melt is not installed.
#   melt.sh BUILD_DIR
set -euo pipefail
build=$1
fx=$build/tools/tessaro-fx
command -v melt > /dev/null || { echo "melt is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export FREI0R_PATH=$build/frei0r
# The clips' own size and rate, so that melt neither scales nor resamples them.
cat > "$work/profile" <<PROFILE
description=64x36 at 5 frames per second
width=64
height=36
progressive=1
sample_aspect_num=1
sample_aspect_den=1
display_aspect_num=16
display_aspect_den=9
frame_rate_num=5
frame_rate_den=1
colorspace=709
PROFILE
ffmpeg -v error -f lavfi -i "testsrc=size=64x36:rate=5" -frames:v 4 -c:v rawvideo -pix_fmt rgba "$work/a.nut"
ffmpeg -v error -f lavfi -i "testsrc2=size=64x36:rate=5" -frames:v 4 -c:v rawvideo -pix_fmt rgba "$work/b.nut"

render() {  # output name, melt arguments...
    local out=$1
    shift
    melt -profile "$work/profile" "$@" -consumer avformat:"$work/$out.rgba" f=rawvideo pix_fmt=rgba \
        > "$work/melt.log" 2>&1 || { cat "$work/melt.log"; exit 1; }
    ffmpeg -v error -f rawvideo -pix_fmt rgba -s 64x36 -i "$work/$out.rgba" -f rawvideo -pix_fmt bgra "$work/$out.bgra"
}
render a "$work/a.nut"
render b "$work/b.nut"

. "$(dirname "$0")/same.sh"

# Flicker at the frames' time, 0.2 s apart; 90 of 0..100.
render old "$work/a.nut" -filter frei0r.tessaro-oldmovie isRandFlick=1 iRandFlickAmount=0.9
"$fx" apply oldmovie --set isRandFlick=1 --set iRandFlickAmount=90 --rate 5 --quiet --size 64x36 \
    "$work/a.bgra" "$work/fx.bgra"
same "filter oldmovie" "$work/old.bgra" "$work/fx.bgra"

# Transition style 1 of 0..16 at 0.4 from the first track to the second.
render mix "$work/a.nut" -track "$work/b.nut" \
    -transition frei0r.tessaro-constmix fAlphaConst=0.4 iMode=0.0625 a_track=0 b_track=1
"$fx" apply constmix --set fAlphaConst=0.4 --set iMode=1 --second "$work/b.bgra" --quiet --size 64x36 \
    "$work/a.bgra" "$work/fx.bgra"
same "transition constmix" "$work/mix.bgra" "$work/fx.bgra"

[ "$failures" -eq 0 ]
