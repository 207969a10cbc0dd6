#!/usr/bin/env bash
# Picture import onto the 256-colour default palette with kptool, against a plain decode of the same file
# (Qt, in one process) and against ImageMagick mapping the same picture onto the same palette
# (convert -dither None -remap). Four 4096 x 4096 pictures:
#   land.bmp     an aerial view of few colours (24-bit BMP)
#   photo.bmp    a photo-like picture of about three million colours (24-bit BMP)
#   photo8.png   the same kind of picture as a PNG of 8 bits a channel
#   photo16.png  the same kind of picture as a PNG of 16 bits a channel
# Prints the times, the ratios and the mean CIE76 colour error of each result. Goals: a PNG imports in
# at most 1.5x its plain decode; a BMP imports at least 50x faster than ImageMagick maps it; the mean
# colour error is no worse than ImageMagick's on every picture. Exits non-zero when a goal is missed.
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

"$build/bench/kp_bench_tool" picture "$work/land.bmp" "$work/palette.ppm"
"$build/bench/kp_bench_tool" photo "$work/photo.bmp" 8
"$build/bench/kp_bench_tool" photo "$work/photo8.png" 8
"$build/bench/kp_bench_tool" photo "$work/photo16.png" 16
# The pictures just written go to the disk now, not while something is being timed.
sync

missed=0
for picture in land.bmp photo.bmp photo8.png photo16.png; do
  runs=()
  for _ in 1 2 3; do
    start=$(now)
    "$build/kptool" import -o "$work/out.kp" --palette std "$work/$picture"
    runs+=("$(seconds "$start" "$(now)")")
  done
  import=$(best "${runs[@]}")
  decode=$("$build/bench/kp_bench_tool" decode "$work/$picture")

  start=$(now)
  "$convert" "$work/$picture" -dither None -remap "$work/palette.ppm" "BMP3:$work/magick.bmp"
  magick=$(seconds "$start" "$(now)")

  ours_error=$("$build/bench/kp_bench_tool" error "$work/$picture" "$work/out.kp")
  magick_error=$("$build/bench/kp_bench_tool" error "$work/$picture" "$work/magick.bmp")

  awk -v p="$picture" -v i="$import" -v d="$decode" -v m="$magick" -v oe="$ours_error" -v me="$magick_error" 'BEGIN {
    png = p ~ /\.png$/
    printf "%s\n", p
    printf "  kptool import:         %8.3f s (best of 3)\n", i
    printf "  plain decode (Qt):     %8.3f s (best of 3)\n", d
    printf "  ImageMagick -remap:    %8.3f s\n", m
    bad = 0
    if (png) {
      ok = i / d <= 1.5; bad += !ok
      printf "  import / decode:       %8.2fx  (goal: at most 1.5x)  %s\n", i / d, (ok ? "ok" : "MISSED")
      printf "  ImageMagick / import:  %8.1fx\n", m / i
    } else {
      ok = m / i >= 50; bad += !ok
      printf "  ImageMagick / import:  %8.1fx  (goal: at least 50x)  %s\n", m / i, (ok ? "ok" : "MISSED")
      printf "  import / decode:       %8.2fx\n", i / d
    }
    ok = oe <= me; bad += !ok
    printf "  mean CIE76 error:      import %.3f, ImageMagick %.3f    %s\n", oe, me, (ok ? "ok" : "MISSED")
    exit bad > 0
  }' || missed=1
done
exit "$missed"
