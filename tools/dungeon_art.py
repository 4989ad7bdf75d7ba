#!/usr/bin/env python3
"""Writes the dungeon art of the themes that have no hand-drawn set of their own,
and the decorations of every theme, as pixel maps under assets/sprites:

  Dungeon/Wood/   Floor0..3, FloorShadow, CorridorWallFront, CorridorWallTop
                  (a boarded mine: honey planks; the corridors framed in the
                  darker timber of the room walls)
  Dungeon/Dirt/   Floor0..3, FloorShadow, Corner, CorridorWallFront,
                  CorridorWallTop (a dug cave: red-brown earth with pebbles)
  Objects/<Theme>/Crystal0, Crystal1  the decorations (frame 1 glints) of
                  five themes beside the hand-drawn ice of Blue: Plain emeralds,
                  Stone amethysts, Wood gold ore, Dirt glowing cave mushrooms,
                  Green toadstools

Everything is drawn from fixed seeds and from the hand-drawn files beside it
(the ice crystal, the room walls, the plain corner), so running it again writes
the same files. Run it after changing this script; the files are checked in.
"""
import colorsys
import random

import pixel_canvas
from pixel_canvas import Canvas, rgba, shade

CHARS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"


# ---- pixel maps ------------------------------------------------------------

def read_map(name):
    """A pixel map as (header line, rows of RGBA tuples or None for '.')."""
    header, canvas = pixel_canvas.read_map(name)
    return header, canvas.px


def write_map(name, comment, rows, header="sprite ppu=16 scale=1"):
    pixel_canvas.write_map(name, comment, Canvas.from_rows(rows), header, chars=CHARS)


def from_art(art, palette):
    """Rows of characters and a character -> '#rrggbb' table to RGBA rows."""
    return Canvas.from_art(art, palette).px


def mix(a, b, t):
    """a blended towards b by t, keeping a's alpha."""
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3)) + (a[3],)


def luma(c):
    return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]


def recolour(rows, ramp, keep=()):
    """Each colour to the ramp (dark to light, '#rrggbb') by its brightness among
    the picture's colours; colours in keep stay."""
    ramp = [rgba(h) for h in ramp]
    colours = sorted({c for row in rows for c in row if c is not None and c[:3] not in keep},
                     key=luma)
    lo, hi = luma(colours[0]), luma(colours[-1])
    def to(c):
        if c is None or c[:3] in keep:
            return c
        t = 0 if hi == lo else (luma(c) - lo) / (hi - lo)
        x = t * (len(ramp) - 1)
        i = min(int(x), len(ramp) - 2)
        return mix(ramp[i], ramp[i + 1], x - i)[:3] + (c[3],)
    return [[to(c) for c in row] for row in rows]


def under_wall(rows):
    """A floor in the shadow of the wall face north of it: dark at the top."""
    fade = [0.42, 0.48, 0.56, 0.64, 0.72, 0.8, 0.88, 0.95]
    return [[c if c is None else shade(c, fade[y] if y < len(fade) else 1) for c in row]
            for y, row in enumerate(rows)]


# ---- wood: a boarded floor ---------------------------------------------------

WOOD = dict(seam="#553519", dark="#8a5a30", mid="#9c6637", light="#a86f3d", high="#b47a45",
            knot="#6a4222", nail="#bd9e6c")


def wood_floor(variant):
    """Four boards a tile, running on past the tile's edges; now and then a joint
    with its two nails, and a soft grain."""
    rnd = random.Random(100 + variant)
    pal = {k: rgba(v) for k, v in WOOD.items()}
    rows = [[None] * 16 for _ in range(16)]
    for plank in range(4):
        y0 = plank * 4
        tone = [pal["mid"], pal["light"], pal["mid"], pal["high"]][(plank + variant) % 4]
        if variant == 3 and plank == 2:
            tone = pal["dark"]  # a worn board
        joint = rnd.randrange(2, 14) if rnd.random() < 0.3 else None
        for y in range(y0, y0 + 4):
            for x in range(16):
                rows[y][x] = pal["seam"] if y == y0 + 3 else tone
        # grain: short darker streaks along the board
        for _ in range(2):
            y, x = y0 + rnd.randrange(0, 3), rnd.randrange(0, 13)
            for dx in range(rnd.randrange(2, 4)):
                rows[y][x + dx] = pal["dark"] if tone != pal["dark"] else pal["knot"]
        if joint is not None:
            for y in range(y0, y0 + 3):
                rows[y][joint] = pal["seam"]
            rows[y0 + 1][joint - 1] = rows[y0 + 1][joint + 1] = pal["nail"]
    if variant == 2:  # a knot in a board
        rows[5][9] = rows[5][10] = rows[6][9] = pal["knot"]
    return rows


