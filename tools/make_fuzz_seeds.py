#!/usr/bin/env python3
"""Writes the seed files of the readers' fuzzers into fuzz/*_corpus: small KP files of both layouts, the
recovery copies of some of them, BMP heads of each info-header size and small PNG files of
several kinds."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
FUZZ = os.path.join(HERE, "..", "fuzz")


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



def recovery_copy(path, kp):
    path = path.encode()
    return b"KPRECOV1" + struct.pack("<QI", 1700000000123, len(path)) + path + struct.pack("<Q", len(kp)) + kp


def bmp(info_bytes, width, height, bits, colours):
    table = bytes(b for i in range(colours) for b in (i, 255 - i, i // 2, 0))
    row = (width * bits + 31) // 32 * 4
    pixels = bytes((x * 13) & 0xFF for x in range(row * abs(height)))
    offset = 14 + info_bytes + len(table)
    info = struct.pack("<IiiHHIIiiII", info_bytes, width, height, 1, bits, 0, len(pixels), 2835, 2835,
                       colours, 0)
    info += bytes(info_bytes - len(info))
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + table + pixels


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, depth, extra=b"", colour_type=2):
    samples = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]
    row_bytes = (width * samples * depth + 7) // 8
    raw = b"".join(bytes([y % 5]) + bytes((x * 3 + y) & 0xFF for x in range(row_bytes)) for y in range(height))
    return (b"\x89PNG\r\n\x1a\n"
            + png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0))
            + extra + png_chunk(b"IDAT", zlib.compress(raw, 9)) + png_chunk(b"IEND", b""))


CORPORA = {
    "kp_reader_fuzz_corpus": SEEDS,
    "recovery_copy_fuzz_corpus": {
        "named.kprecovery": recovery_copy("/home/modder/tiles.kp", SEEDS["brix_two_terrains.kp"]),
        "unnamed.kprecovery": recovery_copy("", SEEDS["brix_empty.kp"]),
        "official.kprecovery": recovery_copy("/a.kp", SEEDS["official_two_tiles.kp"]),
    },
    "bmp_head_fuzz_corpus": {
        "info40_8bit.bmp": bmp(40, 3, 2, 8, 4),
        "info108_24bit.bmp": bmp(108, 2, -2, 24, 0),
        "info124_8bit_full_table.bmp": bmp(124, 1, 1, 8, 256),
    },
    "png_rows_fuzz_corpus": {
        "rgb8.png": png(5, 4, 8),
        "rgb16.png": png(3, 3, 16),
        "rgb8_text.png": png(4, 2, 8, png_chunk(b"tEXt", b"Comment\0seed")),
        "rgba8.png": png(4, 3, 8, colour_type=6),
        "rgba16.png": png(2, 2, 16, colour_type=6),
        "grey4_transparent.png": png(5, 3, 4, png_chunk(b"tRNS", b"\0\x05"), colour_type=0),
        "grey_alpha16.png": png(2, 2, 16, colour_type=4),
        "table2_transparent.png": png(6, 2, 2, png_chunk(b"PLTE", bytes(range(12)))
                                      + png_chunk(b"tRNS", b"\0\x80"), colour_type=3),
    },
}

for folder, seeds in CORPORA.items():
    out = os.path.join(FUZZ, folder)
    os.makedirs(out, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
