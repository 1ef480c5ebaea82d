#!/usr/bin/env bash
# GStreamer's frei0r elements (gstreamer1.0-plugins-bad) with our plugins against tessaro-fx on the
# same videotestsrc frames: a filter with values above 1 in record terms, a time-driven filter
# at the stream's rate, and a mixer cross-fading two sources; byte-identical. Exits 77 (skipped)
# when GStreamer or its frei0r elements are not installed.
#   gstreamer.sh BUILD_DIR
set -euo pipefail
build=$1
fx=$build/tools/tessaro-fx
command -v gst-launch-1.0 > /dev/null || { echo "gst-launch-1.0 is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export FREI0R_PATH=$build/frei0r
# A registry of our own, so the scan sees these plugins and nothing cached from elsewhere.
export GST_REGISTRY=$work/registry.bin
gst-inspect-1.0 frei0r > /dev/null 2>&1 || { echo "GStreamer's frei0r elements are not installed"; exit 77; }
caps="video/x-raw,format=RGBA,width=64,height=36,framerate=5/1"
tobgra="videoconvert ! video/x-raw,format=BGRA"

gst() {  # output file, pipeline...
    local out=$1
    shift
    gst-launch-1.0 -q "$@" ! $tobgra ! filesink location="$out" > "$work/gst.log" 2>&1 ||
        { cat "$work/gst.log"; exit 1; }
}
gst "$work/smpte.bgra" videotestsrc num-buffers=3 ! $caps
gst "$work/ball.bgra" videotestsrc num-buffers=3 pattern=ball ! $caps

. "$(dirname "$0")/same.sh"

# Gaussian blur: type 2 of 0..3, quality 1 of 0..2, amounts 30 of -100..100 and of 0..100.
gst "$work/blur.bgra" videotestsrc num-buffers=3 ! $caps ! \
    frei0r-filter-tessaro-blur iblurtype=0.6666667 iblurqual=0.5 dblpar1=0.65 dblpar2=0.3
"$fx" apply blur --set iBlurType=2 --set iBlurQual=1 --set dblPar1=30 --set dblPar2=30 \
    --quiet --size 64x36 "$work/smpte.bgra" "$work/fx.bgra"
same "blur" "$work/blur.bgra" "$work/fx.bgra"

# Flicker and grain at the buffers' time stamps, 0.2 s apart.
gst "$work/old.bgra" videotestsrc num-buffers=3 ! $caps ! \
    frei0r-filter-tessaro-oldmovie israndflick=1 irandflickamount=0.9 isgrain=1
"$fx" apply oldmovie --set isRandFlick=1 --set iRandFlickAmount=90 --set isGrain=1 --rate 5 \
    --quiet --size 64x36 "$work/smpte.bgra" "$work/fx.bgra"
same "oldmovie" "$work/old.bgra" "$work/fx.bgra"

# A cross-fade of two sources at 0.4.
gst "$work/mix.bgra" videotestsrc num-buffers=3 ! $caps ! mix.sink_0 \
    videotestsrc num-buffers=3 pattern=ball ! $caps ! mix.sink_1 \
    frei0r-mixer-tessaro-constmix name=mix falphaconst=0.4
"$fx" apply constmix --set fAlphaConst=0.4 --second "$work/ball.bgra" --quiet --size 64x36 \
    "$work/smpte.bgra" "$work/fx.bgra"
same "constmix" "$work/mix.bgra" "$work/fx.bgra"

[ "$failures" -eq 0 ]
