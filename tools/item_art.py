#!/usr/bin/env python3
"""Writes the gear content: assets/items/items.json (the rig's item list, the
level-1 records and the bag templates) and the pixel maps of every item, its
bag icon (assets/sprites/Items/<id>.txt) and its worn look on the hero
(assets/sprites/Gear/<id>/<Down|Up|Side>.txt).

Run it after changing the table below; the files it writes are checked in.
"""
import json
import os
import sys

from pixel_canvas import Grid

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CELL = 16  # icon texels per bag cell

# ---- palettes: material -> (light, mid, dark) ----------------------------
RARITY = {
    -1: dict(word="Common", metal=("#c3c7cf", "#8b909b", "#555a65"), cloth=("#b88a5a", "#8a5a34", "#5e3a20"),
             trim=("#e0c178", "#b08d4a", "#7a5e2c"), gem=("#d8f3ff", "#8fc9e6", "#4f8aa8")),
    1: dict(word="Rare", metal=("#d9ecff", "#8fb3e0", "#4d6e9e"), cloth=("#6a9cff", "#3563c9", "#223f85"),
            trim=("#f4f7fb", "#c4ced9", "#7f8a99"), gem=("#b8fbff", "#4cdfff", "#1a8fb3")),
    2: dict(word="Epic", metal=("#e6c4ff", "#a86fe0", "#643596"), cloth=("#8c3fd1", "#5e2494", "#3a135f"),
            trim=("#ffd0ff", "#f848ff", "#a320a8"), gem=("#ffb8ff", "#f848ff", "#9c1fa1")),
    3: dict(word="Legendary", metal=("#fff2b0", "#ffc23a", "#c47a12"), cloth=("#e0442c", "#a82a1c", "#6b1410"),
            trim=("#fffbe6", "#ffe08a", "#d49a2a"), gem=("#ffd6d6", "#ff3e3e", "#a8141e")),
}
WOOD = ("#c08a52", "#8d5a2b", "#5c3716")
STRING = ("#f2ecd8", "#d6ccb0", "#a89c7c")
OUTLINE = "#1b1420"

SLOT = {"Helmet": (9, 0), "Armor": (8, 0), "Shield": (7, 0), "Sword": (6, 2), "Bow": (6, 7)}

