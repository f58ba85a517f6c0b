# SPDX-License-Identifier: MIT
"""A small drawing language for backgrounds, portraits and front layers.

One command a line; "#" at the start of a line or "//" anywhere starts a comment.
Coordinates are in picture pixels (floats allowed); a point is written x,y.
Colours are palette names, #rrggbb, #rrggbbaa, or name@aa (a palette colour with alpha aa in hex).

    size W H                      picture size (default 660 312)
    fill C                        paint everything
    key                           transparent picture: key-white ground, hard edges, no alpha
    col NAME C                    define a palette colour
    include NAME                  run parts/NAME.part here
    rect X Y W H C
    vgrad X Y W H C1 C2 [C3 ...]  vertical gradient through evenly spaced stops
    hgrad X Y W H C1 C2 [C3 ...]  horizontal gradient
    poly C x,y x,y x,y ...
    ellipse X Y W H C
    circle CX CY R C
    pie X Y W H START END C       filled slice of the ellipse (degrees, clockwise from 3 o'clock)
    line C W x,y x,y ...          polyline of width W
    dots C SEED N X Y W H [S]     N dots of size S scattered by a fixed seed
    skyline C SEED X BASE W HMIN HMAX [LIT P]
                                  a row of houses standing on BASE from X over W, heights HMIN..HMAX,
                                  pitched or flat roofs, windows lit in colour LIT with chance P
    scribble C SEED X Y W [H]     a line of handwriting-like strokes (no real letters), W long, H high
    outline C W                   transparent pictures: a W-pixel rim of C around everything drawn so far
    glow CX CY R C                soft round light, C's alpha at the centre fading out
    text C SIZE X Y STRING        Japanese signage in the gothic font (quote STRING if it has spaces)
    repeat N DX DY ... end        the block N times, shifted by DX,DY each time
    at DX DY ... end              the block shifted by DX,DY
"""
import os
import random
import shlex

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

FONT_PATHS = [
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
]


class SceneError(Exception):
    pass


def parse_colour(tok, palette, where):
    alpha = None
    if "@" in tok:
        tok, a = tok.split("@", 1)
        alpha = int(a, 16)
    if tok.startswith("#"):
        h = tok[1:]
        if len(h) not in (6, 8):
            raise SceneError(f"{where}: bad colour {tok}")
        rgba = tuple(int(h[i:i + 2], 16) for i in range(0, len(h), 2))
        if len(rgba) == 3:
            rgba += (255,)
    elif tok in palette:
        rgba = palette[tok]
    else:
        raise SceneError(f"{where}: unknown colour {tok}")
    if alpha is not None:
        rgba = rgba[:3] + (alpha,)
    return rgba


def parse_point(tok, where):
    try:
        x, y = tok.split(",")
        return float(x), float(y)
    except ValueError:
        raise SceneError(f"{where}: bad point {tok}") from None


def read_lines(path):
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except OSError as e:
        raise SceneError(f"cannot read {path}: {e.strerror}") from None
    out = []
    for n, raw in enumerate(text.splitlines(), 1):
        line = raw.split("//", 1)[0].strip()
        if not line or line.startswith("#"):
            continue
        try:
            toks = shlex.split(line)
        except ValueError as e:
            raise SceneError(f"{path}:{n}: {e}") from None
        out.append((toks, f"{os.path.basename(path)}:{n}"))
    return out


def parse_block(lines, pos, end_expected):
    """Turns lines into a tree: (toks, where) or (toks, where, children) for blocks."""
    body = []
    while pos < len(lines):
        toks, where = lines[pos]
        pos += 1
        if toks[0] == "end":
            if not end_expected:
                raise SceneError(f"{where}: 'end' without a block")
            return body, pos
        if toks[0] in ("repeat", "at"):
            children, pos = parse_block(lines, pos, True)
            body.append((toks, where, children))
        else:
            body.append((toks, where))
    if end_expected:
        raise SceneError("a block is missing its 'end'")
    return body, pos


