#!/usr/bin/env python3
"""Writes the pixel maps of the payment screens: the gem and medal pack pictures of
the shop catalogue (assets/sprites/ima/<ItemImageName>.txt, the sprites the catalogue
rows name) and the small icons of the gem counter, the mailbox and its rows
(assets/sprites/UI/Pay*.txt).

Run it after changing a drawing below; the files it writes are checked in.
"""
import math

from pixel_canvas import LetterCanvas as Canvas

OUTLINE = "#120f1e"
GEM = {  # facet shades of the gem stone, light to deep
    "W": "#f4fdff", "L": "#a8ecff", "M": "#52c8f2", "D": "#2b82c4", "E": "#1b4f8f",
}
GOLD = {"Y": "#fff1a8", "G": "#f2c14e", "g": "#c98d26", "h": "#8a5a17"}
RIBBON = {"R": "#e2483a", "r": "#a8261f", "B": "#3f6fd6", "b": "#274596"}
WOOD = {"w": "#b7773f", "v": "#8a5228", "u": "#5e3518"}
PAPER = {"P": "#f6ead0", "p": "#dcc79c", "q": "#b39a6b", "S": "#c8362b", "s": "#8e2019"}


def write(c, name, comment, scale=2):
    """assets/sprites/<name>.txt in the palette below."""
    c.write(name, comment, PALETTE, "sprite ppu=16 scale=%d pivot=0.5,0.5" % scale)


PALETTE = {"K": OUTLINE, **GEM, **GOLD, **RIBBON, **WOOD, **PAPER}
STONE = set(GEM)


def gem(c, cx, top, w, h):
    """A brilliant-cut stone seen from the front: a crown above the girdle, a pavilion
    below it narrowing to the point, each cut in three facets."""
    girdle = top + h * 0.34
    half = w / 2.0

    def inside(x, y):
        if y < top or y > top + h:
            return None
        if y <= girdle:
            k = (y - top) / (girdle - top)
            hw = half * (0.58 + 0.42 * k)
            return "crown" if abs(x - cx) <= hw else None
        k = (y - girdle) / (top + h - girdle)
        hw = half * (1 - k)
        return "pavilion" if abs(x - cx) <= hw else None

    def colour(x, y, part):
        if part == "crown":
            u = (x - cx) / half
            if abs(y - girdle) < 0.9:
                return "L" if u < 0.3 else "M"
            if u < -0.3:
                return "L"
            if u < 0.3:
                return "W" if y < top + (girdle - top) * 0.45 and u < 0 else "L"
            return "M"
        # pavilion: facets meet at the point
        k = (y - girdle) / (top + h - girdle)
        hw = max(half * (1 - k), 0.01)
        u = (x - cx) / hw
        if u < -0.34:
            return "M"
        if u < 0.34:
            return "L" if k < 0.5 else "M"
        return "D" if k < 0.7 else "E"

    c.ring(c.shape(inside, colour))


def sparkle(c, x, y):
    for dx, dy in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)):
        if c.get(x + dx, y + dy) in STONE:
            c.set(x + dx, y + dy, "W")


