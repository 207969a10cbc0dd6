#!/usr/bin/env bash
# KP merge of two 30,000-tile files (the second shares 28,000 tiles with the first) with kptool, against
# cp of both files. Prints the best of five runs of each and the ratio. Goal: within 3x cp.
#
# usage: bench/merge_vs_cp.sh [BUILD_DIR]   (a Release build)
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", b - a }'; }
best() { printf '%s\n' "$@" | sort -g | head -n 1; }

"$build/bench/kp_bench_tool" kp "$work/a.kp" "$work/b.kp"
# The files just written go to the disk now, not while something is being timed.
sync
mkdir "$work/copies"

merges=() copies=()
for _ in 1 2 3 4 5; do
  rm -f "$work/out.kp" "$work/copies/"*
  start=$(now)
  "$build/kptool" merge -o "$work/out.kp" "$work/a.kp" "$work/b.kp"
  merges+=("$(seconds "$start" "$(now)")")
  start=$(now)
  cp "$work/a.kp" "$work/b.kp" "$work/copies/"
  copies+=("$(seconds "$start" "$(now)")")
done
merge=$(best "${merges[@]}")
copy=$(best "${copies[@]}")

awk -v m="$merge" -v c="$copy" 'BEGIN {
  printf "kptool merge:  %7.3f s (best of 5)\n", m
  printf "cp of both:    %7.3f s (best of 5)\n", c
  printf "merge / cp:    %7.1fx  (goal: at most 3x)  %s\n", m / c, (m / c <= 3 ? "ok" : "MISSED")
}'
"$build/kptool" info "$work/out.kp" | sed -n '3,4p'