# id, display name, slot, rarity, style, shape, (damage, def, agility, intellect)
# Positions 0..3 are the starting sword, shield, armour and helmet.
GEAR = [
    ("SquireSword", "Squire's Sword", "Sword", -1, "short", "size1x3", (4, 0, 1, 0)),
    ("SquireShield", "Squire's Buckler", "Shield", -1, "round", "size2x2", (0, 3, 0, 0)),
    ("SquireVest", "Squire's Vest", "Armor", -1, "vest", "size2x3", (0, 4, 1, 0)),
    ("SquireCap", "Squire's Cap", "Helmet", -1, "cap", "size2x2", (0, 2, 0, 1)),
    # Common
    ("IronHelm", "Iron Helm", "Helmet", -1, "helm", "size2x2", (0, 3, 0, 0)),
    ("PaddedHood", "Padded Hood", "Helmet", -1, "hood", "size2x2", (0, 1, 1, 2)),
    ("ChainShirt", "Chain Shirt", "Armor", -1, "mail", "size2x3", (0, 5, 0, 0)),
    ("TravelerCoat", "Traveler's Coat", "Armor", -1, "robe", "size2x3", (0, 3, 2, 1)),
    ("OakShield", "Oak Shield", "Shield", -1, "kite", "size2x2", (0, 4, 0, 0)),
    ("PlankWall", "Plank Wall", "Shield", -1, "tower", "size2x3", (0, 5, -1, 0)),
    ("IronDagger", "Iron Dagger", "Sword", -1, "dagger", "size1x2", (3, 0, 2, 0)),
    ("Broadsword", "Broadsword", "Sword", -1, "broad", "size1x3", (5, 0, 0, 0)),
    ("HuntingBow", "Hunting Bow", "Bow", -1, "short", "size1x3", (3, 0, 2, 0)),
    ("YewLongbow", "Yew Longbow", "Bow", -1, "long", "size1x3", (4, 0, 1, 0)),
    ("LightCrossbow", "Light Crossbow", "Bow", -1, "crossbow", "size3x2", (5, 0, 0, 0)),
    # Rare
    ("SteelSallet", "Steel Sallet", "Helmet", 1, "helm", "size2x2", (0, 5, 0, 1)),
    ("RangerHood", "Ranger's Hood", "Helmet", 1, "hood", "size2x2", (0, 2, 3, 2)),
    ("WingedHelm", "Winged Helm", "Helmet", 1, "winged", "size2x2", (0, 4, 1, 1)),
    ("ScaleMail", "Scale Mail", "Armor", 1, "mail", "size2x3", (0, 8, 0, 0)),
    ("BlueBrigandine", "Blue Brigandine", "Armor", 1, "plate", "size2x3", (0, 7, 1, 0)),
    ("MageRobe", "Apprentice Robe", "Armor", 1, "robe", "size2x3", (0, 4, 1, 4)),
    ("HeaterShield", "Heater Shield", "Shield", 1, "kite", "size2x2", (0, 7, 0, 0)),
    ("SpikedBuckler", "Spiked Buckler", "Shield", 1, "round", "size2x2", (1, 5, 1, 0)),
    ("BastionShield", "Bastion Shield", "Shield", 1, "tower", "size2x3", (0, 9, -1, 0)),
    ("KnightSword", "Knight's Sword", "Sword", 1, "long", "size1x3", (8, 0, 1, 0)),
    ("Stiletto", "Stiletto", "Sword", 1, "dagger", "size1x2", (6, 0, 3, 0)),
    ("Scimitar", "Scimitar", "Sword", 1, "curved", "size3x1", (7, 0, 2, 0)),
    ("Recurve", "Recurve Bow", "Bow", 1, "short", "size1x3", (6, 0, 3, 0)),
    ("ElmLongbow", "Elm Longbow", "Bow", 1, "long", "size1x3", (7, 0, 2, 0)),
    ("SteelCrossbow", "Steel Crossbow", "Bow", 1, "crossbow", "size3x2", (9, 0, 0, 0)),
    # Epic
    ("HornedHelm", "Horned Helm", "Helmet", 2, "horned", "size2x2", (1, 7, 0, 2)),
    ("WarlockCowl", "Warlock's Cowl", "Helmet", 2, "hood", "size2x2", (0, 3, 2, 7)),
    ("ShadowVisor", "Shadow Visor", "Helmet", 2, "helm", "size2x2", (0, 8, 2, 1)),
    ("RunePlate", "Rune Plate", "Armor", 2, "plate", "size2x3", (0, 13, 0, 2)),
    ("NightMail", "Nightweave Mail", "Armor", 2, "mail", "size2x3", (0, 10, 4, 0)),
    ("ArcaneRobe", "Arcane Vestments", "Armor", 2, "robe", "size2x3", (0, 6, 2, 9)),
    ("WardenShield", "Warden's Shield", "Shield", 2, "kite", "size2x2", (0, 12, 0, 1)),
    ("Aegis", "Violet Aegis", "Shield", 2, "tower", "size2x3", (0, 15, -1, 2)),
    ("ThornBuckler", "Thorn Buckler", "Shield", 2, "round", "size2x2", (3, 9, 2, 0)),
    ("Runeblade", "Runeblade", "Sword", 2, "long", "size1x3", (12, 0, 2, 2)),
    ("Fang", "Viper Fang", "Sword", 2, "dagger", "size1x2", (10, 0, 5, 0)),
    ("Moonsaber", "Moonsaber", "Sword", 2, "curved", "size3x1", (11, 0, 4, 1)),
    ("Whisperwind", "Whisperwind", "Bow", 2, "long", "size1x3", (11, 0, 4, 1)),
    ("Nightstring", "Nightstring", "Bow", 2, "short", "size1x3", (10, 0, 5, 1)),
    ("Arbalest", "Arbalest", "Bow", 2, "crossbow", "size3x2", (14, 0, 1, 0)),
    # Legendary
    ("DragonCrown", "Dragon Crown", "Helmet", 3, "crown", "size2x1", (2, 8, 2, 6)),
    ("SunHelm", "Sunforged Helm", "Helmet", 3, "winged", "size2x2", (1, 12, 1, 3)),
    ("WardenHelm", "Helm of the Warden", "Helmet", 3, "horned", "size2x2", (2, 11, 2, 2)),
    ("Sunplate", "Sunforged Plate", "Armor", 3, "plate", "size2x3", (1, 19, 1, 3)),
    ("DragonMail", "Dragonscale Mail", "Armor", 3, "mail", "size2x3", (1, 16, 5, 1)),
    ("StarRobe", "Starweave Robe", "Armor", 3, "robe", "size2x3", (0, 10, 3, 13)),
    ("SunShield", "Sunforged Shield", "Shield", 3, "kite", "size2x2", (1, 18, 0, 2)),
    ("Bulwark", "Eternal Bulwark", "Shield", 3, "tower", "size2x3", (0, 22, -1, 3)),
    ("DragonBuckler", "Dragon Buckler", "Shield", 3, "round", "size2x2", (4, 14, 3, 1)),
    ("Dawnbringer", "Dawnbringer", "Sword", 3, "broad", "size1x3", (19, 0, 2, 3)),
    ("Kingslayer", "Kingslayer", "Sword", 3, "long", "size3x1", (17, 0, 5, 2)),
    ("Starfang", "Starfang", "Sword", 3, "dagger", "size1x2", (15, 0, 8, 1)),
    ("Sunstring", "Sunstring", "Bow", 3, "long", "size1x3", (16, 0, 6, 2)),
    ("Dragonhorn", "Dragonhorn Bow", "Bow", 3, "short", "size1x3", (15, 0, 7, 2)),
    ("Stormcaller", "Stormcaller", "Bow", 3, "crossbow", "size3x2", (20, 0, 2, 1)),
]
# The hub merchant: what he stocks (id, level, units; packed first-fit in this
# order, with room left for what the player sells him) and his level-1 prices
# by rarity word or consumable id; he pays a quarter of his price.
MERCHANT_STOCK = [
    ("ChainShirt", 2, 1), ("SteelSallet", 3, 1), ("KnightSword", 3, 1), ("HuntingBow", 2, 1),
    ("IronHelm", 2, 1), ("Stiletto", 3, 1), ("HealthPotion", 1, 20),
]
MERCHANT_PRICES = {"Common": 150, "Rare": 500, "Epic": 1600, "Legendary": 5000, "HealthPotion": 60}

SHAPES = {"size1x1": (1, 1), "size2x1": (2, 1), "size2x2": (2, 2), "size1x3": (1, 3), "size1x2": (1, 2),
          "size3x1": (3, 1), "size3x2": (3, 2), "size2x3": (2, 3)}


