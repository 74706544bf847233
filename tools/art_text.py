"""Text for the art generator: TrueType outlines read from the system's fonts and filled with
anti-aliasing, glyph by glyph through the same chain of fonts the game draws its labels with
(engine/sdl/FontChain.cpp), so every script of the language tables has its letters. Standard library
only; the same font files give the same pixels on every machine.
"""

import math
import re
import unicodedata
import struct

# The game's font chain, in its order: the first font that has a character draws it.
FONT_FILES = [
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",            # fonts-dejavu-core
    "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf",    # fonts-noto-core
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",             # fonts-wqy-microhei
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",  # fonts-droid-fallback
]

CURVE_STEPS = 8       # straight pieces per quadratic curve
SUBSCANLINES = 4      # coverage samples per pixel row


class FontError(Exception):
    pass


class Font:
    """One TrueType font (the first face of a collection): its character map, advances and outlines."""

    def __init__(self, path):
        self.path = path
        try:
            with open(path, "rb") as f:
                self.data = f.read()
        except OSError as e:
            raise FontError("font not found: %s (%s)" % (path, e)) from e
        base = 0
        if self.data[:4] == b"ttcf":
            base, = struct.unpack(">I", self.data[12:16])
        count, = struct.unpack(">H", self.data[base + 4:base + 6])
        self.tables = {}
        for i in range(count):
            tag, _, offset, length = struct.unpack(">4sIII", self.data[base + 12 + 16 * i:base + 28 + 16 * i])
            self.tables[tag.decode("latin-1")] = (offset, length)
        for needed in ("head", "hhea", "hmtx", "maxp", "cmap", "loca", "glyf"):
            if needed not in self.tables:
                raise FontError("font has no %s table (only TrueType outlines are read): %s" % (needed, path))
        head = self.tables["head"][0]
        self.units_per_em, = struct.unpack(">H", self.data[head + 18:head + 20])
        self.long_loca = struct.unpack(">h", self.data[head + 50:head + 52])[0] == 1
        hhea = self.tables["hhea"][0]
        self.ascender, self.descender = struct.unpack(">hh", self.data[hhea + 4:hhea + 8])
        self.metrics, = struct.unpack(">H", self.data[hhea + 34:hhea + 36])
        self.glyphs, = struct.unpack(">H", self.data[self.tables["maxp"][0] + 4:self.tables["maxp"][0] + 6])
        self.cmap = self._read_cmap()
        self._outlines = {}

    def _u16(self, at):
        return struct.unpack(">H", self.data[at:at + 2])[0]

    def _read_cmap(self):
        cmap = self.tables["cmap"][0]
        count = self._u16(cmap + 2)
        best = None
        for i in range(count):
            platform, encoding, offset = struct.unpack(">HHI", self.data[cmap + 4 + 8 * i:cmap + 12 + 8 * i])
            fmt = self._u16(cmap + offset)
            rank = {(3, 10, 12): 0, (0, 4, 12): 1, (3, 1, 4): 2, (0, 3, 4): 3}.get((platform, encoding, fmt))
            if rank is not None and (best is None or rank < best[0]):
                best = (rank, cmap + offset, fmt)
        if best is None:
            raise FontError("font has no Unicode character map: " + self.path)
        _, at, fmt = best
        mapping = {}
        if fmt == 12:
            groups, = struct.unpack(">I", self.data[at + 12:at + 16])
            for g in range(groups):
                start, end, glyph = struct.unpack(">III", self.data[at + 16 + 12 * g:at + 28 + 12 * g])
                for cp in range(start, end + 1):
                    mapping[cp] = glyph + cp - start
            return mapping
        segments = self._u16(at + 6) // 2
        ends, starts = at + 14, at + 16 + 2 * segments
        deltas, ranges = starts + 2 * segments, starts + 4 * segments
        for s in range(segments):
            end, start = self._u16(ends + 2 * s), self._u16(starts + 2 * s)
            delta, range_offset = struct.unpack(">h", self.data[deltas + 2 * s:deltas + 2 * s + 2])[0], \
                self._u16(ranges + 2 * s)
            for cp in range(start, min(end, 0xFFFE) + 1):
                if range_offset == 0:
                    glyph = (cp + delta) & 0xFFFF
                else:
                    glyph = self._u16(ranges + 2 * s + range_offset + 2 * (cp - start))
                    glyph = (glyph + delta) & 0xFFFF if glyph else 0
                if glyph:
                    mapping[cp] = glyph
        return mapping

    def glyph(self, cp):
        """The glyph of a character, or 0 when the font lacks it."""
        return self.cmap.get(cp, 0)

    def advance(self, glyph):
        index = min(glyph, self.metrics - 1)
        return self._u16(self.tables["hmtx"][0] + 4 * index)

    def _glyph_range(self, glyph):
        loca = self.tables["loca"][0]
        if self.long_loca:
            start, end = struct.unpack(">II", self.data[loca + 4 * glyph:loca + 4 * glyph + 8])
        else:
            start, end = (2 * v for v in struct.unpack(">HH", self.data[loca + 2 * glyph:loca + 2 * glyph + 4]))
        return self.tables["glyf"][0] + start, end - start

    def outline(self, glyph, depth=0):
        """Contours of (x, y, on_curve) points in font units, y up."""
        if glyph in self._outlines:
            return self._outlines[glyph]
        contours = []
        at, length = self._glyph_range(glyph) if glyph < self.glyphs else (0, 0)
        if length > 0:
            count, = struct.unpack(">h", self.data[at:at + 2])
            if count >= 0:
                contours = self._simple(at + 10, count)
            elif depth < 8:
                contours = self._composite(at + 10, depth)
        self._outlines[glyph] = contours
        return contours

    def _simple(self, at, count):
        ends = [self._u16(at + 2 * i) for i in range(count)]
        points = ends[-1] + 1 if ends else 0
        at += 2 * count
        at += 2 + self._u16(at)
        flags = []
        while len(flags) < points:
            flag = self.data[at]
            at += 1
            repeat = 0
            if flag & 8:
                repeat = self.data[at]
                at += 1
            flags.extend([flag] * (repeat + 1))
        coords = []
        for short, same in ((2, 16), (4, 32)):
            value, values = 0, []
            for flag in flags[:points]:
                if flag & short:
                    delta = self.data[at]
                    at += 1
                    value += delta if flag & same else -delta
                elif not flag & same:
                    value += struct.unpack(">h", self.data[at:at + 2])[0]
                    at += 2
                values.append(value)
            coords.append(values)
        contours, start = [], 0
        for end in ends:
            contours.append([(coords[0][i], coords[1][i], bool(flags[i] & 1)) for i in range(start, end + 1)])
            start = end + 1
        return contours

    def _composite(self, at, depth):
        contours = []
        while True:
            flags, glyph = struct.unpack(">HH", self.data[at:at + 4])
            at += 4
            if flags & 1:
                dx, dy = struct.unpack(">hh", self.data[at:at + 4])
                at += 4
            else:
                dx, dy = struct.unpack(">bb", self.data[at:at + 2])
                at += 2
            if not flags & 2:
                dx = dy = 0  # matched points: not used by the fonts the game ships
            a, b, c, d = 1.0, 0.0, 0.0, 1.0
            f2 = lambda k: struct.unpack(">h", self.data[at + 2 * k:at + 2 * k + 2])[0] / 16384.0
            if flags & 8:
                a = d = f2(0)
                at += 2
            elif flags & 0x40:
                a, d = f2(0), f2(1)
                at += 4
            elif flags & 0x80:
                a, b, c, d = f2(0), f2(1), f2(2), f2(3)
                at += 8
            for contour in self.outline(glyph, depth + 1):
                contours.append([(a * x + c * y + dx, b * x + d * y + dy, on) for x, y, on in contour])
            if not flags & 0x20:
                return contours


