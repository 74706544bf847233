#!/usr/bin/env python3
"""Draws the game's pictures into data/ as PNG: data/Art/ and the languages' pictures.

    tools/generate_art.py            rewrite the pictures
    tools/generate_art.py --check    exit 1 when a committed picture's pixels differ from what would be drawn

Everything is drawn by code from fixed numbers (no randomness, no clock), so every machine draws the
same pixels. The check compares decoded pixels, not file bytes, so another zlib's compression does
not fail it. Standard library only.

World sprites are drawn at 200 pixels per world unit (a bubble is 0.66 units, 132 pixels); the
screens are stretched over the canvas. Sprite names come from the shipped settings
(data/asset_GameSettings.json): the static bubbles with their colours, the two-colour bubbles, the
treasures, and a bubble for every dynamic kind. The languages' pictures (a congratulation banner
and a tip per language) go where their tables name them (data/Sprites/...), drawn with the
language's texts through the game's font chain (art_text.py).
"""

import argparse
import json
import math
import re
import struct
import sys
import zlib
from pathlib import Path

import art_text

ROOT = Path(__file__).resolve().parent.parent
DATA = ROOT / "data"
BUBBLE = 132
GEM = 80

NAMED = {
    "red": (0.93, 0.26, 0.26), "yellow": (1.0, 0.84, 0.2), "blue": (0.24, 0.52, 0.96),
    "pink": (0.96, 0.45, 0.75), "orange": (1.0, 0.58, 0.2), "cyan": (0.3, 0.85, 0.92),
    "green": (0.38, 0.8, 0.33),
}


# ---- PNG ---------------------------------------------------------------------------------------

def png_bytes(width, height, pixels):
    """pixels: bytearray of RGBA rows, top row first."""
    raw = bytearray()
    stride = width * 4
    for y in range(height):
        raw.append(0)
        raw += pixels[y * stride:(y + 1) * stride]

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def png_pixels(data):
    """(width, height, RGBA bytes) of an 8-bit RGBA, non-interlaced PNG; None for anything else."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    pos, idat, width, height = 8, b"", 0, 0
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour != 6 or interlace != 0:
                return None
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    try:
        raw = zlib.decompress(idat)
    except zlib.error:
        return None
    stride = width * 4
    out = bytearray(height * stride)
    prev = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        if start + stride + 1 > len(raw):
            return None
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride if kind != 0 else 0):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
            elif kind != 0:
                return None
        out[y * stride:(y + 1) * stride] = line
        prev = line
    return width, height, bytes(out)


# ---- drawing -----------------------------------------------------------------------------------

class Picture:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def blend(self, x, y, rgb, alpha):
        if alpha <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        p = self.px[y * self.width + x]
        a = min(1.0, alpha)
        out_a = a + p[3] * (1 - a)
        if out_a <= 0:
            return
        for k in range(3):
            p[k] = (rgb[k] * a + p[k] * p[3] * (1 - a)) / out_a
        p[3] = out_a

    def shade(self, fn):
        """fn(u, v) -> (rgb, alpha) or None, with u, v the pixel centre in 0..1."""
        for y in range(self.height):
            v = (y + 0.5) / self.height
            for x in range(self.width):
                got = fn((x + 0.5) / self.width, v)
                if got is not None:
                    self.blend(x, y, got[0], got[1])

    def encode(self):
        out = bytearray()
        for p in self.px:
            out += bytes(max(0, min(255, int(round(c * 255)))) for c in p)
        return png_bytes(self.width, self.height, out)


def mix(a, b, t):
    return tuple(a[k] + (b[k] - a[k]) * t for k in range(3))


def coverage(distance, edge):
    """Anti-aliased inside-ness of a point `distance` from the centre of a disc of radius `edge` (both in pixels)."""
    return max(0.0, min(1.0, edge - distance + 0.5))


def bubble(size, colour_at, mark=None):
    """A glossy ball: colour_at(u, v) gives the body colour; mark(u, v) an optional overlay."""
    pic = Picture(size, size)
    r = size / 2 - 1

    def fn(u, v):
        dx, dy = (u - 0.5) * size, (v - 0.5) * size
        d = math.hypot(dx, dy)
        cov = coverage(d, r)
        if cov <= 0:
            return None
        base = colour_at(u, v)
        # darker towards the rim, a soft highlight up-left
        rim = (d / r) ** 2
        body = mix(base, (0, 0, 0), 0.35 * rim)
        hx, hy = dx + r * 0.35, dy + r * 0.4
        glow = max(0.0, 1 - math.hypot(hx, hy) / (r * 0.45))
        body = mix(body, (1, 1, 1), 0.55 * glow * glow)
        if mark is not None:
            m = mark(u, v)
            if m is not None:
                body = mix(body, m[0], m[1])
        return body, cov

    pic.shade(fn)
    return pic


def ring_mark(colour, inner, outer):
    def fn(u, v):
        d = math.hypot(u - 0.5, v - 0.5)
        if inner <= d <= outer:
            return colour, 0.85
        return None
    return fn


def cross_mark(colour, width):
    def fn(u, v):
        if abs(u - 0.5) < width and abs(v - 0.5) < 0.3 or abs(v - 0.5) < width and abs(u - 0.5) < 0.3:
            return colour, 0.85
        return None
    return fn


def diamond_mark(colour, size):
    def fn(u, v):
        if abs(u - 0.5) + abs(v - 0.5) < size:
            return colour, 0.85
        return None
    return fn


def bars_mark(colour, count):
    def fn(u, v):
        if 0.25 < v < 0.75 and int((u - 0.2) / 0.6 * (2 * count - 1)) % 2 == 0 and 0.2 < u < 0.8:
            return colour, 0.85
        return None
    return fn


def dots_mark(colour, count):
    centres = [(0.5 + 0.22 * math.cos(2 * math.pi * k / count), 0.5 + 0.22 * math.sin(2 * math.pi * k / count))
               for k in range(count)]

    def fn(u, v):
        for cx, cy in centres:
            if math.hypot(u - cx, v - cy) < 0.08:
                return colour, 0.9
        return None
    return fn


MARKS = [
    lambda c: ring_mark(c, 0.18, 0.26), lambda c: cross_mark(c, 0.06), lambda c: diamond_mark(c, 0.22),
    lambda c: bars_mark(c, 3), lambda c: dots_mark(c, 3), lambda c: dots_mark(c, 5),
    lambda c: ring_mark(c, 0.06, 0.14), lambda c: diamond_mark(c, 0.12),
]

# A dynamic kind's look is its place here, once and for all: a colour of the wheel and a mark. A new
# kind is added at the end, so drawing it changes no other kind's pictures.
DYNAMIC_LOOKS = [
    "bubble_boom", "bubble_hlaser", "bubble_ripple", "bubble_quick_sand", "bubble_three_shoots",
    "bubble_freezing", "bubble_switch_arrow", "bubble_hurricane", "bubble_round_wind", "bubble_timebomb",
    "bubble_jumpbomb", "bubble_soil_block", "bubble_ice_ball", "bubble_static_electricity",
    "bubble_lighting_chain", "bubble_bound_charge", "bubble_cloud", "bubble_bullet_num", "bubble_gold_num",
    "bubble_big_coin_main", "bubble_big_coin_edge", "bubble_horizontal_wind", "bubble_furnace",
    "bubble_tornado", "bubble_silo", "bubble_double_hit", "bubble_scatter_hit", "bubble_dragon_boss",
    "bubble_dragon_egg", "bubble_dolphin", "bubble_air", "bubble_directionarrow",
]
# The wheel's steps: the first kinds took every step once; each later round sits between the steps.
LOOK_STEPS = 32


class LookError(Exception):
    pass


def dynamic_look(name):
    """The body colour and the mark of a dynamic kind's bubble, from its place in DYNAMIC_LOOKS."""
    if name not in DYNAMIC_LOOKS:
        raise LookError(name + " has no place in DYNAMIC_LOOKS (add it at the end of that list)")
    slot = DYNAMIC_LOOKS.index(name)
    rounds = slot // LOOK_STEPS
    body = hue(slot * 7 + rounds / 2, LOOK_STEPS)
    return body, MARKS[(slot + rounds) % len(MARKS)]((1, 1, 1))


