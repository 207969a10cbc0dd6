#!/usr/bin/env bash
# kptool diff, dump, build and merge3 of 30,000-tile files against cp, and their peak memory against
# their inputs. Each time is the best of five runs; each ratio is against cp measured in the same run:
#   - diff of the file and a copy with 100 cells changed, against cp of both files;
#   - dump of the file, and build of its text, each against cp of the larger of input and output (the text);
#   - merge3 of three such files (two edits of one base, 100 cells each), against cp of the three.
# Goals: each at most 3x; peak memory ("Maximum resident set size" of /usr/bin/time -v) at most 4x the
# command's inputs plus 8 MB. Prints one line per figure; exits 1 when a goal is missed.
#   bench/history_vs_cp.sh [BUILD_DIR]   (a Release build)
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
kptool="$build/kptool"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$build/bench/kp_bench_tool" large "$work/base.kp"
"$kptool" dump "$work/base.kp" >"$work/base.txt"
# 100 cells changed: the attribute of every 997th cell line from the nth on.
edit() { # edit FIRST OUT
  awk -v first="$1" '/^cell / { n++; if (n >= first && (n - first) % 997 == 0 && done < 100) { $6 = ($6 + 1) % 256; done++ } } { print }' \
    "$work/base.txt" | "$kptool" build -o "$2" -
}
edit 1 "$work/ours.kp"
edit 500 "$work/theirs.kp"
sync
mkdir "$work/copies"

best() { # best COMMAND...: the best wall time of five runs, in seconds
  local best="" start end t
  for _ in 1 2 3 4 5; do
    rm -f "$work/copies/"* "$work/out.kp" "$work/out.txt"
    start=$(date +%s%N)
    "$@" >/dev/null || [ $? -eq 1 ]
    end=$(date +%s%N)
    t=$(( end - start ))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  awk -v t="$best" 'BEGIN { printf "%.4f", t / 1e9 }'
}
peak_kb() { # peak_kb COMMAND...: the command's peak memory in KiB
  /usr/bin/time -v "$@" >/dev/null 2>"$work/time.txt" || true
  sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$work/time.txt"
}
size_kb() {
  local total=0 f
  for f in "$@"; do total=$(( total + $(stat -c %s "$f") )); done
  echo $(( total / 1024 ))
}
dump_to() { "$kptool" dump "$1" >"$2"; }

missed=0
# report NAME SECONDS CP_SECONDS PEAK_KB INPUT_KB
report() {
  local line
  line=$(awk -v n="$1" -v t="$2" -v c="$3" -v p="$4" -v i="$5" 'BEGIN {
    ok = (t / c <= 3 && p <= 4 * i + 8192)
    printf "%-7s %7.3f s  cp %7.3f s  %5.1fx cp (goal 3x)  peak %6.1f MB for %6.1f MB in (%.1fx, goal 4x + 8 MB)  %s\n",
      n, t, c, t / c, p / 1024, i / 1024, p / i, ok ? "ok" : "MISSED"
  }')
  echo "$line"
  case "$line" in *MISSED) missed=1 ;; esac
}

cp_two=$(best cp "$work/base.kp" "$work/ours.kp" "$work/copies/")
cp_text=$(best cp "$work/base.txt" "$work/copies/")
cp_three=$(best cp "$work/base.kp" "$work/ours.kp" "$work/theirs.kp" "$work/copies/")

report diff "$(best "$kptool" diff "$work/base.kp" "$work/ours.kp")" "$cp_two" \
  "$(peak_kb "$kptool" diff "$work/base.kp" "$work/ours.kp")" "$(size_kb "$work/base.kp" "$work/ours.kp")"
report dump "$(best dump_to "$work/base.kp" "$work/out.txt")" "$cp_text" \
  "$(peak_kb "$kptool" dump "$work/base.kp")" "$(size_kb "$work/base.kp")"
report build "$(best "$kptool" build -o "$work/out.kp" "$work/base.txt")" "$cp_text" \
  "$(peak_kb "$kptool" build -o "$work/out.kp" "$work/base.txt")" "$(size_kb "$work/base.txt")"
report merge3 "$(best "$kptool" merge3 -o "$work/out.kp" "$work/base.kp" "$work/ours.kp" "$work/theirs.kp")" \
  "$cp_three" "$(peak_kb "$kptool" merge3 -o "$work/out.kp" "$work/base.kp" "$work/ours.kp" "$work/theirs.kp")" \
  "$(size_kb "$work/base.kp" "$work/ours.kp" "$work/theirs.kp")"
echo "text: $(size_kb "$work/base.txt") KB for $(size_kb "$work/base.kp") KB of file;" \
  "diff of the edit: $("$kptool" diff "$work/base.kp" "$work/ours.kp" | awk '{ n += $6 } END { print n }') cells"
exit "$missed"
