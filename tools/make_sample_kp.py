#!/usr/bin/env python3
"""Builds examples/sample.kp: a small Highland tileset in the Brix 2.0 layout, all of it generated here.

A palette of colour ramps, ground tiles drawn from tileable noise (grass, dirt, sand, water, rock, road and
lake shores), top-layer objects on the see-through palette index 0 (trees, rocks, crates), and five terrains
that use every tile. Fixed seeds make the file the same byte for byte on every run.
"""
import math
import os
import random
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "examples", "sample.kp")

T = 32
HIGHLAND = 0

# Colour ramps, dark to light, 16 shades each, from palette entry 2 on. Entry 0 is the see-through
# EmptyColor and entry 1 black.
RAMPS = [
    ("grass", (22, 52, 14), (150, 204, 84)),
    ("dirt", (54, 34, 16), (186, 140, 92)),
    ("sand", (122, 98, 54), (248, 230, 172)),
    ("water", (10, 30, 74), (120, 178, 232)),
    ("rock", (40, 40, 46), (206, 204, 200)),
    ("asphalt", (28, 28, 30), (128, 126, 120)),
    ("leaf", (8, 38, 16), (108, 186, 72)),
    ("bark", (38, 22, 10), (156, 108, 60)),
    ("wood", (84, 52, 18), (234, 186, 116)),
    ("moss", (40, 56, 24), (170, 186, 110)),
    ("clay", (70, 24, 16), (220, 120, 84)),
    ("snow", (120, 130, 150), (252, 252, 252)),
    ("ember", (80, 16, 0), (255, 200, 60)),
    ("dusk", (30, 16, 50), (180, 140, 220)),
    ("steel", (24, 34, 44), (170, 190, 210)),
]
EXTRA = [(255, 255, 255), (255, 220, 0), (200, 0, 0), (0, 160, 0), (0, 0, 200), (255, 128, 0),
         (128, 0, 128), (0, 200, 200), (255, 0, 255), (96, 96, 96), (192, 192, 192), (64, 0, 0),
         (0, 64, 0), (0, 0, 64)]
BASE = {name: 2 + 16 * i for i, (name, _, _) in enumerate(RAMPS)}
WHITE = 2 + 16 * len(RAMPS)


def palette_bytes():
    colours = [(88, 0, 0), (0, 0, 0)]
    for _, dark, light in RAMPS:
        for k in range(16):
            colours.append(tuple(round(d + (l - d) * k / 15) for d, l in zip(dark, light)))
    colours += EXTRA
    assert len(colours) == 256
    return b"".join(bytes((b, g, r, 0)) for r, g, b in colours)


def bitmap_info():
    header = struct.pack("<IiiHHIIiiII", 40, 32, -32, 1, 8, 0, 1024, 3000, 3000, 256, 256)
    return header + palette_bytes()


def shade(name, level):
    return BASE[name] + max(0, min(15, int(level)))


def noise_field(rng, octaves=((2, 0.5), (4, 0.3), (8, 0.15), (16, 0.05))):
    """Value noise that wraps at the tile edges, so a tile matches itself on every side. Values 0 ... 1."""
    layers = []
    for period, weight in octaves:
        grid = [[rng.random() for _ in range(period)] for _ in range(period)]
        layers.append((period, weight, grid))

    def at(x, y):
        total = 0.0
        for period, weight, grid in layers:
            gx, gy = x * period / T, y * period / T
            x0, y0 = int(gx), int(gy)
            tx, ty = gx - x0, gy - y0
            tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
            x1, y1 = (x0 + 1) % period, (y0 + 1) % period
            top = grid[y0][x0] + (grid[y0][x1] - grid[y0][x0]) * tx
            bottom = grid[y1][x0] + (grid[y1][x1] - grid[y1][x0]) * tx
            total += weight * (top + (bottom - top) * ty)
        return total

    return at


def blank():
    return [[0] * T for _ in range(T)]


def tile_bytes(px):
    # The header's height is negative, so the first stored row is the top row.
    return bytes(v for row in px for v in row)


# Ground tiles.

