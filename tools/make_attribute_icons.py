#!/usr/bin/env python3
"""Draws the attribute icon strip, resources/attribute_icons.png.

36 icons of 32 x 32 side by side (icon k at x = 32k), in three colours only: the dark red background that
the canvas keys out, black outlines and yellow figures. Every figure is drawn in yellow and then ringed in
black by the stamp, so outlines never need drawing by hand and no anti-aliasing can creep in.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "resources", "attribute_icons.png")

SIZE = 32
COUNT = 36
BG, BLACK, YELLOW = 0, 1, 2
PALETTE = [(102, 0, 0), (0, 0, 0), (255, 255, 0)]

# 5-row letters for the compass labels.
FONT = {
    "S": [".###", "#...", ".##.", "...#", "###."],
    "N": ["#..#", "##.#", "#.##", "#..#", "#..#"],
    "W": ["#...#", "#...#", "#.#.#", "#.#.#", ".#.#."],
    "E": ["###", "#..", "##.", "#..", "###"],
}

# Compass order of the cliff and ramp icons, with the arrow direction on screen (y grows downward).
COMPASS = [("S", (0, 1)), ("N", (0, -1)), ("W", (-1, 0)), ("E", (1, 0)),
           ("NW", (-1, -1)), ("NE", (1, -1)), ("SW", (-1, 1)), ("SE", (1, 1))]

BOAT = [
    ".....#.......",
    ".....##......",
    ".....###.....",
    "...#######...",
    "...#k#k#k#...",
    "#############",
    ".###########.",
    "..#########..",
]

FISH = [
    "..####...#",
    ".#k#####.#",
    "##########",
    ".#######.#",
    "..####...#",
]


class Shape:
    """A yellow figure with optional black inner details, clipped to one icon."""

    def __init__(self):
        self.yellow = set()
        self.black = set()

    def plot(self, x, y, colour=YELLOW):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            (self.yellow if colour == YELLOW else self.black).add((x, y))

    def rect(self, x, y, w, h, colour=YELLOW):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.plot(xx, yy, colour)

    def line(self, x0, y0, x1, y1, width=1, colour=YELLOW):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.rect(x0, y0, width, width, colour)
            if (x0, y0) == (x1, y1):
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def path(self, points, width=1, colour=YELLOW):
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            self.line(x0, y0, x1, y1, width, colour)

    def polygon(self, points, colour=YELLOW):
        """Fills the pixels whose centres lie inside the polygon (even-odd rule)."""
        n = len(points)
        for y in range(SIZE):
            cy = y + 0.5
            xs = []
            for i in range(n):
                (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
                if (ay <= cy < by) or (by <= cy < ay):
                    xs.append(ax + (cy - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(SIZE):
                    if a <= x + 0.5 < b:
                        self.plot(x, y, colour)

    def disc(self, cx, cy, r, colour=YELLOW):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.plot(x, y, colour)

    def sprite(self, x, y, rows, mirror=False):
        for j, row in enumerate(rows):
            for i, ch in enumerate(row[::-1] if mirror else row):
                if ch == "#":
                    self.plot(x + i, y + j)
                elif ch == "k":
                    self.plot(x + i, y + j, BLACK)

    def text(self, x, y, letters):
        for letter in letters:
            glyph = FONT[letter]
            self.sprite(x, y, glyph)
            x += len(glyph[0]) + 2


class Icon:
    def __init__(self):
        self.px = [[BG] * SIZE for _ in range(SIZE)]

    def stamp(self, shape):
        """Rings the figure in black, then lays the figure and its inner details over what is there."""
        for x, y in shape.yellow:
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < SIZE and 0 <= ny < SIZE and (nx, ny) not in shape.yellow:
                        self.px[ny][nx] = BLACK
        for x, y in shape.yellow:
            self.px[y][x] = YELLOW
        for x, y in shape.black:
            self.px[y][x] = BLACK


def fig(draw, *args):
    shape = Shape()
    draw(shape, *args)
    return shape


# Figures, placed by the top-left corner of their box unless said otherwise.

def runner(s, x, y):
    """A soldier running to the right, 11 x 14."""
    s.rect(x + 6, y, 3, 3)
    s.line(x + 6, y + 4, x + 4, y + 8, 2)
    s.path([(x + 6, y + 4), (x + 8, y + 6), (x + 10, y + 5)])
    s.path([(x + 5, y + 4), (x + 3, y + 5), (x + 1, y + 7)])
    s.path([(x + 5, y + 9), (x + 8, y + 10), (x + 8, y + 13), (x + 9, y + 13)])
    s.path([(x + 4, y + 9), (x + 2, y + 11), (x + 0, y + 11)])


def small_runner(s, x, y):
    """A running figure 7 x 10, for tight spots."""
    s.rect(x + 4, y, 2, 2)
    s.line(x + 4, y + 3, x + 3, y + 6)
    s.path([(x + 4, y + 3), (x + 6, y + 4)])
    s.path([(x + 3, y + 3), (x + 1, y + 5)])
    s.path([(x + 3, y + 7), (x + 5, y + 8), (x + 5, y + 9)])
    s.path([(x + 3, y + 7), (x + 1, y + 9), (x + 0, y + 9)])


def gunner(s, x, y):
    """A soldier standing and firing to the right, 14 x 14."""
    s.rect(x + 2, y, 3, 3)
    s.rect(x + 2, y + 4, 2, 5)
    s.line(x + 1, y + 4, x + 10, y + 4)
    s.path([(x + 4, y + 5), (x + 6, y + 4)])
    s.path([(x + 2, y + 9), (x + 0, y + 13)])
    s.path([(x + 3, y + 9), (x + 5, y + 13)])
    for dx, dy in ((12, 4), (13, 2), (13, 6), (14, 4)):
        s.plot(x + dx, y + dy)


def cross(s, x, y, n=9):
    s.line(x, y, x + n - 2, y + n - 2, 2)
    s.line(x + n - 2, y, x, y + n - 2, 2)


def tick(s, x, y):
    s.path([(x, y + 4), (x + 3, y + 7), (x + 9, y + 1)], 2)


def waves(s, x0, x1, y):
    for x in range(x0, x1 + 1):
        phase = (x - x0) % 6
        s.plot(x, y + (0, 0, 1, 2, 2, 1)[phase])


def arrow(s, cx, cy, d):
    """A compass arrow through (cx, cy) in direction d, 2 pixels thick."""
    dx, dy = d
    if dx and dy:
        tx, ty = cx + 4 * dx, cy + 4 * dy
        s.line(cx - 4 * dx, cy - 4 * dy, tx, ty, 2)
        s.line(tx, ty, tx - 5 * dx, ty, 2)
        s.line(tx, ty, tx, ty - 5 * dy, 2)
    else:
        tx, ty = cx + 5 * dx, cy + 5 * dy
        s.line(cx - 5 * dx, cy - 5 * dy, tx, ty, 2)
        px, py = dy, dx
        s.line(tx, ty, tx - 4 * dx + 4 * px, ty - 4 * dy + 4 * py, 2)
        s.line(tx, ty, tx - 4 * dx - 4 * px, ty - 4 * dy - 4 * py, 2)


def building(s, x, y):
    """A fort with a flag on its roof, 15 x 26."""
    s.line(x + 7, y, x + 7, y + 9)
    s.polygon([(x + 8, y), (x + 14, y + 2.5), (x + 8, y + 5)])
    for bx in (0, 6, 12):
        s.rect(x + bx, y + 8, 3, 3)
    s.rect(x, y + 10, 15, 16)
    s.rect(x + 2, y + 13, 1, 4, BLACK)
    s.rect(x + 12, y + 13, 1, 4, BLACK)
    s.rect(x + 5, y + 19, 5, 7, BLACK)
    s.rect(x + 6, y + 18, 3, 1, BLACK)


def tree(s, cx, top):
    """A round tree centred on column cx, 15 x 23."""
    s.disc(cx, top + 7, 7)
    s.rect(int(cx) - 1, top + 13, 3, 10)
    for px, py in ((-3, 4), (2, 3), (-1, 8), (3, 9)):
        s.plot(int(cx) + px, top + py, BLACK)


def vehicle(icon, x, y):
    """A tank facing right, 15 x 11; the wheels are stamped last so their rings cut into the hull."""
    body = Shape()
    body.rect(x + 4, y, 6, 3)
    body.line(x + 10, y + 1, x + 14, y + 1)
    body.polygon([(x, y + 4), (x + 15, y + 4), (x + 13, y + 8), (x + 2, y + 8)])
    icon.stamp(body)
    for cx in (3.5, 11.5):
        wheel = Shape()
        wheel.disc(x + cx, y + 8.5, 2)
        wheel.plot(x + int(cx), y + 8, BLACK)
        icon.stamp(wheel)


def cliff(s):
    """Low ground on the left, a rock wall, and the top of the cliff on the right."""
    s.polygon([(31, 11), (17, 11), (16, 15), (18, 18), (15, 22), (17, 25), (14, 27), (1, 27), (1, 30),
               (31, 30)])
    for a, b in (((20, 14), (22, 17)), ((19, 20), (22, 23)), ((26, 15), (27, 19)), ((24, 23), (26, 26))):
        s.line(*a, *b, colour=BLACK)


def ledge(s):
    """The block the ramps climb to, on the right."""
    s.rect(22, 18, 10, 13)
    s.line(25, 21, 28, 24, colour=BLACK)


def thin_ramp(s):
    ledge(s)
    s.line(1, 29, 21, 18, 2)


def wide_ramp(s):
    ledge(s)
    s.polygon([(1, 31), (22, 18), (22, 31)])


def compass_icon(name, d, figure, with_vehicle):
    """Values 11 to 34: a cliff or ramp, the compass letters at the top left and the arrow below them."""
    icon = Icon()
    icon.stamp(fig(figure))
    if with_vehicle:
        vehicle(icon, 17, 7)
    icon.stamp(fig(lambda s: s.text(1, 1, name)))
    icon.stamp(fig(arrow, 7, 15, d))
    return icon


def icon_1(icon):
    icon.stamp(fig(runner, 2, 1))
    icon.stamp(fig(cross, 4, 20))
    icon.stamp(fig(gunner, 16, 1))
    icon.stamp(fig(tick, 19, 20))


def icon_2(icon):
    icon.stamp(fig(cross, 2, 14, 10))
    icon.stamp(fig(building, 15, 4))


def icon_3(icon):
    icon.stamp(fig(lambda s: s.rect(2, 26, 28, 3)))
    shape = Shape()
    shape.rect(11, 11, 19, 5)
    shape.polygon([(1, 13.5), (11, 4), (11, 23)])
    icon.stamp(shape)
    icon.stamp(fig(lambda s: (s.line(8, 1, 24, 30, 2), s.line(24, 1, 8, 30, 2))))


def icon_4(icon):
    icon.stamp(fig(tree, 16, 3))
    icon.stamp(fig(small_runner, 1, 18))
    icon.stamp(fig(small_runner, 24, 18))


def icon_5(icon):
    icon.stamp(fig(runner, 2, 1))
    icon.stamp(fig(tick, 3, 20))
    vehicle(icon, 16, 4)
    icon.stamp(fig(cross, 20, 20))


def icon_6(icon):
    icon.stamp(fig(lambda s: [s.rect(x, 24, 3, 2) for x in range(1, 31, 5)]))
    vehicle(icon, 15, 10)
    chevrons = Shape()
    for x in (2, 8):
        chevrons.path([(x + 5, 9), (x, 14), (x + 5, 19)], 2)
    icon.stamp(chevrons)


def icon_7(icon):
    icon.stamp(fig(lambda s: s.rect(2, 27, 28, 3)))
    heap = Shape()
    heap.polygon([(4, 27), (8, 22), (11, 23), (14, 18), (18, 20), (21, 19), (25, 23), (28, 27)])
    for a, b in (((10, 25), (12, 23)), ((15, 21), (17, 24)), ((21, 22), (23, 25))):
        heap.line(*a, *b, colour=BLACK)
    icon.stamp(heap)
    for x, y, w, h in ((6, 13, 3, 2), (12, 6, 2, 3), (18, 10, 3, 3), (24, 5, 2, 2), (26, 14, 2, 2),
                       (3, 5, 2, 2)):
        icon.stamp(fig(lambda s: s.rect(x, y, w, h)))


def icon_8(icon):
    icon.stamp(fig(runner, 1, 4))
    vehicle(icon, 16, 7)
    icon.stamp(fig(lambda s: (waves(s, 1, 30, 21), waves(s, 1, 30, 27))))


def icon_9(icon):
    icon.stamp(fig(lambda s: (s.rect(1, 1, 30, 1), s.rect(1, 30, 30, 1), s.rect(1, 1, 1, 30),
                              s.rect(30, 1, 1, 30))))
    icon.stamp(fig(runner, 4, 4))
    icon.stamp(fig(lambda s: s.sprite(15, 10, BOAT)))
    icon.stamp(fig(lambda s: waves(s, 4, 27, 23)))


def icon_10(icon):
    icon.stamp(fig(lambda s: s.sprite(9, 2, BOAT)))
    icon.stamp(fig(lambda s: waves(s, 1, 30, 12)))
    icon.stamp(fig(lambda s: s.sprite(3, 18, FISH)))
    icon.stamp(fig(lambda s: s.sprite(18, 24, FISH, mirror=True)))


def icon_35(icon):
    icon.stamp(fig(lambda s: s.polygon([(16, 31), (31, 10), (31, 31)])))
    icon.stamp(fig(lambda s: s.polygon([(1, 3), (27, 3), (29, 9), (26, 11), (4, 9)])))
    icon.stamp(fig(lambda s: s.rect(1, 28, 16, 2)))
    icon.stamp(fig(runner, 3, 13))


def build_icons():
    icons = []
    for draw in (None, icon_1, icon_2, icon_3, icon_4, icon_5, icon_6, icon_7, icon_8, icon_9, icon_10):
        icon = Icon()
        if draw:
            draw(icon)
        icons.append(icon)
    for figure, with_vehicle in ((cliff, False), (thin_ramp, True), (wide_ramp, True)):
        icons.extend(compass_icon(name, d, figure, with_vehicle) for name, d in COMPASS)
    icons.append(Icon())
    icon_35(icons[-1])
    assert len(icons) == COUNT
    return icons


def strip_rows(icons):
    rows = []
    for y in range(SIZE):
        row = bytearray()
        for icon in icons:
            row.extend(icon.px[y])
        rows.append(bytes(row))
    return rows


def png_chunk(tag, data):
    return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)


def write_indexed_png(path, rows, palette):
    width, height = len(rows[0]), len(rows)
    raw = b"".join(b"\x00" + row for row in rows)
    data = (b"\x89PNG\r\n\x1a\n"
            + png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
            + png_chunk(b"PLTE", bytes(c for rgb in palette for c in rgb))
            + png_chunk(b"IDAT", zlib.compress(raw, 9))
            + png_chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def main():
    icons = build_icons()
    write_indexed_png(OUT, strip_rows(icons), PALETTE)


if __name__ == "__main__":
    main()
