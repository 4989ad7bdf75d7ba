#!/usr/bin/env python3
"""Writes the hub's art as pixel maps under assets/sprites/UI:

  HubBackdrop, HubBackdropNight   the town at dusk and at night: the dungeon gate
                                  in the middle with its portal and torches, the
                                  houses, the smithy and the market stall, the
                                  castle on its hill (320 x 180, drawn 4x)
  HubBanner, HubTile, HubCaption, PlayButton, PanelInset
                                  the hub's frames (nine-sliced where they stretch;
                                  the money's UI/HudPill is progress_art.py's)
  HubHero, HubBag, HubSkills, HubUpgrade, HubCraft, HubShop, HubMerchant, HubQuests,
  HubGems, HubMail, HubAccount, HubPlay, HubArena
                                  the icons of the hub's buttons (24 x 24, 3x)
  IconGold, IconLock, NotifMark
                                  the gold icon, the arena's padlock, the mark
  LevelSlot, LevelSlotLit, LevelLocked, LevelDone, ArrowLeft, ArrowRight,
  RuneSocket, BossPortrait, ArenaEmblem
                                  the level select, the boss and arena panels

Drawn from fixed seeds, the boss from its own sprite, so running it again writes
the same files. Run it after changing this script; the files are checked in.
"""
import math
import random

from pixel_canvas import Canvas, alpha, mix, read_map, rgba, shade, write_map

INK = "#1b1420"
GOLD = "#e2bd62"
GOLD_LIGHT = "#fff1a8"
GOLD_DARK = "#a77f35"
GOLD_DEEP = "#6b4e22"
STONE = "#24212a"
STONE_DARK = "#1b1920"
STONE_LIGHT = "#3a3542"
RUBY = "#e0503c"
RUBY_DARK = "#8e2a1d"
PARCH = "#f4e3b0"

BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


# ---- the backdrop ---------------------------------------------------------------

DUSK = {
    "sky0": "#1a1030", "sky1": "#231640", "sky2": "#301d4e", "sky3": "#45275c",
    "sky4": "#643263", "sky5": "#8c3f62", "sky6": "#bb5a5c", "sky7": "#e4875b",
    "star": "#fff3d6", "star2": "#b9a6d6", "moon": "#f7e7c4", "moonS": "#d9c39b",
    "halo": "#4f3668",
    "mtnFar": "#3b2652", "mtnRim": "#54366b", "mtnNear": "#2a1a3b", "mtnNearRim": "#3a2650",
    "castle": "#1d1330", "castleRim": "#2b1d42", "flag": "#c0443c",
    "tree": "#1a2a2a", "treeRim": "#24403a",
    "wall": "#b89272", "wallS": "#8f6c52", "wallD": "#5e4434", "timber": "#3f281b",
    "roofR": "#8a3029", "roofRS": "#5f1f1c", "roofB": "#3a4766", "roofBS": "#28304a",
    "roofM": "#6a4a32", "roofMS": "#4a3322",
    "win": "#ffd27a", "winG": "#ffa948", "winD": "#2a1c2c", "door": "#4a2e1e",
    "smoke": "#5a4a6c", "smoke2": "#403456",
    "rock": "#453f58", "rockS": "#332e44", "rockL": "#5d567a",
    "arch": "#6d6688", "archS": "#514a68", "archL": "#8e87aa", "archD": "#1b1624",
    "por0": "#2b1570", "por1": "#4b27b0", "por2": "#7b4cf0", "por3": "#b796ff", "por4": "#e8dcff",
    "fire0": "#fff1a8", "fire1": "#ffc23a", "fire2": "#ff7a2a", "fire3": "#c03a1e",
    "post": "#2e1c12", "iron": "#3a3440",
    "cob0": "#2f2739", "cob1": "#3d3348", "cob2": "#4a3f56", "cob3": "#5a4d68",
    "cobL": "#6e5f7c", "cobW": "#8a6a5a", "mortar": "#231c2a",
    "forge": "#ff8a2a", "forgeL": "#ffd35a", "anvil": "#2a2630", "anvilL": "#4a4452",
    "awnR": "#b8382e", "awnW": "#e8d8b8", "crate": "#7a4a24", "crateD": "#4e2e16",
    "bannerR": "#9b2a2a", "bannerG": "#e2bd62",
    "lamp": "#ffcf6b",
}

NIGHT = dict(DUSK)
NIGHT.update({
    "sky0": "#05070f", "sky1": "#080c1a", "sky2": "#0c1226", "sky3": "#111a33",
    "sky4": "#172240", "sky5": "#1d2b4c", "sky6": "#253658", "sky7": "#2f4364",
    "star2": "#8fa0c8", "moon": "#fbf4e0", "moonS": "#c9c2b0", "halo": "#1f2a48",
    "mtnFar": "#131b30", "mtnRim": "#1e2a44", "mtnNear": "#0c1122", "mtnNearRim": "#151d34",
    # The keep's flag dimmed with the keep: a bright one floats loose in the dark sky.
    "castle": "#0a0e1c", "castleRim": "#141b30", "flag": "#5a2430",
    "tree": "#0a1416", "treeRim": "#12221f",
    "wall": "#6f6470", "wallS": "#524856", "wallD": "#3a323e", "timber": "#231820",
    "roofR": "#4e2428", "roofRS": "#36181c", "roofB": "#232c44", "roofBS": "#181e30",
    "roofM": "#3e3030", "roofMS": "#2a2020",
    "smoke": "#2a3048", "smoke2": "#1e2438",
    "rock": "#2a2a40", "rockS": "#1e1e30", "rockL": "#3a3a56",
    "arch": "#4a4866", "archS": "#36344e", "archL": "#625f84",
    "cob0": "#1a1826", "cob1": "#242234", "cob2": "#2e2b40", "cob3": "#38344e",
    "cobL": "#4e4766", "cobW": "#6e5658",
    "awnR": "#7a2a2a", "awnW": "#a89a88", "crate": "#4e3220", "crateD": "#301e12",
    "bannerR": "#6e2226",
})