def hue(index, count):
    h = (index / count) % 1.0
    k = h * 6
    i = int(k)
    f = k - i
    s, v = 0.55, 0.85
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    return [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i % 6]


def static_bubble(name, rgb):
    kind = name[len("bubble_"):]
    if kind == "paint":
        return bubble(BUBBLE, lambda u, v: hue(math.atan2(v - 0.5, u - 0.5) / (2 * math.pi) + 0.5, 1))
    if kind == "random":
        return bubble(BUBBLE, lambda u, v: hue(int(u * 3) + int(v * 3) * 3, 9))
    if kind == "stone":
        return bubble(BUBBLE, lambda u, v: rgb, bars_mark((0.3, 0.3, 0.32), 2))
    if kind == "treasure":
        return bubble(BUBBLE, lambda u, v: (0.95, 0.75, 0.25), diamond_mark((0.9, 0.2, 0.4), 0.2))
    if kind == "chinaware":
        return bubble(BUBBLE, lambda u, v: rgb, ring_mark((0.2, 0.35, 0.8), 0.2, 0.27))
    if kind.startswith("small_goldcoin_"):
        return bubble(BUBBLE, lambda u, v: rgb, dots_mark((0.6, 0.4, 0.05), int(kind[-1])))
    if kind == "mud_bottle":
        return bubble(BUBBLE, lambda u, v: rgb, ring_mark((0.3, 0.2, 0.1), 0.1, 0.2))
    return bubble(BUBBLE, lambda u, v: rgb)


def taiji_bubble(first, second):
    a, b = NAMED[first], NAMED[second]

    def colour(u, v):
        # an S-shaped split: the upper and lower small discs swap sides
        du, dv = u - 0.5, v - 0.5
        if math.hypot(du, dv + 0.25) < 0.25:
            return a
        if math.hypot(du, dv - 0.25) < 0.25:
            return b
        return a if du < 0 else b

    return bubble(BUBBLE, colour)


def gem(rgb):
    pic = Picture(GEM, GEM)

    def fn(u, v):
        d = abs(u - 0.5) / 0.42 + abs(v - 0.5) / 0.48
        if d > 1:
            return None
        facet = 0.25 if u < 0.5 else 0.0
        return mix(rgb, (1, 1, 1), facet + 0.3 * (1 - d)), min(1.0, (1 - d) * GEM / 4)

    pic.shade(fn)
    return pic


