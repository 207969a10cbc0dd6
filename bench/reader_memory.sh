#!/usr/bin/env bash
# Peak memory of kptool's readers against what their input really holds: a file may claim anything, but
# no reader may take more than 4 times the bytes it is given beyond what the same command takes on a
# trivial input (the baseline, measured in the same run) plus 4 MB. Peak memory is the "Maximum resident
# set size" of /usr/bin/time -v. The inputs, made here:
#   - tiny.kp: 30 MB of 1 x 1 terrains (2.3 million of them), through info, info --json, convert and dedupe,
#     and the editor's open;
#   - claim.png: a small 8-bit RGB PNG whose tEXt chunk claims 2 GB, through import and replace;
#   - short.png: 69 bytes of an RGB PNG claiming 8160 x 4096 pixels, through import (rows are made as they
#     decode, never the claimed whole first);
#   - huge.png: 259 KB of an 8160 x 8160 PNG, which needs more tiles than a KP file holds and reaches past
#     the terrain it replaces: refused from its header, through import and replace;
#   - merge of empty.kp and tiny.kp (either way round) and import --into tiny.kp, whose terrains move into
#     the result rather than being copied;
#   - blank.gpl: "GIMP Palette" and 1 MB of blank lines, through palette --set (read a line at a time).
# Prints one line per figure and exits 1 when a goal is missed, 2 when the run itself fails.
#   bench/reader_memory.sh BUILD_DIR
set -euo pipefail

