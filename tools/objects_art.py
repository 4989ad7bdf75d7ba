#!/usr/bin/env python3
"""Writes the art of the dungeon's objects and their effects as pixel maps under
assets/sprites:

  Objects/ChestOpen              the ordinary chest opened, gold inside
  Objects/ChestFinal, ...Open    the final chest: iron and gold with a ruby lock
  Objects/ChestGlow0..3          the soft pulse behind an ordinary chest
  Objects/ChestRays0..3          the turning rays behind the final chest
  Objects/ChestBurst0..5         the burst of light and sparks as a chest opens
  Objects/LandingShadow          where the final chest will land
  Objects/CoinSparkle0..3        a coin picked up
  Objects/Shards0..4             a decoration bursting into glittering dust
  Objects/Glint0..2, GlintNone   the twinkle on a decoration (None: nothing)
  Objects/<Theme>/CrystalB, C    two more looks of each theme's decoration
  Objects/BarrelRock             the barrel standing on its foot, to rock it
  UI/PotionButton                the battle screen's potion button

Drawn from fixed seeds and from the hand-drawn files beside them (the closed
chest, the barrel, the decorations, the potion), so running it again writes the
same files. Run it after changing this script; the files are checked in.
"""
import math
import random

from pixel_canvas import Canvas, alpha, mix, read_map, rgba, shade, write_map

THEMES = ["Plain", "Blue", "Stone", "Wood", "Dirt", "Green"]
INK = "#1b1420"


# ---- chests -------------------------------------------------------------------

CHEST = {
    "A": INK, "B": "#7a4a24", "C": "#9a6232", "D": "#e2bd62", "E": "#fff1a8",
    "F": "#00000060", "H": "#3a2414", "G": "#ffffff", "g": "#c99a3c", "R": "#e0503c",
}

CHEST_OPEN = [
    "................",
    "...AAAAAAAAAA...",
    "..ABBBBBBBBBBA..",
    "..ABHHHHHHHHBA..",
    "..AHHHHHHHHHHA..",
    "..AAAAAAAAAAAA..",
    "..AEGEDEEEGEDA..",
    "..ADEDgDEDEgDA..",
    "..ADDDDDDDDDDA..",
    "..ACCCCDECCCCA..",
    "..ABCCCAACCCBA..",
    "..ADCCCCCCCCDA..",
    "..ABBBBBBBBBBA..",
    "..ADBBBBBBBBDA..",
    "...AAAAAAAAAA...",
    "....FFFFFFFF....",
]

FINAL = {
    "A": INK, "I": "#2e2542", "J": "#4b3d6b", "K": "#6c5a94", "D": "#e2bd62", "E": "#fff1a8",
    "g": "#a77f35", "R": "#e0503c", "r": "#8e2a1d", "W": "#ffb29a", "F": "#00000060",
    "H": "#150f20", "G": "#ffffff", "C": "#ffd86a",
}

FINAL_CLOSED = [
    "....................",
    "....................",
    "....AAAAAAAAAAAA....",
    "...AgDDDDDDDDDDgA...",
    "..AgKKKKKKKKKKKKgA..",
    "..ADKJJJJJJJJJJKDA..",
    "..ADJJJJJJJJJJJJDA..",
    "..AgJIIIIIIIIIIJgA..",
    "..AEDDDDDAADDDDDEA..",
    "..AgAAAAARWrAAAAgA..",
    "..ADKKKKARRrAKKKDA..",
    "..ADJJJJJArAJJJJDA..",
    "..ADJJJJJJAJJJJJDA..",
    "..AgJJIIIIIIIIJJgA..",
    "..AEDDDDDDDDDDDDEA..",
    "..AgggggggggggggggA.",
    "...AAAAAAAAAAAAAA...",
    ".....FFFFFFFFFF.....",
]

FINAL_OPEN = [
    "....AAAAAAAAAAAA....",
    "...AgDDDDDDDDDDgA...",
    "..AgKKKKKKKKKKKKgA..",
    "..ADHHHHHHHHHHHHDA..",
    "..ADHHHHHHHHHHHHDA..",
    "..AAAAAAAAAAAAAAAA..",
    "..AEGCECEGEECECGEA..",
    "..ACEDCEDWRDCEDCCA..",
    "..AEDDDDDDDDDDDDEA..",
    "..AgAAAAARWrAAAAgA..",
    "..ADKKKKARRrAKKKDA..",
    "..ADJJJJJArAJJJJDA..",
    "..ADJJJJJJAJJJJJDA..",
    "..AgJJIIIIIIIIJJgA..",
    "..AEDDDDDDDDDDDDEA..",
    "..AgggggggggggggggA.",
    "...AAAAAAAAAAAAAA...",
    ".....FFFFFFFFFF.....",
]


def fix_row(art):
    """The art rows above are drawn by hand; the odd one a pixel long is cut."""
    w = len(art[0])
    return [r[:w].ljust(w, ".") for r in art]