W, H = 320, 180
GROUND = 140


class Scene:
    """The backdrop drawn in colour names, turned into a palette at the end."""

    def __init__(self):
        self.px = [["sky0"] * W for _ in range(H)]

    def set(self, x, y, name):
        x, y = int(x), int(y)
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = name

    def get(self, x, y):
        return self.px[int(y)][int(x)] if 0 <= x < W and 0 <= y < H else None

    def rect(self, x0, y0, x1, y1, name):
        for y in range(int(y0), int(y1) + 1):
            for x in range(int(x0), int(x1) + 1):
                self.set(x, y, name)

    def disc(self, cx, cy, r, name):
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.set(x, y, name)

    def tri(self, x0, x1, ybase, ytop, name):
        """A gable: from the base line (x0..x1) up to a point over the middle."""
        mid = (x0 + x1) / 2
        half = (x1 - x0) / 2
        for y in range(int(ytop), int(ybase) + 1):
            k = (y - ytop) / max(1, ybase - ytop)
            for x in range(int(round(mid - half * k)), int(round(mid + half * k)) + 1):
                self.set(x, y, name)

    def canvas(self, palette):
        c = Canvas(W, H)
        for y in range(H):
            for x in range(W):
                c.px[y][x] = rgba(palette[self.px[y][x]])
        return c


def sky(s, night):
    bands = ["sky0", "sky1", "sky2", "sky3", "sky4", "sky5", "sky6", "sky7"]
    horizon = 104
    for y in range(horizon + 1):
        t = (y / horizon) ** 1.35 * (len(bands) - 1)
        i = min(int(t), len(bands) - 2)
        f = t - i
        for x in range(W):
            s.set(x, y, bands[i + 1] if f * 16 > BAYER[y % 4][x % 4] else bands[i])
    for y in range(horizon + 1, H):
        for x in range(W):
            s.set(x, y, "sky7")
    rnd = random.Random(5 if not night else 6)
    for _ in range(140 if night else 60):
        x, y = rnd.randrange(W), rnd.randrange(0, 62 if night else 46)
        s.set(x, y, "star" if rnd.random() < 0.35 else "star2")
    for x, y in ((36, 14), (210, 10), (274, 26), (120, 20)):
        for d in (-1, 1):
            s.set(x + d, y, "star2")
            s.set(x, y + d, "star2")
        s.set(x, y, "star")


def moon(s):
    # Low enough to stay clear of the money bar over the top left on every screen.
    cx, cy = 84, 40
    for r, name in ((17, "halo"),):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                d = math.hypot(x - cx, y - cy)
                if 12 < d <= r and BAYER[y % 4][x % 4] < 16 * (1 - (d - 12) / (r - 12)):
                    s.set(x, y, name)
    s.disc(cx, cy, 11.5, "moon")
    for x, y, r in ((-4, -4, 2.5), (4, 3, 1.8), (2, -6, 1.2), (-5, 4, 1.4)):
        s.disc(cx + x, cy + y, r, "moonS")
    for y in range(cy - 12, cy + 13):
        for x in range(cx - 12, cx + 13):
            if s.get(x, y) in ("moon", "moonS") and math.hypot(x - cx + 3, y - cy - 3) > 11.5:
                s.set(x, y, "moonS")


def ridge(rnd, y0, rough, lo, hi):
    ys, y = [], y0
    for x in range(W):
        y += rnd.choice((-1, 0, 0, 1)) * rough
        if x % 37 == 0:
            y += rnd.choice((-3, 3))
        y = max(lo, min(hi, y))
        ys.append(y)
    return ys


def mountains(s):
    rnd = random.Random(11)
    far = ridge(rnd, 82, 1, 70, 96)
    for x in range(W):
        for y in range(int(far[x]), GROUND):
            s.set(x, y, "mtnFar")
        s.set(x, far[x], "mtnRim")
    near = ridge(rnd, 100, 1, 94, 108)
    for x in range(W):
        for y in range(int(near[x]), GROUND):
            s.set(x, y, "mtnNear")
        s.set(x, near[x], "mtnNearRim")


def castle(s):
    # A hill on the right and the keep on it.
    for x in range(214, W):
        top = 84 + ((x - 268) / 40) ** 2 * 10
        for y in range(int(top), GROUND):
            s.set(x, y, "castle")
        s.set(x, int(top), "castleRim")
    towers = [(238, 62, 8), (252, 52, 10), (268, 44, 12), (286, 58, 9), (298, 66, 7)]
    for x0, top, w in towers:
        s.rect(x0, top, x0 + w, 92, "castle")
        for cx in range(x0, x0 + w + 1, 3):
            s.set(cx, top - 1, "castle")
        s.rect(x0, top, x0, 92, "castleRim")
    # Conical roof and flag on the keep.
    s.tri(266, 282, 44, 30, "castle")
    s.rect(274, 22, 274, 30, "castleRim")
    s.rect(275, 22, 279, 24, "flag")
    for x, y in ((255, 60), (271, 52), (277, 52), (271, 64), (289, 66), (242, 70), (260, 74)):
        s.set(x, y, "win")
        s.set(x, y + 1, "winG")


def trees(s):
    rnd = random.Random(19)
    for x0 in list(range(0, 70, 9)) + list(range(196, 232, 8)):
        h = rnd.randrange(10, 17)
        cx = x0 + rnd.randrange(0, 5)
        base = 118 + rnd.randrange(0, 4)
        for y in range(base - h, base + 1):
            half = (y - (base - h)) * 0.45 + 1
            for x in range(int(cx - half), int(cx + half) + 1):
                s.set(x, y, "tree")
        for y in range(base - h, base + 1, 2):
            s.set(cx - int((y - (base - h)) * 0.45), y, "treeRim")


