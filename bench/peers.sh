#!/usr/bin/env bash
# tessaro-fx beside the closest filters of Debian's ffmpeg: the same raw 1920x1080 BGRA frames
# (made here with ffmpeg's test source) through each, BGRA out, timed end to end including start-up.
# tessaro-fx runs twice: with its default frames in flight on several engines, and on one engine.
#   bench/peers.sh                 200 frames per run
#   FRAMES=50 bench/peers.sh       fewer frames, more weight on start-up
#   RUNS=3 bench/peers.sh          each row three times, the three programs in turn; medians
# Needs a release build (scripts/bench.sh or scripts/demo.sh make one) and ffmpeg.
set -euo pipefail
cd "$(dirname "$0")/.."
fx=${FX:-build/release/tools/tessaro-fx}
frames=${FRAMES:-200}
runs=${RUNS:-1}
size=1920x1080
command -v ffmpeg >/dev/null || { echo "peers.sh needs ffmpeg (apt-get install ffmpeg)" >&2; exit 2; }
[ -x "$fx" ] || { echo "peers.sh needs $fx: build the release first (scripts/bench.sh)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
raw="$work/frames.raw"
ffmpeg -v error -nostdin -f lavfi -i "testsrc2=size=$size:rate=25" -frames:v "$frames" \
       -pix_fmt bgra -f rawvideo "$raw"
"$fx" sample --size "$size" "$work/second.png"

# effect and its settings | ffmpeg filter graph ([0:v] the frames, [1:v] the second picture) | how close
pairs=(
  "invert|negate|comparable: both invert the colour channels and keep alpha"
  "geom|null|approximate: geom copies the frame on the GPU, null passes it untouched"
  "colorcorr|lutrgb=r=val+20:g=val:b=val-20|comparable: constant offset per channel"
  "brightcontr --set dblContrast=0.3 --set dblBrightness=0.05|eq=contrast=1.3:brightness=0.05|approximate: eq works on YUV, ffmpeg converts both ways"
  "procamp|eq=saturation=1.2|approximate: eq works on YUV, ffmpeg converts both ways"
  "hueshift|hue=h=30|approximate: hue works on YUV"
  "colortemp|colortemperature=temperature=4000|approximate: different colour model"
  "chromakey|chromakey=color=0x00ff00:similarity=0.2|approximate: HSV distance here, YUV distance in ffmpeg"
  "glow --set radius=20 --set blend=80|gblur=sigma=3.5|approximate: the glow is a blur of the same size plus a blend"
  "blur|gblur=sigma=4|approximate: kernels differ"
  "vignette|vignette|approximate: different fall-off"
  "deband|deband|approximate: different detection"
  "mateffect|convolution=0 -1 0 -1 5 -1 0 -1 0:0 -1 0 -1 5 -1 0 -1 0:0 -1 0 -1 5 -1 0 -1 0:0 0 0 0 1 0 0 0 0|comparable: one 3 x 3 convolution"
  "swapxy|hflip|comparable: one mirror"
  "fisheye --set fAmount=90|lenscorrection=k1=0.3:k2=0.1|approximate: different lens model"
  "instagram --set iType=20|curves=preset=vintage|approximate: a fixed look either way"
  "constmix --set fAlphaConst=0.5 --second $work/second.png|[1:v]format=bgra[s];[0:v][s]blend=all_mode=normal:all_opacity=0.5|approximate: cross-fade of two pictures"
)

available=$("$fx" list | sed -n 's/^\([a-z0-9_-]*\): .*/\1/p')
seconds() { date +%s.%N; }
fps() { awk -v n="$frames" -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", n / (b - a) }'; }
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "$frames frames of $size BGRA; $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)," \
     "$(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg); $("$fx" info | sed -n 's/^GL renderer: *//p')"
printf '%-12s %10s %10s %10s %7s  %-28s %s\n' effect tessaro-fx "one engine" ffmpeg ratio "ffmpeg filter" "the pair"
skipped=()
for pair in "${pairs[@]}"; do
  IFS='|' read -r effect graph note <<<"$pair"
  name=${effect%% *}
  if ! grep -qx "$name" <<<"$available"; then
    skipped+=("$name")
    continue
  fi
  inputs=(-f rawvideo -pix_fmt bgra -s "$size" -i "$raw")
  if [[ $graph == *"[1:v]"* ]]; then
    inputs+=(-loop 1 -i "$work/second.png")
    filter=(-filter_complex "$graph" -frames:v "$frames")
  else
    filter=(-vf "$graph")
  fi
  ours=() one=() theirs=()
  for ((run = 0; run < runs; ++run)); do
    # shellcheck disable=SC2086  # the settings are separate words
    t0=$(seconds); "$fx" apply $effect --quiet --size "$size" "$raw" - >/dev/null; t1=$(seconds)
    # shellcheck disable=SC2086
    "$fx" apply $effect --quiet --jobs 1 --size "$size" "$raw" - >/dev/null; t2=$(seconds)
    ffmpeg -v error -nostdin "${inputs[@]}" "${filter[@]}" -pix_fmt bgra -f rawvideo -y /dev/null
    t3=$(seconds)
    ours+=("$(fps "$t0" "$t1")"); one+=("$(fps "$t1" "$t2")"); theirs+=("$(fps "$t2" "$t3")")
  done
  a=$(median "${ours[@]}"); b=$(median "${one[@]}"); c=$(median "${theirs[@]}")
  ratio=$(awk -v a="$a" -v b="$c" 'BEGIN { printf "%.2f", a / b }')
  label=${graph##*;}; label=${label##*]}; label=${label%%=*}
  printf '%-12s %10s %10s %10s %7s  %-28s %s\n' "$name" "$a" "$b" "$c" "$ratio" "$label" "$note"
done
echo "frames per second; ratio = tessaro-fx (default engines: $("$fx" info | sed -n 's/^stream engines: *\([0-9]*\).*/\1/p')) / ffmpeg."
[ "${#skipped[@]}" -eq 0 ] || echo "not in this build yet: ${skipped[*]}"
