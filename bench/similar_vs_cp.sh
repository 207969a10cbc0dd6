#!/usr/bin/env bash
# kptool similar --max 16 on a 30,000-tile file whose every fifth tile is a near copy of another (1 to 16
# pixels changed), against cp of the same file; best of several runs each. Prints both times, the number
# of pairs found and the ratio (the goal: similar within 10x cp). Run after a Release build:
#   bench/similar_vs_cp.sh [BUILD_DIR]
set -euo pipefail
build="${1:-$(dirname "$0")/../build}"
runs=7
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/kp_bench_tool" near "$work/in.kp"
sync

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

similar() { "$build/kptool" similar --max 16 "$work/in.kp" >"$work/pairs.txt"; }

cp_ms=$(best_ms cp "$work/in.kp" "$work/copy.kp")
similar_ms=$(best_ms similar)
echo "file: $(stat -c %s "$work/in.kp") bytes, $("$build/kptool" info "$work/in.kp" | sed -n 's/^tiles: //p') tiles"
echo "pairs within 16 pixels: $(wc -l <"$work/pairs.txt")"
echo "cp: ${cp_ms} ms"
echo "kptool similar --max 16: ${similar_ms} ms"
awk -v a="$similar_ms" -v b="$cp_ms" 'BEGIN { if (b < 1) b = 1; r = a / b
  printf "ratio: %.1fx cp (goal: at most 10x) %s\n", r, (r <= 10 ? "ok" : "MISSED") }'