def _flatten(contour):
    """A closed polyline of a contour's on-curve points and its quadratic curves."""
    n = len(contour)
    if n == 0:
        return []
    start = next((i for i, p in enumerate(contour) if p[2]), None)
    if start is None:  # all off-curve: begin between the first two
        first = ((contour[0][0] + contour[1 % n][0]) / 2, (contour[0][1] + contour[1 % n][1]) / 2)
        order = contour
    else:
        first = contour[start][:2]
        order = contour[start + 1:] + contour[:start + 1]
    out = [first]
    control = None
    for x, y, on in order:
        if on:
            if control is None:
                out.append((x, y))
            else:
                out.extend(_curve(out[-1], control, (x, y)))
                control = None
        else:
            if control is not None:
                mid = ((control[0] + x) / 2, (control[1] + y) / 2)
                out.extend(_curve(out[-1], control, mid))
            control = (x, y)
    if control is not None:
        out.extend(_curve(out[-1], control, first))
    return out


def _curve(p0, p1, p2):
    pts = []
    for k in range(1, CURVE_STEPS + 1):
        t = k / CURVE_STEPS
        u = 1 - t
        pts.append((u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0], u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1]))
    return pts


class FontChain:
    """Fonts tried character by character, as the game's labels are drawn."""

    def __init__(self, files=FONT_FILES):
        self.fonts = [Font(path) for path in files]

    def pick(self, cp):
        """(font, glyph) of the first font that has the character; the first font's missing glyph otherwise."""
        for font in self.fonts:
            glyph = font.glyph(cp)
            if glyph:
                return font, glyph
        return self.fonts[0], 0

    def missing(self, text):
        return [ch for ch in text if not any(font.glyph(ord(ch)) for font in self.fonts)]

    def width(self, text, pixels):
        total = 0.0
        for ch in text:
            font, glyph = self.pick(ord(ch))
            total += font.advance(glyph) * pixels / font.units_per_em
        return total