def write_wood():
    for v in range(4):
        write_map("Dungeon/Wood/Floor%d" % v,
                  "Wood floor, variant %d: honey planks (tools/dungeon_art.py)." % v, wood_floor(v))
    write_map("Dungeon/Wood/FloorShadow",
              "Wood floor under a wall face (tools/dungeon_art.py).", under_wall(wood_floor(0)))
    # The corridors: the room walls' timber, stained darker.
    for part in ("Front", "Top"):
        _, rows = read_map("Dungeon/Wood/Wall" + part)
        rows = [[c if c is None else shade(mix(c, (70, 40, 30, 255), 0.25), 0.82) for c in row]
                for row in rows]
        write_map("Dungeon/Wood/CorridorWall" + part,
                  "Wood corridor wall %s: the room walls' timber, stained darker "
                  "(tools/dungeon_art.py)." % part.lower(), rows)


# ---- dirt: a dug cave ---------------------------------------------------------

DIRT = ["#432a1f", "#4d3124", "#573728", "#603d2d", "#6a4533"]
PEBBLE = dict(dark="#514a42", mid="#7d7468", light="#9b9286")


def dirt_floor(variant):
    """Packed earth in soft clumps, a pebble or two, a crack or a root."""
    rnd = random.Random(200 + variant)
    earth = [rgba(h) for h in DIRT]
    # clumps of 2 x 2 texels, smoothed a little by their neighbours
    tone = [[min(4, max(0, int(rnd.gauss(2, 0.8)))) for _ in range(8)] for _ in range(8)]
    rows = [[earth[tone[y // 2][x // 2]] for x in range(16)] for y in range(16)]
    for _ in range(10):
        x, y = rnd.randrange(16), rnd.randrange(16)
        rows[y][x] = earth[max(0, min(4, tone[y // 2][x // 2] + rnd.choice((-1, 1))))]
    pebble = {k: rgba(v) for k, v in PEBBLE.items()}
    for _ in range(variant % 3):
        x, y = rnd.randrange(1, 14), rnd.randrange(1, 14)
        rows[y][x] = pebble["light"]
        rows[y][x + 1] = pebble["mid"]
        rows[y + 1][x + 1] = pebble["dark"]
    if variant == 2:  # a crack
        x = rnd.randrange(3, 8)
        for y in range(3, 12):
            rows[y][x] = earth[0]
            x = min(14, x + rnd.choice((0, 0, 1)))
    if variant == 3:  # a root across
        y = rnd.randrange(5, 11)
        for x in range(16):
            rows[y][x] = rgba("#35200f")
            if rnd.random() < 0.25:
                y = min(14, max(2, y + rnd.choice((-1, 1))))
    return rows


def write_dirt():
    for v in range(4):
        write_map("Dungeon/Dirt/Floor%d" % v,
                  "Dirt floor, variant %d: red-brown earth with pebbles (tools/dungeon_art.py)." % v,
                  dirt_floor(v))
    write_map("Dungeon/Dirt/FloorShadow",
              "Dirt floor under a wall face (tools/dungeon_art.py).", under_wall(dirt_floor(0)))
    # The room walls serve the corridors too, a shade darker.
    for part in ("Front", "Top"):
        _, rows = read_map("Dungeon/Dirt/Wall" + part)
        write_map("Dungeon/Dirt/CorridorWall" + part,
                  "Dirt corridor wall %s: the dug earth of the room walls, a shade darker "
                  "(tools/dungeon_art.py)." % part.lower(),
                  [[c if c is None else shade(c, 0.88) for c in row] for row in rows])
    # The corner: the plain pillar's shape in packed earth and stone.
    _, rows = read_map("Dungeon/Plain/Corner")
    write_map("Dungeon/Dirt/Corner",
              "Dirt corner pillar; drawn for the south-west corner, turned for the others\n"
              "(the plain pillar in packed earth, tools/dungeon_art.py).",
              recolour(rows, ["#24190f", "#4a3324", "#6e5036", "#8a6a48", "#a08a6c"]))


# ---- decorations ---------------------------------------------------------------

ICE = ((0xc9, 0xf3, 0xff), (0xbf, 0xf0, 0xff), (0x59, 0xb7, 0xe8), (0x2f, 0x6f, 0xb0))
GLINT = (0xff, 0xff, 0xff)


def crystal(frame, light, mid, dark, deep):
    """The (hand-drawn) ice cluster's shape with other stone colours."""
    _, rows = read_map("Objects/Blue/Crystal%d" % frame)
    table = {ICE[0]: light, ICE[1]: mid, ICE[2]: dark, ICE[3]: deep}
    out = []
    for row in rows:
        out.append([c if c is None else (rgba(table[c[:3]]) if c[:3] in table else c)
                    for c in row])
    return out


ORE = [
    "................",
    "................",
    "................",
    "......AAAAA.....",
    "....AAHGGGHAA...",
    "...AHGGGYYGGGA..",
    "..AGGGGYWYGGHGA.",
    "..AGHGGGYGGGGGA.",
    ".AGGGGGGGGGYYGA.",
    ".AGYYGGHGGYWYGA.",
    ".AGYWYGGGGGYGGA.",
    ".AFGYGGGGGGGGFA.",
    "..AFFFGGGGGFFA..",
    "...AAAAAAAAAA...",
    "....SSSSSSSS....",
    "................",
]
ORE_PAL = dict(A="#1b1420", G="#6e6458", H="#8c8274", F="#4a4238", Y="#e8b83a", W="#fff1a8",
               S="#00000050")

MUSHROOMS = [
    "................",
    "................",
    "....AAAAA.......",
    "...ABBBCCA......",
    "..ABBCCCCCA.....",
    "..ACCCCCCCA.....",
    "..ADDDDDDDA.AAA.",
    "...AAEEFAAAABCCA",
    "....AEEFA.ACCCDA",
    ".AAAAEEFA.ADDDDA",
    "ABCCAEEFA..AEFA.",
    "ADDDAEEFA..AEFA.",
    ".AEAAEEFAAAAEFA.",
    ".AAAAAAAAAAAAAA.",
    "..SSSSSSSSSSSS..",
    "................",
]
MUSHROOM_PAL = dict(A="#24101e", B="#ffd8f4", C="#f07ad0", D="#b03a98", E="#d8d0b8", F="#a89c80",
                    S="#00000050")
# Frame 1: the caps brighten and a faint light stands around them.
MUSHROOM_GLOW = dict(MUSHROOM_PAL, B="#ffffff", C="#ff9ce0", D="#c84ab0", G="#f07ad040")


def glow_around(art):
    """The art with G on the empty texels beside the outline of a cap (B, C, D)."""
    def around(y, x):
        return [(j, i) for j in (y - 1, y, y + 1) for i in (x - 1, x, x + 1)
                if 0 <= j < len(art) and 0 <= i < len(art[0]) and (j, i) != (y, x)]
    rim = {(y, x) for y, row in enumerate(art) for x, ch in enumerate(row)
           if ch == "A" and any(art[j][i] in "BCD" for j, i in around(y, x))}
    out = [list(row) for row in art]
    for y, row in enumerate(art):
        for x, ch in enumerate(row):
            if ch == "." and any(p in rim for p in around(y, x)):
                out[y][x] = "G"
    return ["".join(r) for r in out]


TOADSTOOLS = [
    "................",
    "................",
    ".....AAAAA......",
    "...AARRWRRAA....",
    "..ARRRRRRWRRA...",
    "..ARWRRRRRRRA...",
    "..ADRRRRRRRDA...",
    "...AAAAAAAAA.AAA",
    "......AEFA..ARWA",
    "......AEFA.ADRRD",
    "......AEFA..AAAA",
    "......AEFA...AEA",
    ".....AEEFA...AFA",
    ".....AAAAA..AAAA",
    "....SSSSSSSSSS..",
    "................",
]
TOADSTOOL_PAL = dict(A="#1b1420", R="#d8382a", D="#8a1c18", W="#fff4e0", E="#f0e6cc",
                     F="#b8aa8a", S="#00000050")


def glint(art, palette, at):
    """Frame 1: a white glint at the given (x, y) points."""
    rows = from_art(art, palette)
    for x, y in at:
        rows[y][x] = GLINT + (255,)
    return rows


def write_decorations():
    comment = "%s, frame %d: %s (tools/dungeon_art.py)."
    header = "sprite ppu=16 scale=1 pivot=0.5,0.3"
    gems = {
        "Plain": ("emeralds on a rock", ("#d8ffe0", "#8cf0a8", "#2fb060", "#17703a")),
        "Stone": ("amethysts on a rock", ("#f2dcff", "#d6a8ff", "#9a5ad8", "#5a2a8a")),
    }
    for theme, (what, ramp) in gems.items():
        for frame in (0, 1):
            write_map("Objects/%s/Crystal%d" % (theme, frame), comment % (theme, frame, what),
                      crystal(frame, *ramp), header)
    write_map("Objects/Dirt/Crystal0", comment % ("Dirt", 0, "glowing cave mushrooms"),
              from_art(MUSHROOMS, MUSHROOM_PAL), header)
    write_map("Objects/Dirt/Crystal1", comment % ("Dirt", 1, "glowing cave mushrooms"),
              from_art(glow_around(MUSHROOMS), MUSHROOM_GLOW), header)
    shapes = {
        "Wood": ("gold ore in a rock", ORE, ORE_PAL, [(8, 6), (12, 9)]),
        "Green": ("toadstools", TOADSTOOLS, TOADSTOOL_PAL, [(7, 3), (14, 8)]),
    }
    for theme, (what, art, palette, at) in shapes.items():
        write_map("Objects/%s/Crystal0" % theme, comment % (theme, 0, what),
                  from_art(art, palette), header)
        write_map("Objects/%s/Crystal1" % theme, comment % (theme, 1, what),
                  glint(art, palette, at), header)


if __name__ == "__main__":
    write_wood()
    write_dirt()
    write_decorations()