# ---- a tiny canvas of materials -------------------------------------------
class Canvas(Grid):
    """Cells of material letters (MATS below), None empty; points round to the nearest cell."""

    def set(self, x, y, m):
        x, y = int(round(x)), int(round(y))
        if self.inside(x, y):
            self.px[y][x] = m

    def ellipse(self, cx, cy, rx, ry, m, y_from=None, y_to=None):
        for y in range(self.h):
            for x in range(self.w):
                if rx > 0 and ry > 0 and ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0:
                    if (y_from is None or y >= y_from) and (y_to is None or y <= y_to):
                        self.set(x, y, m)

    def poly(self, pts, m):
        ys = [p[1] for p in pts]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            yc = y + 0.5
            xs = []
            for i in range(len(pts)):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % len(pts)]
                if (y0 <= yc < y1) or (y1 <= yc < y0):
                    xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for x in range(int(round(xs[i])), int(round(xs[i + 1]))):
                    self.set(x, y, m)

    def line(self, x0, y0, x1, y1, m):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            t = i / n
            self.set(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, m)


MATS = "mctgws"  # metal, cloth, trim, gem, wood, string


def colours(rarity):
    r = RARITY[rarity]
    return {"m": r["metal"], "c": r["cloth"], "t": r["trim"], "g": r["gem"], "w": WOOD, "s": STRING}