def gem_bg(rgb):
    pic = Picture(GEM, GEM)

    def fn(u, v):
        d = math.hypot(u - 0.5, v - 0.5) / 0.5
        if d >= 1:
            return None
        return mix(rgb, (1, 1, 1), 0.5), 0.5 * (1 - d)

    pic.shade(fn)
    return pic


def stripes(width, height, top, bottom, stripe, alpha):
    """A vertical gradient crossed by soft diagonal bands, so no two rows look alike."""
    pic = Picture(width, height)

    def fn(u, v):
        c = mix(top, bottom, v)
        band = 0.5 + 0.5 * math.sin((u * 0.6 + v) * 18)
        return mix(c, stripe, alpha * band * band), 1.0

    pic.shade(fn)
    return pic


def screen_with_bubbles(width, height, top, bottom, centres):
    pic = stripes(width, height, top, bottom, (1, 1, 1), 0.08)
    for cx, cy, r, rgb in centres:
        x0, x1 = int((cx - r) * width) - 1, int((cx + r) * width) + 2
        y0, y1 = int((cy - r * width / height) * height) - 1, int((cy + r * width / height) * height) + 2
        for y in range(max(0, y0), min(height, y1)):
            for x in range(max(0, x0), min(width, x1)):
                d = math.hypot(x + 0.5 - cx * width, y + 0.5 - cy * height)
                edge = r * width
                cov = coverage(d, edge)
                if cov > 0:
                    shade = mix(rgb, (1, 1, 1), 0.5 * max(0.0, 1 - d / edge) ** 3)
                    pic.blend(x, y, shade, cov)
    return pic


def bar(width, height, rgb):
    pic = Picture(width, height)

    def fn(u, v):
        return mix(rgb, (0, 0, 0), 0.4 * v), 1.0

    pic.shade(fn)
    return pic


def ring(size, rgb, inner, outer):
    pic = Picture(size, size)

    def fn(u, v):
        d = math.hypot(u - 0.5, v - 0.5) * size
        cov = min(coverage(d, outer * size), 1 - coverage(d, inner * size))
        return (rgb, cov) if cov > 0 else None

    pic.shade(fn)
    return pic


def dotted_line(width, height, gap):
    """The aim track's leg: round dots up a transparent strip, one every `gap` pixels."""
    pic = Picture(width, height)
    radius = width * 0.4

    def fn(u, v):
        y = v * height
        d = math.hypot((u - 0.5) * width, y - (math.floor(y / gap) + 0.5) * gap)
        cov = coverage(d, radius)
        return ((1, 1, 1), cov) if cov > 0 else None

    pic.shade(fn)
    return pic


def framed_panel(width, height, fill, border, radius, border_width, fill_alpha=1.0):
    """A rounded rectangle with a border: window frames, buttons and the toast."""
    pic = Picture(width, height)

    def fn(u, v):
        qx = abs(u * width - width / 2) - (width / 2 - radius)
        qy = abs(v * height - height / 2) - (height / 2 - radius)
        d = math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
        cov = max(0.0, min(1.0, 0.5 - d))
        if cov <= 0:
            return None
        inner = mix(fill, (1, 1, 1), 0.18 * (1 - v))
        # The border's inner edge is smoothed too: frames are drawn several times their size.
        on_border = max(0.0, min(1.0, 0.5 + d + border_width))
        return mix(inner, border, on_border), cov * (fill_alpha + (1 - fill_alpha) * on_border)

    pic.shade(fn)
    # Clear pixels take the border's colour: a frame drawn larger is filtered between its pixels, and
    # clear black ones would darken its edge into a thin line where two frames meet.
    for p in pic.px:
        if p[3] <= 0:
            p[0], p[1], p[2] = border
    return pic


def rounded_panel(width, height, top, bottom, radius, border=None):
    """A rounded rectangle filled with a vertical gradient, with an optional light border."""
    pic = Picture(width, height)

    def fn(u, v):
        x, y = u * width, v * height
        dx = max(radius - x, 0, x - (width - radius))
        dy = max(radius - y, 0, y - (height - radius))
        d = math.hypot(dx, dy)
        cov = coverage(d, radius - 1)
        if cov <= 0:
            return None
        c = mix(top, bottom, v)
        if border is not None and d > radius - 7 or border is not None and min(x, y, width - x, height - y) < 6:
            c = mix(c, border, 0.8)
        return c, cov

    pic.shade(fn)
    return pic


