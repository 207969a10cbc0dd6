#!/usr/bin/env bash
# Picture import of a 4096 x 4096 true-colour picture onto the 256-colour default palette, against
# ImageMagick mapping the same picture onto the same palette (convert -dither None -remap) and against a
# plain decode of the picture. Prints the times, the ratios and the mean CIE76 colour error of each result.
# Goals: at least 50x faster than ImageMagick, within 30x the decode, error no worse than ImageMagick's.
#
# usage: bench/import_vs_imagemagick.sh [BUILD_DIR]   (a Release build; needs ImageMagick's convert)
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
convert="${CONVERT:-convert}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", b - a }'; }
best() { printf '%s\n' "$@" | sort -g | head -n 1; }

"$build/bench/kp_bench_tool" picture "$work/picture.bmp" "$work/palette.ppm"

runs=()
for _ in 1 2 3; do
  start=$(now)
  "$build/kptool" import -o "$work/out.kp" --palette std "$work/picture.bmp"
  runs+=("$(seconds "$start" "$(now)")")
done
import=$(best "${runs[@]}")

decode=$("$build/bench/kp_bench_tool" decode "$work/picture.bmp")

start=$(now)
"$convert" "$work/picture.bmp" -dither None -remap "$work/palette.ppm" "BMP3:$work/magick.bmp"
magick=$(seconds "$start" "$(now)")

ours_error=$("$build/bench/kp_bench_tool" error "$work/picture.bmp" "$work/out.kp")
magick_error=$("$build/bench/kp_bench_tool" error "$work/picture.bmp" "$work/magick.bmp")

awk -v i="$import" -v d="$decode" -v m="$magick" -v oe="$ours_error" -v me="$magick_error" 'BEGIN {
  printf "kptool import:         %8.3f s (best of 3)\n", i
  printf "plain decode (Qt):     %8.3f s (best of 3)\n", d
  printf "ImageMagick -remap:    %8.3f s\n", m
  printf "ImageMagick / import:  %8.1fx  (goal: at least 50x)  %s\n", m / i, (m / i >= 50 ? "ok" : "MISSED")
  printf "import / decode:       %8.1fx  (goal: at most 30x)   %s\n", i / d, (i / d <= 30 ? "ok" : "MISSED")
  printf "mean CIE76 error:      import %.3f, ImageMagick %.3f    %s\n", oe, me, (oe <= me ? "ok" : "MISSED")
}'
