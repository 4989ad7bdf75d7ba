#!/usr/bin/env python3
"""Writes the pixel maps of the upgrade, crafting, disassembly and rune screens:
the legendary essence (assets/sprites/Items/Essence.txt), the upgrade panel's
empty socket (Items/UpgradeSocket.txt), and the small parts of those panels
(assets/sprites/UI/Craft*.txt): the chosen-slot tick, the chosen-rarity glow,
the yield arrow and the stone tablet a rune rests on.

Run it after changing a drawing below; the files it writes are checked in.
"""
import math

from pixel_canvas import LetterCanvas as Canvas

OUTLINE = "#1b1420"


def write(c, name, comment, pal, header):
    """assets/sprites/<name>.txt, its comment naming this script."""
    c.write(name, comment + " (tools/gear_art.py)", pal, "sprite " + header)


# ---- legendary essence: a glowing amber shard with a spark ---------------------
def essence():
    c = Canvas(16, 16)
    pal = {"W": "#fffbe6", "Y": "#ffe08a", "O": "#ffb02e", "R": "#f06a12", "D": "#a8380c",
           "K": OUTLINE, "g": "#ffd06a80"}
    cx, top, bottom, half = 8.0, 1.5, 14.5, 4.6

    def shard(x, y):
        # A tall diamond, wider above its middle.
        mid = 6.5
        if y < top or y > bottom:
            return False
        w = half * ((y - top) / (mid - top) if y < mid else (bottom - y) / (bottom - mid))
        return abs(x - cx) <= w

    def shade(x, y):
        # Light from the upper left; a facet line down the middle.
        if abs(x - cx) < 0.6 and y < 11:
            return "Y"
        if x < cx:
            return "W" if y < 5 and x > cx - 2.5 else "O" if y < 9 else "R"
        return "O" if y < 6 else "R" if y < 11 else "D"

    c.fill(shard, shade)
    c.outline()
    # The spark at its upper right and a faint glow at its foot.
    for x, y in ((13, 2), (12, 3), (14, 3), (13, 4)):
        c.set(x, y, "W" if (x, y) == (13, 3) else "Y")
    c.set(13, 3, "W")
    for x in (3, 12):
        c.set(x, 13, "g")
    write(c, "Items/Essence", "Legendary essence: an amber shard that glows", pal,
            "ppu=16 scale=1 pivot=0.5,0.5")


# ---- the upgrade panel's empty socket: a recess with a gold plus ------------------
def upgrade_socket():
    n = 24
    c = Canvas(n, n)
    pal = {"K": OUTLINE, "R": "#8a6a3a", "r": "#5e4626", "S": "#2a2633", "s": "#221f2a",
           "d": "#191720", "P": "#f2c14e", "p": "#c98d26", "H": "#fff1a8"}
    m = n / 2

    def ring(x, y):
        return math.hypot(x - m, y - m) <= 11

    def colour(x, y):
        d = math.hypot(x - m, y - m)
        if d > 9.6:
            return "R" if (x + y) < n else "r"
        # The recess is darker at its top edge, where the rim shades it.
        return "d" if d > 8.4 and y < m else "s" if d > 7 else "S"

    c.fill(ring, colour)
    for y in range(n):
        for x in range(n):
            if c.get(x, y) != "." and math.hypot(x + 0.5 - m, y + 0.5 - m) > 10.6:
                c.set(x, y, "K")
    # The plus: two bars, lit at their top and left edges, shaded at the others.
    bar = [(x, y) for x in range(7, 17) for y in (11, 12)] + \
          [(x, y) for x in (11, 12) for y in range(7, 17)]
    cells = set(bar)
    for x, y in bar:
        lit = (x, y - 1) not in cells or (x - 1, y) not in cells
        dark = (x, y + 1) not in cells or (x + 1, y) not in cells
        c.set(x, y, "H" if lit and not dark else "p" if dark and not lit else "P")
    write(c, "Items/UpgradeSocket", "The upgrade's empty socket: pick a piece in the bag", pal,
            "ppu=16 scale=1 pivot=0.5,0.5")