def material(name, seed):
    rng = random.Random(seed)
    n = noise_field(rng)
    px = blank()
    for y in range(T):
        for x in range(T):
            v = n(x, y)
            if name == "grass":
                level = 3 + 11 * v + rng.choice((0, 0, 0, 1, -1, 2))
            elif name == "dirt":
                level = 2 + 11 * v + rng.choice((0, 0, 1, -1))
            elif name == "sand":
                level = 6 + 8 * v + (1.5 if (x + 2 * y + int(6 * v)) % 9 == 0 else 0)
            elif name == "water":
                ripple = math.sin((x + 3 * math.sin(y / 5.0 + seed)) / 2.5 + y / 1.3)
                level = 4 + 7 * v + (3 if ripple > 0.93 else 0)
            else:
                level = 2 + 12 * v
            px[y][x] = shade(name, level)
    if name in ("grass", "dirt"):
        for _ in range(6):
            x, y = rng.randrange(T), rng.randrange(T)
            px[y][x] = shade("sand" if name == "grass" else "rock", 12 + rng.randrange(4))
    return px


def rock_ground(seed):
    """Flagstones: cells around scattered centres, dark where two cells meet."""
    rng = random.Random(seed)
    centres = [(rng.uniform(0, T), rng.uniform(0, T)) for _ in range(7)]
    n = noise_field(rng)
    px = blank()
    for y in range(T):
        for x in range(T):
            ds = []
            for cx, cy in centres:
                dx, dy = min(abs(x - cx), T - abs(x - cx)), min(abs(y - cy), T - abs(y - cy))
                ds.append(math.hypot(dx, dy))
            ds.sort()
            edge = ds[1] - ds[0]
            level = 3 if edge < 1.2 else 6 + 8 * n(x, y) - ds[0] / 6
            px[y][x] = shade("rock", level)
    return px


def road(seed, horizontal, vertical):
    rng = random.Random(seed)
    px = material("dirt", seed)
    n = noise_field(rng, ((8, 0.6), (16, 0.4)))
    for y in range(T):
        for x in range(T):
            on_h = horizontal and 5 <= y <= 26
            on_v = vertical and 5 <= x <= 26
            if on_h or on_v:
                px[y][x] = shade("asphalt", 5 + 6 * n(x, y))
                if (on_h and y in (5, 26) and not on_v) or (on_v and x in (5, 26) and not on_h):
                    px[y][x] = shade("asphalt", 2)
                if horizontal and not vertical and y in (15, 16) and x % 16 < 8:
                    px[y][x] = WHITE
                if vertical and not horizontal and x in (15, 16) and y % 16 < 8:
                    px[y][x] = WHITE
    return px


def shore(seed, water_side):
    """Grass with a lake on one side or in one corner, a sandy rim between them.

    water_side names the water's place in the tile: "n", "s", "w", "e", or a corner "nw", "ne", "sw", "se".
    """
    grass, water = material("grass", seed), material("water", seed + 1)
    rng = random.Random(seed + 2)
    wobble = [rng.uniform(-1.5, 1.5) for _ in range(T)]
    px = blank()
    for y in range(T):
        for x in range(T):
            if len(water_side) == 1:
                depth = {"n": T - y, "s": y, "w": T - x, "e": x}[water_side] - T / 2
                along = x if water_side in "ns" else y
            else:
                cx = 0 if "w" in water_side else T
                cy = 0 if "n" in water_side else T
                depth = 17 - math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                along = (x + y) % T
            d = depth + wobble[along]
            px[y][x] = water[y][x] if d > 1.5 else (shade("sand", 11 + d) if d > -1.5 else grass[y][x])
    return px


# Top-layer objects: index 0 is see-through, so whatever is not object stays 0.

def dither_shadow(px, cx, cy, rx, ry):
    for y in range(T):
        for x in range(T):
            if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1 and (x + y) % 2 == 0 and px[y][x] == 0:
                px[y][x] = 1


def ball(px, cx, cy, r, ramp, rng, rough=0.0, size=T, ox=0, oy=0):
    """A lit sphere (light from the top left), drawn into px whose origin is (ox, oy) of the figure."""
    for y in range(size):
        for x in range(size):
            dx, dy = (x + ox + 0.5 - cx) / r, (y + oy + 0.5 - cy) / r
            d2 = dx * dx + dy * dy
            if d2 <= 1 + rough * rng.uniform(-1, 1):
                dz = math.sqrt(max(0.0, 1 - d2))
                light = max(0.0, -0.5 * dx - 0.6 * dy + 0.6 * dz)
                px[y][x] = shade(ramp, 2 + 13 * light + rng.uniform(-1.5, 1.5))