def house(s, x0, w, wall_h, roof, rnd, lit):
    base = GROUND - 1
    top = base - wall_h
    s.rect(x0, top, x0 + w, base, "wall")
    s.rect(x0 + w - 2, top, x0 + w, base, "wallS")
    # Timber frame.
    s.rect(x0, top, x0 + w, top, "timber")
    s.rect(x0, top + wall_h // 2, x0 + w, top + wall_h // 2, "timber")
    for x in range(x0, x0 + w + 1, max(5, w // 3)):
        s.rect(x, top, x, base, "timber")
    s.rect(x0 + w, top, x0 + w, base, "timber")
    # Roof with its shaded side and a chimney.
    r, rs = {"R": ("roofR", "roofRS"), "B": ("roofB", "roofBS"), "M": ("roofM", "roofMS")}[roof]
    peak = top - (w // 2 + 3)
    s.tri(x0 - 2, x0 + w + 2, top, peak, r)
    for y in range(peak, top + 1):
        k = (y - peak) / max(1, top - peak)
        s.set(x0 + w / 2 + (w / 2 + 2) * k, y, rs)
        s.set(x0 + w / 2 + (w / 2 + 2) * k - 1, y, rs)
    for y in range(peak + 2, top, 3):
        k = (y - peak) / max(1, top - peak)
        for x in range(int(x0 + w / 2 - (w / 2 + 2) * k) + 1, int(x0 + w / 2 + (w / 2 + 2) * k) - 1, 2):
            s.set(x, y, rs)
    cx = x0 + w - 5
    s.rect(cx, peak + 2, cx + 2, top - 3, "wallD")
    for i, (dx, dy) in enumerate(((1, -1), (2, -4), (0, -7), (2, -10))):
        s.disc(cx + 1 + dx, peak + 1 + dy, 1.2 + i * 0.3, "smoke" if i < 2 else "smoke2")
    # Windows (most lit) and the door.
    for wx in range(x0 + 2, x0 + w - 3, 6):
        for wy in (top + 2, top + wall_h // 2 + 2):
            if wy + 3 > base - 1:
                continue
            on = rnd.random() < lit
            s.rect(wx, wy, wx + 2, wy + 3, "win" if on else "winD")
            if on:
                s.set(wx + 1, wy + 4, "winG")
    dx = x0 + w // 2 - 2
    s.rect(dx, base - 6, dx + 3, base, "door")
    s.set(dx + 3, base - 3, "win")


def houses(s, night):
    rnd = random.Random(23)
    lit = 0.85 if night else 0.6
    for x0, w, h, roof in ((34, 20, 18, "R"), (58, 16, 24, "B"), (78, 22, 16, "M"),
                           (104, 14, 20, "R")):
        house(s, x0, w, h, roof, rnd, lit)
    for x0, w, h, roof in ((206, 16, 20, "B"), (226, 22, 17, "R"), (252, 18, 23, "M"),
                           (274, 20, 18, "B")):
        house(s, x0, w, h, roof, rnd, lit)


def gate(s, rnd):
    cx = 160
    # The rocky mound the gate is cut into.
    for x in range(118, 203):
        d = abs(x - cx) / 42
        top = 74 + d * d * 34 + rnd.choice((0, 0, 1, -1))
        for y in range(int(top), GROUND):
            s.set(x, y, "rock")
        s.set(x, int(top), "rockL")
        if x % 5 == 0:
            s.set(x, int(top) + 1, "rockL")
    for _ in range(90):
        x, y = rnd.randrange(120, 200), rnd.randrange(80, GROUND)
        if s.get(x, y) == "rock":
            s.set(x, y, "rockS")
            s.set(x + 1, y, "rockS")
    # The arch: a ring of dressed stones, a keystone, the portal inside.
    outer, inner, base = 27, 19, GROUND - 1
    cy = base - 26
    for y in range(cy - outer, base + 1):
        for x in range(cx - outer, cx + outer + 1):
            dx, dy = x - cx, y - cy
            d = math.hypot(dx, min(0, dy))
            if d <= outer and not (abs(dx) <= inner and (dy > 0 or d <= inner)):
                ang = math.atan2(dy, dx)
                stone = int((ang + math.pi) / (math.pi / 9)) if dy < 0 else (y - cy) // 5
                name = "arch" if stone % 2 == 0 else "archL"
                if d > outer - 1.2 or (abs(dx) > outer - 1.2 and dy >= 0):
                    name = "archS"
                s.set(x, y, name)
    s.rect(cx - 3, cy - outer - 1, cx + 3, cy - outer + 5, "archL")
    s.rect(cx - 3, cy - outer - 1, cx - 3, cy - outer + 5, "archS")
    for y in range(cy - inner, base + 1):
        for x in range(cx - inner, cx + inner + 1):
            dx, dy = x - cx, y - cy
            if math.hypot(dx, min(0, dy)) <= inner and abs(dx) <= inner:
                s.set(x, y, "archD")
    # The swirl of the portal.
    names = ["por0", "por1", "por2", "por3", "por4"]
    pcx, pcy = cx, cy + 6
    for y in range(cy - inner + 2, base - 1):
        for x in range(cx - inner + 2, cx + inner - 1):
            dx, dy = x - pcx, (y - pcy) * 1.1
            d = math.hypot(dx, dy)
            if math.hypot(x - cx, min(0, y - cy)) > inner - 2 or d > 22:
                continue
            ang = math.atan2(dy, dx)
            swirl = (ang * 2 + d * 0.35) % (2 * math.pi)
            v = (1 - d / 22) * 3.2 + (0.9 if swirl < math.pi * 0.7 else 0)
            v += (BAYER[y % 4][x % 4] / 16 - 0.5) * 0.8
            s.set(x, y, names[max(0, min(4, int(v)))])
    # Steps in front.
    for i, (w, name) in enumerate(((inner + 4, "archL"), (inner + 7, "arch"), (inner + 10, "archS"))):
        s.rect(cx - w, base - 2 + i * 2, cx + w, base - 1 + i * 2, name)
    # Banners beside the arch.
    for bx in (cx - 35, cx + 31):
        s.rect(bx, 98, bx + 4, 118, "bannerR")
        s.rect(bx, 98, bx + 4, 98, "bannerG")
        s.set(bx + 2, 106, "bannerG")
        s.set(bx + 1, 107, "bannerG")
        s.set(bx + 3, 107, "bannerG")
        s.set(bx + 2, 108, "bannerG")
        s.set(bx, 119, "bannerR")
        s.set(bx + 4, 119, "bannerR")
        s.set(bx + 2, 119, "bannerR")


def torch(s, x, y):
    s.rect(x, y, x + 1, GROUND + 6, "post")
    s.rect(x - 1, y - 1, x + 2, y, "iron")
    s.set(x - 1, y - 2, "iron")
    s.set(x + 2, y - 2, "iron")
    flame = ["..3..", ".323.", "32123", "31013", "21012", ".101.", ".212.", "..1..", "..2.."]
    names = {"0": "fire0", "1": "fire1", "2": "fire2", "3": "fire3"}
    for dy, row in enumerate(reversed(flame)):
        for dx, ch in enumerate(row):
            if ch != ".":
                s.set(x - 2 + dx, y - 2 - dy, names[ch])


def ground(s):
    y, row = GROUND, 0
    while y < H:
        h = 2 + row // 2
        w = 4 + row
        off = (row * 3) % w
        for x in range(W):
            for yy in range(y, min(H, y + h)):
                # Lighter where the torches and the portal light the plaza.
                lx = min(abs(x - 160) / 70, 1)
                light = (1 - lx) * (1 - (yy - GROUND) / 50)
                stone = ((x + off) // w + row) % 3
                name = ["cob1", "cob2", "cob1"][stone]
                if light > 0.55:
                    name = "cob3" if stone != 1 else "cobL"
                elif light > 0.3:
                    name = "cob2" if stone != 1 else "cob3"
                if yy > 168:
                    name = "cob0" if stone != 1 else "cob1"
                if (x + off) % w == 0 or yy == y:
                    name = "mortar"
                s.set(x, yy, name)
        y += h
        row += 1
    # Warm light pools under the torches.
    for tx in (126, 192):
        for yy in range(GROUND, GROUND + 10):
            for x in range(tx - 12, tx + 14):
                d = math.hypot((x - tx) / 12, (yy - GROUND - 3) / 5)
                if d < 1 and s.get(x, yy) != "mortar" and BAYER[yy % 4][x % 4] < 16 * (1 - d):
                    s.set(x, yy, "cobW")


def smithy(s):
    # The smithy at the left of the plaza: a lean-to over a glowing forge, the anvil
    # before it.
    s.rect(42, 126, 68, 139, "wallD")
    for x in range(40, 71):
        s.set(x, 124 + (x - 40) // 8, "roofMS")
        s.set(x, 125 + (x - 40) // 8, "roofM")
    s.rect(42, 126, 42, 139, "timber")
    s.rect(68, 128, 68, 139, "timber")
    s.rect(46, 131, 55, 139, "anvil")
    s.rect(47, 132, 54, 137, "forge")
    s.rect(49, 134, 52, 137, "forgeL")
    for dx, dy in ((0, 0), (2, -1), (4, 0), (1, -2)):
        s.set(49 + dx, 133 + dy, "fire1")
    s.rect(58, 141, 68, 142, "anvil")
    s.rect(60, 143, 65, 146, "anvil")
    s.rect(57, 140, 69, 140, "anvilL")
    s.rect(59, 147, 67, 148, "anvil")
    for x, y in ((62, 137), (64, 136), (60, 136), (66, 138)):
        s.set(x, y, "fire0")


def stall(s):
    # A market stall with a striped awning at the right.
    x0, x1 = 244, 278
    for x in range(x0, x1 + 1):
        s.rect(x, 120, x, 124, "awnR" if ((x - x0) // 4) % 2 == 0 else "awnW")
        if (x - x0) % 4 == 2:
            s.set(x, 125, "awnR" if ((x - x0) // 4) % 2 == 0 else "awnW")
    s.rect(x0, 126, x0, 142, "post")
    s.rect(x1, 126, x1, 142, "post")
    s.rect(x0, 134, x1, 142, "crate")
    s.rect(x0, 134, x1, 134, "crateD")
    for x in range(x0 + 3, x1 - 2, 6):
        s.rect(x, 131, x + 3, 133, ["win", "awnR", "roofB", "forgeL", "awnW"][(x // 6) % 5])
    # Crates and a barrel in front.
    s.rect(282, 136, 290, 144, "crate")
    s.rect(282, 136, 290, 136, "crateD")
    s.rect(282, 140, 290, 140, "crateD")
    s.rect(232, 138, 238, 146, "crate")
    s.rect(232, 141, 238, 141, "crateD")


def lamps(s):
    for x in (96, 222):
        s.rect(x, 118, x, GROUND + 4, "post")
        s.rect(x - 2, 114, x + 2, 118, "iron")
        s.rect(x - 1, 115, x + 1, 117, "lamp")


def backdrop(palette, night):
    s = Scene()
    rnd = random.Random(41)
    sky(s, night)
    moon(s)
    mountains(s)
    castle(s)
    trees(s)
    houses(s, night)
    gate(s, rnd)
    ground(s)
    smithy(s)
    stall(s)
    lamps(s)
    torch(s, 126, 116)
    torch(s, 192, 116)
    return s.canvas(palette)


# ---- frames -----------------------------------------------------------------------

def framed(w, h, rim, face, light, dark, corner=None):
    """A bevelled plate: ink edge, a rim with a lit top and a dark bottom, a face."""
    c = Canvas(w, h)
    c.rect(1, 0, w - 2, h - 1, INK)
    c.rect(0, 1, w - 1, h - 2, INK)
    c.rect(1, 1, w - 2, h - 2, rim)
    c.rect(2, 1, w - 3, 1, light)
    c.rect(2, h - 2, w - 3, h - 2, dark)
    c.rect(2, 2, w - 3, h - 3, face)
    if corner:
        for x, y in ((1, 1), (w - 2, 1), (1, h - 2), (w - 2, h - 2)):
            c.set(x, y, corner)
    return c


def hub_tile():
    c = framed(16, 16, GOLD, STONE, GOLD_LIGHT, GOLD_DARK, RUBY)
    c.rect(2, 2, 13, 13, "#2c2733")
    c.rect(2, 2, 13, 2, "#3a3442")
    c.rect(2, 13, 13, 13, STONE_DARK)
    return c


def caption():
    c = framed(12, 9, GOLD_DARK, "#2a1610", GOLD, GOLD_DEEP)
    c.rect(2, 2, 9, 2, "#3e2216")
    return c


def play_button():
    c = framed(24, 14, GOLD, "#c8541e", GOLD_LIGHT, GOLD_DEEP, RUBY)
    for y in range(2, 12):
        k = (y - 2) / 9
        c.rect(2, y, 21, y, mix("#ff9a3a", "#a8321a", k))
    c.rect(3, 2, 20, 2, "#ffd27a")
    c.rect(2, 11, 21, 11, "#7a2414")
    return c


def inset():
    c = Canvas(12, 12)
    c.rect(0, 0, 11, 11, "#100e14")
    c.rect(1, 1, 10, 10, "#17141d")
    c.rect(1, 10, 10, 10, "#2c2733")
    c.rect(10, 1, 10, 10, "#2c2733")
    return c


def banner():
    w, h = 105, 24
    c = Canvas(w, h)
    # Tails behind the ribbon.
    for side in (0, 1):
        x0 = 2 if side == 0 else w - 18
        c.poly([(x0, 8), (x0 + 16, 8), (x0 + 16, 22), (x0 + 8, 18) if side == 0 else (x0 + 8, 18),
                (x0, 22)], RUBY_DARK)
    c.poly([(2, 22), (10, 17), (10, 8), (2, 8)], RUBY_DARK)
    c.poly([(w - 3, 22), (w - 11, 17), (w - 11, 8), (w - 3, 8)], RUBY_DARK)
    c.rect(12, 2, w - 13, 19, "#a8322a")
    c.rect(12, 2, w - 13, 3, GOLD)
    c.rect(12, 4, w - 13, 4, GOLD_DARK)
    c.rect(12, 17, w - 13, 17, GOLD_DARK)
    c.rect(12, 18, w - 13, 19, GOLD)
    c.rect(12, 5, w - 13, 8, "#b8382e")
    for x in (16, w - 17):
        c.disc(x, 10.5, 2, GOLD)
        c.set(x, 10, GOLD_LIGHT)
    c.outline(INK)
    return c


# ---- icons ----------------------------------------------------------------------

def icon(art, palette):
    c = Canvas.from_art(art, palette)
    c.outline(INK)
    return c


def hero_icon():
    c = Canvas(24, 24)
    # A knight's helm, front on: a crest, the visor slit, rivets.
    c.ellipse(11.5, 11, 8, 9, "#8d93a3")
    c.rect(4, 11, 19, 19, "#8d93a3")
    c.ellipse(11.5, 10, 6, 7, "#b9bfcc")
    c.rect(6, 10, 17, 18, "#b9bfcc")
    c.rect(4, 18, 19, 20, "#6a7080")
    c.rect(6, 11, 17, 12, INK)
    c.rect(11, 13, 12, 17, INK)
    for x in (8, 15):
        c.set(x, 15, "#6a7080")
    c.rect(11, 1, 12, 4, RUBY)
    c.rect(10, 2, 13, 3, RUBY)
    c.rect(9, 5, 14, 5, "#dfe4ee")
    c.outline(INK)
    return c


def bag_icon():
    c = Canvas(24, 24)
    c.rect(5, 8, 18, 21, "#8a5a30")
    c.rect(4, 10, 19, 20, "#8a5a30")
    c.rect(5, 8, 18, 9, "#a8703c")
    c.rect(4, 14, 19, 14, "#5e3a1c")
    c.rect(9, 3, 14, 4, "#5e3a1c")
    c.rect(8, 4, 8, 8, "#5e3a1c")
    c.rect(15, 4, 15, 8, "#5e3a1c")
    c.rect(6, 10, 17, 13, "#b07a44")
    c.rect(10, 12, 13, 16, GOLD)
    c.set(11, 14, GOLD_DARK)
    c.set(12, 14, GOLD_DARK)
    c.rect(4, 20, 19, 20, "#5e3a1c")
    c.outline(INK)
    return c


def book_icon():
    c = Canvas(24, 24)
    c.rect(4, 4, 19, 20, "#3a2a6a")
    c.rect(5, 4, 18, 19, "#5a3ea0")
    c.rect(4, 20, 19, 21, PARCH)
    c.rect(5, 4, 6, 19, "#2a1e50")
    # A glowing rune on the cover.
    for x, y in ((12, 7), (11, 8), (13, 8), (12, 9), (12, 10), (12, 11), (10, 12), (14, 12),
                 (9, 13), (15, 13), (12, 12), (12, 13), (12, 14), (11, 15), (13, 15)):
        c.set(x, y, "#8ef0ff")
    c.set(12, 11, "#ffffff")
    c.rect(8, 17, 16, 17, GOLD)
    c.outline(INK)
    return c


def anvil_icon():
    c = Canvas(24, 24)
    c.rect(3, 12, 20, 14, "#6a6478")
    c.rect(1, 12, 3, 13, "#6a6478")
    c.rect(3, 12, 20, 12, "#9a94a8")
    c.rect(8, 15, 16, 17, "#4a4556")
    c.rect(6, 18, 18, 20, "#4a4556")
    c.rect(6, 18, 18, 18, "#6a6478")
    # The hammer raised over it and an arrow of improvement.
    c.line(14, 3, 20, 9, "#8a5a30")
    c.rect(11, 2, 15, 5, "#b9bfcc")
    c.rect(11, 2, 15, 2, "#dfe4ee")
    c.poly([(5, 2), (9, 7), (6.5, 7), (6.5, 10), (3.5, 10), (3.5, 7), (1, 7)], "#5cff7a")
    c.outline(INK)
    return c


def craft_icon():
    c = Canvas(24, 24)
    # A cog with a hammer laid across it.
    for y in range(24):
        for x in range(24):
            d = math.hypot(x - 9.5, y - 13.5)
            ang = math.atan2(y - 13.5, x - 9.5)
            tooth = math.cos(ang * 8) > 0.2
            if 3 < d < 6.5 or (d < 8.5 and d >= 6.5 and tooth):
                c.set(x, y, "#9aa2b4" if y < 13 else "#6a7080")
    c.disc(9.5, 13.5, 1.5, "#6a7080")
    for i in range(12):
        c.set(10 + i * 0.9, 19 - i, "#8a5a30")
        c.set(11 + i * 0.9, 19 - i, "#6a4222")
    c.poly([(15, 2), (22, 9), (19.5, 11.5), (12.5, 4.5)], "#b9bfcc")
    c.line(16, 3, 21, 8, "#dfe4ee")
    c.poly([(19.5, 11.5), (22, 9), (23, 10), (20.5, 12.5)], "#6a7080")
    c.outline(INK)
    return c


def shop_icon():
    c = Canvas(24, 24)
    # A fat purse tied with gold, a stack of coins beside it.
    c.ellipse(10, 14.5, 7.5, 6.5, "#7a4a24")
    c.ellipse(9.5, 13.5, 5.5, 4.5, "#9a6232")
    c.rect(7, 5, 13, 8, "#7a4a24")
    c.rect(6, 8, 14, 9, GOLD)
    c.rect(8, 4, 12, 4, "#9a6232")
    for i in range(4):
        y = 20 - i * 2
        c.ellipse(19, y, 3.5, 1.6, GOLD_DARK)
        c.rect(16, y - 1, 22, y - 1, GOLD)
    c.rect(17, 13, 20, 13, GOLD_LIGHT)
    c.outline(INK)
    return c


def merchant_icon():
    c = Canvas(24, 24)
    # A merchant's balance: a post, a beam, two pans, a coin on one.
    c.rect(11, 4, 12, 19, GOLD_DARK)
    c.rect(8, 19, 15, 20, GOLD_DARK)
    c.rect(6, 21, 17, 21, GOLD_DEEP)
    c.rect(3, 5, 20, 6, GOLD)
    c.rect(10, 3, 13, 4, GOLD_LIGHT)
    for cx, y in ((5, 13), (18, 12)):
        c.line(cx - 3, y, cx, 7, "#9aa2b4")
        c.line(cx + 3, y, cx, 7, "#9aa2b4")
        c.ellipse(cx, y + 1, 4, 1.6, GOLD)
        c.rect(cx - 3, y, cx + 3, y, GOLD_LIGHT)
    c.ellipse(5, 12, 1.6, 1.2, "#ffd35a")
    c.outline(INK)
    return c


def quests_icon():
    c = Canvas(24, 24)
    c.rect(6, 3, 17, 19, PARCH)
    c.rect(4, 2, 19, 4, "#d9c48e")
    c.rect(4, 19, 19, 21, "#d9c48e")
    c.rect(4, 3, 19, 3, "#c0a874")
    for y in (7, 10, 13):
        c.rect(8, y, 15, y, "#8a7450")
    c.rect(8, 16, 12, 16, "#8a7450")
    c.disc(15.5, 16.5, 2.6, RUBY)
    c.set(15, 16, "#ff9b7a")
    c.rect(14, 19, 15, 22, RUBY_DARK)
    c.rect(17, 19, 18, 21, RUBY_DARK)
    c.outline(INK)
    return c


def gem_shape(c, cx, cy, r, light, mid, dark):
    c.poly([(cx - r, cy - r * 0.3), (cx - r * 0.5, cy - r), (cx + r * 0.5, cy - r),
            (cx + r, cy - r * 0.3), (cx, cy + r)], mid)
    c.poly([(cx - r * 0.5, cy - r), (cx + r * 0.5, cy - r), (cx + r * 0.2, cy - r * 0.3),
            (cx - r * 0.2, cy - r * 0.3)], light)
    c.poly([(cx + r * 0.2, cy - r * 0.3), (cx + r, cy - r * 0.3), (cx, cy + r)], dark)


def gems_icon():
    c = Canvas(24, 24)
    gem_shape(c, 8, 15, 6, "#b7f3ff", "#3fc8f0", "#1e7aa8")
    gem_shape(c, 16, 14, 6, "#ffd0f0", "#e05ab8", "#8e2a78")
    gem_shape(c, 12, 9, 7, "#c8ffd8", "#3ee07a", "#1a8a48")
    c.set(10, 4, "#ffffff")
    c.outline(INK)
    return c


def mail_icon():
    c = Canvas(24, 24)
    c.rect(3, 6, 20, 18, PARCH)
    c.line(3, 6, 11, 13, "#a89060")
    c.line(20, 6, 12, 13, "#a89060")
    c.line(3, 18, 9, 12, "#c8b080")
    c.line(20, 18, 14, 12, "#c8b080")
    c.disc(11.5, 13, 2.2, RUBY)
    c.outline(INK)
    return c


def account_icon():
    c = Canvas(24, 24)
    c.disc(11.5, 11.5, 10, "#3a4766")
    c.disc(11.5, 9, 4, PARCH)
    c.ellipse(11.5, 19, 7, 5, PARCH)
    for y in range(24):
        for x in range(24):
            if math.hypot(x - 11.5, y - 11.5) > 10:
                c.px[y][x] = None
    c.outline(INK)
    return c


def swords_icon(size=24):
    c = Canvas(size, size)
    k = size / 24
    for flip in (False, True):
        s = Canvas(size, size)
        s.line(3 * k, 3 * k, 16 * k, 16 * k, "#dfe4ee")
        s.line(4 * k, 3 * k, 17 * k, 16 * k, "#9aa2b4")
        s.line(3 * k, 4 * k, 16 * k, 17 * k, "#ffffff")
        s.line(14 * k, 19 * k, 19 * k, 14 * k, GOLD)
        s.line(15 * k, 19 * k, 19 * k, 15 * k, GOLD_DARK)
        s.line(17 * k, 17 * k, 21 * k, 21 * k, "#6a4222")
        s.disc(21.5 * k, 21.5 * k, 1.2 * k, GOLD)
        if flip:
            s = s.flipped()
        c.blit(s, 0, 0)
    c.outline(INK)
    return c


def arena_icon(size=24):
    c = Canvas(size, size)
    m = size / 2 - 0.5
    c.blit(swords_icon(size), 0, 0)
    c.disc(m, m + size * 0.05, size * 0.3, "#8a2a22")
    c.disc(m, m + size * 0.05, size * 0.24, RUBY)
    c.disc(m, m + size * 0.05, size * 0.1, GOLD)
    c.set(m - size * 0.05, m - size * 0.02, GOLD_LIGHT)
    for a in range(0, 360, 45):
        r = size * 0.27
        c.set(m + math.cos(math.radians(a)) * r, m + size * 0.05 + math.sin(math.radians(a)) * r, GOLD)
    c.outline(INK)
    return c


def coin_icon():
    c = Canvas(16, 16)
    c.disc(7.5, 7.5, 6.5, GOLD_DARK)
    c.disc(7.2, 7.2, 5.6, GOLD)
    c.rect(7, 4, 8, 11, GOLD_DARK)
    c.rect(6, 4, 6, 5, GOLD_LIGHT)
    c.set(4, 5, GOLD_LIGHT)
    c.outline(INK)
    return c


def lock_icon():
    c = Canvas(12, 14)
    c.rect(3, 1, 8, 2, "#9aa2b4")
    c.rect(2, 2, 3, 6, "#9aa2b4")
    c.rect(8, 2, 9, 6, "#9aa2b4")
    c.rect(1, 6, 10, 12, GOLD)
    c.rect(1, 6, 10, 6, GOLD_LIGHT)
    c.rect(1, 12, 10, 12, GOLD_DARK)
    c.rect(5, 8, 6, 10, INK)
    c.outline(INK)
    return c


def notif_mark():
    c = Canvas(12, 12)
    c.disc(5.5, 5.5, 5.4, RUBY)
    c.disc(5, 5, 4.2, "#ff6a4c")
    c.rect(5, 2, 6, 6, "#ffffff")
    c.rect(5, 8, 6, 9, "#ffffff")
    c.outline(INK)
    return c


# ---- level select --------------------------------------------------------------------

def level_slot():
    s = 41
    c = framed(s, s, GOLD_DARK, "#2e2a36", GOLD, GOLD_DEEP, RUBY)
    rnd = random.Random(3)
    # Dressed stone blocks.
    for y in range(2, s - 2):
        for x in range(2, s - 2):
            row = (y - 2) // 6
            off = 4 if row % 2 else 0
            edge = (y - 2) % 6 == 0 or (x - 2 + off) % 12 == 0
            c.set(x, y, "#221f29" if edge else ("#34303e" if (x + y) % 7 else "#3a3544"))
    # A dungeon door in the middle, above the label.
    cx = s // 2
    c.disc(cx, 15, 9, "#1b1624")
    c.rect(cx - 9, 15, cx + 9, 29, "#1b1624")
    for y in range(6, 30):
        for x in range(cx - 11, cx + 12):
            d = math.hypot(x - cx, min(0, y - 15))
            if 9 < d <= 11 and (y <= 15 or abs(x - cx) > 9):
                c.set(x, y, "#6d6688" if (x + y) % 4 else "#8e87aa")
    for y in range(8, 30):
        for x in range(cx - 8, cx + 9):
            d = math.hypot(x - cx, (y - 19) * 0.9)
            if c.get(x, y) == rgba("#1b1624") and d < 10:
                v = 1 - d / 10 + rnd.uniform(-0.08, 0.08)
                c.set(x, y, mix("#2b1570", "#9b6bff", round(max(0, min(1, v)) * 5) / 5))
    c.rect(4, 30, s - 5, s - 4, "#1a1720e0")
    return c


def slot_lit():
    s = 50
    c = Canvas(s, s)
    for y in range(s):
        for x in range(s):
            dx = max(0, abs(x + 0.5 - s / 2) - 17)
            dy = max(0, abs(y + 0.5 - s / 2) - 17)
            d = math.hypot(dx, dy)
            if d < 8:
                a = round((1 - d / 8) ** 1.5 * 220 / 32) * 32
                if a > 0:
                    c.set(x, y, alpha("#ffd35a", a))
    return c


def level_locked():
    s = 41
    c = Canvas(s, s)
    c.rect(2, 2, s - 3, s - 3, "#0c0a10b0")
    lock = lock_icon()
    c.blit(lock, (s - lock.w * 2) // 2, 2, scale=2)
    # The label's band, as on an open level: the number reads clear of the padlock.
    c.rect(4, 30, s - 5, s - 4, "#1a1720e0")
    return c


def level_done():
    s = 41
    c = Canvas(s, s)
    cx, cy = s - 9, 9
    c.disc(cx, cy, 7, INK)
    c.disc(cx, cy, 6, "#2f9a48")
    c.disc(cx - 0.5, cy - 0.5, 5, "#4cd06a")
    for x, y in ((-3, 0), (-2, 1), (-1, 2), (0, 1), (1, 0), (2, -1), (3, -2), (-3, 1), (-1, 3),
                 (0, 2), (1, 1), (2, 0)):
        c.set(cx + x, cy + y, "#ffffff")
    return c


def arrow(right):
    c = Canvas(18, 24)
    pts = [(3, 2), (15, 12), (3, 22)]
    c.poly(pts, GOLD)
    c.poly([(5, 6), (11, 12), (5, 18)], "#ffd27a")
    c.poly([(3, 14), (15, 12), (3, 22)], GOLD_DARK)
    c.outline(INK)
    return c if right else c.flipped()


def rune_socket():
    c = Canvas(24, 24)
    c.disc(11.5, 11.5, 11, INK)
    c.disc(11.5, 11.5, 10, GOLD_DARK)
    c.disc(11.5, 11.5, 9, "#4a4556")
    c.disc(11.5, 11.5, 7.5, "#17141d")
    c.disc(11, 11, 6, "#1f1b26")
    return c


def boss_portrait():
    size = 32
    c = Canvas(size, size)
    c.disc(15.5, 15.5, 15.5, INK)
    c.disc(15.5, 15.5, 14.5, GOLD_DARK)
    c.disc(15.5, 15.5, 13.5, "#3a1c24")
    c.disc(15.5, 17, 11, "#5a2430")
    _, boss = read_map("Goblin/Boss/DownIdle0")
    # The head and shoulders, twice the size.
    rows = [r for r in boss.px]
    top = min(y for y in range(boss.h) if any(rows[y]))
    head = Canvas(boss.w, 14)
    for y in range(14):
        if top + y < boss.h:
            head.px[y] = list(rows[top + y])
    c.blit(head, (size - boss.w * 2) // 2, 3, scale=2)
    for y in range(size):
        for x in range(size):
            if math.hypot(x - 15.5, y - 15.5) > 13.5 and math.hypot(x - 15.5, y - 15.5) <= 15.5:
                continue
            if math.hypot(x - 15.5, y - 15.5) > 15.5:
                c.px[y][x] = None
    c.disc(15.5, 15.5, 15.5, None) if False else None
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - 15.5, y - 15.5)
            if 13.5 < d <= 14.5:
                c.set(x, y, GOLD_DARK)
            elif 14.5 < d <= 15.5:
                c.set(x, y, INK)
    return c


def main():
    write_map("UI/HubBackdrop", "The town at dusk around the dungeon gate (tools/hub_art.py).",
              backdrop(DUSK, False), "sprite ppu=16 scale=4")
    write_map("UI/HubBackdropNight", "The town at night around the dungeon gate (tools/hub_art.py).",
              backdrop(NIGHT, True), "sprite ppu=16 scale=4")
    write_map("UI/HubTile", "A hub button: dark stone in a gold rim; nine-sliced (tools/hub_art.py).",
              hub_tile(), "sprite ppu=16 scale=3 border=4,4,4,4")
    write_map("UI/HubCaption", "The plate under a hub button's icon; nine-sliced (tools/hub_art.py).",
              caption(), "sprite ppu=16 scale=2 border=3,3,3,3")
    write_map("UI/PlayButton", "The hub's Play button: ember orange in gold; nine-sliced (tools/hub_art.py).",
              play_button(), "sprite ppu=16 scale=3 border=5,5,5,5")
    write_map("UI/PanelInset", "A dark inset in a panel; nine-sliced (tools/hub_art.py).",
              inset(), "sprite ppu=16 scale=3 border=3,3,3,3")
    write_map("UI/HubBanner", "The title ribbon over the hub (tools/hub_art.py).", banner(),
              "sprite ppu=16 scale=4")
    icons = {
        "HubHero": (hero_icon(), "the hero: a knight's helm"),
        "HubBag": (bag_icon(), "the bag: a leather pack"),
        "HubSkills": (book_icon(), "skills: a spell book with a rune"),
        "HubUpgrade": (anvil_icon(), "upgrade: hammer and anvil"),
        "HubCraft": (craft_icon(), "crafting: hammers over a cog"),
        "HubShop": (shop_icon(), "the shop: a purse of gold"),
        "HubMerchant": (merchant_icon(), "the merchant: a balance"),
        "HubQuests": (quests_icon(), "quests: a sealed scroll"),
        "HubGems": (gems_icon(), "the gem shop: three gems"),
        "HubMail": (mail_icon(), "mail: a sealed letter"),
        "HubAccount": (account_icon(), "the account: a player"),
        "HubPlay": (swords_icon(), "play: crossed swords"),
        "HubArena": (arena_icon(), "the arena: a shield on crossed swords"),
    }
    for name, (c, what) in icons.items():
        write_map("UI/" + name, "Hub button icon, %s (tools/hub_art.py)." % what, c,
                  "sprite ppu=16 scale=3")
    write_map("UI/IconGold", "Gold, on the hub's money bar (tools/hub_art.py).", coin_icon(),
              "sprite ppu=16 scale=3")
    write_map("UI/IconLock", "A padlock: locked (tools/hub_art.py).", lock_icon(),
              "sprite ppu=16 scale=3")
    write_map("UI/NotifMark", "A mark: something waits here (tools/hub_art.py).", notif_mark(),
              "sprite ppu=16 scale=3")
    write_map("UI/LevelSlot", "A level of the level select: a dungeon door in stone (tools/hub_art.py).",
              level_slot(), "sprite ppu=16 scale=4")
    write_map("UI/LevelSlotLit", "The glow round the chosen level (tools/hub_art.py).", slot_lit(),
              "sprite ppu=16 scale=4")
    write_map("UI/LevelLocked", "Over a locked level: a veil and a padlock (tools/hub_art.py).",
              level_locked(), "sprite ppu=16 scale=4")
    write_map("UI/LevelDone", "Over a finished level: a green tick (tools/hub_art.py).",
              level_done(), "sprite ppu=16 scale=4")
    write_map("UI/ArrowLeft", "The previous page (tools/hub_art.py).", arrow(False),
              "sprite ppu=16 scale=4")
    write_map("UI/ArrowRight", "The next page (tools/hub_art.py).", arrow(True),
              "sprite ppu=16 scale=4")
    write_map("UI/RuneSocket", "The rune of a run: an empty socket (tools/hub_art.py).",
              rune_socket(), "sprite ppu=16 scale=4")
    write_map("UI/BossPortrait", "The boss in a round frame (tools/hub_art.py).", boss_portrait(),
              "sprite ppu=16 scale=4")
    write_map("UI/ArenaEmblem", "The arena's emblem (tools/hub_art.py).", arena_icon(32),
              "sprite ppu=16 scale=4")


if __name__ == "__main__":
    main()