# ---- the tick on a chosen slot -----------------------------------------------------
def check():
    n = 14
    c = Canvas(n, n)
    pal = {"K": "#0f2a14", "G": "#4cc94f", "g": "#2f8f3a", "W": "#f4fff2", "L": "#8ef08a"}
    m = n / 2
    c.fill(lambda x, y: math.hypot(x - m, y - m) <= 6.6,
           lambda x, y: "K" if math.hypot(x - m, y - m) > 5.7 else "L" if y < 5 else "G"
           if y < 9.5 else "g")
    # The tick, two pixels thick: down to the left foot, then up to the right.
    for i in range(3):
        for t in (0, 1):
            c.set(3 + i, 6 + i + t, "W")
    for i in range(6):
        for t in (0, 1):
            c.set(6 + i, 8 - i + t, "W")
    write(c, "UI/CraftCheck", "The tick on the chosen slot", pal, "ppu=16 scale=2 pivot=0.5,0.5")


# ---- the glow around the chosen rarity: tinted by the rarity, nine-sliced ------------
def rarity_glow():
    n = 14
    c = Canvas(n, n)
    pal = {"W": "#ffffff", "a": "#ffffffc0", "b": "#ffffff70", "c": "#ffffff30"}
    for y in range(n):
        for x in range(n):
            d = min(x, y, n - 1 - x, n - 1 - y)
            corner = min(x, n - 1 - x) + min(y, n - 1 - y) < 2
            if corner:
                continue
            c.set(x, y, "W" if d == 1 else "a" if d == 0 else "b" if d == 2 else
                  "c" if d == 3 else ".")
    write(c, "UI/CraftGlow", "The glow around a chosen rarity, tinted by it; nine-sliced", pal,
            "ppu=16 scale=2 border=5,5,5,5")


# ---- the arrow from a piece to what it yields -----------------------------------------
def yield_arrow():
    c = Canvas(16, 12)
    pal = {"K": OUTLINE, "Y": "#fff1a8", "G": "#f2c14e", "g": "#c98d26"}

    def arrow(x, y):
        if 1 <= x <= 9 and 4 <= y <= 8:
            return True
        return x > 9 and abs(y - 6) <= (15 - x) * 0.95

    c.fill(arrow, lambda x, y: "Y" if y < 5.5 else "G" if y < 7.5 else "g")
    c.outline()
    write(c, "UI/CraftArrow", "The arrow from a piece to what it yields", pal,
            "ppu=16 scale=2 pivot=0.5,0.5")


# ---- the rune's stone tablet on the rune choice -----------------------------------------
def rune_tablet():
    w, h = 20, 24
    c = Canvas(w, h)
    pal = {"K": OUTLINE, "S": "#57516a", "s": "#3f3a4f", "d": "#2e2a3b", "L": "#7a7390",
           "C": "#8a8399"}

    def tablet(x, y):
        # Rounded top, straight sides.
        if y < 6:
            return math.hypot((x - w / 2) / (w / 2 - 1), (y - 6) / 5.5) <= 1
        return 1 <= x <= w - 1 and y <= h - 1

    def shade(x, y):
        if x < 3 or y < 3:
            return "L"
        if x > w - 3.5 or y > h - 3.5:
            return "d"
        # A few cracks and chips.
        if (int(x) * 7 + int(y) * 3) % 23 == 0:
            return "C"
        return "S" if (int(x) + int(y)) % 5 else "s"

    c.fill(tablet, shade)
    c.outline()
    write(c, "UI/CraftTablet", "The stone tablet a rune rests on", pal,
            "ppu=16 scale=1 pivot=0.5,0.5")


def main():
    essence()
    upgrade_socket()
    check()
    rarity_glow()
    yield_arrow()
    rune_tablet()


if __name__ == "__main__":
    main()