def medal(c, cx, cy, r, ribbon=("R", "r")):
    """A gold medal on a two-tailed ribbon."""
    light, dark = ribbon

    def band(x, y):
        top = cy - r * 2.2
        if y < top or y > cy - r * 0.3:
            return None
        k = (y - top) / (cy - r * 0.3 - top)
        off = r * (0.95 - 0.55 * k)
        if abs(x - (cx - off)) < r * 0.42:
            return "l"
        if abs(x - (cx + off)) < r * 0.42:
            return "r"
        return None

    c.shape(band, lambda x, y, v: light if v == "l" else dark)

    def disc(x, y):
        d = math.hypot(x - cx, y - cy)
        return d if d <= r else None

    star = [(cx + r * 0.5 * (1 if i % 2 == 0 else 0.45) * math.sin(i * math.pi / 5),
             cy - r * 0.5 * (1 if i % 2 == 0 else 0.45) * math.cos(i * math.pi / 5))
            for i in range(10)]

    def in_star(x, y):
        inside = False
        j = len(star) - 1
        for i in range(len(star)):
            xi, yi = star[i]
            xj, yj = star[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            j = i
        return inside

    def shade(x, y, d):
        if d > r - 1.2:
            return "g" if x < cx + r * 0.3 else "h"
        if in_star(x, y):
            return "Y" if (x - cx) < 0 else "G"
        if d > r * 0.72:
            return "G" if (x - cx) + (y - cy) < 0 else "g"
        return "g"

    c.ring(c.shape(disc, shade))


def chest(c, x0, y0, w, h):
    """An open wooden chest with gold bands; the gems go on top."""

    def inside(x, y):
        return x0 <= x <= x0 + w and y0 <= y <= y0 + h

    def colour(x, y, _):
        if y < y0 + 1.2 or abs(x - x0) < 1.2 or abs(x - (x0 + w)) < 1.2:
            return "g"
        if abs(x - (x0 + w / 2)) < 1.6 and y < y0 + h * 0.55:
            return "G"  # the lock plate
        if abs(x - (x0 + w * 0.22)) < 0.8 or abs(x - (x0 + w * 0.78)) < 0.8:
            return "h"
        return "w" if y < y0 + h * 0.5 else "v"

    c.shape(inside, colour)


def gem_pack(name, gems, with_chest=False):
    c = Canvas(40, 40)
    if with_chest:
        for cx, top, w in gems:
            gem(c, cx, top, w, w * 0.9)
        chest(c, 5, 22, 30, 14)
    else:
        for cx, top, w in gems:
            gem(c, cx, top, w, w * 0.9)
    c.outline(around=STONE | set(WOOD) | set(GOLD))
    for cx, top, w in gems[-1:]:
        sparkle(c, int(cx - w * 0.18), int(top + 2))
    write(c, "ima/" + name, "Shop picture %s: gems." % name)


def medal_pack(name, medals):
    c = Canvas(40, 40)
    for cx, cy, r, rib in medals:
        medal(c, cx, cy, r, rib)
    c.outline(around=set(GOLD) | set(RIBBON))
    write(c, "ima/" + name, "Shop picture %s: medals." % name)


def envelope(name, opened, comment):
    c = Canvas(24, 20)
    mid = 12

    if opened:
        # the open flap behind, then the letter with two lines of text
        c.shape(lambda x, y: 7 <= y <= 19 and abs(x - mid) <= (y - 1) * 0.95 and y <= 8,
                lambda x, y, _: "p")
        c.ring(c.shape(lambda x, y: 5 <= x <= 19 and 3 <= y <= 13,
                       lambda x, y, _: "q" if (y in (5.5, 7.5, 9.5) and 7 <= x <= 17) else "P"))
    body = c.shape(lambda x, y: 1 <= x <= 23 and 8 <= y <= 19,
                   lambda x, y, _: "q" if y > 17.5 else "P")
    # the flap's edges meet in the middle: a closed flap comes down, an open one shows
    # only the pocket's fold
    for x in range(1, 23):
        fold = 8 + (mid - abs(x + 0.5 - mid)) * (0.62 if not opened else 0.32)
        c.set(x, int(fold), "p" if opened else "q")
        if not opened:
            for y in range(8, int(fold)):
                c.set(x, y, "p")
    if not opened:
        c.shape(lambda x, y: math.hypot(x - mid, y - 14.2) < 2.7,
                lambda x, y, _: "S" if x + y < 26 else "s")
    c.outline(around=set(PAPER))
    write(c, "UI/" + name, comment)


def main():
    gem_pack("Gem1", [(20, 9, 24)])
    gem_pack("Gem2", [(20, 4, 20), (12, 15, 18), (28, 15, 18)])
    gem_pack("Gem3", [(13, 4, 15), (27, 4, 15), (8, 18, 14), (32, 18, 14), (20, 13, 20)])
    gem_pack("Gem4", [(20, 2, 16), (11, 9, 13), (29, 9, 13), (15, 14, 12), (25, 14, 12)],
             with_chest=True)
    medal_pack("medal1", [(20, 24, 10, ("R", "r"))])
    medal_pack("medal2", [(13, 26, 9, ("B", "b")), (27, 23, 9, ("R", "r"))])
    medal_pack("medal3", [(10, 27, 8, ("B", "b")), (30, 27, 8, ("B", "b")),
                          (20, 21, 9, ("R", "r"))])

    icon = Canvas(16, 16)
    gem(icon, 8, 2, 15, 13)
    icon.outline(around=STONE)
    sparkle(icon, 5, 4)
    write(icon, "UI/PayGem", "Gem icon of the gem counter and the prices.")

    envelope("PayMailClosed", False, "A sealed mail: not read yet.")
    envelope("PayMailOpen", True, "An opened mail.")


if __name__ == "__main__":
    main()
