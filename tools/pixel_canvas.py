"""What the art scripts (tools/*_art.py) draw with and write through.

- Grid: a w x h grid of cells with the moves every canvas shares (bounds-checked
  reads, rectangles, copies, mirror and quarter turn); each canvas says how a
  cell is set.
- Canvas: RGBA pixels drawn with rectangles, discs, lines, polygons and
  outlines. Colours are (r, g, b, a) tuples or '#rrggbb' / '#rrggbbaa' strings;
  None is transparent.
- LetterCanvas: cells of palette letters ('.' empty) filled by shapes given as
  functions of a pixel's centre, written with the palette they name.
- read_map / write_map: the game's pixel maps (assets/sprites/*.txt); writing
  picks palette characters itself (up to 90 colours a map).
- write_png: a contact sheet or preview as an RGBA PNG.
"""
import math
import os
import struct
import zlib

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


class Grid:
    """A w x h grid of cells, empty at first; subclasses say how a cell is set."""

    empty = None

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[self.empty] * w for _ in range(h)]

    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def get(self, x, y):
        return self.px[y][x] if self.inside(x, y) else self.empty

    def set(self, x, y, c):
        if self.inside(x, y):
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(int(y0), int(y1) + 1):
            for x in range(int(x0), int(x1) + 1):
                self.set(x, y, c)

    def copy(self):
        c = type(self)(self.w, self.h)
        c.px = [list(r) for r in self.px]
        return c

    def flipped(self):
        """Mirrored left to right."""
        c = self.copy()
        c.px = [list(reversed(r)) for r in self.px]
        return c

    def rotated_cw(self):
        """Turned a quarter clockwise (w and h swap)."""
        c = type(self)(self.h, self.w)
        for y in range(self.h):
            for x in range(self.w):
                c.px[x][self.h - 1 - y] = self.px[y][x]
        return c

    def bounds(self):
        """(x0, y0, x1, y1) of the cells drawn; all 0 when none is."""
        xs = [x for y in range(self.h) for x in range(self.w) if self.px[y][x] != self.empty]
        ys = [y for y in range(self.h) for x in range(self.w) if self.px[y][x] != self.empty]
        return (min(xs), min(ys), max(xs), max(ys)) if xs else (0, 0, 0, 0)


class Canvas(Grid):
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

    def map(self, fn):
        for y in range(self.h):
            for x in range(self.w):
                if self.px[y][x] is not None:
                    self.px[y][x] = rgba(fn(x, y, self.px[y][x]))


class LetterCanvas(Grid):
    """Cells of palette letters, '.' for an empty one."""

    empty = "."

    def shape(self, inside, colour):
        """Fills every pixel whose centre `inside(x, y)` returns a truthy value;
        `colour(x, y, value)` picks its palette letter. Returns the pixels filled."""
        mask = set()
        for y in range(self.h):
            for x in range(self.w):
                v = inside(x + 0.5, y + 0.5)
                if v:
                    self.set(x, y, colour(x + 0.5, y + 0.5, v))
                    mask.add((x, y))
        return mask

    def fill(self, inside, colour):
        """Sets every pixel whose centre `inside(x, y)` accepts to the letter
        `colour`, or to `colour(x, y)` when it is a function."""
        self.shape(inside, lambda x, y, _: colour(x, y) if callable(colour) else colour)

    def ring(self, mask, letter="K"):
        """Outlines a shape drawn over others: its border goes over what lies beneath."""
        for y in range(self.h):
            for x in range(self.w):
                if (x, y) in mask:
                    continue
                if any((x + dx, y + dy) in mask for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                    if self.get(x, y) != ".":
                        self.set(x, y, letter)

    def outline(self, letter="K", around=None, diagonal=False):
        """`letter` on every empty pixel beside a drawn one: one whose letter is in
        `around`, or any but `letter` itself when `around` is None."""
        steps = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diagonal:
            steps += [(1, 1), (1, -1), (-1, 1), (-1, -1)]

        def drawn(v):
            return v in around if around is not None else v not in (".", letter)

        mark = [(x, y) for y in range(self.h) for x in range(self.w)
                if self.px[y][x] == "." and any(drawn(self.get(x + dx, y + dy)) for dx, dy in steps)]
        for x, y in mark:
            self.set(x, y, letter)

    def write(self, name, comment, palette, header):
        """assets/sprites/<name>.txt with the letters drawn, in letter order."""
        used = sorted({c for row in self.px for c in row} - {"."})
        lines = ["// " + comment, header, "palette:"]
        lines += ["%s = %s" % (k, palette[k]) for k in used]
        lines.append("pixels:")
        lines += ["".join(row) for row in self.px]
        path = os.path.join(SPRITES, name + ".txt")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")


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


def write_map(name, comment, canvas, header="sprite ppu=16 scale=1", chars=CHARS):
    """A map of canvas' colours in the order they first appear, keyed by `chars`."""
    colours = []
    for row in canvas.px:
        for c in row:
            if c is not None and c[3] == 0:
                continue
            if c is not None and c not in colours:
                colours.append(c)
    assert len(colours) <= len(chars), "%s: %d colours" % (name, len(colours))
    key = {c: chars[i] for i, c in enumerate(colours)}
    lines = ["// " + line for line in comment.split("\n")] + [header, "palette:"]
    for c in colours:
        lines.append("%s = #%02x%02x%02x%s" % (key[c], c[0], c[1], c[2], "" if c[3] == 255 else "%02x" % c[3]))
    lines.append("pixels:")
    lines += ["".join("." if (c is None or c[3] == 0) else key[c] for c in row) for row in canvas.px]
    path = os.path.join(SPRITES, name + ".txt")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def write_png(path, rows):
    """rows: lists of (r, g, b, a), all of one length."""
    h, w = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)

    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)
