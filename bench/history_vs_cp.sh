#!/usr/bin/env bash
# kptool diff, dump, build and merge3 of 30,000-tile files against cp, and their peak memory against
# their inputs. Each time is the best of five runs; each ratio is against cp measured in the same run:
#   - diff of the file and a copy with 100 cells changed, against cp of both files;
#   - dump of the file, and build of its text, each against cp of the larger of input and output (the text);
#   - merge3 of three such files (two edits of one base, 100 cells each), against cp of the three.
# Goals: each at most 3x; peak memory ("Maximum resident set size" of /usr/bin/time -v) at most 4x the
# command's inputs plus 8 MB. Then the same four on a file of 300,000 one-cell terrains over 256 tiles,
# where the document's cost for each terrain counts most: the memory goal alone (its times are shown).
# Prints one line per figure; exits 1 when a goal is missed.
#   bench/history_vs_cp.sh [BUILD_DIR]   (a Release build)
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
kptool="$build/kptool"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$build/bench/kp_bench_tool" large "$work/base.kp"
"$kptool" dump "$work/base.kp" >"$work/base.txt"
# 100 cells changed: the attribute of every 997th cell line from the nth on.
edit() { # edit TEXT FIRST OUT
  awk -v first="$2" '/^cell / { n++; if (n >= first && (n - first) % 997 == 0 && done < 100) { $6 = ($6 + 1) % 256; done++ } } { print }' \
    "$1" | "$kptool" build -o "$3" -
}
edit "$work/base.txt" 1 "$work/ours.kp"
edit "$work/base.txt" 500 "$work/theirs.kp"

# The file of many terrains: the large file's head, 256 tiles told apart by their first byte, and 300,000
# terrains of one cell each, all different, with even attributes (so that an edit's odd one makes a
# terrain like no other); built from that text, then dumped as dump writes it.
{
  awk '/^tile / { exit } { print }' "$work/base.txt"
  awk 'BEGIN {
    for (t = 0; t < 256; t++) {
      printf "tile t%d\n", t
      for (r = 0; r < 32; r++) {
        row = "  "
        for (c = 0; c < 32; c++) row = row sprintf("%02x", r + c == 0 ? t : (t * 3 + r * 7 + c * 13) % 256)
        print row
      }
    }
    for (i = 0; i < 300000; i++) {
      top = int(i / 32768) % 10
      printf "terrain 1 1\ncell 0 0 t%d %s %d\n", i % 256, top == 0 ? "-" : "t" (245 + top), 2 * (int(i / 256) % 128)
    }
    print "end"
  }'
} | "$kptool" build -o "$work/many.kp" -
"$kptool" dump "$work/many.kp" >"$work/many.txt"
edit "$work/many.txt" 1 "$work/many-ours.kp"
edit "$work/many.txt" 500 "$work/many-theirs.kp"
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
# report NAME SECONDS CP_SECONDS PEAK_KB INPUT_KB [SPEED_GOAL]   (SPEED_GOAL "-": the time is shown only)
report() {
  local line
  line=$(awk -v n="$1" -v t="$2" -v c="$3" -v p="$4" -v i="$5" -v g="${6:-3}" 'BEGIN {
    ok = ((g == "-" || t / c <= g) && p <= 4 * i + 8192)
    printf "%-7s %7.3f s  cp %7.3f s  %5.1fx cp (goal %s)  peak %6.1f MB for %6.1f MB in (%.1fx, goal 4x + 8 MB)  %s\n",
      n, t, c, t / c, g == "-" ? "none" : g "x", p / 1024, i / 1024, p / i, ok ? "ok" : "MISSED"
  }')
  echo "$line"
  case "$line" in *MISSED) missed=1 ;; esac
}

# history NAME BASE OURS THEIRS TEXT [SPEED_GOAL]: the four commands on one set of files.
history() {
  local name=$1 base=$2 ours=$3 theirs=$4 text=$5 goal=${6:-3}
  local cp_two cp_text cp_three
  cp_two=$(best cp "$base" "$ours" "$work/copies/")
  cp_text=$(best cp "$text" "$work/copies/")
  cp_three=$(best cp "$base" "$ours" "$theirs" "$work/copies/")
  echo "$name:"
  report diff "$(best "$kptool" diff "$base" "$ours")" "$cp_two" \
    "$(peak_kb "$kptool" diff "$base" "$ours")" "$(size_kb "$base" "$ours")" "$goal"
  report dump "$(best dump_to "$base" "$work/out.txt")" "$cp_text" \
    "$(peak_kb "$kptool" dump "$base")" "$(size_kb "$base")" "$goal"
  report build "$(best "$kptool" build -o "$work/out.kp" "$text")" "$cp_text" \
    "$(peak_kb "$kptool" build -o "$work/out.kp" "$text")" "$(size_kb "$text")" "$goal"
  report merge3 "$(best "$kptool" merge3 -o "$work/out.kp" "$base" "$ours" "$theirs")" "$cp_three" \
    "$(peak_kb "$kptool" merge3 -o "$work/out.kp" "$base" "$ours" "$theirs")" \
    "$(size_kb "$base" "$ours" "$theirs")" "$goal"
  echo "text: $(size_kb "$text") KB for $(size_kb "$base") KB of file;" \
    "diff of the edit: $("$kptool" diff "$base" "$ours" | awk '{ n += $6 } END { print n }') cells"
}

history "30,000 tiles" "$work/base.kp" "$work/ours.kp" "$work/theirs.kp" "$work/base.txt"
history "300,000 one-cell terrains" "$work/many.kp" "$work/many-ours.kp" "$work/many-theirs.kp" \
  "$work/many.txt" -
exit "$missed"
