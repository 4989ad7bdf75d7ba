"""A small pixel canvas for the art scripts: draw with rectangles, discs, lines and
outlines in RGBA, read and write the game's pixel maps (assets/sprites/*.txt).

Colours are (r, g, b, a) tuples or '#rrggbb' / '#rrggbbaa' strings; None is
transparent. Writing picks palette characters itself (up to 90 colours a map).
"""
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SPRITES = os.path.join(ROOT, "assets", "sprites")
# Every printable character but ".", "/" and "=".
CHARS = "".join(chr(c) for c in range(33, 127) if chr(c) not in "./=")


def rgba(c):
    if c is None or isinstance(c, tuple):
        return c
    h = c.lstrip("#")
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), int(h[6:8], 16) if len(h) > 6 else 255)


def mix(a, b, t):
    a, b = rgba(a), rgba(b)
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(4))


def shade(c, k):
    c = rgba(c)
    return (min(255, round(c[0] * k)), min(255, round(c[1] * k)), min(255, round(c[2] * k)), c[3])


def alpha(c, a):
    c = rgba(c)
    return (c[0], c[1], c[2], max(0, min(255, round(a))))


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[None] * w for _ in range(h)]

    @staticmethod
    def from_rows(rows):
        c = Canvas(len(rows[0]), len(rows))
        c.px = [list(r) for r in rows]
        return c

    @staticmethod
    def from_art(art, palette):
        """Rows of characters and a character -> colour table ('.' transparent)."""
        c = Canvas(len(art[0]), len(art))
        for y, row in enumerate(art):
            assert len(row) == c.w, (y, row)
            for x, ch in enumerate(row):
                c.px[y][x] = None if ch == "." else rgba(palette[ch])
        return c

    def copy(self):
        return Canvas.from_rows(self.px)

    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def get(self, x, y):
        return self.px[y][x] if self.inside(x, y) else None

    def set(self, x, y, c):
        x, y = int(x), int(y)
        if self.inside(x, y):
            self.px[y][x] = rgba(c)

    def blend(self, x, y, c):
        """Paints c over what is there, by c's alpha."""
        x, y = int(x), int(y)
        c = rgba(c)
        if not self.inside(x, y) or c is None or c[3] == 0:
            return
        under = self.px[y][x]
        if under is None or c[3] == 255:
            self.px[y][x] = c
            return
        a = c[3] / 255
        ua = under[3] / 255
        out_a = a + ua * (1 - a)
        col = tuple(round((c[i] * a + under[i] * ua * (1 - a)) / out_a) for i in range(3))
        self.px[y][x] = col + (round(out_a * 255),)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(int(y0), int(y1) + 1):
            for x in range(int(x0), int(x1) + 1):
                self.set(x, y, c)

    def disc(self, cx, cy, r, c, blend=False):
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    (self.blend if blend else self.set)(x, y, c)

    def ellipse(self, cx, cy, rx, ry, c, blend=False):
        for y in range(int(cy - ry - 1), int(cy + ry + 2)):
            for x in range(int(cx - rx - 1), int(cx + rx + 2)):
                if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1:
                    (self.blend if blend else self.set)(x, y, c)

    def line(self, x0, y0, x1, y1, c, blend=False):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            t = i / n
            (self.blend if blend else self.set)(round(x0 + (x1 - x0) * t), round(y0 + (y1 - y0) * t), c)

    def poly(self, pts, c):
        """A filled polygon (even-odd, sampled at pixel centres)."""
        ys = [p[1] for p in pts]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            yc = y + 0.5
            xs = []
            for i in range(len(pts)):
                (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % len(pts)]
                if (ya <= yc < yb) or (yb <= yc < ya):
                    xs.append(xa + (yc - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for x in range(int(math.ceil(xs[i] - 0.5)), int(math.floor(xs[i + 1] - 0.5)) + 1):
                    self.set(x, y, c)

    def outline(self, c, diagonal=False):
        """Transparent pixels beside opaque ones become c."""
        c = rgba(c)
        near = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diagonal:
            near += [(1, 1), (1, -1), (-1, 1), (-1, -1)]
        out = [list(r) for r in self.px]
        for y in range(self.h):
            for x in range(self.w):
                if self.px[y][x] is not None:
                    continue
                for dx, dy in near:
                    p = self.get(x + dx, y + dy)
                    if p is not None and p[3] > 128:
                        out[y][x] = c
                        break
        self.px = out

    def blit(self, other, ox, oy, scale=1):
        for y in range(other.h * scale):
            for x in range(other.w * scale):
                p = other.px[y // scale][x // scale]
                if p is not None:
                    self.blend(ox + x, oy + y, p)

    def flipped(self):
        c = self.copy()
        c.px = [list(reversed(r)) for r in self.px]
        return c

    def map(self, fn):
        for y in range(self.h):
            for x in range(self.w):
                if self.px[y][x] is not None:
                    self.px[y][x] = rgba(fn(x, y, self.px[y][x]))


def read_map(name):
    """A pixel map as (header line, Canvas)."""
    palette, rows, header, mode = {}, [], None, None
    with open(os.path.join(SPRITES, name + ".txt")) as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("//") or (not line.strip() and mode != "pixels"):
                continue
            if header is None:
                header = line
            elif line == "palette:":
                mode = "palette"
            elif line == "pixels:":
                mode = "pixels"
            elif mode == "palette":
                key, value = line[0], line.split("=", 1)[1]
                palette[key] = rgba(value.strip())
            elif mode == "pixels" and line:
                rows.append([None if ch == "." else palette[ch] for ch in line])
    return header, Canvas.from_rows(rows)


def write_map(name, comment, canvas, header="sprite ppu=16 scale=1"):
    colours = []
    for row in canvas.px:
        for c in row:
            if c is not None and c[3] == 0:
                continue
            if c is not None and c not in colours:
                colours.append(c)
    assert len(colours) <= len(CHARS), "%s: %d colours" % (name, len(colours))
    key = {c: CHARS[i] for i, c in enumerate(colours)}
    lines = ["// " + line for line in comment.split("\n")] + [header, "palette:"]
    for c in colours:
        lines.append("%s = #%02x%02x%02x%s" % (key[c], c[0], c[1], c[2], "" if c[3] == 255 else "%02x" % c[3]))
    lines.append("pixels:")
    lines += ["".join("." if (c is None or c[3] == 0) else key[c] for c in row) for row in canvas.px]
    path = os.path.join(SPRITES, name + ".txt")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
