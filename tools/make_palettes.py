#!/usr/bin/env python3
"""Writes resources/palettes/{STD,HIGHLAND,URBAN,DESERT}.pal: 256 entries of blue, green, red, 0.

STD follows its fixed rule. The three terrain palettes are our own ramps: each ramp runs through a few
colour stops, every channel is rounded to a multiple of 8, and a colour that an earlier entry already
holds is nudged to the nearest free one, so no two entries are alike. Entry 0 is the see-through colour
(red 88, green 0, blue 0) and entry 1 black in all four.
"""

import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "resources", "palettes")

EMPTY = (0x58, 0, 0)
BLACK = (0, 0, 0)

STD_LOW = [EMPTY, BLACK, (0x00, 0x80, 0x00), (0x80, 0x80, 0x00), (0x00, 0x00, 0x80), (0x80, 0x00, 0x80),
           (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0), (0xC0, 0xDC, 0xC0), (0xA6, 0xCA, 0xF0)]
STD_HIGH = [(0xFF, 0xFB, 0xF0), (0xA0, 0xA0, 0xA4), (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00),
            (0xFF, 0xFF, 0x00), (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF)]


def std_palette():
    cube = [(32 * (k % 8), 32 * ((k // 8) % 8), 64 * (k // 64)) for k in range(10, 246)]
    return STD_LOW + cube + STD_HIGH


# (number of entries, colour stops from dark to light)
HIGHLAND = [
    (40, [(16, 40, 8), (40, 88, 24), (88, 144, 48), (168, 208, 96)]),      # grass
    (24, [(8, 32, 16), (24, 72, 40), (64, 120, 72)]),                      # forest
    (36, [(32, 24, 8), (80, 56, 32), (136, 104, 64), (192, 160, 112)]),    # earth
    (32, [(24, 24, 24), (72, 72, 64), (128, 128, 120), (200, 200, 192)]),  # rock
    (28, [(8, 16, 48), (16, 56, 104), (48, 112, 168), (144, 192, 224)]),   # water
    (20, [(56, 40, 24), (104, 88, 48), (160, 152, 96)]),                   # moss and dry grass
    (16, [(96, 80, 72), (176, 160, 152), (248, 248, 240)]),                # snow and lichen
    (18, [(64, 8, 0), (160, 64, 16), (240, 200, 64)]),                     # flowers, fire, marks
    (20, [(40, 40, 56), (88, 96, 120), (168, 176, 200)]),                  # slate and shadow
    (20, [(120, 16, 16), (216, 48, 32), (248, 120, 96)]),                  # red marks
]

URBAN = [
    (40, [(40, 40, 40), (96, 96, 96), (152, 152, 152), (224, 224, 224)]),  # concrete
    (32, [(16, 16, 24), (48, 48, 56), (88, 88, 96), (128, 128, 136)]),     # asphalt
    (36, [(56, 16, 8), (120, 48, 32), (176, 88, 64), (224, 152, 120)]),    # brick
    (36, [(32, 40, 48), (80, 96, 112), (136, 152, 168), (200, 216, 232)]), # metal
    (24, [(48, 40, 16), (120, 104, 40), (200, 184, 96)]),                  # rust and road paint
    (20, [(16, 40, 16), (56, 96, 40), (120, 160, 80)]),                    # park and weeds
    (20, [(16, 24, 56), (40, 72, 128), (104, 152, 208)]),                  # glass and water
    (16, [(96, 8, 8), (232, 64, 32), (248, 240, 96)]),                     # lights and fire
    (30, [(64, 56, 48), (120, 112, 96), (184, 176, 160), (240, 232, 216)]),# stone and plaster
]

DESERT = [
    (48, [(96, 72, 32), (176, 136, 72), (224, 192, 128), (248, 232, 192)]),# sand
    (36, [(88, 40, 8), (160, 88, 24), (208, 136, 48), (240, 184, 96)]),    # ochre
    (36, [(40, 32, 24), (96, 80, 64), (152, 128, 104), (208, 184, 160)]),  # rock
    (28, [(32, 40, 8), (80, 88, 32), (136, 136, 72), (184, 176, 120)]),    # scrub
    (24, [(64, 16, 8), (136, 48, 24), (200, 96, 56)]),                     # red stone
    (20, [(24, 24, 32), (64, 64, 80), (120, 120, 136)]),                   # shade and tar
    (16, [(16, 48, 72), (48, 104, 136), (136, 184, 200)]),                 # oasis water
    (16, [(104, 96, 8), (192, 184, 40), (248, 248, 176)]),                 # dry grass and sun
    (30, [(48, 24, 16), (112, 72, 48), (176, 128, 96), (232, 200, 168)]),  # dunes in shadow
]


def to8(v):
    return max(0, min(248, int(round(v / 8.0)) * 8))


def ramp(count, stops):
    out = []
    for i in range(count):
        t = i * (len(stops) - 1) / (count - 1)
        k = min(int(t), len(stops) - 2)
        f = t - k
        a, b = stops[k], stops[k + 1]
        out.append(tuple(to8(a[c] + (b[c] - a[c]) * f) for c in range(3)))
    return out


def free_near(colour, taken):
    """colour itself if free, else the nearest free colour on the grid of multiples of 8."""
    if colour not in taken:
        return colour
    for step in range(1, 32):
        for dr in range(-step, step + 1):
            for dg in range(-step, step + 1):
                for db in range(-step, step + 1):
                    if max(abs(dr), abs(dg), abs(db)) != step:
                        continue
                    c = (colour[0] + 8 * dr, colour[1] + 8 * dg, colour[2] + 8 * db)
                    if all(0 <= v <= 248 for v in c) and c not in taken:
                        return c
    raise RuntimeError("no free colour")


def terrain_palette(ramps):
    entries = [EMPTY, BLACK]
    taken = set(entries)
    for count, stops in ramps:
        for colour in ramp(count, stops):
            colour = free_near(colour, taken)
            taken.add(colour)
            entries.append(colour)
    assert len(entries) == 256, len(entries)
    return entries


def write(name, entries):
    assert len(entries) == 256
    data = bytearray()
    for r, g, b in entries:
        data += bytes((b, g, r, 0))
    with open(os.path.join(OUT, name + ".pal"), "wb") as f:
        f.write(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    write("STD", std_palette())
    write("HIGHLAND", terrain_palette(HIGHLAND))
    write("URBAN", terrain_palette(URBAN))
    write("DESERT", terrain_palette(DESERT))


if __name__ == "__main__":
    main()
