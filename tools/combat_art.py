#!/usr/bin/env python3
"""Writes the pixel maps of the fight (assets/sprites/...):

  Goblin/<Goblin1|Goblin2|Goblin3|Boss>/<Down|Up|Side><Clip><n>
      the three goblin types and the boss: Idle 2, Run 4, Attack 3, Shot 3,
      Hit 1, Death 4 frames in three picture sets (side faces right)
  Hero/<Down|Up|Side><Slash|Heavy|Stab|Shot|Death><n>, ...Fx<n>
      the hero's attack clips (the body keeps its pose so worn gear stays in
      place; the trail layer carries the blade, the bow and the motion) and its fall
  Spells/...   spell objects, enemy shots, the arrow, hit effects, the stun mark,
               the attack buttons' icons and lock
  UI/Skill*, UI/HP*, Hits/...   the buttons' parts, the health bar, gain icons

Run it after changing a drawing; the files it writes are checked in.
`--preview DIR` also writes PNG contact sheets there to look at.
"""
import math
import os
import random
import sys

from pixel_canvas import Grid, write_png

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SPRITES = os.path.join(ROOT, "assets", "sprites")
OUTLINE = "#1b1420"


# ---------------------------------------------------------------- canvas
class Img(Grid):
    """Cells of '#rrggbb[aa]' strings, None transparent; points round to the nearest cell."""

    def set(self, x, y, c):
        x, y = int(round(x)), int(round(y))
        if c is not None and self.inside(x, y):
            self.px[y][x] = c

    def pts(self, pts, c):
        for x, y in pts:
            self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n):
            t = i / max(1, n - 1)
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            self.set(x, y, c)
            if width > 1:
                self.set(x + 1, y, c)
                self.set(x, y + 1, c)

    def disc(self, cx, cy, r, c, ry=None):
        ry = r if ry is None else ry
        for y in range(self.h):
            for x in range(self.w):
                if r > 0 and ry > 0 and ((x - cx) / r) ** 2 + ((y - cy) / ry) ** 2 <= 1.0:
                    self.set(x, y, c)

    def ring(self, cx, cy, r0, r1, c, ry_scale=1.0):
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x - cx, (y - cy) / ry_scale)
                if r0 <= d <= r1:
                    self.set(x, y, c)

    def outline(self, c=OUTLINE, diagonal=False):
        src = [row[:] for row in self.px]
        nb = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diagonal:
            nb += [(1, 1), (-1, 1), (1, -1), (-1, -1)]
        for y in range(self.h):
            for x in range(self.w):
                if src[y][x] is not None:
                    continue
                for dx, dy in nb:
                    xx, yy = x + dx, y + dy
                    if 0 <= xx < self.w and 0 <= yy < self.h and src[yy][xx] is not None and src[yy][xx] != c:
                        self.px[y][x] = c
                        break

    def shifted(self, dx, dy):
        o = Img(self.w, self.h)
        for y in range(self.h):
            for x in range(self.w):
                o.set(x + dx, y + dy, self.px[y][x])
        return o

    def mapped(self, fn):
        o = self.copy()
        for y in range(self.h):
            for x in range(self.w):
                if o.px[y][x] is not None:
                    o.px[y][x] = fn(o.px[y][x])
        return o

    def over(self, top, dx=0, dy=0):
        for y in range(top.h):
            for x in range(top.w):
                if top.px[y][x] is not None:
                    self.set(x + dx, y + dy, top.px[y][x])
        return self


def hexrgba(c):
    c = c.lstrip("#")
    if len(c) == 6:
        c += "ff"
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4, 6))


def tohex(r, g, b, a=255):
    s = "#%02x%02x%02x" % (max(0, min(255, int(r))), max(0, min(255, int(g))), max(0, min(255, int(b))))
    return s if a >= 255 else s + "%02x" % max(0, min(255, int(a)))


def mix(c1, c2, t):
    a, b = hexrgba(c1), hexrgba(c2)
    return tohex(*[a[i] + (b[i] - a[i]) * t for i in range(4)])


def alpha(c, a):
    r, g, b, _ = hexrgba(c)
    return tohex(r, g, b, a)


def darker(c, f=0.7):
    r, g, b, a = hexrgba(c)
    return tohex(r * f, g * f, b * f, a)


# ---------------------------------------------------------------- output
KEYS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789#$%&*+=?@!(),-:;<>[]^_{|}~"


def quantised(img, step):
    def q(c):
        r, g, b, a = hexrgba(c)
        f = lambda v: min(255, int(round(v / step)) * step)
        return tohex(f(r), f(g), f(b), 255 if a > 250 else f(a))
    return img.mapped(q)
WRITTEN = []


def write(name, img, comment, pivot=(0.5, 0.5), ppu=16):
    colours = []
    for row in img.px:
        for c in row:
            if c is not None and c not in colours:
                colours.append(c)
    step = 8
    while len(colours) > len(KEYS):
        # Soft gradients have more shades than a map has characters: round them.
        img = quantised(img, step)
        step *= 2
        colours = []
        for row in img.px:
            for c in row:
                if c is not None and c not in colours:
                    colours.append(c)
    key = {c: KEYS[i] for i, c in enumerate(colours)}
    lines = ["// " + comment,
             "sprite ppu=%g scale=1 pivot=%s,%s" % (ppu, fmt(pivot[0]), fmt(pivot[1])),
             "palette:"]
    for c in colours:
        lines.append("%s = %s" % (key[c], c))
    lines.append("pixels:")
    for row in img.px:
        lines.append("".join(key[c] if c is not None else "." for c in row))
    path = os.path.join(SPRITES, name + ".txt")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    WRITTEN.append((name, img))


def fmt(v):
    s = ("%.4f" % v).rstrip("0").rstrip(".")
    return s if s else "0"