def ink(pic, cover, rgb, dx=0, dy=0):
    """Blends text coverage (width*height floats) onto the picture, shifted by (dx, dy)."""
    w = pic.width
    for i, c in enumerate(cover):
        if c > 0:
            pic.blend(i % w + dx, i // w + dy, rgb, min(1.0, c))


def text_block(pic, chain, text, pixels, box, rgb, shadow=(0.15, 0.08, 0.25)):
    size, lines = art_text.fit(chain, text, pixels, box[2], box[3])
    cover = art_text.coverage(chain, lines, size, pic.width, pic.height, box)
    ink(pic, cover, shadow, max(1, size // 16), max(1, size // 16))
    ink(pic, cover, rgb)


def congratulation(chain, texts):
    """The coin level's congratulation banner: the language's congratulation on a golden ribbon."""
    pic = rounded_panel(480, 160, (1.0, 0.80, 0.30), (0.90, 0.45, 0.12), 40, border=(1.0, 0.95, 0.75))
    # Clear of the rounded ends (radius 40), so the words never run from end to end.
    text_block(pic, chain, texts["CoinLevelCongratulations"], 64, (60, 20, 360, 120), (1, 1, 1))
    return pic


def tip(chain, texts):
    """The playground's bounce tip: its heading (none where the language has none), the advice, and a
    shot drawn bouncing off a wall into the bubbles."""
    pic = rounded_panel(400, 280, (0.16, 0.24, 0.50), (0.10, 0.12, 0.30), 28, border=(0.55, 0.75, 1.0))
    if texts["Tips"]:
        text_block(pic, chain, texts["Tips"], 44, (20, 12, 360, 56), NAMED["yellow"])
    text_block(pic, chain, texts["PlaygroundPromptBouncing"], 32, (24, 72, 352, 100), (1, 1, 1))
    path = [(0.30, 0.93), (0.08, 0.78), (0.42, 0.66)]
    for (u0, v0), (u1, v1) in zip(path, path[1:]):
        for k in range(12):
            t = (k + 0.5) / 12
            cx, cy = (u0 + (u1 - u0) * t) * pic.width, (v0 + (v1 - v0) * t) * pic.height
            for y in range(int(cy) - 4, int(cy) + 5):
                for x in range(int(cx) - 4, int(cx) + 5):
                    cov = coverage(math.hypot(x + 0.5 - cx, y + 0.5 - cy), 3)
                    if cov > 0:
                        pic.blend(x, y, (1, 1, 1), 0.8 * cov)
    for k, colour in enumerate(("red", "blue", "green", "yellow")):
        cx, cy, r = (0.52 + 0.09 * k) * pic.width, 0.66 * pic.height, 16
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                cov = coverage(d, r)
                if cov > 0:
                    pic.blend(x, y, mix(NAMED[colour], (1, 1, 1), 0.4 * max(0.0, 1 - d / r) ** 2), cov)
    return pic


def localised_pictures():
    """Every language's pictures, at the resource paths its table names (the part between
    "/Resources/" and ".png"), drawn with the language's texts."""
    out = {}
    chain = None
    for source in sorted((DATA / "Localisation").glob("Language*.json")):
        table = json.loads(source.read_text(encoding="utf-8"))
        for key, path in sorted(table.get("pictures", {}).items()):
            found = re.search(r"/Resources/(.*)\.png$", path)
            if found is None:
                raise SystemExit("generate_art.py: %s: picture %s is not a resource path: %s" % (source.name, key, path))
            draw = {"CoinLevelCongratulation": congratulation, "PlaygroundTip5": tip}[key]

            def make(draw=draw, texts=table["texts"]):
                nonlocal chain
                if chain is None:
                    chain = art_text.FontChain()
                return draw(chain, texts)
            out[found.group(1)] = make
    return out


# ---- the set -----------------------------------------------------------------------------------

# ---- the level map ---------------------------------------------------------------------------------

def station(size, body, rim):
    """A level station: a glossy disc with a rim."""
    pic = Picture(size, size)

    def fn(u, v):
        d = math.hypot(u - 0.5, v - 0.5) * size
        cov = coverage(d, 0.47 * size)
        if cov <= 0:
            return None
        if d > 0.39 * size:
            return rim, cov
        shine = max(0.0, 1 - math.hypot(u - 0.38, v - 0.32) * 3.2)
        return mix(mix(body, (0, 0, 0), 0.25 * v), (1, 1, 1), 0.45 * shine), cov

    pic.shade(fn)
    return pic


def fingertip(size):
    """A pointing finger seen from above: the tip's disc at the top, the finger below it, a ring where it touches."""
    pic = Picture(size, size)
    skin, rim = (1.0, 0.86, 0.72), (0.55, 0.35, 0.25)

    def fn(u, v):
        tip = math.hypot(u - 0.5, v - 0.32) * size
        body = max(abs(u - 0.5) * size - 0.16 * size, 0) if v > 0.32 else tip
        d = min(tip, body if v <= 0.95 else size)
        inside = coverage(d, 0.16 * size)
        touch = min(coverage(tip, 0.3 * size), 1 - coverage(tip, 0.25 * size))
        if inside > 0:
            edge = 1 - coverage(d, 0.12 * size)
            return mix(skin, rim, 0.6 * edge), inside
        if touch > 0:
            return (1, 1, 1), 0.8 * touch
        return None

    pic.shade(fn)
    return pic


def star_picture(size, rgb):
    """A five-pointed star."""
    pic = Picture(size, size)
    outer, inner = 0.48, 0.2
    points = []
    for k in range(10):
        r = outer if k % 2 == 0 else inner
        a = -math.pi / 2 + k * math.pi / 5
        points.append((0.5 + r * math.cos(a), 0.52 + r * math.sin(a)))

    def inside(x, y):
        hit = False
        for i in range(10):
            (x1, y1), (x2, y2) = points[i], points[i - 1]
            if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
                hit = not hit
        return hit

    def fn(u, v):
        samples = sum(inside(u + dx / size, v + dy / size) for dx in (-0.25, 0.25) for dy in (-0.25, 0.25))
        if samples == 0:
            return None
        return mix(rgb, (1, 1, 1), 0.35 * (1 - v)), samples / 4

    pic.shade(fn)
    return pic


def tick_picture(size, rgb):
    """A check mark: a short stroke down to the left, a long one up to the right, with a dark rim."""
    pic = Picture(size, size)
    a, b, c = (0.18, 0.52), (0.42, 0.76), (0.84, 0.26)

    def segment(u, v, p, q):
        dx, dy = q[0] - p[0], q[1] - p[1]
        t = max(0.0, min(1.0, ((u - p[0]) * dx + (v - p[1]) * dy) / (dx * dx + dy * dy)))
        return math.hypot(u - p[0] - t * dx, v - p[1] - t * dy) * size

    def fn(u, v):
        d = min(segment(u, v, a, b), segment(u, v, b, c))
        cov = coverage(d, 0.11 * size)
        if cov <= 0:
            return None
        return mix(rgb, (0.05, 0.25, 0.05), 1 - coverage(d, 0.075 * size)), cov

    pic.shade(fn)
    return pic


def treasure_box(width, height):
    """A chest: a brown body with a gold band and lock."""
    pic = Picture(width, height)

    def fn(u, v):
        if not (0.08 < u < 0.92 and 0.2 < v < 0.92):
            return None
        if abs(u - 0.5) < 0.07 and 0.4 < v < 0.62:
            return (0.98, 0.85, 0.3), 1.0
        if abs(v - 0.45) < 0.04 or u < 0.13 or u > 0.87:
            return (0.95, 0.75, 0.25), 1.0
        return mix((0.62, 0.36, 0.16), (0.35, 0.18, 0.08), v), 1.0

    pic.shade(fn)
    return pic


def finish_flag(size):
    """The last level's flag on its pole."""
    pic = Picture(size, size)

    def fn(u, v):
        if 0.22 < u < 0.28 and 0.08 < v < 0.95:
            return (0.85, 0.85, 0.9), 1.0
        if 0.28 <= u < 0.85 and 0.1 < v < 0.5 + 0.05 * math.sin(u * 9):
            check = (int(u * 8) + int(v * 8)) % 2
            return ((0.1, 0.1, 0.12) if check else (0.97, 0.97, 0.97)), 1.0
        return None

    pic.shade(fn)
    return pic


def glow(size, rgb):
    """A soft round light."""
    pic = Picture(size, size)

    def fn(u, v):
        d = math.hypot(u - 0.5, v - 0.5) * 2
        return (rgb, max(0.0, 1 - d) ** 2 * 0.8) if d < 1 else None

    pic.shade(fn)
    return pic


# The six stations of a page (data/Layouts/LevelCell.json), from its centre in layout units, y up;
# the road runs through them in level order and leaves both page edges at the middle, where the
# pages above and below take it on.
PAGE_SIZE = (1080, 960)
PAGE_STATIONS = [(0, -73), (-210, 96), (210, 96), (210, 297), (-210, 297), (0, 473)]


def distance_to_segment(p, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - ay) * dy) / length))
    return math.hypot(p[0] - ax - t * dx, p[1] - ay - t * dy)