fail() {
  echo "reader_memory: $*" >&2
  exit 2
}
[ $# -eq 1 ] || { echo "usage: bench/reader_memory.sh BUILD_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd) || fail "no build folder $1"
kptool="$build/kptool"
[ -x "$kptool" ] || fail "no kptool at $kptool (build it first)"
[ -x /usr/bin/time ] || fail "/usr/bin/time is missing"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import os, struct, sys, zlib
work = sys.argv[1]
def bitmap_info():
    return struct.pack("<IiiHHIIiiII", 40, 32, -32, 1, 8, 0, 1024, 0, 0, 256, 256) + bytes(1024)
def kp(tiles, terrains, record):
    return (b"KTP0" + struct.pack("<III", 0, tiles, terrains) + b"BMIF" + bitmap_info() + b"BITS"
            + bytes(1024 * tiles) + record * terrains)
# Each 1 x 1 terrain refers to tile 0 in both layers, so nothing is dropped on reading.
one = b"TIL1" + bytes([1, 1, 0, 1]) + struct.pack("<hh", 0, 0) + b"\x07"
with open(os.path.join(work, "tiny.kp"), "wb") as f:
    f.write(kp(1, 30 * 1000 * 1000 // len(one), one))
with open(os.path.join(work, "empty.kp"), "wb") as f:
    f.write(kp(1, 1, one))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
def png(width, height, extra=b""):
    raw = b"".join(b"\0" + bytes(3 * width) for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + extra + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
# The claim: a tEXt chunk of 2 GB of which the file holds 18 KB.
claim = struct.pack(">I", 0x7FFFFF00) + b"tEXt" + b"Comment\0" + bytes(18 * 1024)
with open(os.path.join(work, "claim.png"), "wb") as f:
    f.write(png(32, 32, claim))
with open(os.path.join(work, "plain.png"), "wb") as f:
    f.write(png(32, 32))
# The header of an 8160 x 4096 RGB picture, then 17 bytes of its compressed rows and the end.
rows = zlib.compress(b"\0" * 100)[:17]
with open(os.path.join(work, "short.png"), "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 8160, 4096, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", rows) + chunk(b"IEND", b""))
# 8160 x 8160 of see-through black: every row compresses to almost nothing.
side = 8160
deflate = zlib.compressobj(9)
row = b"\0" + bytes(4 * side)
packed = b"".join(deflate.compress(row) for _ in range(side)) + deflate.flush()
with open(os.path.join(work, "huge.png"), "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", packed) + chunk(b"IEND", b""))
gimp = "GIMP Palette\n" + "".join("%d %d %d\n" % (k, k, k) for k in range(256))
with open(os.path.join(work, "plain.gpl"), "w") as f:
    f.write(gimp)
with open(os.path.join(work, "blank.gpl"), "w") as f:
    f.write("GIMP Palette\n" + "\n" * (1024 * 1024 - 13))
PY

peak_kb() { # peak_kb COMMAND...: the command's peak memory in KiB (its exit status is not checked)
  /usr/bin/time -v "$@" >/dev/null 2>"$work/time.txt" || true
  sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$work/time.txt"
}

missed=0
# check NAME INPUT BASELINE_KB PEAK_KB
check() {
  local name=$1 input=$2 base=$3 peak=$4 size_kb allowed
  size_kb=$(( $(stat -c %s "$input") / 1024 ))
  allowed=$(( base + 4 * size_kb + 4096 ))
  local verdict=met
  [ "$peak" -le "$allowed" ] || { verdict=MISSED; missed=1; }
  printf '%-34s input %7d KB  peak %8d KB  baseline %6d KB  allowed %8d KB  %s\n' \
    "$name" "$size_kb" "$peak" "$base" "$allowed" "$verdict"
}

base=$(peak_kb "$kptool" info "$work/empty.kp")
check "info (30 MB of 1x1 terrains)" "$work/tiny.kp" "$base" "$(peak_kb "$kptool" info "$work/tiny.kp")"
check "info --json" "$work/tiny.kp" "$base" "$(peak_kb "$kptool" info --json "$work/tiny.kp")"
base=$(peak_kb "$kptool" convert "$work/empty.kp" "$work/out.kp")
check "convert" "$work/tiny.kp" "$base" "$(peak_kb "$kptool" convert "$work/tiny.kp" "$work/out.kp")"
base=$(peak_kb "$kptool" dedupe "$work/empty.kp" "$work/out.kp")
check "dedupe" "$work/tiny.kp" "$base" "$(peak_kb "$kptool" dedupe "$work/tiny.kp" "$work/out.kp")"
base=$(peak_kb "$kptool" import -o "$work/out.kp" "$work/plain.png")
check "import (PNG claiming 2 GB)" "$work/claim.png" "$base" \
  "$(peak_kb "$kptool" import -o "$work/out.kp" "$work/claim.png")"
base=$(peak_kb "$kptool" replace -o "$work/out.kp" "$work/empty.kp" 0 "$work/plain.png")
check "replace (PNG claiming 2 GB)" "$work/claim.png" "$base" \
  "$(peak_kb "$kptool" replace -o "$work/out.kp" "$work/empty.kp" 0 "$work/claim.png")"
base=$(peak_kb "$kptool" import -o "$work/out.kp" "$work/plain.png")
check "import (69 B PNG claiming 8160x4096)" "$work/short.png" "$base" \
  "$(peak_kb "$kptool" import -o "$work/out.kp" "$work/short.png")"
check "import (PNG needing 65025 tiles)" "$work/huge.png" "$base" \
  "$(peak_kb "$kptool" import -o "$work/out.kp" "$work/huge.png")"
base=$(peak_kb "$kptool" replace -o "$work/out.kp" "$work/empty.kp" 0 "$work/plain.png")
check "replace (PNG past the terrain)" "$work/huge.png" "$base" \
  "$(peak_kb "$kptool" replace -o "$work/out.kp" "$work/empty.kp" 0 "$work/huge.png")"
base=$(peak_kb "$kptool" merge -o "$work/out.kp" "$work/empty.kp" "$work/empty.kp")
check "merge empty.kp tiny.kp" "$work/tiny.kp" "$base" \
  "$(peak_kb "$kptool" merge -o "$work/out.kp" "$work/empty.kp" "$work/tiny.kp")"
check "merge tiny.kp empty.kp" "$work/tiny.kp" "$base" \
  "$(peak_kb "$kptool" merge -o "$work/out.kp" "$work/tiny.kp" "$work/empty.kp")"
base=$(peak_kb "$kptool" import -o "$work/out.kp" --into "$work/empty.kp" "$work/plain.png")
check "import --into tiny.kp" "$work/tiny.kp" "$base" \
  "$(peak_kb "$kptool" import -o "$work/out.kp" --into "$work/tiny.kp" "$work/plain.png")"
base=$(peak_kb "$kptool" palette --set "$work/plain.gpl" -o "$work/out.kp" "$work/empty.kp")
check "palette --set (1 MB of blank lines)" "$work/blank.gpl" "$base" \
  "$(peak_kb "$kptool" palette --set "$work/blank.gpl" -o "$work/out.kp" "$work/empty.kp")"
# The editor opening the file, on Qt's offscreen platform with data and settings folders of its own,
# stopped once it has had time to open it.
editor="$build/kpstudio"
if [ -x "$editor" ]; then
  mkdir -p "$work/data" "$work/config"
  open_kb() {
    XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen \
      peak_kb timeout -s INT 15 "$editor" "$1"
  }
  check "editor open" "$work/tiny.kp" "$(open_kb "$work/empty.kp")" "$(open_kb "$work/tiny.kp")"
fi
exit "$missed"
