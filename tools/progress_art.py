#!/usr/bin/env python3
"""Writes the pixel maps of the hub's progression screens (assets/sprites/UI/...):

  UI/Gem, UI/Plus, UI/Info                  the gem and small button icons (the
                                            essence is gear_art.py's Items/Essence)
  UI/NoticeDot, UI/CheckMark                the notice mark and the "on a button" mark
  UI/StatPower ... UI/StatDefense           the stats a spell grows with
  UI/Chest0..2, UI/ChestFree, UI/IconVideo  the shop's chests and the free chest's video badge
  UI/GoldPack0..2                           the shop's gold packs
  UI/Quest0..5                              the quests' goal pictures
  UI/Card, UI/CardLit, UI/Tab, UI/TabOn,    nine-sliced cards, tabs, the selection
  UI/Select, UI/HudPill                     frame and the HUD's currency pills
  UI/Rays                                   the light behind a new item

Drawn on the canvas of tools/combat_art.py, in its palette of outlines.
Run it after changing a drawing; the files it writes are checked in.
`--preview DIR` also writes PNG contact sheets there to look at.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import combat_art as art  # noqa: E402
from combat_art import Img, mix, alpha, darker, OUTLINE  # noqa: E402

GOLD = ("#fff2b0", "#ffc23a", "#c47a12")
BRONZE = ("#e2bd62", "#a77f35", "#6b4e22")
WOOD = ("#c08a52", "#8d5a2b", "#5c3716")
IRON = ("#c4ced9", "#8b909b", "#555a65")
BLUE = ("#b8fbff", "#4cdfff", "#1a8fb3")


def write_map(name, img, comment, scale=1, border=None):
    """A pixel map with an optional nine-slice border (left, top, right, bottom)."""
    colours = []
    for row in img.px:
        for c in row:
            if c is not None and c not in colours:
                colours.append(c)
    assert len(colours) <= len(art.KEYS), name
    key = {c: art.KEYS[i] for i, c in enumerate(colours)}
    head = "sprite ppu=16 scale=%d" % scale
    if border:
        head += " border=%d,%d,%d,%d" % border
    else:
        head += " pivot=0.5,0.5"
    lines = ["// " + comment, head, "palette:"]
    lines += ["%s = %s" % (key[c], c) for c in colours]
    lines.append("pixels:")
    lines += ["".join(key[c] if c is not None else "." for c in row) for row in img.px]
    path = os.path.join(art.SPRITES, name + ".txt")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    art.WRITTEN.append((name, img))


# ---------------------------------------------------------------- small icons
def gem():
    im = Img(16, 16)
    top, mid, low = "#b8fbff", "#4cdfff", "#1a6fb3"
    # A cut gem: a crown of facets over a pointed pavilion.
    for y in range(3, 7):
        half = 3 + (y - 3)
        im.rect(8 - half, y, 7 + half, y, top if y < 5 else mid)
    for y in range(7, 14):
        half = max(0, 6 - (y - 7))
        im.rect(8 - half, y, 7 + half, y, mid if y < 9 else low)
    im.line(5, 7, 8, 13, "#2a9fd8")
    im.line(10, 7, 8, 13, "#7ee8ff")
    im.rect(6, 3, 9, 3, "#ffffff")
    im.pts([(4, 5), (5, 4)], "#ffffff")
    im.rect(2, 7, 13, 7, "#e8ffff")
    im.outline()
    return im


def plus():
    im = Img(12, 12)
    im.disc(5.5, 5.5, 5.2, "#3a9a3a")
    im.disc(5.5, 5.0, 4.2, "#5fd35f")
    im.rect(5, 2, 6, 9, "#ffffff")
    im.rect(2, 5, 9, 6, "#ffffff")
    im.outline()
    return im


def info():
    im = Img(12, 12)
    im.disc(5.5, 5.5, 5.2, "#2a5aa8")
    im.disc(5.5, 5.0, 4.2, "#4c8fe0")
    im.rect(5, 2, 6, 3, "#ffffff")
    im.rect(5, 5, 6, 9, "#ffffff")
    im.rect(4, 5, 4, 5, "#ffffff")
    im.outline()
    return im


def notice_dot():
    im = Img(12, 12)
    im.disc(5.5, 5.5, 5.2, "#a8141e")
    im.disc(5.5, 5.0, 4.3, "#ff3e3e")
    im.pts([(4, 3), (3, 4)], "#ffb0b0")
    im.rect(5, 2, 6, 6, "#ffffff")
    im.rect(5, 8, 6, 9, "#ffffff")
    im.outline()
    return im


def check_mark():
    im = Img(14, 14)
    im.disc(6.5, 6.5, 6.2, "#1f6b2a")
    im.disc(6.5, 6.0, 5.3, "#3fbf4f")
    im.line(3, 7, 5, 9, "#ffffff", 2)
    im.line(5, 9, 10, 4, "#ffffff", 2)
    im.outline()
    return im


def stat_icons():
    out = {}
    # Power: a raised fist of orange flame over a blade.
    im = Img(16, 16)
    im.line(3, 13, 12, 4, "#e9edf2", 2)
    im.line(2, 11, 6, 15, "#ff9e00")
    im.line(2, 15, 4, 13, "#8d5a2b", 2)
    im.pts([(12, 2), (13, 3), (14, 2), (13, 1)], "#ffd27a")
    im.outline()
    out["StatPower"] = im
    # Agility: a winged boot.
    im = Img(16, 16)
    im.rect(5, 4, 8, 11, "#00c46a")
    im.rect(5, 11, 12, 13, "#00c46a")
    im.rect(9, 12, 12, 13, "#7dffb8")
    im.rect(5, 4, 8, 5, "#7dffb8")
    for k in range(3):
        im.line(9, 5 + k * 2, 13, 3 + k * 2, "#e8fff4")
    im.outline()
    out["StatAgility"] = im
    # Intelligence: a glowing eye of arcane blue.
    im = Img(16, 16)
    for x in range(1, 15):
        h = int(round(4 * math.sin((x - 0.5) / 14 * math.pi)))
        im.rect(x, 8 - h, x, 7 + h, "#d8f6ff")
    im.disc(7.5, 7.5, 3.2, "#00b8e6")
    im.disc(7.5, 7.5, 1.5, "#0a2a4a")
    im.pts([(6, 6)], "#ffffff")
    im.outline()
    out["StatIntelligence"] = im
    # Defense: a green-rimmed shield.
    im = Img(16, 16)
    for y in range(1, 15):
        half = 6 if y < 8 else int(6 * (1 - (y - 8) / 7.0))
        im.rect(8 - half, y, 7 + half, y, "#23c400")
    for y in range(3, 13):
        half = 4 if y < 8 else int(4 * (1 - (y - 8) / 5.5))
        im.rect(8 - half, y, 7 + half, y, "#b8ff9a")
    im.rect(7, 3, 8, 11, "#23c400")
    im.outline()
    out["StatDefense"] = im
    return out


# ---------------------------------------------------------------- chests and gold
def chest(body, metal, gem_c, lid_open=False):
    im = Img(26, 22)
    light, mid, dark = body
    ml, mm, md = metal
    # The lid: a rounded top.
    for y in range(2, 9):
        inset = {2: 4, 3: 2, 4: 1}.get(y, 1)
        im.rect(1 + inset, y, 24 - inset, y, light if y < 5 else mid)
    # The box.
    im.rect(1, 10, 24, 20, mid)
    im.rect(1, 10, 24, 11, light)
    im.rect(1, 19, 24, 20, dark)
    for x in (7, 12, 17):
        im.rect(x, 12, x, 18, dark)
    # Metal bands and corners.
    im.rect(1, 8, 24, 9, mm)
    im.rect(1, 8, 24, 8, ml)
    for x0 in (3, 20):
        im.rect(x0, 2, x0 + 2, 20, mm)
        im.rect(x0, 2, x0, 20, ml)
        im.rect(x0 + 2, 2, x0 + 2, 20, md)
    # The lock plate with its gem.
    im.rect(10, 8, 15, 14, mm)
    im.rect(10, 8, 15, 8, ml)
    im.rect(11, 10, 14, 12, gem_c)
    im.pts([(11, 10)], "#ffffff")
    im.rect(12, 13, 13, 13, md)
    im.outline()
    return im


def chests():
    out = {}
    out["Chest0"] = chest(WOOD, IRON, "#6ad06a")
    out["Chest1"] = chest(("#6a9cff", "#3563c9", "#223f85"), ("#f4f7fb", "#c4ced9", "#7f8a99"),
                          "#4cdfff")
    out["Chest2"] = chest(("#8c3fd1", "#5e2494", "#3a135f"), GOLD, "#ff3e3e")
    out["ChestFree"] = chest(("#5fd35f", "#3a9a3a", "#1f6b2a"), BRONZE, "#fff2b0")
    return out


def video_badge():
    im = Img(14, 12)
    im.rect(1, 1, 12, 10, "#2a2f3a")
    im.rect(2, 2, 11, 9, "#e23a34")
    for k in range(4):
        im.rect(5 + k, 3 + k // 2, 5 + k, 8 - k // 2, "#ffffff")
    im.outline()
    return im


def coin_at(im, cx, cy, r=2.6):
    im.disc(cx, cy, r, "#c47a12")
    im.disc(cx - 0.3, cy - 0.3, r - 0.8, "#ffc23a")
    im.set(cx - 1, cy - 1, "#fff2b0")


def gold_packs():
    out = {}
    # A small stack, a purse and a heaped chest of coins.
    im = Img(24, 24)
    for i, (x, y) in enumerate([(8, 17), (14, 17), (11, 13), (17, 14), (6, 13), (12, 9)]):
        coin_at(im, x, y)
    im.outline()
    out["GoldPack0"] = im
    im = Img(24, 24)
    im.disc(12, 15, 8, "#8d5a2b", ry=7)
    im.disc(11, 14, 6.5, "#c08a52", ry=5.5)
    im.rect(9, 5, 14, 8, "#8d5a2b")
    im.rect(8, 8, 15, 9, "#e2bd62")
    for x, y in [(6, 20), (18, 20), (12, 21)]:
        coin_at(im, x, y, 2.2)
    im.pts([(8, 12), (9, 11)], "#e0b080")
    im.outline()
    out["GoldPack1"] = im
    im = Img(24, 24)
    im.rect(2, 13, 21, 22, "#8d5a2b")
    im.rect(2, 13, 21, 14, "#c08a52")
    im.rect(2, 21, 21, 22, "#5c3716")
    im.rect(2, 16, 21, 17, "#a77f35")
    for x, y in [(5, 11), (9, 9), (13, 8), (17, 10), (7, 6), (12, 4), (16, 6), (19, 12), (4, 13)]:
        coin_at(im, x, y, 2.5)
    im.rect(10, 15, 13, 19, "#e2bd62")
    im.outline()
    out["GoldPack2"] = im
    return out


# ---------------------------------------------------------------- quest goals
def quest_icons():
    out = {}
    # 0 levels: a dungeon door with a torch glow.
    im = Img(16, 16)
    im.rect(3, 2, 12, 14, "#5a5560")
    im.rect(5, 4, 10, 14, "#8d5a2b")
    im.rect(5, 4, 10, 5, "#c08a52")
    im.rect(7, 4, 8, 14, "#5c3716")
    im.pts([(9, 9)], "#ffc23a")
    im.rect(1, 14, 14, 15, "#3a3540")
    im.outline()
    out["Quest0"] = im
    # 1 kills: a skull.
    im = Img(16, 16)
    im.disc(7.5, 6.5, 5.5, "#ece6d6")
    im.rect(4, 10, 11, 13, "#ece6d6")
    im.disc(5.2, 7, 1.5, "#2a2030")
    im.disc(9.8, 7, 1.5, "#2a2030")
    im.pts([(7, 9), (8, 9), (7, 10)], "#2a2030")
    im.pts([(5, 12), (7, 12), (9, 12)], "#9a9080")
    im.pts([(4, 3), (5, 2)], "#ffffff")
    im.outline()
    out["Quest1"] = im
    # 2 arena: crossed swords.
    im = Img(16, 16)
    im.line(2, 2, 12, 12, "#e9edf2", 2)
    im.line(13, 2, 3, 12, "#c4ced9", 2)
    im.line(10, 14, 14, 10, "#e2bd62")
    im.line(1, 10, 5, 14, "#e2bd62")
    im.pts([(13, 13), (2, 13)], "#8d5a2b")
    im.outline()
    out["Quest2"] = im
    # 3 crafting: hammer over an anvil.
    im = Img(16, 16)
    im.rect(2, 10, 13, 11, "#8b909b")
    im.rect(4, 12, 11, 12, "#555a65")
    im.rect(6, 13, 9, 14, "#555a65")
    im.rect(1, 9, 14, 9, "#c4ced9")
    im.line(6, 7, 12, 1, "#8d5a2b", 2)
    im.rect(2, 3, 7, 6, "#c4ced9")
    im.rect(2, 3, 7, 3, "#ffffff")
    im.pts([(10, 7), (12, 6), (11, 8)], "#ffc23a")
    im.outline()
    out["Quest3"] = im
    # 4 upgrade: a rune upgrade arrow.
    im = Img(16, 16)
    for y in range(1, 8):
        half = y - 1
        im.rect(8 - half - 1, y, 7 + half + 1, y, "#3fbf4f")
    im.rect(5, 8, 10, 14, "#3fbf4f")
    im.rect(6, 8, 7, 13, "#9dff9d")
    im.outline()
    out["Quest4"] = im
    # 5 disassembly: a cog split in two.
    im = Img(16, 16)
    for k in range(8):
        a = k * math.pi / 4
        x, y = 7.5 + math.cos(a) * 5.6, 7.5 + math.sin(a) * 5.6
        im.rect(x - 1, y - 1, x, y, "#9aa1ad")
    im.disc(7.5, 7.5, 4.6, "#9aa1ad")
    im.disc(7.5, 7.5, 1.7, None)
    for y in range(16):
        for x in range(16):
            if math.hypot(x - 7.5, y - 7.5) < 1.8 or abs((x - 7.5) - (y - 7.5) * 0.3) < 0.7:
                im.px[y][x] = None
    im.outline()
    out["Quest5"] = im
    return out


# ---------------------------------------------------------------- frames
def card(lit=False):
    # A sunken card of dark glass with a bronze rim: the shop's offers, the
    # quests' rows, the spell entries.
    im = Img(14, 14)
    rim = "#e2bd62" if lit else "#a77f35"
    for y in range(14):
        for x in range(14):
            edge = min(x, y, 13 - x, 13 - y)
            if edge == 0:
                c = OUTLINE
            elif edge == 1:
                c = rim if (x + y) % 7 else mix(rim, "#ffffff", 0.3)
            elif edge == 2:
                c = "#2a2430"
            else:
                c = mix("#27222e", "#1c1922", y / 13.0)
            im.px[y][x] = c
    for (x, y) in ((0, 0), (13, 0), (0, 13), (13, 13)):
        im.px[y][x] = None
    return im


def tab(on=False):
    im = Img(14, 12)
    face = ("#6a3e22", "#55301a") if not on else ("#9a6238", "#7b4a2a")
    rim = "#a77f35" if not on else "#ffe08a"
    for y in range(12):
        for x in range(14):
            edge = min(x, y, 13 - x)
            if edge == 0:
                c = OUTLINE
            elif edge == 1:
                c = rim
            else:
                c = face[0] if y < 6 else face[1]
            im.px[y][x] = c
    im.px[0][0] = im.px[0][13] = None
    return im


def select_frame():
    im = Img(10, 10)
    for y in range(10):
        for x in range(10):
            edge = min(x, y, 9 - x, 9 - y)
            if edge == 0:
                im.px[y][x] = "#ffe08a"
            elif edge == 1:
                im.px[y][x] = "#ffc23a"
            elif edge == 2:
                im.px[y][x] = "#ffc23a60"
            else:
                im.px[y][x] = "#ffc23a18"
    return im


def hud_pill():
    im = Img(16, 12)
    for y in range(12):
        for x in range(16):
            dx = min(x, 15 - x)
            dy = min(y, 11 - y)
            if dx < 3 and math.hypot(3 - dx, 3 - dy) > 3.4 and dy < 3:
                continue
            edge = min(dx, dy)
            if edge == 0:
                c = OUTLINE
            elif edge == 1:
                c = "#6b4e22"
            else:
                c = "#14121a" if y > 3 else "#22202a"  # opaque: the sky's stars never show through
            im.px[y][x] = c
    return im


def rays():
    im = Img(48, 48)
    for y in range(48):
        for x in range(48):
            dx, dy = x - 23.5, y - 23.5
            d = math.hypot(dx, dy)
            if d > 23.5:
                continue
            a = math.atan2(dy, dx)
            beam = (math.cos(a * 8) + 1) / 2
            fall = max(0.0, 1 - d / 23.5)
            v = int(255 * fall * (0.25 + 0.75 * beam) * 0.8)
            if v > 8:
                im.px[y][x] = alpha("#ffe9a8", v)
    return art.quantised(im, 16)


def main():
    prev = None
    if "--preview" in sys.argv:
        prev = sys.argv[sys.argv.index("--preview") + 1]
        os.makedirs(prev, exist_ok=True)
    write_map("UI/Gem", gem(), "Gems: a cut blue gem.")
    write_map("UI/Plus", plus(), "A green plus: buy more.")
    write_map("UI/Info", info(), "A blue i: about this offer.")
    write_map("UI/NoticeDot", notice_dot(), "Notice mark: something new to look at.")
    write_map("UI/CheckMark", check_mark(), "Check mark: the spell is on an attack button.")
    for name, im in stat_icons().items():
        write_map("UI/" + name, im, "The stat a spell grows with: %s." % name[4:])
    for name, im in chests().items():
        write_map("UI/" + name, im, "Shop chest: %s." % name)
    write_map("UI/IconVideo", video_badge(), "The free chest's badge: a video to watch.")
    for name, im in gold_packs().items():
        write_map("UI/" + name, im, "Shop gold pack: %s." % name)
    for name, im in quest_icons().items():
        write_map("UI/" + name, im, "Quest goal picture: %s." % name)
    write_map("UI/Card", card(), "An offer's card: dark glass in a bronze rim; nine-sliced.", 3,
              (4, 4, 4, 4))
    write_map("UI/CardLit", card(True), "A card that can be claimed: a gold rim; nine-sliced.", 3,
              (4, 4, 4, 4))
    write_map("UI/Tab", tab(), "A shop tab; nine-sliced.", 3, (3, 3, 3, 3))
    write_map("UI/TabOn", tab(True), "The shown shop tab; nine-sliced.", 3, (3, 3, 3, 3))
    write_map("UI/Select", select_frame(), "The selected entry's glow; nine-sliced.", 3,
              (3, 3, 3, 3))
    write_map("UI/HudPill", hud_pill(), "The HUD's currency pill; nine-sliced.", 3, (5, 5, 5, 5))
    write_map("UI/Rays", rays(), "The light behind a new piece.")
    if prev:
        art.preview(prev, "UI/")
    print("%d pixel maps written" % len(art.WRITTEN))


if __name__ == "__main__":
    main()