def shade(c, outline=True, clear=frozenset()):
    """Material canvas -> palette char canvas: light from the top left, dark
    bottom right, a dark outline around everything except on the pixels of
    `clear` (a worn look never draws its outline across the hero's face)."""
    out = [[None] * c.w for _ in range(c.h)]
    for y in range(c.h):
        for x in range(c.w):
            m = c.px[y][x]
            if m is None:
                if outline and (x, y) not in clear and any(c.get(x + dx, y + dy) is not None
                                   for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                    out[y][x] = "K"
                continue
            ul = c.get(x - 1, y - 1) is None or c.get(x, y - 1) is None
            dr = c.get(x + 1, y + 1) is None or c.get(x, y + 1) is None
            if m == "g":
                tone = 0 if (x + y) % 3 == 0 else 1
            else:
                tone = 0 if ul and not dr else 2 if dr and not ul else 1
            out[y][x] = m + str(tone)
    return out


def pixel_map(grid, rarity, comment, pivot="0.5,0.5", scale=1, ppu=16):
    col = colours(rarity)
    keys = {}
    chars = iter("ABCDEFGHIJLMNOPQRSTUVWXYZabcdefhijklmnopqrtuvxyz0123456789")
    lines = []
    for row in grid:
        s = ""
        for v in row:
            if v is None:
                s += "."
                continue
            if v not in keys:
                keys[v] = "K" if v == "K" else next(chars)
            s += keys[v]
        lines.append(s)
    pal = []
    for v, ch in sorted(keys.items(), key=lambda kv: kv[1]):
        if v == "K":
            pal.append(f"K = {OUTLINE}")
        else:
            pal.append(f"{ch} = {col[v[0]][int(v[1])]}")
    return (f"// {comment}\nsprite ppu={ppu} scale={scale} pivot={pivot}\npalette:\n" + "\n".join(pal) +
            "\npixels:\n" + "\n".join(lines) + "\n")


# ---- icons -----------------------------------------------------------------
def helmet_icon(style, w, h):
    c = Canvas(w, h)
    cx = w / 2 - 0.5
    if style == "crown":
        c.rect(3, h - 7, w - 4, h - 3, "m")
        for i, x in enumerate(range(4, w - 4, 4)):
            c.poly([(x - 1, h - 7), (x + 2, h - 7), (x + 0.5, 2)], "m")
            c.set(x + 0.5, 4, "g")
        c.rect(3, h - 5, w - 4, h - 5, "t")
        for x in range(6, w - 5, 6):
            c.set(x, h - 5, "g")
        return c
    top = 5
    if style == "hood":
        c.ellipse(cx, h * 0.55, w * 0.40, h * 0.45, "c")
        c.ellipse(cx, h * 0.62, w * 0.22, h * 0.24, None)
        c.poly([(cx - 2, 1), (cx + 3, 1), (cx + 7, 8), (cx - 6, 8)], "c")
        c.rect(cx - 7, h * 0.84, cx + 8, h * 0.84, "t")
        return c
    if style == "cap":
        c.ellipse(cx, h * 0.62, w * 0.38, h * 0.40, "c", y_to=h * 0.7)
        c.rect(cx - w * 0.42, h * 0.66, cx + w * 0.42 + 1, h * 0.74, "t")
        c.rect(cx, h * 0.22, cx + 1, h * 0.28, "t")
        return c
    # helm, horned, winged: a metal dome with a face guard
    c.ellipse(cx, h * 0.58, w * 0.34, h * 0.42, "m", y_to=h * 0.82)
    c.rect(cx - w * 0.34, h * 0.55, cx + w * 0.34 + 1, h * 0.82, "m")
    c.rect(cx - w * 0.22, h * 0.48, cx + w * 0.22 + 1, h * 0.56, None)   # eye slit
    c.rect(cx, h * 0.56, cx + 1, h * 0.78, "m")                          # nose guard
    c.rect(cx, h * 0.18, cx + 1, h * 0.44, "t")                          # crest
    c.rect(cx - w * 0.34, h * 0.82, cx + w * 0.34 + 1, h * 0.86, "t")
    if style == "horned":
        c.poly([(2, h * 0.5), (6, h * 0.45), (4, h * 0.05)], "t")
        c.poly([(w - 3, h * 0.5), (w - 7, h * 0.45), (w - 5, h * 0.05)], "t")
    if style == "winged":
        c.poly([(1, h * 0.2), (6, h * 0.45), (6, h * 0.6), (2, h * 0.45)], "t")
        c.poly([(w - 2, h * 0.2), (w - 7, h * 0.45), (w - 7, h * 0.6), (w - 3, h * 0.45)], "t")
    c.set(cx, h * 0.3, "g")
    return c


def armor_icon(style, w, h):
    c = Canvas(w, h)
    cx = w / 2 - 0.5
    body = "c" if style in ("vest", "robe") else "m"
    c.poly([(3, 6), (cx - 3, 3), (cx + 4, 3), (w - 3, 6), (w - 2, 18), (w - 7, 18), (w - 7, h - 4),
            (6, h - 4), (6, 18), (1, 18)], body)
    c.ellipse(cx, 2, 4, 3, None)  # neck
    if style == "robe":
        c.poly([(6, h - 4), (w - 7, h - 4), (w - 4, h - 1), (3, h - 1)], body)
        c.rect(cx, 6, cx + 1, h - 2, "t")
        c.rect(6, h * 0.55, w - 7, h * 0.58, "t")
    elif style == "vest":
        c.rect(cx, 5, cx + 1, h - 5, "t")
        for y in range(10, h - 6, 6):
            c.set(cx - 1, y, "t")
            c.set(cx + 2, y, "t")
        c.rect(6, h * 0.62, w - 7, h * 0.66, "w")
    elif style == "mail":
        for y in range(7, h - 4, 2):
            for x in range(4 + (y // 2) % 2, w - 3, 2):
                if c.get(x, y) == "m":
                    c.set(x, y, "c")
        c.rect(6, h * 0.64, w - 7, h * 0.68, "t")
    else:  # plate
        c.rect(cx - 5, 7, cx + 6, 17, "m")
        c.line(cx - 5, 12, cx + 6, 12, "t")
        c.rect(3, 6, 6, 9, "t")
        c.rect(w - 7, 6, w - 4, 9, "t")
        for y in range(20, h - 5, 4):
            c.rect(7, y, w - 8, y, "t")
        c.set(cx, 10, "g")
        c.set(cx + 1, 10, "g")
    return c


def shield_icon(style, w, h):
    c = Canvas(w, h)
    cx = w / 2 - 0.5
    if style == "round":
        c.ellipse(cx, h / 2 - 0.5, w * 0.44, h * 0.44, "w")
        c.ellipse(cx, h / 2 - 0.5, w * 0.44, h * 0.44, "m")
        c.ellipse(cx, h / 2 - 0.5, w * 0.34, h * 0.34, "c")
        c.ellipse(cx, h / 2 - 0.5, w * 0.12, h * 0.12, "t")
        c.set(cx, h / 2 - 0.5, "g")
        return c
    if style == "tower":
        c.poly([(3, 2), (w - 3, 2), (w - 3, h - 8), (cx + 0.5, h - 1), (3, h - 8)], "m")
        c.poly([(5, 4), (w - 5, 4), (w - 5, h - 9), (cx + 0.5, h - 4), (5, h - 9)], "c")
        c.rect(cx - 1, 6, cx + 1, h - 8, "t")
        c.rect(7, h * 0.33, w - 8, h * 0.33 + 1, "t")
        c.set(cx, h * 0.33, "g")
        return c
    # kite
    c.poly([(2, 2), (w - 2, 2), (w - 2, h * 0.45), (cx + 0.5, h - 1), (2, h * 0.45)], "m")
    c.poly([(4, 4), (w - 4, 4), (w - 4, h * 0.44), (cx + 0.5, h - 4), (4, h * 0.44)], "c")
    c.rect(cx, 5, cx + 1, h - 6, "t")
    c.rect(5, h * 0.3, w - 6, h * 0.3 + 1, "t")
    c.set(cx, h * 0.3, "g")
    c.set(cx + 1, h * 0.3, "g")
    return c


def sword_icon(style, w, h):
    """Drawn upright in a w x h canvas (w is one cell)."""
    c = Canvas(w, h)
    cx = w // 2 - 1
    grip = 6 if style != "dagger" else 5
    pommel_y = h - 2
    guard_y = h - grip - 2
    half = 1 if style in ("short", "dagger", "long") else 2
    tip = 2
    if style == "curved":
        for y in range(tip, guard_y):
            off = int(((guard_y - y) / guard_y) ** 2 * 3)
            c.rect(cx - half + off, y, cx + half + off, y, "m")
    else:
        c.rect(cx - half, tip + 2, cx + half + 1, guard_y - 1, "m")
        c.poly([(cx - half, tip + 2), (cx + half + 2, tip + 2), (cx + 1, tip - 1)], "m")
        c.rect(cx, tip + 3, cx, guard_y - 2, "t" if style == "long" else "m")
    c.rect(cx - 4, guard_y, cx + 5, guard_y + 1, "t")
    c.rect(cx, guard_y + 2, cx + 1, pommel_y - 1, "w")
    c.rect(cx - 1, pommel_y - 1, cx + 2, pommel_y, "t")
    c.set(cx, guard_y, "g")
    c.set(cx + 1, guard_y, "g")
    return c


def bow_icon(style, w, h):
    c = Canvas(w, h)
    if style == "crossbow":
        cy = h // 2
        c.rect(2, cy - 1, w - 3, cy + 1, "w")              # stock
        c.rect(w - 9, cy + 1, w - 6, cy + 6, "w")          # grip
        for i in range(0, 12):                             # bow arms
            c.set(8 - i * 0.25, cy - 2 - i, "m")
            c.set(9 - i * 0.25, cy - 2 - i, "m")
            c.set(8 - i * 0.25, cy + 2 + i, "m")
            c.set(9 - i * 0.25, cy + 2 + i, "m")
        c.line(5, cy - 13, 13, cy, "s")
        c.line(5, cy + 13, 13, cy, "s")
        c.rect(13, cy - 1, 16, cy + 1, "t")
        c.set(11, cy, "g")
        return c
    cx = w // 2 + 2
    depth = 6 if style == "long" else 5
    for y in range(1, h - 1):
        t = (y - h / 2) / (h / 2)
        x = cx - depth * (1 - t * t) + (1.5 * t * t * t if style == "short" else 0)
        c.set(x, y, "w")
        c.set(x + 1, y, "w")
    c.rect(cx - depth, h / 2 - 3, cx - depth + 2, h / 2 + 2, "t")   # grip
    c.line(cx + 1, 2, cx + 1, h - 3, "s")
    c.set(cx - 1, 2, "m")
    c.set(cx - 1, h - 3, "m")
    return c


def potion_icon():
    c = Canvas(16, 16)
    c.ellipse(7.5, 10, 5, 4.6, "g")
    c.rect(6, 2, 9, 6, "m")
    c.rect(5, 1, 10, 2, "w")
    c.rect(6, 7, 9, 8, "g")
    return c


def icon_canvas(slot, style, shape):
    sw, sh = SHAPES[shape]
    w, h = sw * CELL, sh * CELL
    if slot == "Helmet":
        return helmet_icon(style, w, h)
    if slot == "Armor":
        return armor_icon(style, w, h)
    if slot == "Shield":
        return shield_icon(style, w, h)
    if slot == "Sword":
        if sw > sh:  # a blade lying down: draw it upright, then turn it
            return sword_icon(style, h, w).rotated_cw()
        return sword_icon(style, w, h)
    if style == "crossbow":
        return bow_icon(style, w, h)
    return bow_icon(style, w, h)


# ---- worn looks on the 16 x 16 hero, in a 24 x 24 frame ---------------------
M = 4  # margin: hero pixel (x, y) is look pixel (x + M, y + M)
# The hero's face in each facing, in look pixels: no look draws over it.
FACE = {"Down": frozenset((x + M, y + M) for x in range(4, 12) for y in range(4, 8)),
        "Side": frozenset((x + M, y + M) for x in range(8, 12) for y in range(4, 8)),
        "Up": frozenset()}


def helmet_look(c, style, facing, rarity):
    """On the head only: the dome sits on the hair, the face (hero rows 4-6)
    stays bare, so the hero is known in every helmet. Rarer pieces grow a
    gem, then a crest, then a plume."""
    X = lambda x: x + M
    Y = lambda y: y + M
    side = facing == "Side"
    up = facing == "Up"

    def px(x, y, m):
        c.set(X(x), Y(y), m)

    def run(x0, x1, y, m):
        for x in range(x0, x1 + 1):
            px(x, y, m)

    if style == "crown":
        # A band over the hair with three points, a gem on each.
        if side:
            run(5, 11, 2, "m")
            run(5, 11, 3, "t")
            points = (6, 9, 11)
        else:
            run(4, 11, 2, "m")
            run(4, 11, 3, "t")
            points = (4, 7, 8, 11)
        for x in points:
            px(x, 1, "m")
            px(x, 0, "m")
        for x in ((7, 8) if not side else (9,)):
            px(x, -1, "m")
        if not up:
            for x in ((4, 11) if not side else (6, 11)):
                px(x, 0, "g")
            px(7 if not side else 9, 2, "g")
            if not side:
                px(8, 2, "g")
        return
    mat = "c" if style in ("hood", "cap") else "m"
    # The dome: over the hair, its lowest row a band in the trim.
    if side:
        if style == "cap":
            run(6, 10, 1, mat)
            run(5, 11, 2, mat)
        else:
            run(6, 10, 0, mat)
            run(5, 11, 1, mat)
            run(4, 12, 2, mat)
        run(4, 12 if style != "cap" else 13, 3, "t")
    else:
        if style == "cap":
            run(5, 10, 1, mat)
            run(4, 11, 2, mat)
        else:
            run(5, 10, 0, mat)
            run(4, 11, 1, mat)
            run(3, 12, 2, mat)
        run(3, 12, 3, "t")
    if up:
        # The back of the head: hair hidden under the helmet or the hood.
        for y in range(4, 7 if style != "hood" else 8):
            run(3 if style != "cap" else 4, 12 if style != "cap" else 11, y, mat)
        if style == "cap":
            run(4, 11, 4, mat)
    elif side:
        # The back of the head and the neck; the face looks out at the right.
        if style == "hood":
            for y in range(4, 8):
                run(4, 8, y, mat)
            px(12, 4, mat)
            px(3, 5, mat)
            px(3, 6, mat)
        elif style != "cap":
            for y in range(4, 7):
                run(4, 7, y, mat)
            px(12, 4, mat)  # the cheek piece
    else:
        if style == "hood":
            # Falls to the shoulders beside the face.
            for y in range(3, 8):
                px(2, y, mat)
                px(13, y, mat)
            for y in range(4, 8):
                px(3, y, mat)
                px(12, y, mat)
            run(3, 4, 8, mat)
            run(11, 12, 8, mat)
        elif style != "cap":
            for y in (4, 5):
                px(3, y, mat)  # cheek guards on the outline, clear of the eyes
                px(12, y, mat)
            if style == "helm":
                px(7, 4, mat)  # a nose guard between the eyes
                px(8, 4, mat)
    if style == "hood":
        px(7 if not side else 6, -1, mat)
        if not side:
            px(8, -1, mat)
    if style == "cap":
        # A feather tucked in the band.
        fx = 11 if not side else 5
        d = 1 if not side else -1
        for i, y in enumerate((2, 1, 0, -1)):
            px(fx + d * (i // 2), y, "s")
    if style == "horned":
        xs = ((2, 1, 1, 0, 0), (13, 14, 14, 15, 15)) if not side else ((12, 13, 13, 14, 14),)
        for hx in xs:
            for x, y in zip(hx, (2, 1, 0, -1, -2)):
                px(x, y, "t")
    if style == "winged":
        wings = (((2, (1, 3)), (1, (0, 2)), (0, (-1, 1))),
                 ((13, (1, 3)), (14, (0, 2)), (15, (-1, 1)))) if not side else \
                (((3, (1, 3)), (2, (0, 2)), (1, (-1, 1))),)
        for wing in wings:
            for x, (y0, y1) in wing:
                for y in range(y0, y1 + 1):
                    px(x, y, "t")
    # Rarity: a gem in the band, a crest, a plume.
    mid = (7, 8) if not side else (8,)
    if rarity >= 1 and not up and style != "cap":
        for x in mid:
            px(x, 3, "g")
    if rarity == 2 and style not in ("hood", "cap"):
        for x in mid:
            px(x, -1, "t")
    if rarity == 3 and style not in ("hood", "cap"):
        plume = ((7, -1), (8, -1), (7, -2), (8, -2), (9, -2), (8, -3), (9, -3), (10, -3), (10, -4),
                 (11, -4)) if not side else ((8, -1), (7, -1), (7, -2), (6, -2), (5, -2), (5, -3),
                                             (4, -3), (3, -3), (3, -4))
        for x, y in plume:
            px(x, y, "c")


def armor_look(c, style, facing, rarity):
    X = lambda x: x + M
    Y = lambda y: y + M
    mat = "c" if style in ("vest", "robe") else "m"

    def run(x0, x1, y, m):
        for x in range(x0, x1 + 1):
            c.set(X(x), Y(y), m)

    if facing in ("Down", "Up"):
        front = facing == "Down"
        if rarity == 3:
            # A cape: behind the hero, so only its sides show from the front.
            if front:
                for y in range(11, 15):
                    run(2, 3, y, "c")
                    run(12, 13, y, "c")
                run(2, 3, 15, "t")
                run(12, 13, 15, "t")
            else:
                for y in range(8, 15):
                    run(3, 12, y, "c")
                run(3, 12, 15, "t")
        for y in range(8, 12):
            run(4, 11, y, mat)
        run(4, 11, 10, "w" if style in ("vest", "mail") else "t")  # the belt
        if style == "robe":
            for y in (12, 13):
                run(4, 11, y, mat)
            run(4, 11, 13, "t")
            if front:
                for y in range(8, 14):
                    run(7, 8, y, "t")
        elif style == "vest":
            if front:
                for y in (8, 9):
                    c.set(X(7), Y(y), "t")
                    c.set(X(8), Y(y), "t")
        elif style == "mail":
            for x in range(4, 12, 2):
                c.set(X(x + (0 if front else 1)), Y(9), "c")
                c.set(X(x + (1 if front else 0)), Y(11), "c")
            run(3, 3, 8, "t")
            run(12, 12, 8, "t")
        else:  # plate: pauldrons over the arms, a plate skirt
            run(2, 4, 7, "t")
            run(2, 4, 8, "m")
            run(11, 13, 7, "t")
            run(11, 13, 8, "m")
            run(5, 10, 11, "m")
            run(5, 10, 12, "t")
            if front:
                run(5, 10, 9, "t") if rarity < 2 else None
        if front and rarity >= 1 and style != "vest":
            c.set(X(7), Y(10), "g")  # a jewelled buckle
            c.set(X(8), Y(10), "g")
        if front and rarity >= 2 and style in ("plate", "mail"):
            c.set(X(7), Y(8), "g")
            c.set(X(8), Y(8), "g")
            if style == "plate":
                c.set(X(3), Y(7), "g")
                c.set(X(12), Y(7), "g")
    else:
        if rarity == 3:
            for y in range(8, 15):
                run(3, 5, y, "c")  # the cape streams behind
            run(3, 5, 15, "t")
        for y in range(8, 12):
            run(5, 10, y, mat)
        run(5, 10, 10, "w" if style in ("vest", "mail") else "t")
        if style == "robe":
            for y in (12, 13):
                run(5, 10, y, mat)
            run(5, 10, 13, "t")
        if style == "plate":
            run(6, 9, 7, "t")
            run(6, 9, 8, "m")
            run(6, 10, 12, "t")
        if style == "mail":
            for x in range(5, 11, 2):
                c.set(X(x), Y(9), "c")
        if rarity >= 1 and style != "vest":
            c.set(X(10), Y(10), "g")


def look(slot, style, facing, rarity):
    c = Canvas(24, 24)
    X = lambda x: x + M
    Y = lambda y: y + M
    side = facing == "Side"
    if slot == "Helmet":
        helmet_look(c, style, facing, rarity)
    elif slot == "Armor":
        armor_look(c, style, facing, rarity)
    elif slot == "Shield":
        if facing == "Down":  # on the hero's left arm, the viewer's right
            x0, x1, y0, y1 = 11, 15, 8, 13
        elif facing == "Up":  # slung on the back
            x0, x1, y0, y1 = 5, 10, 8, 12
        else:  # the near side, in front of the body
            x0, x1, y0, y1 = 8, 12, 8, 13
        if style == "round":
            c.ellipse(X((x0 + x1) / 2), Y((y0 + y1) / 2), (x1 - x0) / 2 + 0.4, (y1 - y0) / 2 + 0.4, "m")
            c.set(X((x0 + x1) / 2), Y((y0 + y1) / 2), "t")
        else:
            bottom = y1 + (1 if style == "tower" else 0)
            c.rect(X(x0), Y(y0), X(x1), Y(bottom - 2), "m")
            c.rect(X(x0 + 1), Y(bottom - 1), X(x1 - 1), Y(bottom - 1), "m")
            c.set(X((x0 + x1) / 2), Y(bottom), "m")
            c.rect(X(x0 + 1), Y(y0 + 1), X(x1 - 1), Y(bottom - 2), "c")
            c.rect(X((x0 + x1) // 2), Y(y0 + 1), X((x0 + x1) // 2), Y(bottom - 1), "t")
    elif slot == "Sword":
        length = 5 if style == "dagger" else 8 if style in ("short",) else 9
        if facing == "Down":   # in the right hand, the viewer's left, blade up
            hx, hy = 2, 10
            c.rect(X(hx), Y(hy - 1 - length), X(hx), Y(hy - 2), "m")
            if style in ("broad", "long"):
                c.rect(X(hx - 1), Y(hy - 1 - length + 1), X(hx - 1), Y(hy - 2), "m")
            c.rect(X(hx - 1), Y(hy - 1), X(hx + 1), Y(hy - 1), "t")
            c.set(X(hx), Y(hy), "w")
        elif facing == "Up":  # the blade shows beyond the shoulder
            hx, hy = 13, 10
            c.rect(X(hx), Y(hy - 1 - length), X(hx), Y(hy - 2), "m")
            c.rect(X(hx - 1), Y(hy - 1), X(hx + 1), Y(hy - 1), "t")
        else:  # held forward
            hx, hy = 10, 10
            for i in range(length):
                c.set(X(hx + 1 + i * 0.55), Y(hy - 1 - i * 0.85), "m")
            c.rect(X(hx), Y(hy - 2), X(hx + 1), Y(hy - 1), "t")
            c.set(X(hx), Y(hy), "w")
    elif slot == "Bow":
        if style == "crossbow":
            if facing == "Down":
                c.rect(X(0), Y(9), X(4), Y(9), "m")
                c.rect(X(2), Y(8), X(2), Y(11), "w")
            elif facing == "Up":
                c.rect(X(11), Y(8), X(15), Y(8), "m")
                c.rect(X(13), Y(7), X(13), Y(10), "w")
            else:
                c.rect(X(9), Y(9), X(15), Y(9), "w")
                c.rect(X(14), Y(7), X(14), Y(11), "m")
        else:
            half = 5 if style == "long" else 4
            if facing == "Down":
                x, y = 1, 9
            elif facing == "Up":
                x, y = 14, 8
            else:
                x, y = 13, 9
            for i in range(-half, half + 1):
                bend = 1 if abs(i) < half - 1 else 0
                c.set(X(x - bend if facing != "Side" else x + bend), Y(y + i), "w")
            c.rect(X(x + (1 if facing != "Side" else -1)), Y(y - half + 1), X(x + (1 if facing != "Side" else -1)),
                   Y(y + half - 1), "s")
    return c


def main():
    items_dir = os.path.join(ROOT, "assets", "sprites", "Items")
    gear_dir = os.path.join(ROOT, "assets", "sprites", "Gear")
    os.makedirs(items_dir, exist_ok=True)
    rig, records, templates = [], [], []
    for (iid, name, slot, rarity, style, shape, stats) in GEAR:
        t, cls = SLOT[slot]
        rig.append({"id": iid, "rarity": rarity, "type": t, "class": cls, "sprite": iid})
        kind = "Weapon" if slot in ("Sword", "Bow") else slot
        records.append({"id": iid, "name": name, "type": kind,
                        "subtype": slot if kind == "Weapon" else "",
                        "damage": stats[0], "def": stats[1], "agility": max(stats[2], 0),
                        "intellect": stats[3]})
        templates.append({"id": iid, "shape": shape, "limit": 99, "icon": "Items/" + iid})
        word = RARITY[rarity]["word"]
        with open(os.path.join(items_dir, iid + ".txt"), "w") as f:
            f.write(pixel_map(shade(icon_canvas(slot, style, shape)), rarity,
                              f"{word} {slot.lower()} '{name}': bag icon, {shape[4:]} cells."))
        os.makedirs(os.path.join(gear_dir, iid), exist_ok=True)
        for facing in ("Down", "Up", "Side"):
            grid = shade(look(slot, style, facing, rarity), clear=FACE[facing])
            with open(os.path.join(gear_dir, iid, facing + ".txt"), "w") as f:
                f.write(pixel_map(grid, rarity, f"'{name}' worn on the hero, facing {facing.lower()}"
                                  + (" (mirrored for left)" if facing == "Side" else "") + ".",
                                  pivot=f"0.5,{(M + 3.52) / 24:.4f}"))
    records.append({"id": "HealthPotion", "name": "Health Potion", "type": "", "subtype": "",
                    "damage": 0, "def": 0, "agility": 0, "intellect": 0, "consumable": True,
                    "description": "Restores <color=green>35%</color> of the maximum health."})
    templates.append({"id": "HealthPotion", "shape": "size1x1", "limit": 99, "icon": "Items/HealthPotion"})
    with open(os.path.join(items_dir, "HealthPotion.txt"), "w") as f:
        pot = shade(potion_icon())
        f.write(pixel_map(pot, 3, "Health potion: bag icon, 1x1 cell.").replace(
            RARITY[3]["gem"][0], "#ff9a9a"))
    # Empty-slot pictures: the starting pieces as pale silhouettes.
    for slot, style, shape, name in (("Helmet", "helm", "size2x2", "SlotHelmet"), ("Armor", "plate", "size2x3", "SlotArmor"),
                                     ("Shield", "kite", "size2x2", "SlotShield"), ("Sword", "long", "size1x3", "SlotWeapon")):
        c = icon_canvas(slot, style, shape)
        for row in c.px:
            for i, v in enumerate(row):
                if v is not None:
                    row[i] = "m"
        grid = shade(c)
        text = pixel_map(grid, -1, f"Empty {slot.lower()} slot: a pale outline of the piece.")
        for a, b in zip(RARITY[-1]["metal"], ("#6d6878", "#4f4a5a", "#3a3644")):
            text = text.replace(a, b)
        with open(os.path.join(items_dir, name + ".txt"), "w") as f:
            f.write(text)
    # Runes and the other currencies.
    for i, rarity in enumerate((1, 2, 3)):
        c = Canvas(16, 16)
        c.poly([(7.5, 0.5), (14, 6), (11, 15), (4, 15), (1, 6)], "m")
        c.line(7, 4, 7, 12, "g")
        c.line(5, 6, 9, 10, "g")
        c.line(9, 6, 5, 10, "g")
        with open(os.path.join(items_dir, f"Rune{i}.txt"), "w") as f:
            f.write(pixel_map(shade(c), rarity, f"{RARITY[rarity]['word']} rune."))
    c = Canvas(16, 16)
    c.ellipse(7.5, 7.5, 6.5, 6.5, "m")
    c.ellipse(7.5, 7.5, 3, 3, None)
    for x, y in ((7, 0), (8, 0), (7, 15), (8, 15), (0, 7), (0, 8), (15, 7), (15, 8)):
        c.set(x, y, "m")
    with open(os.path.join(items_dir, "SpareParts.txt"), "w") as f:
        f.write(pixel_map(shade(c), -1, "Spare parts: a cog."))
    c = Canvas(16, 16)
    c.poly([(7.5, 0.5), (14, 7), (10, 7), (10, 15), (5, 15), (5, 7), (1, 7)], "g")
    with open(os.path.join(items_dir, "RuneUpgrade.txt"), "w") as f:
        f.write(pixel_map(shade(c), 1, "Rune upgrade: a rising arrow."))
    merchants = [{"storeName": "Merchant", "sellShare": 0.25, "prices": MERCHANT_PRICES,
                  "stock": [{"id": i, "lvl": lvl, "count": n} for i, lvl, n in MERCHANT_STOCK]}]
    # The light behind the hero on the equipment panel (a soft warm disc), and
    # the glow under loot on the floor (white, tinted by its rarity).
    for name, colour, top, comment in (
            ("FigureLight", "ffcf73", 0x6e, "The light behind the hero on the equipment panel."),
            ("LootGlow", "ffffff", 0x9a, "The glow under loot on the floor; tinted by its rarity.")):
        n = 48
        chars = "ABCDEFGHIJLMNOPQ"
        lines = []
        for y in range(n):
            row = ""
            for x in range(n):
                d = ((x - (n - 1) / 2) ** 2 + ((y - (n - 1) / 2) * 1.1) ** 2) ** 0.5 / (n / 2)
                level = int((1 - d) * 16) if d < 1 else -1
                row += "." if level < 0 else chars[min(level, 15)]
            lines.append(row)
        pal = "\n".join(f"{chars[i]} = #{colour}{int(6 + i * (top - 6) / 15):02x}" for i in range(16))
        with open(os.path.join(items_dir, name + ".txt"), "w") as f:
            f.write(f"// {comment}\nsprite ppu=16 scale=1\npalette:\n" + pal + "\npixels:\n" +
                    "\n".join(lines) + "\n")
    data = {"storeName": "Main", "capacity": 8192, "rig": rig, "records": records, "templates": templates,
            "merchants": merchants}
    os.makedirs(os.path.join(ROOT, "assets", "items"), exist_ok=True)
    with open(os.path.join(ROOT, "assets", "items", "items.json"), "w") as f:
        f.write("{\n")
        f.write(f'  "storeName": "{data["storeName"]}",\n  "capacity": {data["capacity"]},\n')
        for i, key in enumerate(("rig", "records", "templates", "merchants")):
            f.write(f'  "{key}": [\n')
            f.write(",\n".join("    " + json.dumps(e, ensure_ascii=False) for e in data[key]))
            f.write("\n  ]" + (",\n" if i < 3 else "\n"))
        f.write("}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