def tree(seed):
    rng = random.Random(seed)
    px = blank()
    dither_shadow(px, 20, 25, 11, 5)
    for y in range(18, 28):
        for x in range(14, 18):
            px[y][x] = shade("bark", 4 + 2 * (x - 14) + rng.randrange(3))
    ball(px, 16, 13, 11, "leaf", rng, rough=0.25)
    return px


def pine(seed):
    rng = random.Random(seed)
    px = blank()
    dither_shadow(px, 19, 28, 9, 3)
    for y in range(24, 30):
        for x in range(15, 17):
            px[y][x] = shade("bark", 5 + x - 15)
    for y in range(2, 26):
        half = 2 + (y - 2) * 10 // 24 - (y % 6) // 2
        for x in range(16 - half, 16 + half):
            side = (x - 16) / max(1, half)
            px[y][x] = shade("leaf", 6 - 4 * side + rng.uniform(-2, 2) - (y % 6) / 2)
    return px


def big_tree(seed):
    """A 64 x 64 tree spread over four tiles, returned top-left, top-right, bottom-left, bottom-right."""
    rng = random.Random(seed)
    full = [[0] * (2 * T) for _ in range(2 * T)]
    for y in range(2 * T):
        for x in range(2 * T):
            if ((x - 40) / 22) ** 2 + ((y - 54) / 8) ** 2 <= 1 and (x + y) % 2 == 0:
                full[y][x] = 1
    for y in range(36, 58):
        for x in range(28, 36):
            full[y][x] = shade("bark", 3 + (x - 28) + rng.randrange(3))
    for cx, cy, r in ((24, 28, 15), (42, 26, 16), (32, 16, 14), (34, 36, 13)):
        ball(full, cx, cy, r, "leaf", rng, rough=0.2, size=2 * T)
    return [[row[ox:ox + T] for row in full[oy:oy + T]] for oy in (0, T) for ox in (0, T)]


def boulder(seed, small):
    rng = random.Random(seed)
    px = blank()
    spots = ((10, 20, 6), (21, 22, 5), (16, 12, 4)) if small else ((16, 17, 12),)
    for cx, cy, r in spots:
        dither_shadow(px, cx + 3, cy + r - 1, r + 2, 3)
    for cx, cy, r in spots:
        ball(px, cx, cy, r, "rock", rng, rough=0.15)
    if not small:
        for x, y in ((12, 12), (13, 13), (14, 13), (15, 14), (20, 19), (21, 20), (21, 21)):
            px[y][x] = shade("rock", 2)
    return px


def crate(seed, stacked):
    rng = random.Random(seed)
    px = blank()
    boxes = ((3, 13, 15), (14, 13, 15), (8, 1, 15)) if stacked else ((5, 5, 22),)
    for bx, by, size in boxes:
        for y in range(by, by + size):
            for x in range(bx, bx + size):
                edge = x in (bx, bx + size - 1) or y in (by, by + size - 1)
                frame = x - bx < 3 or bx + size - x <= 3 or y - by < 3 or by + size - y <= 3
                brace = abs((x - bx) - (y - by)) <= 1
                if edge:
                    px[y][x] = shade("bark", 1)
                elif frame or brace:
                    px[y][x] = shade("wood", 12 + rng.randrange(3))
                else:
                    px[y][x] = shade("wood", 6 + rng.randrange(3) - ((y - by) % 5 == 0) * 3)
    return px


def build_tiles():
    """Every tile by name, in bank order."""
    tiles = {}
    for i in range(4):
        tiles["grass%d" % i] = material("grass", 10 + i)
    for i in range(3):
        tiles["dirt%d" % i] = material("dirt", 20 + i)
        tiles["sand%d" % i] = material("sand", 30 + i)
        tiles["water%d" % i] = material("water", 40 + i)
        tiles["rock%d" % i] = rock_ground(50 + i)
    tiles["road_h"] = road(60, True, False)
    tiles["road_v"] = road(61, False, True)
    tiles["road_x"] = road(62, True, True)
    for side in ("n", "s", "w", "e", "nw", "ne", "sw", "se"):
        tiles["shore_" + side] = shore(70, side)
    tiles["tree"] = tree(80)
    tiles["pine"] = pine(81)
    for name, px in zip(("big_tl", "big_tr", "big_bl", "big_br"), big_tree(82)):
        tiles[name] = px
    tiles["boulder"] = boulder(83, False)
    tiles["pebbles"] = boulder(84, True)
    tiles["crate"] = crate(85, False)
    tiles["crates"] = crate(86, True)
    return tiles