def road_page(width, height):
    """The road's page: a meadow with a path from station to station."""
    pic = Picture(width, height)
    w, h = PAGE_SIZE
    points = [(0, -h / 2)] + PAGE_STATIONS + [(0, h / 2)]
    half = 34
    edge = 6

    def fn(u, v):
        at = ((u - 0.5) * w, (0.5 - v) * h)
        d = min(distance_to_segment(at, a, b) for a, b in zip(points, points[1:]))
        grass = mix((0.36, 0.66, 0.32), (0.26, 0.52, 0.28), 0.5 + 0.5 * math.sin(u * 13 + v * 7))
        if d < half - edge:
            return (0.86, 0.74, 0.52), 1.0
        if d < half:
            return mix((0.86, 0.74, 0.52), (0.6, 0.45, 0.25), 0.7), 1.0
        return grass, 1.0

    pic.shade(fn)
    return pic


def map_pictures(out, settings):
    # The stations' pictures of the new board elements, as the bubble sprite settings name them.
    guides = settings["bubbleSpriteSettings"]
    for index, entry in enumerate(guides["bubbles"]):
        name = entry["sprite"]
        same = "bubble_" + name[len("guide_bubble_"):]
        if same in out:
            out[name] = out[same]
        else:
            out[name] = lambda i=index: station(64, hue(i * 5, len(guides["bubbles"])), (1, 1, 1))
    for index, entry in enumerate(guides["attachs"]):
        out[entry["sprite"]] = lambda i=index: ring(64, hue(i * 3, len(guides["attachs"])), 0.2, 0.46)
    out[guides["firePower"]] = lambda: glow(64, (1.0, 0.5, 0.15))
    out[guides["taiji"]] = lambda: taiji_bubble("red", "blue")
    out[guides["kill"]] = lambda: star_picture(64, (1.0, 0.3, 0.3))
    out["map_station"] = lambda: station(128, (0.55, 0.6, 0.7), (0.35, 0.38, 0.45))
    out["map_station_passed"] = lambda: station(128, (0.98, 0.78, 0.25), (0.8, 0.5, 0.1))
    out["map_station_hard"] = lambda: station(128, (0.6, 0.45, 0.45), (0.75, 0.2, 0.2))
    out["map_station_hard_passed"] = lambda: station(128, (0.92, 0.35, 0.3), (0.6, 0.1, 0.1))
    out["map_station_superhard"] = lambda: station(128, (0.55, 0.45, 0.62), (0.5, 0.2, 0.7))
    out["map_station_superhard_passed"] = lambda: station(128, (0.72, 0.4, 0.95), (0.4, 0.12, 0.6))
    out["map_star"] = lambda: star_picture(64, (1.0, 0.8, 0.15))
    out["map_box"] = lambda: treasure_box(96, 96)
    out["map_finish"] = lambda: finish_flag(96)
    out["map_glow"] = lambda: glow(96, (1.0, 1.0, 0.85))
    out["map_page"] = lambda: road_page(270, 240)
    out["map_road_join"] = lambda: bar(135, 10, (0.3, 0.58, 0.3))
    out["map_road_end"] = lambda: framed_panel(140, 24, (0.86, 0.74, 0.52), (0.6, 0.45, 0.25), 10, 3)
    out["map_cloud"] = lambda: stripes(135, 38, (0.95, 0.97, 1.0), (0.8, 0.88, 0.98), (1, 1, 1), 0.2)
    out["map_backdrop"] = lambda: stripes(90, 160, (0.45, 0.75, 0.95), (0.3, 0.6, 0.35), (1, 1, 1), 0.08)
    out["map_coin"] = lambda: station(64, (1.0, 0.82, 0.2), (0.85, 0.55, 0.1))
    out["map_settings"] = lambda: gear(96, (0.3, 0.38, 0.6), (0.95, 0.95, 1.0))
    out["map_button_superhard"] = lambda: framed_panel(240, 96, (0.6, 0.3, 0.85), (0.3, 0.1, 0.45), 40, 6)
    out["map_goal"] = lambda: star_picture(96, (0.4, 0.85, 1.0))


