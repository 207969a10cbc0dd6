#!/usr/bin/env bash
# kptool convert of a 30,000-tile file against cp of the same file, best of several runs each.
# Prints both times and the ratio (the goal: convert within 3x cp). Run after a Release build:
#   bench/convert_vs_cp.sh [BUILD_DIR]
set -euo pipefail
build="${1:-$(dirname "$0")/../build}"
runs=9
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/kp_bench_tool" large "$work/in.kp"

# Best wall time of $runs runs of a command, in milliseconds.
best_ms() {
  local best="" start end ms
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$@"
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

cp_ms=$(best_ms cp "$work/in.kp" "$work/copy.kp")
convert_ms=$(best_ms "$build/kptool" convert "$work/in.kp" "$work/out.kp")
size=$(stat -c %s "$work/in.kp")
echo "file: $size bytes"
echo "cp: ${cp_ms} ms"
echo "kptool convert: ${convert_ms} ms"
awk -v a="$convert_ms" -v b="$cp_ms" 'BEGIN { if (b < 1) b = 1; printf "ratio: %.1fx cp (goal: at most 3x)\n", a / b }'