# Terrains. A map gives one ground letter per cell; tops and attributes are placed by cell.

GROUND_KEYS = {"g": "grass", "d": "dirt", "s": "sand", "w": "water", "r": "rock", "-": "road_h",
               "|": "road_v", "+": "road_x", ".": None}
# Shore cells are drawn as keypad digits by their place around the water, so "1" (top left of a lake) has
# its water in the bottom-right corner.
SHORE_KEYS = {"1": "se", "2": "s", "3": "sw", "4": "e", "6": "w", "7": "ne", "8": "n", "9": "nw"}


def terrain(rows, tops, attrs, seed):
    rng = random.Random(seed)
    h, w = len(rows), len(rows[0])
    ground, top, attr = [], [None] * (w * h), [0] * (w * h)
    for row in rows:
        assert len(row) == w
        for ch in row:
            if ch in SHORE_KEYS:
                ground.append("shore_" + SHORE_KEYS[ch])
            elif GROUND_KEYS[ch] in ("grass", "dirt", "sand", "water", "rock"):
                count = 4 if ch == "g" else 3
                ground.append(GROUND_KEYS[ch] + str(rng.randrange(count)))
            else:
                ground.append(GROUND_KEYS[ch])
    for (c, r), name in tops.items():
        top[r * w + c] = name
    for (c, r), value in attrs.items():
        attr[r * w + c] = value
    return w, h, ground, top, attr


def big_tree_at(c, r):
    return {(c, r): "big_tl", (c + 1, r): "big_tr", (c, r + 1): "big_bl", (c + 1, r + 1): "big_br"}


def build_terrains():
    lake = terrain(
        ["gggggggggggg",
         "g123ggg1223g",
         "g4w6ggg4ww6g",
         "g789ggg7889g",
         "------+-----",
         "gggggg|ggggg",
         "ggdddg|gggrr",
         "ggdddg|ggrrr",
         "gggggg|gggrr",
         ".ggggg|gggg."],
        {(0, 0): "pine", (3, 0): "tree", (5, 1): "pine", (8, 0): "tree", (10, 0): "pine",
         (0, 6): "tree", (3, 6): "crate", (4, 7): "crates", (10, 6): "boulder", (9, 8): "pebbles",
         (1, 8): "pine", (11, 5): "tree", **big_tree_at(4, 2)},
        {(2, 2): 10, (8, 2): 8, (9, 2): 8, (10, 6): 3, (3, 6): 2, (4, 7): 2, (4, 2): 4, (5, 3): 4},
        100)
    desert = terrain(
        ["ssssssss",
         "ssrrssss",
         "--------",
         "sssssrrs",
         "ssdsssrr",
         "ssssssss"],
        {(2, 1): "boulder", (5, 3): "pebbles", (1, 4): "crate", (7, 0): "pine"},
        {(2, 1): 3, (6, 4): 7},
        101)
    yard = terrain(
        ["dddd",
         "dddd",
         "dddd"],
        {(0, 0): "crates", (1, 0): "crate", (3, 2): "crates", (2, 1): "pebbles"},
        {(0, 0): 2, (1, 0): 2},
        102)
    strip = terrain(
        [".|", "g|", "g|", "g+", "w|", "w|", "g|", "g."],
        {(0, 1): "tree", (0, 6): "pine"},
        {(0, 4): 9, (0, 5): 9, (1, 4): 19},
        103)
    single = terrain(["g"], {(0, 0): "boulder"}, {(0, 0): 35}, 104)
    return [lake, desert, yard, strip, single]


def main():
    tiles = build_tiles()
    names = list(tiles)
    index = {name: i for i, name in enumerate(names)}
    terrains = build_terrains()
    used = {n for _, _, ground, top, _ in terrains for n in ground + top if n}
    assert used == set(names), "tiles nobody uses: %s" % sorted(set(names) - used)

    out = bytearray(b"KTP0" + struct.pack("<iII", HIGHLAND, len(names), len(terrains)))
    out += b"BMIF" + bitmap_info() + b"BITS"
    for name in names:
        out += tile_bytes(tiles[name])
    for w, h, ground, top, attr in terrains:
        out += b"TIL1" + bytes((w, h, HIGHLAND, 1))
        for layer in (ground, top):
            out += struct.pack("<%dh" % (w * h), *(index[n] if n else -1 for n in layer))
        out += bytes(attr)
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