class Renderer:
    def __init__(self, src_dir, scale):
        self.src_dir = src_dir
        self.scale = scale
        self.palette = {}
        self.size = (660, 312)
        self.img = None
        self.draw = None
        self.keyed = False
        self.dx = 0.0
        self.dy = 0.0
        self.fonts = {}

    # -- helpers -------------------------------------------------------
    def ensure_canvas(self):
        if self.img is None:
            s = self.scale
            self.img = Image.new("RGB", (self.size[0] * s, self.size[1] * s), (0, 0, 0))
            self.draw = ImageDraw.Draw(self.img, "RGBA")

    def c(self, tok, where):
        rgba = parse_colour(tok, self.palette, where)
        if self.keyed and rgba[3] != 255:
            raise SceneError(f"{where}: no see-through colours in a transparent picture")
        return rgba

    def pt(self, x, y):
        s = self.scale
        return ((x + self.dx) * s, (y + self.dy) * s)

    def box(self, x, y, w, h):
        s = self.scale
        x0, y0 = (x + self.dx) * s, (y + self.dy) * s
        return [x0, y0, x0 + w * s - 1, y0 + h * s - 1]

    def font(self, size):
        if size not in self.fonts:
            for p in FONT_PATHS:
                if os.path.exists(p):
                    self.fonts[size] = ImageFont.truetype(p, size)
                    break
            else:
                raise SceneError("no Japanese gothic font installed (fonts-ipafont-gothic)")
        return self.fonts[size]

    def gradient(self, x, y, w, h, stops, vertical):
        s = self.scale
        x0, y0 = round((x + self.dx) * s), round((y + self.dy) * s)
        n = round((h if vertical else w) * s)
        for i in range(n):
            t = i / max(1, n - 1) * (len(stops) - 1)
            k = min(int(t), len(stops) - 2)
            f = t - k
            a, b = stops[k], stops[k + 1]
            col = tuple(round(a[j] + (b[j] - a[j]) * f) for j in range(4))
            if vertical:
                self.draw.line([(x0, y0 + i), (x0 + round(w * s) - 1, y0 + i)], fill=col)
            else:
                self.draw.line([(x0 + i, y0), (x0 + i, y0 + round(h * s) - 1)], fill=col)

    # -- commands ------------------------------------------------------
    def run(self, body):
        for node in body:
            toks, where = node[0], node[1]
            try:
                self.command(toks, where, node[2] if len(node) > 2 else None)
            except (ValueError, IndexError, TypeError):
                raise SceneError(f"{where}: bad arguments for '{toks[0]}'") from None

    def command(self, toks, where, children):
        op, a = toks[0], toks[1:]
        f = [float(t) if _is_number(t) else t for t in a]
        if op == "size":
            if self.img is not None:
                raise SceneError(f"{where}: 'size' must come before drawing")
            self.size = (int(a[0]), int(a[1]))
            return
        if op == "col":
            self.palette[a[0]] = parse_colour(a[1], self.palette, where)
            return
        if op == "include":
            path = os.path.join(self.src_dir, "parts", a[0] + ".part")
            body, _ = parse_block(read_lines(path), 0, False)
            self.run(body)
            return
        if op == "key":
            if self.scale != 1:
                raise SceneError(f"{where}: a transparent picture is drawn at its own size")
            self.keyed = True
            self.ensure_canvas()
            self.img.paste((255, 255, 255), (0, 0) + self.img.size)
            self.draw.fontmode = "1"
            return
        self.ensure_canvas()
        d = self.draw
        if op == "fill":
            d.rectangle([0, 0, self.img.size[0], self.img.size[1]], fill=self.c(a[0], where))
        elif op == "rect":
            d.rectangle(self.box(*f[0:4]), fill=self.c(a[4], where))
        elif op in ("vgrad", "hgrad"):
            stops = [self.c(t, where) for t in a[4:]]
            if len(stops) < 2:
                raise SceneError(f"{where}: a gradient needs two colours")
            if self.keyed:
                raise SceneError(f"{where}: no gradients in a transparent picture")
            self.gradient(*f[0:4], stops, op == "vgrad")
        elif op == "poly":
            pts = [self.pt(*parse_point(t, where)) for t in a[1:]]
            d.polygon(pts, fill=self.c(a[0], where))
        elif op == "ellipse":
            d.ellipse(self.box(*f[0:4]), fill=self.c(a[4], where))
        elif op == "circle":
            cx, cy, r = f[0:3]
            d.ellipse(self.box(cx - r, cy - r, 2 * r, 2 * r), fill=self.c(a[3], where))
        elif op == "pie":
            d.pieslice(self.box(*f[0:4]), f[4], f[5], fill=self.c(a[6], where))
        elif op == "line":
            col = self.c(a[0], where)
            width = max(1, round(f[1] * self.scale))
            pts = [self.pt(*parse_point(t, where)) for t in a[2:]]
            d.line(pts, fill=col, width=width, joint="curve" if len(pts) > 2 else None)
        elif op == "dots":
            col = self.c(a[0], where)
            rng = random.Random(int(a[1]))
            n = int(a[2])
            x, y, w, h = f[3:7]
            size = f[7] if len(f) > 7 else 1
            for _ in range(n):
                px, py = x + rng.random() * w, y + rng.random() * h
                d.rectangle(self.box(round(px), round(py), size, size), fill=col)
        elif op == "skyline":
            col = self.c(a[0], where)
            rng = random.Random(int(a[1]))
            x, base, w, hmin, hmax = f[2:7]
            lit = self.c(a[7], where) if len(a) > 7 else None
            chance = f[8] if len(a) > 8 else 0.3
            end = x + w
            while x < end:
                bw = rng.randint(18, 46)
                bh = rng.uniform(hmin, hmax)
                top = base - bh
                d.rectangle(self.box(x, top, min(bw, end - x), bh + 1), fill=col)
                if rng.random() < 0.6:
                    ridge = rng.uniform(6, 14)
                    d.polygon([self.pt(x - 2, top + 1), self.pt(x + bw / 2, top - ridge), self.pt(x + bw + 2, top + 1)], fill=col)
                elif rng.random() < 0.5:
                    d.rectangle(self.box(x + bw * 0.6, top - 8, 3, 8), fill=col)
                if lit is not None:
                    for wy in range(int(top + 5), int(base - 6), 9):
                        for wx in range(int(x + 4), int(x + bw - 5), 8):
                            if rng.random() < chance:
                                d.rectangle(self.box(wx, wy, 3, 4), fill=lit)
                x += bw + rng.randint(-3, 3)
        elif op == "scribble":
            col = self.c(a[0], where)
            rng = random.Random(int(a[1]))
            x, y, w = f[2:5]
            h = f[5] if len(f) > 5 else 6
            px = x
            while px < x + w - 4:
                word = rng.randint(3, 8)
                pts = []
                for _ in range(word):
                    pts.append(self.pt(px, y + rng.uniform(-h / 2, h / 2)))
                    px += rng.uniform(2.0, 4.0)
                    pts.append(self.pt(px, y + rng.uniform(-h / 3, h / 2)))
                    px += rng.uniform(1.0, 2.5)
                    if px > x + w:
                        break
                d.line(pts, fill=col, width=max(1, round(self.scale * 1.2)), joint="curve")
                px += rng.uniform(4, 8)
        elif op == "outline":
            if not self.keyed:
                raise SceneError(f"{where}: 'outline' is for transparent pictures")
            col = self.c(a[0], where)
            w = int(f[1])
            key = Image.new("RGB", self.img.size, (255, 255, 255))
            drawn = ImageChops.difference(self.img, key).convert("L").point(lambda v: 255 if v else 0)
            grown = drawn.filter(ImageFilter.MaxFilter(2 * w + 1))
            ring = ImageChops.subtract(grown, drawn)
            self.img.paste(col[:3], (0, 0) + self.img.size, ring)
        elif op == "glow":
            if self.keyed:
                raise SceneError(f"{where}: no glows in a transparent picture")
            cx, cy, r = f[0:3]
            col = self.c(a[3], where)
            size = max(2, round(2 * r * self.scale))
            falloff = [round(col[3] * max(0.0, 1 - v / 180) ** 1.5) for v in range(256)]
            # the radial gradient is 0 at its centre and 180 at the middle of its edges
            mask = Image.radial_gradient("L").resize((size, size), Image.BILINEAR).point(falloff)
            x0, y0 = round((cx + self.dx - r) * self.scale), round((cy + self.dy - r) * self.scale)
            self.img.paste(col[:3], (x0, y0, x0 + size, y0 + size), mask)
        elif op == "text":
            col = self.c(a[0], where)
            size = round(f[1] * self.scale)
            d.text(self.pt(f[2], f[3]), a[4], fill=col, font=self.font(size))
        elif op in ("repeat", "at"):
            n, dx, dy = (int(f[0]), f[1], f[2]) if op == "repeat" else (1, f[0], f[1])
            for i in range(n):
                self.dx += dx if op == "at" or i > 0 else 0
                self.dy += dy if op == "at" or i > 0 else 0
                self.run(children)
            back = 1 if op == "at" else max(0, n - 1)
            self.dx -= dx * back
            self.dy -= dy * back
        else:
            raise SceneError(f"{where}: unknown command '{op}'")


def _is_number(t):
    try:
        float(t)
        return True
    except ValueError:
        return False


def render_file(path, src_dir, scale):
    """Renders one scene file; opaque scenes are drawn at `scale` and reduced, so edges are smooth."""
    body, _ = parse_block(read_lines(path), 0, False)
    r = Renderer(src_dir, 1 if _is_keyed(body) else scale)
    r.run(body)
    r.ensure_canvas()
    if r.scale != 1:
        return r.img.resize(r.size, Image.LANCZOS)
    return r.img


def _is_keyed(body):
    return any(node[0][0] == "key" for node in body)