def preview(dirname, prefix, scale=4, per_row=12):
    items = [(n, i) for n, i in WRITTEN if n.startswith(prefix)]
    if not items:
        return
    cw = max(i.w for _, i in items) * scale + 4
    ch = max(i.h for _, i in items) * scale + 4
    cols = min(per_row, len(items))
    rows_n = (len(items) + cols - 1) // cols
    W, H = cols * cw, rows_n * ch
    bg = [(58, 52, 60, 255), (70, 64, 72, 255)]
    rows = [[bg[((x // 8) + (y // 8)) % 2] for x in range(W)] for y in range(H)]
    for k, (_, img) in enumerate(items):
        ox, oy = (k % cols) * cw + 2, (k // cols) * ch + 2
        for y in range(img.h):
            for x in range(img.w):
                c = img.px[y][x]
                if c is None:
                    continue
                r, g, b, a = hexrgba(c)
                for yy in range(scale):
                    for xx in range(scale):
                        px = rows[oy + y * scale + yy][ox + x * scale + xx]
                        t = a / 255
                        rows[oy + y * scale + yy][ox + x * scale + xx] = (
                            int(px[0] + (r - px[0]) * t), int(px[1] + (g - px[1]) * t),
                            int(px[2] + (b - px[2]) * t), 255)
    write_png(os.path.join(dirname, prefix.replace("/", "_") + ".png"), rows)


# ---------------------------------------------------------------- goblins
GOBLINS = {
    # skin, skin shadow, cloth, cloth shadow, hat (None: bare head), belt, weapon kind
    "Goblin1": dict(skin="#6aa84f", skin2="#4a7a36", cloth="#8a6238", cloth2="#6b4a2d", hat=None,
                    belt="#5a3f28", weapon="club", eye="#f4d03f", tooth="#f4f0e0"),
    "Goblin2": dict(skin="#8fb04a", skin2="#647d33", cloth="#8c2f2f", cloth2="#5e1e1e", hat="#c0392b",
                    hat2="#8c2f2f", belt="#6b4a1e", weapon="bow", eye="#ffef9a", tooth="#f4f0e0"),
    "Goblin3": dict(skin="#7b9a8c", skin2="#566e62", cloth="#4b3a6b", cloth2="#33264a", hat="#3b2d57",
                    hat2="#2a1f40", belt="#6b4a2d", weapon="staff", eye="#b4f0ff", tooth="#f4f0e0"),
    "Boss": dict(skin="#5e8c3a", skin2="#41662a", cloth="#555a65", cloth2="#3a3e47", hat="crown",
                 belt="#7a5e2c", weapon="axe", eye="#ff5a3a", tooth="#f4f0e0", pads="#8b909b"),
}
WOOD = ("#a57a4c", "#6b4a2d")
STEEL = ("#e4e8ee", "#9aa1ad", "#5c6370")
GOLD = ("#ffe08a", "#ffc23a", "#c47a12")


def goblin_body(g, facing, legs=0, bob=0, lean=0):
    """The goblin without its weapon. legs: 0 stand, 1/2 stride phases. y grows down."""
    im = Img(16, 16)
    S, s2, C, c2 = g["skin"], g["skin2"], g["cloth"], g["cloth2"]
    yb = bob
    # legs
    if facing == "side":
        if legs == 0:
            im.pts([(6, 13), (6, 14), (9, 13), (9, 14)], s2)
        elif legs == 1:
            im.pts([(5, 13), (4, 14), (10, 13), (11, 14)], s2)
        else:
            im.pts([(7, 13), (7, 14), (8, 13), (8, 14)], s2)
    else:
        ll = [(5, 13), (5, 14)]
        rl = [(10, 13), (10, 14)]
        if legs == 1:
            ll = [(5, 13)]
        elif legs == 2:
            rl = [(10, 13)]
        im.pts(ll + rl, s2)
    x0 = lean
    # torso
    if facing == "side":
        im.rect(6 + x0, 9 + yb, 9 + x0, 12 + yb, C)
        im.rect(6 + x0, 12 + yb, 9 + x0, 12 + yb, c2)
        im.rect(6 + x0, 11 + yb, 9 + x0, 11 + yb, g["belt"])
    else:
        im.rect(5, 9 + yb, 10, 12 + yb, C)
        im.rect(4, 9 + yb, 11, 10 + yb, C)
        im.rect(5, 12 + yb, 10, 12 + yb, c2)
        im.rect(5, 11 + yb, 10, 11 + yb, g["belt"])
        if g.get("pads"):
            im.pts([(4, 9 + yb), (5, 9 + yb), (10, 9 + yb), (11, 9 + yb)], g["pads"])
            im.pts([(4, 8 + yb), (11, 8 + yb)], STEEL[0])
    # arms (hands)
    if facing == "side":
        im.pts([(8 + x0, 10 + yb), (9 + x0, 10 + yb), (10 + x0, 10 + yb)], S)
    else:
        im.pts([(3, 10 + yb), (3, 11 + yb), (12, 10 + yb), (12, 11 + yb)], S)
    # head
    hx = 1 + x0 if facing == "side" else 0
    if facing == "side":
        im.rect(5 + hx, 4 + yb, 11 + hx, 7 + yb, S)
        im.rect(6 + hx, 3 + yb, 10 + hx, 8 + yb, S)
        im.rect(6 + hx, 8 + yb, 10 + hx, 8 + yb, s2)
        im.set(12 + hx, 6 + yb, S)   # nose
        im.set(12 + hx, 7 + yb, s2)
        # ear, swept back
        im.pts([(4 + hx, 5 + yb), (3 + hx, 4 + yb), (2 + hx, 3 + yb), (4 + hx, 4 + yb), (3 + hx, 3 + yb)], S)
        im.set(2 + hx, 2 + yb, s2)
    else:
        im.rect(4, 4 + yb, 11, 7 + yb, S)
        im.rect(5, 3 + yb, 10, 8 + yb, S)
        im.rect(5, 8 + yb, 10, 8 + yb, s2)
        for sx, d in ((3, -1), (12, 1)):
            im.pts([(sx, 5 + yb), (sx + d, 4 + yb), (sx + 2 * d, 3 + yb), (sx, 4 + yb), (sx + d, 3 + yb)], S)
            im.set(sx + 2 * d, 2 + yb, s2)
        if facing == "up":
            im.rect(5, 6 + yb, 10, 8 + yb, s2)
    # hat or hood
    hat = g["hat"]
    if hat == "crown":
        if facing == "side":
            im.rect(6 + hx, 2 + yb, 10 + hx, 3 + yb, GOLD[1])
            im.pts([(6 + hx, 1 + yb), (8 + hx, 1 + yb), (10 + hx, 1 + yb)], GOLD[0])
            im.set(8 + hx, 2 + yb, "#ff3e3e")
        else:
            im.rect(5, 2 + yb, 10, 3 + yb, GOLD[1])
            im.pts([(5, 1 + yb), (7, 1 + yb), (8, 1 + yb), (10, 1 + yb)], GOLD[0])
            if facing == "down":
                im.pts([(7, 2 + yb), (8, 2 + yb)], "#ff3e3e")
            im.rect(5, 3 + yb, 10, 3 + yb, GOLD[2])
    elif hat:
        h1, h2 = hat, g["hat2"]
        if facing == "side":
            im.rect(6 + hx, 2 + yb, 10 + hx, 4 + yb, h1)
            im.rect(5 + hx, 3 + yb, 5 + hx, 4 + yb, h1)
            im.pts([(7 + hx, 1 + yb), (6 + hx, 1 + yb), (5 + hx, 0 + yb)], h1)
            im.rect(6 + hx, 4 + yb, 10 + hx, 4 + yb, h2)
        else:
            im.rect(5, 3 + yb, 10, 4 + yb, h1)
            im.rect(6, 2 + yb, 9, 2 + yb, h1)
            im.rect(7, 1 + yb, 8, 1 + yb, h1)
            im.set(7, 0 + yb, h1)
            im.rect(5, 4 + yb, 10, 4 + yb, h2)
            if facing == "up":
                im.rect(5, 5 + yb, 10, 7 + yb, h1)
                im.rect(6, 8 + yb, 9, 8 + yb, h2)
    # face
    if facing == "down":
        im.pts([(5, 6 + yb), (10, 6 + yb)], g["eye"])
        im.pts([(6, 6 + yb), (9, 6 + yb)], OUTLINE)
        im.pts([(6, 8 + yb), (9, 8 + yb)], s2)
        im.pts([(7, 8 + yb), (8, 8 + yb)], g["tooth"])
    elif facing == "side":
        im.set(10 + hx, 5 + yb, g["eye"])
        im.set(11 + hx, 5 + yb, OUTLINE)
        im.pts([(10 + hx, 8 + yb), (11 + hx, 8 + yb)], OUTLINE)
        im.set(11 + hx, 8 + yb, g["tooth"])
    return im


def weapon(im, g, facing, pose, bob=0, lean=0):
    """Draws the weapon in a pose: rest, raise, strike, low, draw, loose."""
    kind = g["weapon"]
    yb = bob
    W1, W2 = WOOD
    if facing == "up":
        # Seen from behind the weapon hand is on the left.
        side = lambda x: 15 - x
    else:
        side = lambda x: x
    if kind in ("club", "axe"):
        head = [GOLD[2], STEEL[0]] if kind == "axe" else [W1, W2]
        if facing == "side":
            if pose == "raise":
                im.line(9 + lean, 9 + yb, 7 + lean, 3 + yb, W2)
                im.rect(5 + lean, 1 + yb, 7 + lean, 2 + yb, head[0] if kind == "club" else STEEL[1])
                if kind == "axe":
                    im.pts([(5 + lean, 0 + yb), (5 + lean, 3 + yb)], STEEL[0])
            elif pose == "strike":
                im.line(11 + lean, 10 + yb, 13 + lean, 11 + yb, W2)
                im.rect(13 + lean, 10 + yb, 15, 12 + yb, head[0] if kind == "club" else STEEL[1])
                if kind == "axe":
                    im.pts([(14 + lean, 13 + yb), (15, 13 + yb)], STEEL[0])
            elif pose == "low":
                im.line(11 + lean, 11 + yb, 13 + lean, 13 + yb, W2)
                im.rect(13 + lean, 12 + yb, 14 + lean, 13 + yb, head[0] if kind == "club" else STEEL[1])
            else:
                im.line(11 + lean, 10 + yb, 12 + lean, 7 + yb, W2)
                im.rect(12 + lean, 5 + yb, 13 + lean, 6 + yb, head[0] if kind == "club" else STEEL[1])
                if kind == "axe":
                    im.pts([(14 + lean, 4 + yb), (14 + lean, 6 + yb)], STEEL[0])
        else:
            x = side(13)
            if pose == "raise":
                im.line(x, 9 + yb, x, 3 + yb, W2)
                im.rect(min(x, side(14)), 1 + yb, max(x, side(14)), 2 + yb, head[0] if kind == "club" else STEEL[1])
            elif pose == "strike":
                im.line(side(12), 11 + yb, side(14), 13 + yb, W2)
                im.rect(min(side(14), side(15)), 13 + yb, max(side(14), side(15)), 14 + yb,
                        head[0] if kind == "club" else STEEL[1])
            elif pose == "low":
                im.line(x, 12 + yb, x, 14 + yb, W2)
            else:
                im.line(x, 12 + yb, x, 8 + yb, W2)
                im.rect(min(x, side(14)), 6 + yb, max(x, side(14)), 7 + yb, head[0] if kind == "club" else STEEL[1])
                if kind == "axe":
                    im.set(side(14), 5 + yb, STEEL[0])
    elif kind == "bow":
        string = "#f2ecd8"
        if facing == "side":
            off = {"draw": -1, "raise": 0, "strike": 1}.get(pose, 0)
            bx = 12 + lean + off
            im.pts([(bx - 1, 5 + yb), (bx, 6 + yb), (bx + 1, 7 + yb), (bx + 1, 8 + yb), (bx + 1, 9 + yb),
                    (bx + 1, 10 + yb), (bx, 11 + yb), (bx - 1, 12 + yb)], W1)
            sx = bx - 1 if pose != "draw" else bx - 3
            for y in range(6, 12):
                im.set(sx if pose == "draw" and 7 <= y <= 10 else bx - 1, y + yb, string)
            if pose == "draw":
                im.line(bx - 3, 8 + yb, bx + 3, 8 + yb, "#d6ccb0")
                im.set(bx + 3, 8 + yb, STEEL[1])
        else:
            x = side(13)
            d = 1 if facing == "down" else -1
            im.pts([(x, 6 + yb), (x + d, 7 + yb), (x + d, 8 + yb), (x + d, 9 + yb), (x + d, 10 + yb), (x, 11 + yb)], W1)
            for y in range(7, 11):
                im.set(x - (1 if pose == "draw" else 0) * d, y + yb, string)
            if pose == "draw" and facing == "down":
                im.line(x, 7 + yb, x, 13 + yb, "#d6ccb0")
                im.set(x, 13 + yb, STEEL[1])
    elif kind == "staff":
        orb = "#5fd3ff"
        glow = "#e8fbff"
        if facing == "side":
            if pose == "raise":
                im.line(10 + lean, 11 + yb, 10 + lean, 1 + yb, W2)
                im.disc(10 + lean, 0 + yb, 1.3, orb)
                im.set(10 + lean, 0 + yb, glow)
            elif pose == "strike":
                im.line(9 + lean, 12 + yb, 13 + lean, 6 + yb, W2)
                im.disc(14 + lean, 5 + yb, 1.3, orb)
                im.set(14 + lean, 5 + yb, glow)
                im.pts([(15, 3 + yb), (15, 7 + yb), (13 + lean, 3 + yb)], glow)
            else:
                im.line(11 + lean, 13 + yb, 11 + lean, 3 + yb, W2)
                im.disc(11 + lean, 2 + yb, 1.2, orb)
                im.set(11 + lean, 2 + yb, glow)
        else:
            x = side(13)
            top = 0 if pose == "raise" else 3
            im.line(x, 13 + yb, x, top + 1 + yb, W2)
            im.disc(x, top + yb, 1.2, orb)
            im.set(x, top + yb, glow)
            if pose == "strike":
                im.pts([(x - 2, top + yb), (x + 2, top + yb), (x, top - 2 + yb), (x - 1, top - 1 + yb),
                        (x + 1, top + 1 + yb)], glow)


def goblin_frame(g, facing, clip, n):
    legs, bob, lean, pose = 0, 0, 0, "rest"
    if clip == "Idle":
        bob = n  # a breath: the upper body sinks one row on the second frame
    elif clip == "Run":
        legs = [1, 0, 2, 0][n]
        bob = [0, -1, 0, -1][n]
        if facing == "side":
            legs = [1, 2, 1, 2][n]
    elif clip in ("Attack", "Shot"):
        kind = g["weapon"]
        if clip == "Shot" and kind == "bow":
            pose = ["draw", "strike", "rest"][n]
        else:
            pose = ["raise", "strike", "low"][n]
        lean = [0, 1, 0][n] if facing == "side" else 0
    im = goblin_body(g, facing, legs, bob, lean)
    weapon(im, g, facing, pose, bob, lean)
    if clip == "Attack" and facing == "up" and pose == "strike":
        pass
    im.outline()
    return im


def goblin_death(g, facing, n):
    base = goblin_frame(g, facing, "Idle", 0)
    if n == 0:
        return base.shifted(0, 1)
    lying = base.rotated_cw() if facing != "side" else base.flipped().rotated_cw()
    lying = lying.flipped() if facing == "side" else lying
    x0, y0, x1, y1 = lying.bounds()
    lying = lying.shifted(8 - (x0 + x1 + 1) // 2, 15 - y1)
    if n == 1:
        return lying.shifted(0, -2)
    if n == 2:
        return lying
    # the last frame: the body grows dim
    return lying.mapped(lambda c: c if c == OUTLINE else mix(c, "#2a2230", 0.45))


def goblins():
    for name, g in GOBLINS.items():
        for facing, label in (("down", "Down"), ("up", "Up"), ("side", "Side")):
            for clip, count in (("Idle", 2), ("Run", 4), ("Attack", 3), ("Shot", 3)):
                for n in range(count):
                    write("Goblin/%s/%s%s%d" % (name, label, clip, n), goblin_frame(g, facing, clip, n),
                          "%s facing %s, %s frame %d." % (name, facing, clip.lower(), n), pivot=(0.5, 0.22))
            hit = goblin_frame(g, facing, "Idle", 0)
            hit = hit.shifted(-1 if facing == "side" else 0, -1 if facing != "side" else 0)
            write("Goblin/%s/%sHit0" % (name, label), hit, "%s facing %s, struck." % (name, facing),
                  pivot=(0.5, 0.22))
            for n in range(4):
                write("Goblin/%s/%sDeath%d" % (name, label, n), goblin_death(g, facing, n),
                      "%s facing %s, falling, frame %d." % (name, facing, n), pivot=(0.5, 0.22))


# ---------------------------------------------------------------- the hero
def read_map(name):
    path = os.path.join(SPRITES, name + ".txt")
    pal, rows, mode = {}, [], None
    for line in open(path):
        line = line.rstrip("\n")
        if line.startswith("//") or line.startswith("sprite"):
            continue
        if line == "palette:":
            mode = "p"
            continue
        if line == "pixels:":
            mode = "x"
            continue
        if mode == "p" and "=" in line:
            k, v = [t.strip() for t in line.split("=")]
            pal[k] = v
        elif mode == "x" and line:
            rows.append(line)
    im = Img(len(rows[0]), len(rows))
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch != ".":
                im.px[y][x] = pal[ch]
    return im


TRAIL = ("#ffffffee", "#e0f4ffc8", "#a8d8ff90", "#7ab8ff50")
BLADE = ("#f4f7fb", "#b8c0cc", "#6b7380")
HILT = ("#e2bd62", "#8d5a2b")


def blade_side(im, ox, oy, angle, length, trail=None):
    """A sword in the hand at (ox, oy) pointing at `angle` degrees (0 right, 90 up)."""
    a = math.radians(angle)
    dx, dy = math.cos(a), -math.sin(a)
    im.set(ox - dx, oy - dy, HILT[1])
    im.set(ox, oy, HILT[0])
    im.set(ox - dy, oy + dx, HILT[0])
    im.set(ox + dy, oy - dx, HILT[0])
    for i in range(1, length + 1):
        im.set(ox + dx * i, oy + dy * i, BLADE[0] if i < length else BLADE[1])
    return im


def arc(im, cx, cy, r, a0, a1, colours, width=2):
    """A crescent of motion between angles a0..a1 (degrees, 0 right, 90 up)."""
    steps = int(abs(a1 - a0) * r / 25) + 8
    for i in range(steps + 1):
        t = i / steps
        a = math.radians(a0 + (a1 - a0) * t)
        for w in range(width):
            rr = r - w
            c = colours[min(len(colours) - 1, w + (0 if t > 0.35 else 1))]
            im.set(cx + math.cos(a) * rr, cy - math.sin(a) * rr, c)


def hero_fx(facing, clip, n):
    """32x32 layer over the hero's 16x16 body (body pixel (x, y) is (x + 8, y + 8) here):
    the motion trail below, the outlined blade or bow over it."""
    trail = Img(32, 32)
    im = _hero_fx(facing, clip, n, trail)
    im.outline(OUTLINE)
    return trail.over(im)


def _hero_fx(facing, clip, n, trail):
    im = Img(32, 32)
    side = facing == "side"
    # The hand: right of the body when it faces right, low right facing down, left facing up.
    hx, hy = {"side": (19, 19), "down": (21, 19), "up": (10, 18)}[facing]
    if clip == "Slash":
        if side:
            ang = [110, 10, -50][n]
            if n == 1:
                arc(trail, 16, 20, 11, 115, -20, TRAIL, 3)
            if n == 2:
                arc(trail, 16, 20, 11, 40, -60, TRAIL[1:], 2)
            blade_side(im, hx, hy, ang, 7)
        elif facing == "down":
            ang = [20, -90, -160][n]
            if n == 1:
                arc(trail, 16, 19, 11, 10, -190, TRAIL, 3)
            if n == 2:
                arc(trail, 16, 19, 11, -110, -200, TRAIL[1:], 2)
            blade_side(im, hx, hy, ang, 7)
        else:
            ang = [160, 90, 20][n]
            if n == 1:
                arc(trail, 16, 16, 11, 170, 10, TRAIL, 3)
            blade_side(im, hx, hy, ang, 7)
    elif clip == "Heavy":
        if side:
            ang = [150, 100, 0, -70][n]
            if n == 2:
                arc(trail, 15, 19, 13, 150, -40, TRAIL, 4)
            if n == 3:
                arc(trail, 15, 19, 13, 20, -80, TRAIL[1:], 3)
                trail.pts([(29, 24), (30, 22), (28, 27), (31, 25)], "#ffe08a")
            blade_side(im, hx - 1 if n < 2 else hx, hy - 2 if n < 2 else hy, ang, 9)
        elif facing == "down":
            ang = [60, 100, -90, -170][n]
            if n == 2:
                arc(trail, 16, 19, 13, 40, -200, TRAIL, 4)
            if n == 3:
                arc(trail, 16, 19, 13, -120, -210, TRAIL[1:], 3)
                trail.pts([(8, 29), (10, 30), (6, 27)], "#ffe08a")
            blade_side(im, hx, hy - (2 if n < 2 else 0), ang, 9)
        else:
            ang = [200, 150, 60, 0][n]
            if n == 2:
                arc(trail, 16, 16, 13, 200, -10, TRAIL, 4)
            blade_side(im, hx, hy, ang, 9)
    elif clip == "Stab":
        reach = [3, 10, 6][n]
        if side:
            blade_side(im, hx - 3 + reach // 2, hy - 1, 0, 6)
            if n == 1:
                for y in (hy - 3, hy + 1):
                    trail.line(hx - 7, y, hx - 1, y, TRAIL[1])
                trail.pts([(hx + 10, hy - 1), (hx + 11, hy - 2), (hx + 11, hy), (hx + 12, hy - 1)], TRAIL[0])
        elif facing == "down":
            blade_side(im, hx - 3, hy - 3 + reach // 2, -90, 6)
            if n == 1:
                for x in (hx - 5, hx - 1):
                    trail.line(x, hy - 6, x, hy, TRAIL[1])
                trail.pts([(hx - 3, hy + 9), (hx - 4, hy + 10), (hx - 2, hy + 10)], TRAIL[0])
        else:
            blade_side(im, hx + 2, hy + 1 - reach // 2, 90, 6)
    elif clip == "Shot":
        W1, W2 = "#c08a52", "#8d5a2b"
        s = "#f2ecd8"
        pull = [2, 0, 0][n]
        if side:
            bx, by = 21, 18
            im.pts([(bx - 1, by - 6), (bx, by - 5), (bx + 1, by - 4), (bx + 1, by - 3), (bx + 1, by - 2),
                    (bx + 1, by - 1), (bx + 1, by), (bx, by + 1), (bx - 1, by + 2)], W1)
            im.pts([(bx - 1, by - 7), (bx - 1, by + 3)], W2)
            for y in range(by - 5, by + 2):
                im.set(bx - 1 - (pull if abs(y - (by - 2)) <= 1 else (1 if pull and abs(y - (by - 2)) == 2 else 0)),
                       y, s)
            if n == 0:
                im.line(bx - 3, by - 2, bx + 4, by - 2, "#d6ccb0")
                im.pts([(bx + 5, by - 2), (bx + 4, by - 3), (bx + 4, by - 1)], BLADE[1])
                im.pts([(bx - 4, by - 3), (bx - 4, by - 1)], "#e0442c")
            if n == 1:
                trail.pts([(bx + 5, by - 2), (bx + 7, by - 2), (bx + 9, by - 2)], TRAIL[0])
        elif facing == "down":
            bx, by = 16, 23
            im.pts([(bx - 5, by - 1), (bx - 4, by), (bx - 3, by + 1), (bx - 2, by + 1), (bx - 1, by + 1),
                    (bx, by + 1), (bx + 1, by + 1), (bx + 2, by + 1), (bx + 3, by + 1), (bx + 4, by),
                    (bx + 5, by - 1)], W1)
            for x in range(bx - 4, bx + 5):
                im.set(x, by - (pull if abs(x - bx) <= 1 else 0), s)
            if n == 0:
                im.line(bx, by - 2, bx, by + 5, "#d6ccb0")
                im.pts([(bx, by + 6), (bx - 1, by + 5), (bx + 1, by + 5)], BLADE[1])
            if n == 1:
                trail.pts([(bx, by + 5), (bx, by + 7)], TRAIL[0])
        else:
            bx, by = 16, 12
            im.pts([(bx - 5, by + 1), (bx - 4, by), (bx - 3, by - 1), (bx - 2, by - 1), (bx - 1, by - 1),
                    (bx, by - 1), (bx + 1, by - 1), (bx + 2, by - 1), (bx + 3, by - 1), (bx + 4, by),
                    (bx + 5, by + 1)], W1)
            for x in range(bx - 4, bx + 5):
                im.set(x, by + (pull if abs(x - bx) <= 1 else 0), s)
            if n == 0:
                im.line(bx, by + 2, bx, by - 5, "#d6ccb0")
    return im


def hero():
    labels = (("down", "Down"), ("up", "Up"), ("side", "Side"))
    for facing, label in labels:
        idle = [read_map("Hero/%sIdle%d" % (label, i)) for i in range(2)]
        for clip, count in (("Slash", 3), ("Heavy", 4), ("Stab", 3), ("Shot", 3)):
            for n in range(count):
                # The body holds its pose (worn gear is drawn over it in place).
                write("Hero/%s%s%d" % (label, clip, n), idle[0 if n % 2 == 0 else 1],
                      "Hero facing %s, %s frame %d." % (facing, clip.lower(), n), pivot=(0.5, 0.22))
                write("Hero/%s%sFx%d" % (label, clip, n), hero_fx(facing, clip, n),
                      "The hero's %s facing %s, frame %d: blade, bow and motion." % (clip.lower(), facing, n),
                      pivot=(0.5, 0.36))
        for n in range(4):
            write("Hero/%sDeath%d" % (label, n), goblin_like_death(idle[0], facing, n),
                  "Hero facing %s, falling, frame %d." % (facing, n), pivot=(0.5, 0.22))


def goblin_like_death(base, facing, n):
    if n == 0:
        return base.shifted(0, 1)
    lying = base.rotated_cw()
    if facing == "side":
        lying = lying.flipped()
    x0, y0, x1, y1 = lying.bounds()
    lying = lying.shifted(8 - (x0 + x1 + 1) // 2, 15 - y1)
    if n == 1:
        return lying.shifted(0, -2)
    if n == 2:
        return lying
    return lying.mapped(lambda c: c if c == OUTLINE else mix(c, "#2a2230", 0.45))



# ---------------------------------------------------------------- spells and effects
def radial(im, cx, cy, r, inner, outer, a_in=255, a_out=0, ry=None):
    """A soft disc: `inner` at the centre to `outer` at the rim, alpha a_in..a_out."""
    ry = r if ry is None else ry
    for y in range(im.h):
        for x in range(im.w):
            d = math.hypot((x - cx) / r, (y - cy) / ry) if r > 0 and ry > 0 else 2
            if d <= 1:
                c = mix(inner, outer, d)
                im.set(x, y, alpha(c, a_in + (a_out - a_in) * d))


def sparkle(im, x, y, c, big=False):
    im.set(x, y, c)
    if big:
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            im.set(x + dx, y + dy, alpha(c, 150))


def explosion(n):
    im = Img(48, 48)
    c = 24
    rnd = random.Random(11 + n)
    if n == 0:
        radial(im, c, c, 5, "#ffffff", "#ffe08a", 255, 180)
    elif n == 1:
        radial(im, c, c, 11, "#fffbe6", "#ff9a2a", 255, 200)
        radial(im, c, c, 5, "#ffffff", "#fff2b0", 255, 255)
    elif n == 2:
        radial(im, c, c, 16, "#ffe08a", "#e0442c", 240, 170)
        radial(im, c, c, 9, "#fffbe6", "#ffb040", 255, 220)
        for _ in range(14):
            a = rnd.uniform(0, 6.28)
            r = rnd.uniform(15, 20)
            sparkle(im, c + math.cos(a) * r, c + math.sin(a) * r, "#ffd060", rnd.random() < 0.4)
    elif n == 3:
        radial(im, c, c, 19, "#5a4a48", "#c0392b", 150, 60)
        im.ring(c, c, 15, 19.5, "#ff7a2a")
        im.ring(c, c, 17, 18.5, "#ffc23a")
        radial(im, c, c, 8, "#ffb040", "#c0392b", 200, 80)
        for _ in range(18):
            a = rnd.uniform(0, 6.28)
            r = rnd.uniform(19, 23)
            sparkle(im, c + math.cos(a) * r, c + math.sin(a) * r, "#ff9a2a")
    elif n == 4:
        im.ring(c, c, 20, 22, alpha("#ff7a2a", 170))
        for _ in range(9):
            a = rnd.uniform(0, 6.28)
            r = rnd.uniform(6, 16)
            radial(im, c + math.cos(a) * r, c + math.sin(a) * r, rnd.uniform(3, 5), "#6b5a58", "#3a3038", 160, 0)
    else:
        for _ in range(8):
            a = rnd.uniform(0, 6.28)
            r = rnd.uniform(8, 20)
            radial(im, c + math.cos(a) * r, c + math.sin(a) * r, rnd.uniform(2.5, 4), "#5a4e56", "#3a3038", 100, 0)
    return im


def energy(n):
    im = Img(24, 24)
    c = 12
    rnd = random.Random(31 + n)
    radial(im, c, c, 11, "#9fe8ff", "#2a6fff", 120, 0)
    radial(im, c, c, 6, "#ffffff", "#5fd3ff", 255, 220)
    radial(im, c, c, 3, "#ffffff", "#e8fbff", 255, 255)
    for k in range(3):
        a = rnd.uniform(0, 6.28)
        x, y = c + math.cos(a) * 5, c + math.sin(a) * 5
        for _ in range(4):
            a += rnd.uniform(-0.9, 0.9)
            nx, ny = x + math.cos(a) * 2, y + math.sin(a) * 2
            im.line(x, y, nx, ny, "#e8fbff")
            x, y = nx, ny
    return im


def stream(n):
    im = Img(64, 32)
    rnd = random.Random(51 + n)
    radial(im, 32, 17, 30, "#b86bff", "#4a1f7a", 130, 30, ry=13)
    for band in range(3):
        ph = n * 0.8 + band * 2.1
        col = ["#f3b6ff", "#d27bff", "#ffffff"][band]
        for x in range(4, 60):
            y = 17 + math.sin(x / 6.0 + ph) * (7 - band * 2) * math.sin(math.pi * (x - 4) / 56)
            im.set(x, y, alpha(col, 230 - band * 30))
    for _ in range(10):
        x, y = rnd.uniform(6, 58), rnd.uniform(6, 28)
        sparkle(im, x, y - n, "#ffffff", rnd.random() < 0.3)
    return im


def stun(n):
    im = Img(40, 40)
    c = 20
    r = [5, 9, 13, 16, 18][n]
    a = [255, 240, 210, 160, 90][n]
    radial(im, c, c, r, "#fffbe6", "#ffd24a", min(200, a), 0)
    im.ring(c, c, r - 1.6, r, alpha("#fff2a0", a))
    im.ring(c, c, r - 0.6, r + 0.6, alpha("#ffffff", a))
    for k in range(5):
        ang = k * 1.2566 + n * 0.4
        x, y = c + math.cos(ang) * (r + 1), c + math.sin(ang) * (r + 1)
        for dx, dy in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)):
            im.set(x + dx, y + dy, alpha("#ffe74a", a))
        im.set(x, y, alpha("#ffffff", a))
    return im


def poison(n):
    im = Img(48, 48)
    c = 24
    rnd = random.Random(71 + n)
    radial(im, c, c, 23, "#1f5a1a", "#7cff4a", 40, 150)
    im.ring(c, c, 19, 23, alpha("#6ee04a", 120))
    for k in range(12):
        ang = k * 0.5236 + n * 0.26
        r = 19 + math.sin(k * 1.7 + n) * 2
        radial(im, c + math.cos(ang) * r, c + math.sin(ang) * r, 3.2, "#b8ff8a", "#3aa82a", 200, 40)
    for _ in range(7):
        x, y = rnd.uniform(10, 38), rnd.uniform(10, 38)
        im.disc(x, y - n * 1.5, 1.1, alpha("#d6ff9a", 200))
    return im


def drain(n):
    im = Img(40, 40)
    c = 20
    rnd = random.Random(91)
    r = [6, 10, 14, 17, 18, 18][n]
    a = [255, 240, 220, 180, 120, 60][n]
    radial(im, c, c, r, "#ff8080", "#6b0a1e", a, 0)
    for k in range(7):
        ang0 = k * 0.8976
        for t in range(12):
            rr = r + 2 - t * (r / 12.0)
            ang = ang0 + t * 0.18 + n * 0.3
            im.set(c + math.cos(ang) * rr, c + math.sin(ang) * rr, alpha("#ff3e5a", a))
    for _ in range(6):
        ang = rnd.uniform(0, 6.28)
        rr = r * 0.8
        im.disc(c + math.cos(ang) * rr, c + math.sin(ang) * rr, 1, alpha("#ffd0d6", a))
    radial(im, c, c, max(2, 5 - n), "#ffffff", "#ff8090", a, a // 2)
    return im


def shot(kind, n):
    im = Img(12, 12)
    if kind == "Bolt":
        radial(im, 6, 6, 5.5, "#ffe08a", "#e0442c", 170, 0)
        radial(im, 6, 6, 3, "#ffffff", "#ff9a2a", 255, 230)
        im.pts([(6 + (n - 1), 2), (3, 6 + (1 - n))], "#fff2b0")
    elif kind == "Spit":
        radial(im, 6, 6, 5, "#b8ff8a", "#2a7a1a", 200, 40)
        im.disc(6, 6, 2.6, "#7cd84a")
        im.pts([(5, 5), (6, 5)], "#e8ffd0")
        im.set(6 + n - 1, 10, "#7cd84a")
    else:
        radial(im, 6, 6, 5.5, "#e6c4ff", "#643596", 180, 0)
        im.disc(6, 6, 2.8, "#a86fe0")
        im.ring(6, 6, 4, 4.8, alpha("#f3b6ff", 160 + 40 * n))
        im.set(5, 5, "#ffffff")
    return im


def arrow():
    im = Img(5, 16)
    im.line(2, 3, 2, 13, "#c08a52")
    im.pts([(2, 0), (1, 1), (2, 1), (3, 1), (1, 2), (2, 2), (3, 2)], "#dfe5ec")
    im.set(2, 0, "#ffffff")
    im.pts([(1, 12), (3, 12), (1, 13), (3, 13), (0, 14), (4, 14), (2, 14)], "#e0442c")
    im.outline()
    return im


def hit(kind, n, size=16):
    im = Img(size, size)
    c = size / 2 - 0.5
    if kind == "Spark":
        L = [3, 6, 7, 5][n]
        col = ["#ffffff", "#ffffff", "#fff2c0", "#ffe08a80"][n]
        for a in range(0, 360, 45):
            ll = L if a % 90 == 0 else L * 0.6
            x1, y1 = c + math.cos(math.radians(a)) * ll, c + math.sin(math.radians(a)) * ll
            im.line(c + math.cos(math.radians(a)) * (n // 2 + 1), c + math.sin(math.radians(a)) * (n // 2 + 1), x1, y1, col)
    elif kind == "Star":
        r = [2, 4, 6, 7][n]
        a = [255, 255, 200, 110][n]
        for k in range(4):
            ang = k * 1.5708 + 0.785
            im.line(c, c, c + math.cos(ang) * r, c + math.sin(ang) * r, alpha("#ffe74a", a))
        for k in range(4):
            ang = k * 1.5708
            im.line(c, c, c + math.cos(ang) * r * 0.55, c + math.sin(ang) * r * 0.55, alpha("#ffffff", a))
        im.disc(c, c, 1.2, alpha("#ffffff", a))
    elif kind == "Impact":
        r = [2, 4, 6, 7][n]
        a = [255, 230, 170, 90][n]
        im.ring(c, c, r - 1.2, r, alpha("#bfe6ff", a))
        if n < 2:
            im.disc(c, c, r - 1, alpha("#ffffff", a))
    elif kind == "Blood":
        rnd = random.Random(5)
        drops = [(rnd.uniform(-1, 1), rnd.uniform(-1, 1)) for _ in range(9)]
        r = [2, 4, 6, 7][n]
        a = [255, 240, 200, 120][n]
        for dx, dy in drops:
            im.disc(c + dx * r, c + dy * r + n * 0.6, 0.8 if n > 1 else 1.1, alpha("#d62a2a", a))
        if n == 0:
            im.disc(c, c, 2, "#ff4a4a")
    elif kind == "Empowered":
        r = [3, 6, 9, 11, 11][n]
        a = [255, 255, 230, 170, 90][n]
        radial(im, c, c, r, "#fffbe6", "#ff3e1a", a, 0)
        for k in range(8):
            ang = k * 0.785 + n * 0.2
            im.line(c + math.cos(ang) * r * 0.5, c + math.sin(ang) * r * 0.5,
                    c + math.cos(ang) * (r + 1), c + math.sin(ang) * (r + 1), alpha("#ffd060", a))
    return im


def stun_mark(n):
    """Three stars circling a dazed head, drawn over it (the bar sits above)."""
    im = Img(20, 10)
    for k in range(3):
        ang = k * 2.094 + n * 0.5236
        x, y = 9.5 + math.cos(ang) * 7, 5 + math.sin(ang) * 2.6
        front = math.sin(ang) >= 0
        col = "#ffe74a" if front else "#c8962a"
        im.pts([(x, y), (x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)], col)
        im.set(x, y, "#ffffff" if front else "#ffe74a")
    im.outline()
    return im


# ---------------------------------------------------------------- icons and UI
def icon_base(c1, c2):
    im = Img(32, 32)
    radial(im, 15.5, 15.5, 15.5, c1, c2, 255, 255)
    im.ring(15.5, 15.5, 14.2, 15.6, darker(c2, 0.6))
    return im


def sword(im, x0, y0, x1, y1, blade="#e9edf2"):
    im.line(x0, y0, x1, y1, blade, 2)
    dx, dy = x1 - x0, y1 - y0
    L = math.hypot(dx, dy)
    ux, uy = dx / L, dy / L
    gx, gy = x0 + ux * 2, y0 + uy * 2
    im.line(gx - uy * 3, gy + ux * 3, gx + uy * 3, gy - ux * 3, "#e2bd62", 1)
    im.line(x0 - ux * 3, y0 - uy * 3, x0, y0, "#8d5a2b", 2)


def icons():
    out = {}
    im = icon_base("#7a8aa0", "#2a3040")
    fg = Img(32, 32)
    sword(fg, 10, 22, 24, 8)
    arc(fg, 14, 18, 11, 120, 10, ("#ffffffd0", "#bfe6ffa0", "#8fc0ff60"), 3)
    fg.outline()
    out["Slash"] = im.over(fg)
    im = icon_base("#8aa070", "#2a3a22")
    fg = Img(32, 32)
    for i in range(-8, 9):
        fg.set(12 + abs(i) * abs(i) / 10.0, 16 + i, "#c08a52")
        fg.set(13 + abs(i) * abs(i) / 10.0, 16 + i, "#8d5a2b")
    fg.line(19, 8, 19, 24, "#f2ecd8")
    fg.line(9, 16, 26, 16, "#d6ccb0")
    fg.pts([(27, 16), (26, 15), (26, 17)], "#dfe5ec")
    fg.outline()
    out["Shot"] = im.over(fg)
    # 1 explosion
    im = icon_base("#ff9a2a", "#6b1410")
    radial(im, 16, 16, 11, "#fffbe6", "#ff6a1a", 255, 255)
    for k in range(10):
        a = k * 0.628
        im.line(16 + math.cos(a) * 9, 16 + math.sin(a) * 9, 16 + math.cos(a) * 13, 16 + math.sin(a) * 13, "#ffd060")
    out[1] = im
    # 2 energy
    im = icon_base("#4a7aff", "#101a48")
    radial(im, 16, 16, 9, "#ffffff", "#5fd3ff", 255, 255)
    for k in range(6):
        a = k * 1.047 + 0.3
        im.line(16 + math.cos(a) * 8, 16 + math.sin(a) * 8, 16 + math.cos(a + 0.4) * 13, 16 + math.sin(a + 0.4) * 13, "#e8fbff")
    out[2] = im
    # 3 stun
    im = icon_base("#ffd24a", "#6b4a10")
    bolt = [(18, 5), (11, 17), (16, 17), (13, 27), (22, 13), (17, 13), (20, 5)]
    fg = Img(32, 32)
    for y in range(32):
        for x in range(32):
            inside = False
            j = len(bolt) - 1
            for i in range(len(bolt)):
                xi, yi = bolt[i]
                xj, yj = bolt[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    inside = not inside
                j = i
            if inside:
                fg.set(x, y, "#fff8c0")
    fg.outline()
    out[3] = im.over(fg)
    # 4 witchcraft flow
    im = icon_base("#b86bff", "#2a1040")
    for t in range(140):
        a = t * 0.1
        r = 2 + t * 0.085
        im.set(16 + math.cos(a) * r, 16 + math.sin(a) * r, "#f3b6ff")
        im.set(16 + math.cos(a) * (r - 1), 16 + math.sin(a) * (r - 1), "#d27bff")
    out[4] = im
    # 5 poison aura: a skull in a green cloud
    im = icon_base("#6ee04a", "#143a10")
    im.disc(16, 14, 7, "#e8f0d8")
    im.rect(12, 19, 20, 22, "#e8f0d8")
    im.pts([(13, 13), (14, 13), (13, 14), (14, 14), (18, 13), (19, 13), (18, 14), (19, 14)], "#143a10")
    im.pts([(16, 17), (13, 22), (15, 22), (17, 22), (19, 22)], "#143a10")
    for k in range(8):
        a = k * 0.785
        im.disc(16 + math.cos(a) * 12, 16 + math.sin(a) * 12, 2, "#b8ff8a")
    out[5] = im
    # 6 sprint: a winged boot
    im = icon_base("#4adfd0", "#0a3a40")
    im.rect(12, 9, 17, 20, "#8d5a2b")
    im.rect(12, 19, 23, 23, "#8d5a2b")
    im.rect(12, 23, 23, 24, "#5c3716")
    for k in range(3):
        im.line(4, 12 + k * 4, 9, 12 + k * 4, "#e8fbff")
    im.pts([(18, 10), (20, 9), (22, 8), (19, 11), (21, 10)], "#ffffff")
    out[6] = im
    # 7 temporary protection: a shield
    im = icon_base("#5a9cff", "#101a48")
    sh = Img(32, 32)
    for y in range(7, 26):
        half = 9 if y < 17 else int(9 * (1 - (y - 17) / 10.0))
        sh.rect(16 - half, y, 15 + half, y, "#c4ced9")
    for y in range(9, 23):
        half = 6 if y < 17 else int(6 * (1 - (y - 17) / 7.0))
        sh.rect(16 - half, y, 15 + half, y, "#3563c9")
    sh.rect(15, 9, 16, 22, "#e0c178")
    sh.outline()
    out[7] = im.over(sh)
    # 8 bleeding: three drops
    im = icon_base("#ff5a5a", "#4a0a10")
    for cx, cy, r in ((11, 14, 3.5), (20, 11, 3), (17, 21, 4)):
        im.disc(cx, cy, r, "#d62a2a")
        im.line(cx, cy - r * 2, cx, cy - r, "#d62a2a", 1)
        im.set(cx - 1, cy - 1, "#ff9090")
    out[8] = im
    # 9 healing strike: a heart crossed by a blade
    im = icon_base("#ff7aa0", "#4a0a20")
    im.disc(12, 13, 4.5, "#ff3e5a")
    im.disc(20, 13, 4.5, "#ff3e5a")
    for y in range(13, 25):
        half = int(8.5 * (1 - (y - 13) / 12.0))
        im.rect(16 - half, y, 15 + half, y, "#ff3e5a")
    im.pts([(10, 11), (11, 10)], "#ffc0c8")
    fg = Img(32, 32)
    sword(fg, 8, 25, 25, 7)
    fg.outline()
    out[9] = im.over(fg)
    # 10 directed anger: a flaming eye
    im = icon_base("#ff6a1a", "#3a0a0a")
    for k in range(7):
        x = 8 + k * 2.6
        im.line(x, 24, x + math.sin(k) * 2, 7 + abs(3 - k) * 1.5, "#ffb040", 2)
    im.disc(16, 17, 6.5, "#fffbe6", ry=3.8)
    im.disc(16, 17, 2.6, "#c0392b")
    im.set(16, 17, "#1b1420")
    out[10] = im
    # the lock
    im = Img(32, 32)
    im.ring(16, 12, 5, 7.2, "#b8c0cc", ry_scale=1.2)
    im.rect(8, 14, 23, 26, "#c49a3a")
    im.rect(9, 15, 22, 16, "#ffe08a")
    im.rect(8, 25, 23, 26, "#7a5e2c")
    im.disc(15.5, 19.5, 1.8, "#3a2616")
    im.rect(15, 20, 16, 23, "#3a2616")
    im.outline()
    out["Lock"] = im
    return out


def ui_parts():
    out = {}
    im = Img(56, 56)
    radial(im, 27.5, 27.5, 27.5, "#3a3038", "#1e1820", 235, 235)
    im.ring(27.5, 27.5, 24.5, 27.6, "#0e0a10")
    im.ring(27.5, 27.5, 21, 22, "#4a4048")
    out["SkillBase"] = im
    im = Img(56, 56)
    im.ring(27.5, 27.5, 24.2, 27.6, "#c48a2a")
    im.ring(27.5, 27.5, 25.2, 26.6, "#ffd86a")
    for y in range(56):
        for x in range(56):
            d = math.hypot(x - 27.5, y - 27.5)
            if 24.2 <= d <= 27.6 and y < 22:
                im.set(x, y, "#fff2b8")
    out["SkillRim"] = im
    im = Img(56, 56)
    im.disc(27.5, 27.5, 25, "#0a0810b0")
    out["SkillShade"] = im
    im = Img(64, 64)
    im.ring(31.5, 31.5, 27, 32, "#ffffffa0")
    im.ring(31.5, 31.5, 28.5, 30.5, "#ffffffff")
    out["SkillGlow"] = im
    im = Img(64, 64)
    radial(im, 31.5, 31.5, 31.5, "#000000", "#000000", 120, 0)
    out["SkillHalo"] = im
    im = Img(42, 7)
    im.rect(0, 0, 41, 6, "#1b1420")
    im.rect(1, 1, 40, 5, "#3a1418")
    im.rect(1, 1, 40, 1, "#5a2228")
    out["HPFrame"] = im
    im = Img(39, 4)
    im.rect(0, 0, 38, 3, "#ffffff")
    im.rect(0, 0, 38, 0, "#ffffffff")
    im.rect(0, 3, 38, 3, "#c8c8c8")
    out["HPFill"] = im
    return out


def gain_icons():
    out = {}
    im = Img(16, 16)
    im.disc(7.5, 7.5, 6.5, "#ffc23a")
    im.disc(7.5, 7.5, 4.5, "#ffe08a")
    im.rect(7, 4, 8, 11, "#c47a12")
    im.outline()
    out["Coin"] = im
    im = Img(16, 16)
    im.disc(7.5, 10, 5, "#d62a2a")
    im.rect(6, 2, 9, 5, "#c4ced9")
    im.rect(6, 1, 9, 1, "#8d5a2b")
    im.pts([(5, 9), (6, 8)], "#ff9090")
    im.outline()
    out["Potion"] = im
    im = Img(16, 16)
    for k in range(8):
        a = k * 0.785
        im.rect(7.5 + math.cos(a) * 5.5 - 1, 7.5 + math.sin(a) * 5.5 - 1, 7.5 + math.cos(a) * 5.5, 7.5 + math.sin(a) * 5.5, "#9aa1ad")
    im.disc(7.5, 7.5, 4.6, "#9aa1ad")
    im.disc(7.5, 7.5, 1.8, None)
    for y in range(16):
        for x in range(16):
            if math.hypot(x - 7.5, y - 7.5) < 1.9:
                im.px[y][x] = None
    im.outline()
    out["Parts"] = im
    im = Img(16, 16)
    im.disc(7.5, 8, 6, "#b8c0cc", ry=5.5)
    im.rect(2, 9, 13, 12, "#b8c0cc")
    im.rect(4, 9, 11, 10, "#3a3038")
    im.rect(7, 2, 8, 12, "#e4e8ee")
    im.outline()
    out["Helmet"] = im
    im = Img(16, 16)
    im.rect(3, 3, 12, 13, "#8b909b")
    im.rect(1, 3, 3, 7, "#8b909b")
    im.rect(12, 3, 14, 7, "#8b909b")
    im.rect(6, 3, 9, 5, None)
    for y in range(3, 6):
        for x in range(6, 10):
            im.px[y][x] = None
    im.rect(4, 8, 11, 8, "#c4ced9")
    im.outline()
    out["Armor"] = im
    im = Img(16, 16)
    for y in range(2, 15):
        half = 6 if y < 9 else int(6 * (1 - (y - 9) / 6.0))
        im.rect(8 - half, y, 7 + half, y, "#3563c9")
    im.rect(7, 2, 8, 13, "#e0c178")
    im.rect(2, 5, 13, 6, "#e0c178")
    im.outline()
    out["Shield"] = im
    im = Img(16, 16)
    im.line(4, 12, 12, 3, "#e9edf2", 2)
    im.line(2, 10, 6, 14, "#e2bd62")
    im.line(2, 14, 4, 12, "#8d5a2b", 2)
    im.outline()
    out["Weapon"] = im
    for i, (c1, c2) in enumerate((("#6ab4ff", "#2a5aa8"), ("#d27bff", "#6b2a9c"), ("#ffb040", "#b85a10"))):
        im = Img(16, 16)
        for y in range(1, 15):
            half = int(5 * (1 - abs(y - 8) / 7.5)) + 1
            im.rect(8 - half, y, 7 + half, y, c2)
        for y in range(3, 13):
            half = max(0, int(3 * (1 - abs(y - 8) / 5.5)))
            im.rect(8 - half, y, 7 + half, y, c1)
        im.line(6, 6, 9, 10, "#ffffff")
        im.outline()
        out["Rune%d" % i] = im
    im = out["Rune0"].copy()
    im.pts([(12, 3), (11, 4), (12, 4), (13, 4), (12, 5), (12, 6)], "#7cff4a")
    out["RuneUpgrade"] = im
    im = Img(12, 12)
    im.disc(5.5, 5, 4.5, "#f4f0e0")
    im.rect(3, 8, 8, 10, "#f4f0e0")
    im.pts([(3, 4), (4, 4), (7, 4), (8, 4), (3, 5), (8, 5), (4, 5), (7, 5)], "#1b1420")
    im.pts([(5, 7), (6, 7)], "#1b1420")
    im.pts([(2, 0), (5, 0), (6, 0), (9, 0), (2, 1), (3, 1), (4, 1), (5, 1), (6, 1), (7, 1), (8, 1), (9, 1)], "#ffc23a")
    im.outline()
    out["Boss"] = im
    im = Img(10, 10)
    im.disc(4.5, 5, 3.5, "#e23a34")
    im.pts([(0, 2), (1, 3), (9, 2), (8, 3)], "#e23a34")
    im.pts([(3, 5), (6, 5)], "#ffe74a")
    im.outline()
    out["Mob"] = im
    return out


def spell_art():
    for n in range(6):
        write("Spells/Explosion%d" % n, explosion(n), "Explosion, frame %d." % n)
        write("Spells/Drain%d" % n, drain(n), "Life drain blast, frame %d." % n)
    for n in range(4):
        write("Spells/Energy%d" % n, energy(n), "A bundle of pure energy, frame %d." % n)
        write("Spells/Stream%d" % n, stream(n), "Witchcraft flow on the floor, frame %d." % n)
        write("Spells/Poison%d" % n, poison(n), "Poisonous aura, frame %d." % n)
        write("Spells/StunMark%d" % n, stun_mark(n), "Stars over a stunned head, frame %d." % n)
        for kind in ("Spark", "Star", "Impact", "Blood"):
            write("Spells/Hit%s%d" % (kind, n), hit(kind, n), "Hit effect %s, frame %d." % (kind.lower(), n))
    for n in range(5):
        write("Spells/Stun%d" % n, stun(n), "Stun burst, frame %d." % n)
        write("Spells/HitEmpowered%d" % n, hit("Empowered", n, 24), "The empowered blow, frame %d." % n)
    for n in range(3):
        for kind in ("Bolt", "Spit", "Orb"):
            write("Spells/%s%d" % (kind, n), shot(kind, n), "Enemy shot %s, frame %d." % (kind.lower(), n))
    write("Spells/Arrow", arrow(), "The archer's arrow, pointing up; its tail at the origin.", pivot=(0.5, 0.1))
    ic = icons()
    write("Spells/IconSlash", ic["Slash"], "Attack button: the warrior's slash.")
    write("Spells/IconShot", ic["Shot"], "Attack button: the archer's shot.")
    for i in range(1, 11):
        write("Spells/Icon%d" % i, ic[i], "Attack button: spell %d." % i)
    write("Spells/Lock", ic["Lock"], "A locked attack slot.")
    for name, im in ui_parts().items():
        write("UI/" + name, im, "Fight HUD: %s." % name)
    for name, im in gain_icons().items():
        write("Hits/" + name, im, "Floating text icon: %s." % name)


def main():
    random.seed(7)
    prev = None
    if "--preview" in sys.argv:
        prev = sys.argv[sys.argv.index("--preview") + 1]
        os.makedirs(prev, exist_ok=True)
    goblins()
    hero()
    spell_art()
    if prev:
        for p in ("Goblin/Goblin1", "Goblin/Goblin2", "Goblin/Goblin3", "Goblin/Boss", "Hero/",
                  "Spells/", "UI/", "Hits/"):
            preview(prev, p)
    print("%d pixel maps written" % len(WRITTEN))


if __name__ == "__main__":
    main()
