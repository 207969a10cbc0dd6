#!/usr/bin/env python3
"""Writes the reader fuzzer's seed files into fuzz/corpus: small KP files of both layouts."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "fuzz", "corpus")


def bitmap_info(height, seed):
    head = struct.pack("<IiiHHIIiiII", 40, 32, height, 1, 8, 0, 1024, 3000, 3000, 256, 256)
    return head + bytes(b for i in range(256) for b in (i, seed, 255 - i, 0))


def tile(seed):
    return bytes((i * 7 + seed * 31) & 0xFF for i in range(1024))


def record(w, h, code, ground, top, attrs):
    return (b"TIL1" + bytes([w, h, code, 1]) + struct.pack("<%dh" % (w * h), *ground)
            + struct.pack("<%dh" % (w * h), *top) + bytes(attrs))


def brix(word, tiles, records, height=-32):
    return (b"KTP0" + struct.pack("<III", word, len(tiles), len(records)) + b"BMIF"
            + bitmap_info(height, 1) + b"BITS" + b"".join(tiles) + b"".join(records))


def official(block, tiles, records):
    out = b"KTP0" + bytes([len(block)]) + block + struct.pack("<H", len(tiles))
    for i, t in enumerate(tiles):
        out += b"BM" + struct.pack("<III", 2102, 0, 1078) + bitmap_info(-32, i + 1) + t
    return out + struct.pack("<H", len(records)) + b"".join(records)


SEEDS = {
    "brix_empty.kp": brix(0, [], []),
    "brix_two_terrains.kp": brix(1, [tile(1), tile(2)], [
        record(2, 1, 1, [0, -1], [-1, 1], [5, 0]),
        record(1, 2, 1, [1, 0], [-1, -1], [35, 7])]),
    "brix_bottom_up.kp": brix(256, [tile(3)], [record(1, 1, 3, [0], [0], [1])], height=32),
    "official_two_tiles.kp": official(b"\xa0\xa1\xa2", [tile(1), tile(2)], [
        record(2, 2, 3, [0, 1, -1, 1], [-1, -1, 0, -1], [0, 1, 2, 3])]),
}

os.makedirs(OUT, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)