def chests():
    write_map("Objects/ChestOpen", "Open wooden chest, gold inside (tools/objects_art.py).",
              Canvas.from_art(CHEST_OPEN, CHEST), "sprite ppu=16 scale=1 pivot=0.5,0.4")
    head = "sprite ppu=16 scale=1 pivot=0.5,0.35"
    write_map("Objects/ChestFinal",
              "The final chest: dark iron, gold bands, a ruby lock (tools/objects_art.py).",
              Canvas.from_art(fix_row(FINAL_CLOSED), FINAL), head)
    write_map("Objects/ChestFinalOpen",
              "The final chest opened, heaped with gold (tools/objects_art.py).",
              Canvas.from_art(fix_row(FINAL_OPEN), FINAL), head)


# ---- glows and rays -----------------------------------------------------------

def glow(frame):
    """A warm pool of light, breathing over four frames."""
    size = 28
    c = Canvas(size, size)
    k = [0.85, 1.0, 0.92, 0.78][frame]
    r = 12.5 * (0.92 + 0.08 * k)
    for y in range(size):
        for x in range(size):
            d = math.hypot(x + 0.5 - size / 2, (y + 0.5 - size / 2) * 1.35) / r
            if d < 1:
                a = (1 - d) ** 1.7 * 120 * k
                if a >= 6:
                    # Few steps of alpha, as pixel art wants.
                    a = round(a / 16) * 16
                    c.set(x, y, alpha(mix("#ffd35a", "#fff4c0", max(0, 1 - d * 2)), a))
    return c


def rays(frame):
    """Eight golden rays, a quarter of their spacing further round each frame."""
    size = 40
    c = Canvas(size, size)
    base = frame * (math.pi / 4) / 4
    for y in range(size):
        for x in range(size):
            dx, dy = x + 0.5 - size / 2, y + 0.5 - size / 2
            d = math.hypot(dx, dy)
            if d < 3 or d > size / 2:
                continue
            ang = (math.atan2(dy, dx) - base) % (math.pi / 4)
            width = 0.16 + 0.05 * (1 - d / (size / 2))
            on = min(ang, math.pi / 4 - ang) < width
            fade = 1 - d / (size / 2)
            if on:
                a = round(fade * 150 / 24) * 24
                if a > 0:
                    c.set(x, y, alpha(mix("#ffc93c", "#fff6c8", fade), a))
            elif d < 9:
                a = round((1 - d / 9) * 90 / 24) * 24
                if a > 0:
                    c.set(x, y, alpha("#ffe08a", a))
    return c


def burst(frame):
    """The opening: a flash, a ring that widens and thins, sparks flying out."""
    size = 40
    c = Canvas(size, size)
    t = frame / 5
    cx = cy = size / 2
    rnd = random.Random(31)
    if frame < 3:
        c.disc(cx, cy, 5 - frame * 1.5, alpha("#ffffff", 230 - frame * 60))
    ring = 4 + t * 15
    for y in range(size):
        for x in range(size):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if abs(d - ring) < 1.6 - t:
                c.set(x, y, alpha(mix("#fff6c8", "#ffb53a", t), 255 - frame * 38))
    for i in range(14):
        ang = i * 2 * math.pi / 14 + rnd.uniform(-0.2, 0.2)
        speed = rnd.uniform(0.8, 1.1)
        d = (5 + t * 17) * speed
        x, y = cx + math.cos(ang) * d, cy + math.sin(ang) * d - t * 4
        col = ["#ffffff", "#fff1a8", "#ffd35a", "#ff9f3a"][i % 4]
        c.set(x, y, alpha(col, 255 - frame * 30))
        if frame < 4:
            c.set(x - math.cos(ang), y - math.sin(ang), alpha(col, 150 - frame * 30))
    return c


def landing_shadow():
    c = Canvas(18, 8)
    c.ellipse(8.5, 3.5, 8, 3.2, "#00000050")
    c.ellipse(8.5, 3.5, 5.5, 2.1, "#00000070")
    return c