def plain_lines(text):
    """The lines of a label's text without its markup ("<color=...>", "</color>", "<br>", "\\n")."""
    text = re.sub(r"</?color(=[^>]*)?>", "", text)
    return re.split(r"\n|\\n|<br>", text)


def wrap(chain, text, pixels, max_width):
    """Lines no wider than max_width: broken at spaces, or between letters where a word is too long
    (never before a mark that draws over the letter before it)."""
    out = []
    for paragraph in plain_lines(text):
        line = ""
        for word in re.split(r"(?<= )", paragraph):
            if chain.width(line + word, pixels) <= max_width or not line:
                line += word
            else:
                out.append(line.rstrip())
                line = word
            while chain.width(line.rstrip(), pixels) > max_width and len(line) > 1:
                cut = len(line) - 1
                while cut > 1 and (chain.width(line[:cut], pixels) > max_width or _is_mark(chain, line[cut])):
                    cut -= 1
                out.append(line[:cut])
                line = line[cut:]
        out.append(line.rstrip())
    return out


def _is_mark(chain, ch):
    font, glyph = chain.pick(ord(ch))
    return font.advance(glyph) == 0


def _breaks_anywhere(word):
    return any(unicodedata.east_asian_width(c) in "WF" or 0x0E00 <= ord(c) <= 0x0EFF or 0x1000 <= ord(c) <= 0x109F
               or 0x1780 <= ord(c) <= 0x17FF for c in word)


def fit(chain, text, pixels, max_width, max_height, line_spacing=1.2):
    """The largest size up to `pixels` (whole pixels) at which the wrapped text fits, and its lines:
    whole words first, a word broken between letters only where no size keeps them whole."""
    def fits(size, lines):
        return len(lines) * size * line_spacing <= max_height and \
            all(chain.width(line, size) <= max_width for line in lines)

    # Scripts written without spaces break between letters anyway.
    words = [w for paragraph in plain_lines(text) for w in paragraph.split() if not _breaks_anywhere(w)]
    for size in range(pixels, 8, -1):
        lines = wrap(chain, text, size, max_width)
        if all(chain.width(w, size) <= max_width for w in words) and fits(size, lines):
            return size, lines
    while True:
        lines = wrap(chain, text, pixels, max_width)
        if pixels <= 8 or fits(pixels, lines):
            return pixels, lines
        pixels -= 1


def coverage(chain, lines, pixels, width, height, box, line_spacing=1.2):
    """Anti-aliased ink of the lines centred in box (x, y, w, h; y down), as width*height floats."""
    bx, by, bw, bh = box
    line_height = pixels * line_spacing
    top = by + (bh - line_height * len(lines)) / 2
    edges = []
    for row, line in enumerate(lines):
        x = bx + (bw - chain.width(line, pixels)) / 2
        baseline = top + row * line_height + (line_height - pixels) / 2 + pixels * 0.8
        for ch in line:
            font, glyph = chain.pick(ord(ch))
            scale = pixels / font.units_per_em
            for contour in font.outline(glyph):
                pts = [(x + px * scale, baseline - py * scale) for px, py in _flatten(contour)]
                for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
                    if y0 != y1:
                        edges.append((x0, y0, x1, y1))
            x += font.advance(glyph) * scale
    return _fill(edges, width, height)


def _fill(edges, width, height):
    """Non-zero winding fill of closed edges, SUBSCANLINES samples per row, exact along each row."""
    cover = [0.0] * (width * height)
    rows = {}
    for edge in edges:
        y0, y1 = edge[1], edge[3]
        lo, hi = max(0, int(math.floor(min(y0, y1)))), min(height - 1, int(math.floor(max(y0, y1))))
        for y in range(lo, hi + 1):
            rows.setdefault(y, []).append(edge)
    weight = 1.0 / SUBSCANLINES
    for y in sorted(rows):
        acc = cover
        base = y * width
        for k in range(SUBSCANLINES):
            sy = y + (k + 0.5) / SUBSCANLINES
            crossings = []
            for x0, y0, x1, y1 in rows[y]:
                if (y0 <= sy < y1) or (y1 <= sy < y0):
                    crossings.append((x0 + (sy - y0) * (x1 - x0) / (y1 - y0), 1 if y1 > y0 else -1))
            crossings.sort()
            winding = 0
            for i, (x, direction) in enumerate(crossings):
                was = winding
                winding += direction
                if was == 0 and winding != 0:
                    start = x
                elif was != 0 and winding == 0:
                    _span(acc, base, width, start, x, weight)
    return cover


def _span(acc, base, width, xa, xb, weight):
    xa, xb = max(0.0, xa), min(float(width), xb)
    if xb <= xa:
        return
    ia, ib = int(xa), int(xb)
    if ia == ib:
        acc[base + ia] += (xb - xa) * weight
        return
    acc[base + ia] += (ia + 1 - xa) * weight
    for i in range(ia + 1, min(ib, width)):
        acc[base + i] += weight
    if ib < width:
        acc[base + ib] += (xb - ib) * weight