def wheel(size, rim):
    """The lucky wheel's face: eight slices, slice i centred i x 45 degrees clockwise from the top (where
    the pointer is when the wheel is turned 45 x i degrees), a rim with lamps and a hub."""
    pic = Picture(size, size)
    radius = size / 2 - 1
    slices = [(0.98, 0.36, 0.36), (1.0, 0.82, 0.3), (0.36, 0.62, 0.98), (0.45, 0.85, 0.45)] * 2

    def fn(u, v):
        x, y = (u - 0.5) * size, (v - 0.5) * size
        d = math.hypot(x, y)
        cov = coverage(d, radius)
        if cov <= 0:
            return None
        if d > radius * 0.9:
            lamp = (math.degrees(math.atan2(x, -y)) + 22.5) % 22.5
            lit = abs(lamp - 11.25) < 3 and abs(d - radius * 0.95) < radius * 0.03
            return ((1, 1, 0.85) if lit else rim), cov
        if d < radius * 0.16:
            return mix(rim, (1, 1, 1), 0.3), cov
        angle = math.degrees(math.atan2(x, -y)) % 360
        index = int(((angle + 22.5) % 360) // 45)
        edge = abs(((angle + 22.5) % 45) - 22.5)
        base = slices[index]
        if edge > 21.8:
            return (1, 1, 1), cov
        return mix(base, (1, 1, 1), 0.25 * (1 - d / radius)), cov

    pic.shade(fn)
    return pic


def piggy(size, body, coins):
    """The piggy bank: a round pink pig, ears, snout and a coin slot; `coins` fills the slot with gold."""
    pic = Picture(size, size)

    def fn(u, v):
        x, y = (u - 0.5) * size, (v - 0.5) * size
        d = math.hypot(x, y * 1.1 - size * 0.05)
        ear = min(math.hypot(x - size * 0.24, y + size * 0.3), math.hypot(x + size * 0.24, y + size * 0.3))
        cov = max(coverage(d, size * 0.4), coverage(ear, size * 0.11))
        if cov <= 0:
            return None
        snout = math.hypot((x) / 1.3, y - size * 0.12)
        if snout < size * 0.12:
            nostril = min(math.hypot(x - size * 0.05, y - size * 0.12), math.hypot(x + size * 0.05, y - size * 0.12))
            return (mix(body, (0.4, 0.1, 0.2), 0.6) if nostril < size * 0.025 else mix(body, (1, 1, 1), 0.25)), cov
        eye = min(math.hypot(x - size * 0.14, y + size * 0.06), math.hypot(x + size * 0.14, y + size * 0.06))
        if eye < size * 0.035:
            return (0.15, 0.08, 0.12), cov
        if abs(x) < size * 0.12 and abs(y + size * 0.22) < size * 0.025:
            return ((1.0, 0.8, 0.2) if coins else (0.35, 0.12, 0.2)), cov
        return mix(body, (1, 1, 1), 0.3 * max(0.0, -y / size)), cov

    pic.shade(fn)
    return pic


def padlock(size, rgb):
    """A padlock: a ring shackle over a rounded body with a keyhole."""
    pic = Picture(size, size)

    def fn(u, v):
        x, y = (u - 0.5) * size, (v - 0.5) * size
        body = abs(x) < size * 0.32 and size * -0.05 < y < size * 0.4
        ring_d = math.hypot(x, y + size * 0.05)
        shackle = y < -size * 0.05 and size * 0.17 < ring_d < size * 0.27
        if not (body or shackle):
            return None
        if body and math.hypot(x, y - size * 0.14) < size * 0.06 or body and abs(x) < size * 0.025 and size * 0.14 < y < size * 0.3:
            return (0.15, 0.1, 0.05), 1.0
        return (mix(rgb, (1, 1, 1), 0.2) if shackle else rgb), 1.0

    pic.shade(fn)
    return pic


def gift(size, box, ribbon):
    """A wrapped present: a box with a lid, a ribbon across and a bow."""
    pic = Picture(size, size)

    def fn(u, v):
        x, y = (u - 0.5) * size, (v - 0.5) * size
        bow = min(math.hypot(x - size * 0.12, y + size * 0.3), math.hypot(x + size * 0.12, y + size * 0.3))
        if bow < size * 0.1:
            return ribbon, coverage(bow, size * 0.1)
        lid = abs(x) < size * 0.42 and -size * 0.22 < y < -size * 0.06
        body = abs(x) < size * 0.36 and -size * 0.06 <= y < size * 0.4
        if not (lid or body):
            return None
        if abs(x) < size * 0.07:
            return ribbon, 1.0
        return (mix(box, (1, 1, 1), 0.2) if lid else box), 1.0

    pic.shade(fn)
    return pic


def calendar_page(size, top, ink):
    """A calendar page: a coloured top band with rings and rows of day marks."""
    pic = Picture(size, size)

    def fn(u, v):
        x, y = (u - 0.5) * size, (v - 0.5) * size
        if not (abs(x) < size * 0.4 and abs(y) < size * 0.38):
            return None
        if y < -size * 0.18:
            ring = min(math.hypot(x - size * 0.2, y + size * 0.36), math.hypot(x + size * 0.2, y + size * 0.36))
            return ((0.3, 0.3, 0.35) if ring < size * 0.05 else top), 1.0
        cx = (x + size * 0.4) / (size * 0.8) * 4
        cy = (y + size * 0.18) / (size * 0.56) * 3
        if abs(cx - math.floor(cx) - 0.5) < 0.22 and abs(cy - math.floor(cy) - 0.5) < 0.22:
            return ink, 1.0
        return (0.97, 0.97, 1.0), 1.0

    pic.shade(fn)
    return pic


def no_ads(size):
    """No advertisements: a screen crossed out by a red ring and bar."""
    pic = Picture(size, size)

    def fn(u, v):
        x, y = (u - 0.5) * size, (v - 0.5) * size
        d = math.hypot(x, y)
        r = size * 0.44
        if d > r + 1:
            return None
        band = abs(x + y) / math.sqrt(2) < size * 0.06
        if d > r * 0.8 or band:
            return (0.9, 0.2, 0.2), coverage(d, r)
        if abs(x) < size * 0.24 and abs(y) < size * 0.16:
            return (0.25, 0.55, 0.9), 1.0
        return (1, 1, 1), 1.0

    pic.shade(fn)
    return pic


def gear(size, rgb, rim):
    """The settings button's gear: eight teeth round a ring, outlined so it shows on a light sky."""
    pic = Picture(size, size)

    def fn(u, v):
        x, y = (u - 0.5) * size, (v - 0.5) * size
        d = math.hypot(x, y)
        angle = math.atan2(y, x)
        teeth = size * (0.4 if math.cos(angle * 8) > 0.3 else 0.32)
        if d > teeth + 1:
            return None
        if d < size * 0.12:
            return None
        edge = teeth - d < size * 0.04 or d - size * 0.12 < size * 0.04
        return (rim if edge else rgb), coverage(d, teeth)

    pic.shade(fn)
    return pic


def window_pictures(out):
    """Pictures the windows need beyond frames and buttons."""
    out["ui_wheel"] = lambda: wheel(512, (0.85, 0.55, 0.12))
    out["ui_piggy"] = lambda: piggy(160, (0.98, 0.6, 0.72), False)
    out["ui_piggy_full"] = lambda: piggy(160, (0.98, 0.6, 0.72), True)
    out["ui_lock"] = lambda: padlock(120, (0.95, 0.75, 0.25))
    # The home bar's buttons.
    out["ui_gift"] = lambda: gift(120, (0.9, 0.3, 0.45), (1.0, 0.85, 0.3))
    out["ui_calendar"] = lambda: calendar_page(120, (0.9, 0.3, 0.3), (0.35, 0.4, 0.6))
    out["ui_noads"] = lambda: no_ads(120)


def sprites():
    settings = json.loads((DATA / "asset_GameSettings.json").read_text(encoding="utf-8"))
    out = {}
    for entry in settings["staticBubblesOpt"]["staticBubbles"]:
        out[entry["sprite"]] = lambda e=entry: static_bubble(e["sprite"], tuple(e["color"][:3]))
    for entry in settings["taichiBubblesOpt"]["taichiBubbles"]:
        _, _, first, second = entry["sprite"].split("_")
        out[entry["sprite"]] = lambda f=first, s=second: taiji_bubble(f, s)
    for entry in settings["treasures"]["treasures"]:
        colour = NAMED[entry["sprite"][len("gem_"):]]
        out[entry["sprite"]] = lambda c=colour: gem(c)
        out[entry["spritebg"]] = lambda c=colour: gem_bg(c)
    dynamic = [e["prefab"][len("prefab_"):] for e in settings["dynamicBubbles"]["dynamicBubbles"]]
    for name in dynamic:
        body, mark = dynamic_look(name)
        out[name] = lambda b=body, m=mark: bubble(BUBBLE, lambda u, v: b, m)
    out["top_normal"] = lambda: bar(484, 40, (0.25, 0.45, 0.75))
    out["top_hard"] = lambda: bar(484, 40, (0.7, 0.2, 0.3))
    out["shooter_circle"] = lambda: ring(200, (0.95, 0.95, 1.0), 0.40, 0.48)
    # The aim track (tinted by the look of the bullet or booster) and the booster's preview cells.
    out["track_line"] = lambda: dotted_line(24, 1000, 50)
    out["track_dot"] = lambda: ring(32, (1, 1, 1), 0.0, 0.45)
    out["track_end"] = lambda: ring(72, (1, 1, 1), 0.28, 0.45)
    out["cell_selection"] = lambda: ring(BUBBLE, (1.0, 0.95, 0.6), 0.36, 0.49)
    # The effects' particles: a soft white light tinted by each emitter.
    out["particle"] = lambda: glow(32, (1, 1, 1))
    out["background_play"] = lambda: stripes(360, 640, (0.10, 0.16, 0.34), (0.30, 0.14, 0.40), (0.5, 0.7, 1.0), 0.12)
    # The splash's sky alone: it is stretched to every screen, so its bubbles are pictures of their own.
    out["ui_splash"] = lambda: stripes(360, 640, (0.98, 0.62, 0.30), (0.85, 0.25, 0.45), (1, 1, 1), 0.08)
    out["ui_loading"] = lambda: screen_with_bubbles(
        360, 640, (0.08, 0.10, 0.22), (0.14, 0.08, 0.26),
        [(0.5 + 0.18 * math.cos(k * math.pi / 3), 0.5 + 0.1 * math.sin(k * math.pi / 3), 0.05,
          hue(k, 6)) for k in range(6)])
    out["ui_frame"] = lambda: framed_panel(240, 240, (0.16, 0.22, 0.45), (0.95, 0.8, 0.35), 36, 8)
    # The same frame in the hard and super-hard looks, so a window keeps its shape when it changes look.
    out["ui_frame_hard"] = lambda: framed_panel(240, 240, (0.42, 0.12, 0.16), (1.0, 0.55, 0.3), 36, 8)
    out["ui_frame_superhard"] = lambda: framed_panel(240, 240, (0.3, 0.12, 0.45), (0.85, 0.6, 1.0), 36, 8)
    # The hard looks' decorations around the start window's panel: a rim alone, in the panel's rim
    # colour and wide enough to reach under the panel's rounded corners, so no fill shows between them.
    # Drawn at a quarter of the 960 x 1060 they are shown at.
    out["ui_frame_hard_rim"] = lambda: framed_panel(240, 265, (1.0, 0.55, 0.3), (1.0, 0.55, 0.3), 36, 14, 0.0)
    out["ui_frame_superhard_rim"] = lambda: framed_panel(240, 265, (0.85, 0.6, 1.0), (0.85, 0.6, 1.0), 36, 14, 0.0)
    out["ui_button"] = lambda: framed_panel(240, 96, (0.25, 0.7, 0.35), (0.1, 0.35, 0.15), 40, 6)
    out["ui_button_red"] = lambda: framed_panel(240, 96, (0.85, 0.3, 0.3), (0.45, 0.1, 0.1), 40, 6)
    out["ui_toast"] = lambda: framed_panel(240, 80, (0.05, 0.05, 0.08), (0.05, 0.05, 0.08), 36, 1, 0.8)
    # A plain dark sheet for masks that dim a whole bar: square corners, so nothing shows past its edges.
    out["ui_dim"] = lambda: bar(16, 16, (0.05, 0.05, 0.08))
    # The top bar's star markers (tinted grey or gold) and the goal's done mark.
    out["ui_star"] = lambda: star_picture(96, (1.0, 1.0, 1.0))
    out["ui_tick"] = lambda: tick_picture(96, (0.4, 0.95, 0.4))
    # The in-level guides' finger and hand.
    out["ui_guide_finger"] = lambda: fingertip(128)
    map_pictures(out, settings)
    window_pictures(out)
    pictures = {"Art/" + name: draw for name, draw in out.items()}
    pictures.update(localised_pictures())
    return pictures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the pictures instead of writing them")
    parser.add_argument("--data", type=Path, default=DATA, help="the data folder (default: the repository's)")
    args = parser.parse_args()
    stale = []
    try:
        everything = sorted(sprites().items())
        for name, draw in everything:
            path = args.data / (name + ".png")
            data = draw().encode()
            if args.check:
                committed = png_pixels(path.read_bytes()) if path.exists() else None
                if committed is None or committed != png_pixels(data):
                    stale.append(name)
                continue
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
    except (art_text.FontError, LookError) as e:
        print("generate_art.py: " + str(e), file=sys.stderr)
        return 1
    if stale:
        print("generate_art.py: pictures differ from the generator's output (run tools/generate_art.py): "
              + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