def star(size, r, col, arm):
    c = Canvas(size, size)
    m = size // 2
    for i in range(-arm, arm + 1):
        a = 255 - abs(i) * (150 // max(1, arm))
        c.blend(m + i, m, alpha(col, a))
        c.blend(m, m + i, alpha(col, a))
    if r > 0:
        c.disc(m, m, r, col)
    return c


def coin_sparkle(frame):
    sizes = [(1, 2), (1, 4), (2, 5), (1, 5)]
    r, arm = sizes[frame]
    c = star(15, r, "#fff6c8" if frame < 3 else "#ffd35a", arm)
    if frame >= 2:
        for dx, dy in ((-4, -4), (4, -3), (-3, 4), (4, 4)):
            c.set(7 + dx, 7 + dy, alpha("#ffe27a", 200 if frame == 2 else 110))
    return c


def shards(frame):
    """Glittering dust flying out and settling: the decoration is gone."""
    size = 24
    c = Canvas(size, size)
    rnd = random.Random(77)
    t = frame / 4
    for i in range(18):
        ang = rnd.uniform(0, 2 * math.pi)
        speed = rnd.uniform(0.4, 1.0)
        d = 2 + t * 9 * speed
        x = size / 2 + math.cos(ang) * d
        y = size / 2 + math.sin(ang) * d * 0.8 + t * t * 5
        col = ["#ffffff", "#dff3ff", "#fff1a8", "#c9b6ff"][i % 4]
        a = 255 if frame < 2 else 255 - (frame - 1) * 70
        c.set(x, y, alpha(col, a))
        if i % 3 == 0 and frame < 3:
            c.set(x + 1, y, alpha(col, a // 2))
            c.set(x, y + 1, alpha(col, a // 2))
    if frame == 0:
        c.disc(size / 2, size / 2, 3, alpha("#ffffff", 200))
    return c


def glints():
    for i, (arm, r) in enumerate([(1, 0), (2, 0), (3, 0)]):
        c = star(7, r, "#ffffff", arm)
        write_map("Objects/Glint%d" % i, "A decoration's twinkle, frame %d (tools/objects_art.py)." % i, c)
    write_map("Objects/GlintNone", "No twinkle: a frame of nothing (tools/objects_art.py).", Canvas(1, 1))


# ---- decorations: two more looks per theme -------------------------------------

def crystal_looks():
    for theme in THEMES:
        header, base = read_map("Objects/%s/Crystal0" % theme)
        # B: the cluster seen from the other side.
        write_map("Objects/%s/CrystalB" % theme,
                  "%s decoration, look B: the cluster mirrored (tools/objects_art.py)." % theme,
                  base.flipped(), header)
        # C: a squat cluster: rows above the base thinned out, standing on the same foot.
        rows = base.px
        foot = max(y for y in range(base.h) if any(p is not None for p in rows[y]))
        top = min(y for y in range(base.h) if any(p is not None for p in rows[y]))
        keep = [y for y in range(top, foot + 1) if y > foot - 4 or (y - top) % 3 != 1]
        out = Canvas(base.w, base.h)
        y0 = foot - len(keep) + 1
        for i, y in enumerate(keep):
            out.px[y0 + i] = list(rows[y])
        write_map("Objects/%s/CrystalC" % theme,
                  "%s decoration, look C: a squat cluster (tools/objects_art.py)." % theme,
                  out, header)


def barrel_rock():
    header, c = read_map("Objects/Barrel")
    write_map("Objects/BarrelRock",
              "The barrel on its foot, so a bump rocks it about the floor (tools/objects_art.py).",
              c, header.replace("pivot=0.5,0.4", "pivot=0.5,0.0"))


# ---- the potion button -----------------------------------------------------------

def potion_button():
    size = 40
    c = Canvas(size, size)
    m = size / 2
    c.disc(m - 0.5, m - 0.5, 19.5, INK)
    c.disc(m - 0.5, m - 0.5, 18.5, "#7a2418")
    c.disc(m - 0.5, m - 0.5, 17, "#c2422e")
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - m + 0.5, y - m + 0.5)
            if d <= 15.5:
                # A deep red well, lit from the top left.
                k = (x + y) / (2 * size)
                c.set(x, y, mix("#5a1c20", "#2a0d12", k))
    c.line(9, 8, 14, 5, "#ffb29a")
    _, potion = read_map("Items/HealthPotion")
    c.blit(potion, int(m - potion.w), int(m - potion.h) + 1, scale=2)
    return c


def main():
    chests()
    for i in range(4):
        write_map("Objects/ChestGlow%d" % i, "The glow behind a chest, frame %d (tools/objects_art.py)." % i,
                  glow(i))
        write_map("Objects/ChestRays%d" % i,
                  "The rays behind the final chest, frame %d (tools/objects_art.py)." % i, rays(i))
        write_map("Objects/CoinSparkle%d" % i, "A coin picked up, frame %d (tools/objects_art.py)." % i,
                  coin_sparkle(i))
    for i in range(6):
        write_map("Objects/ChestBurst%d" % i, "A chest opening, frame %d (tools/objects_art.py)." % i,
                  burst(i))
    for i in range(5):
        write_map("Objects/Shards%d" % i, "A decoration bursting, frame %d (tools/objects_art.py)." % i,
                  shards(i))
    write_map("Objects/LandingShadow", "Where the final chest lands (tools/objects_art.py).",
              landing_shadow())
    glints()
    crystal_looks()
    barrel_rock()
    write_map("UI/PotionButton", "The battle screen's potion button (tools/objects_art.py).",
              potion_button(), "sprite ppu=16 scale=3")


if __name__ == "__main__":
    main()
