#!/usr/bin/env python3
"""Draws every picture the program embeds and writes them to resources/pictures/.

Run from the project root:  python3 tools/make_pictures.py

It also writes resources/Pictures.rc and resources/PictureNames.h from the same table, so the
embedded names and files cannot drift apart. The output is committed; the build never runs this.
Only the standard library is used, and every run writes the same bytes.

Drawing model: a Canvas holds straight (not premultiplied) RGBA as floats. Shapes are plain
objects with a bounding box and a `contains(x, y)` test in pixel-edge coordinates (pixel (i, j)
covers i..i+1, j..j+1). `paint` samples each pixel 4x4 times, so edges are anti-aliased, and
composites the colour over what is there. Shapes combine with Union and Difference, so a glyph
made of several strokes is painted once and its overlaps never double up.
"""

import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RESOURCES = os.path.join(ROOT, "resources")
PICTURES = os.path.join(RESOURCES, "pictures")

SUPERSAMPLE = 4
WHITE = (255, 255, 255, 255)
BLACK = (0, 0, 0, 255)
TRANSPARENT = (0, 0, 0, 0)
APP_BLUE = (0, 136, 255, 255)


# ---------------------------------------------------------------------------------------------
# Canvas and painting

class Canvas:
    def __init__(self, width, height, fill=TRANSPARENT):
        self.width = width
        self.height = height
        self.px = [[float(c) for c in fill] for _ in range(width * height)]

    def blend(self, x, y, colour, coverage=1.0):
        """Composites `colour` over pixel (x, y) with its alpha scaled by `coverage`."""
        src_a = colour[3] / 255.0 * coverage
        if src_a <= 0.0:
            return
        p = self.px[y * self.width + x]
        dst_a = p[3] / 255.0
        out_a = src_a + dst_a * (1.0 - src_a)
        for i in range(3):
            p[i] = (colour[i] * src_a + p[i] * dst_a * (1.0 - src_a)) / out_a
        p[3] = out_a * 255.0

    def pixel(self, x, y):
        """The pixel as rounded 8-bit RGBA; fully transparent pixels read as (0, 0, 0, 0)."""
        p = self.px[y * self.width + x]
        a = int(round(p[3]))
        if a == 0:
            return TRANSPARENT
        return (int(round(p[0])), int(round(p[1])), int(round(p[2])), a)

    def rows(self):
        return [[self.pixel(x, y) for x in range(self.width)] for y in range(self.height)]


def fill_rect(canvas, x0, y0, x1, y1, colour):
    """Composites a pixel-aligned rectangle (x0..x1-1, y0..y1-1), no anti-aliasing needed."""
    for y in range(max(0, y0), min(canvas.height, y1)):
        for x in range(max(0, x0), min(canvas.width, x1)):
            canvas.blend(x, y, colour)


def paint(canvas, shape, colour):
    """Composites `shape` in `colour` (a tuple, or a function of the pixel giving one)."""
    x0, y0, x1, y1 = shape.bounds()
    xs = range(max(0, int(math.floor(x0))), min(canvas.width, int(math.ceil(x1))))
    ys = range(max(0, int(math.floor(y0))), min(canvas.height, int(math.ceil(y1))))
    offsets = [(i + 0.5) / SUPERSAMPLE for i in range(SUPERSAMPLE)]
    samples = SUPERSAMPLE * SUPERSAMPLE
    for y in ys:
        for x in xs:
            inside = 0
            for oy in offsets:
                for ox in offsets:
                    if shape.contains(x + ox, y + oy):
                        inside += 1
            if inside:
                c = colour(x, y) if callable(colour) else colour
                canvas.blend(x, y, c, inside / samples)


# ---------------------------------------------------------------------------------------------
# Shapes

class Rect:
    def __init__(self, x0, y0, x1, y1):
        self.box = (x0, y0, x1, y1)

    def bounds(self):
        return self.box

    def contains(self, x, y):
        x0, y0, x1, y1 = self.box
        return x0 <= x < x1 and y0 <= y < y1


class RoundRect:
    def __init__(self, x0, y0, x1, y1, radius):
        self.box = (x0, y0, x1, y1)
        self.r = radius

    def bounds(self):
        return self.box

    def contains(self, x, y):
        x0, y0, x1, y1 = self.box
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        r = self.r
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


class Ellipse:
    def __init__(self, cx, cy, rx, ry):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry

    def bounds(self):
        return (self.cx - self.rx, self.cy - self.ry, self.cx + self.rx, self.cy + self.ry)

    def contains(self, x, y):
        dx = (x - self.cx) / self.rx
        dy = (y - self.cy) / self.ry
        return dx * dx + dy * dy <= 1.0


def Disc(cx, cy, r):
    return Ellipse(cx, cy, r, r)


class Line:
    """A straight stroke of the given width with round ends."""

    def __init__(self, x0, y0, x1, y1, width):
        self.a = (x0, y0)
        self.b = (x1, y1)
        self.half = width / 2.0

    def bounds(self):
        h = self.half
        return (min(self.a[0], self.b[0]) - h, min(self.a[1], self.b[1]) - h,
                max(self.a[0], self.b[0]) + h, max(self.a[1], self.b[1]) + h)

    def contains(self, x, y):
        ax, ay = self.a
        dx, dy = self.b[0] - ax, self.b[1] - ay
        length2 = dx * dx + dy * dy
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        px, py = ax + t * dx - x, ay + t * dy - y
        return px * px + py * py <= self.half * self.half


class Arc:
    """A stroke along a circle from angle a0 to a1 (radians, y pointing down), round ends."""

    def __init__(self, cx, cy, r, a0, a1, width):
        self.cx, self.cy, self.r = cx, cy, r
        self.a0, self.a1 = a0, a1
        self.half = width / 2.0
        self.ends = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in (a0, a1)]

    def bounds(self):
        e = self.r + self.half
        return (self.cx - e, self.cy - e, self.cx + e, self.cy + e)

    def contains(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        angle = math.atan2(dy, dx)
        while angle < self.a0:
            angle += 2 * math.pi
        if angle <= self.a1:
            return abs(math.hypot(dx, dy) - self.r) <= self.half
        return any((x - ex) ** 2 + (y - ey) ** 2 <= self.half ** 2 for ex, ey in self.ends)


class Polygon:
    def __init__(self, points):
        self.points = list(points)

    def bounds(self):
        xs = [p[0] for p in self.points]
        ys = [p[1] for p in self.points]
        return (min(xs), min(ys), max(xs), max(ys))

    def contains(self, x, y):
        inside = False
        pts = self.points
        j = len(pts) - 1
        for i in range(len(pts)):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            j = i
        return inside


class Union:
    def __init__(self, *shapes):
        self.shapes = shapes

    def bounds(self):
        boxes = [s.bounds() for s in self.shapes]
        return (min(b[0] for b in boxes), min(b[1] for b in boxes),
                max(b[2] for b in boxes), max(b[3] for b in boxes))

    def contains(self, x, y):
        return any(s.contains(x, y) for s in self.shapes)


class Difference:
    def __init__(self, shape, *holes):
        self.shape = shape
        self.holes = holes

    def bounds(self):
        return self.shape.bounds()

    def contains(self, x, y):
        return self.shape.contains(x, y) and not any(h.contains(x, y) for h in self.holes)


def Ring(cx, cy, r, width):
    """A circle outline whose stroke is centred on radius r."""
    return Difference(Disc(cx, cy, r + width / 2.0), Disc(cx, cy, r - width / 2.0))


def Polyline(points, width):
    return Union(*[Line(a[0], a[1], b[0], b[1], width) for a, b in zip(points, points[1:])])


def inset_polygon(points, d):
    """The polygon moved inward by d (points clockwise on screen, y down): each edge shifts
    along its inner normal, and neighbouring edges meet again in a mitre."""
    n = len(points)
    lines = []
    for i in range(n):
        (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
        length = math.hypot(x1 - x0, y1 - y0)
        nx, ny = -(y1 - y0) / length, (x1 - x0) / length  # inner normal of a clockwise polygon
        lines.append(((x0 + nx * d, y0 + ny * d), (x1 - x0, y1 - y0)))
    result = []
    for i in range(n):
        (p, r), (q, s) = lines[i - 1], lines[i]
        cross = r[0] * s[1] - r[1] * s[0]
        t = ((q[0] - p[0]) * s[1] - (q[1] - p[1]) * s[0]) / cross
        result.append((p[0] + t * r[0], p[1] + t * r[1]))
    return result


def lerp_colour(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


# ---------------------------------------------------------------------------------------------
# File formats

def png_chunk(tag, data):
    body = tag + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_file(width, height, colour_type, scanlines, extra_chunks=b""):
    """A PNG of 8-bit samples; each scanline gets filter type 0 (none)."""
    raw = b"".join(b"\x00" + line for line in scanlines)
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + extra_chunks
            + png_chunk(b"IDAT", zlib.compress(raw, 9)) + png_chunk(b"IEND", b""))


def encode_png_rgba(canvas):
    lines = [bytes(c for p in row for c in p) for row in canvas.rows()]
    return png_file(canvas.width, canvas.height, 6, lines)


def encode_png_palette(canvas):
    """An 8-bit palette PNG; the palette holds exactly the picture's colours and a tRNS chunk
    gives each entry's alpha. Pictures drawn with 4x4 coverage stay far below 256 colours."""
    rows = canvas.rows()
    colours = sorted({p for row in rows for p in row}, key=lambda c: (c[3], c))
    if len(colours) > 256:
        raise ValueError("picture has %d colours, a palette holds 256" % len(colours))
    index = {c: i for i, c in enumerate(colours)}
    plte = png_chunk(b"PLTE", bytes(v for c in colours for v in c[:3]))
    trns = png_chunk(b"tRNS", bytes(c[3] for c in colours))
    lines = [bytes(index[p] for p in row) for row in rows]
    return png_file(canvas.width, canvas.height, 3, lines, plte + trns)


def lzw_encode(indices, min_code_size):
    """GIF's variable-width LZW, least significant bit first."""
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    bit_buffer = 0
    bit_count = 0

    def emit(code, width):
        nonlocal bit_buffer, bit_count
        bit_buffer |= code << bit_count
        bit_count += width
        while bit_count >= 8:
            out.append(bit_buffer & 0xFF)
            bit_buffer >>= 8
            bit_count -= 8

    def reset():
        return {}, end + 1, min_code_size + 1

    table, next_code, width = reset()
    emit(clear, width)
    prefix = indices[0]
    for k in indices[1:]:
        key = (prefix, k)
        if key in table:
            prefix = table[key]
            continue
        emit(prefix, width)
        table[key] = next_code
        next_code += 1
        # The decoder builds its table one code behind; it widens once its next free code
        # reaches 1 << width, which is when ours passes it.
        if next_code > (1 << width) and width < 12:
            width += 1
        if next_code == 4096:
            emit(clear, width)
            table, next_code, width = reset()
        prefix = k
    emit(prefix, width)
    emit(end, width)
    if bit_count:
        out.append(bit_buffer & 0xFF)
    return bytes(out)


def gif_sub_blocks(data):
    blocks = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        blocks.append(len(chunk))
        blocks += chunk
    blocks.append(0)
    return bytes(blocks)


def reduce_colours(frames, limit):
    """Rounds colour channels ever more coarsely until the frames hold at most `limit` colours."""
    step = 1
    while True:
        mapped = [[tuple(min(255, (c // step) * step + step // 2) if step > 1 else c for c in p)
                   if p is not None else None for p in frame] for frame in frames]
        colours = sorted({p for frame in mapped for p in frame if p is not None})
        if len(colours) <= limit:
            return mapped, colours
        step *= 2


def encode_gif(canvases, delays, matte):
    """An endlessly looping animated GIF89a. Pixels with alpha are composited over `matte`;
    fully transparent ones use the transparent index, and each frame is cleared to the ground
    before the next (disposal 2), so every frame shows exactly its own drawing."""
    width, height = canvases[0].width, canvases[0].height
    frames = []
    for canvas in canvases:
        frame = []
        for row in canvas.rows():
            for p in row:
                if p[3] == 0:
                    frame.append(None)
                else:
                    a = p[3] / 255.0
                    frame.append(tuple(int(round(p[i] * a + matte[i] * (1 - a))) for i in range(3)))
        frames.append(frame)
    frames, colours = reduce_colours(frames, 255)
    transparent_index = len(colours)
    index = {c: i for i, c in enumerate(colours)}
    table = b"".join(bytes(c) for c in colours) + bytes(3 * (256 - len(colours)))

    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", width, height, 0xF7, transparent_index, 0)
    out += table
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01" + struct.pack("<H", 0) + b"\x00"  # 0 = loop forever
    for frame, delay in zip(frames, delays):
        packed = (2 << 2) | 1  # disposal 2 (restore to ground), transparent index present
        out += b"\x21\xF9\x04" + struct.pack("<BHB", packed, delay, transparent_index) + b"\x00"
        out += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0)
        pixels = [transparent_index if p is None else index[p] for p in frame]
        out += b"\x08" + gif_sub_blocks(lzw_encode(pixels, 8))
    out += b"\x3B"
    return bytes(out)


def encode_cursor(canvas, hotspot):
    """A .cur file: one 32x32 image, 32 bits per pixel with alpha, and its AND mask."""
    size = canvas.width
    assert canvas.width == canvas.height == 32
    rows = canvas.rows()
    xor = bytearray()
    mask = bytearray()
    for row in reversed(rows):  # bitmaps are stored bottom-up
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
        bits = 0
        for x, p in enumerate(row):
            if p[3] == 0:
                bits |= 1 << (31 - x)
        mask += struct.pack(">I", bits)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    image = info + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, hotspot[0], hotspot[1], len(image), 22)
    return directory + entry + image


# ---------------------------------------------------------------------------------------------
# The tip window

TIP_PANEL = (9, 9, 509, 219)   # 500 x 210
TIP_PANEL_RADIUS = 4
TIP_LINE_Y = 177
TIP_BAR_TOP = 178
TIP_LINE_GREY = (239, 239, 239, 255)
TIP_BAR_GREY = (251, 251, 251, 255)
TIP_BUTTON_HOT_GREY = (227, 227, 227, 255)


def rounded_rect_distance(x, y, box, r):
    """Distance from (x, y) to a rounded rectangle, 0 inside."""
    x0, y0, x1, y1 = box
    qx = max(x0 + r - x, 0.0, x - (x1 - r))
    qy = max(y0 + r - y, 0.0, y - (y1 - r))
    return max(0.0, math.hypot(qx, qy) - r)


def tip_skin():
    canvas = Canvas(520, 230)
    for y in range(canvas.height):
        for x in range(canvas.width):
            d = rounded_rect_distance(x + 0.5, y + 0.5, TIP_PANEL, TIP_PANEL_RADIUS)
            if 0.0 < d <= 9.5:
                alpha = 1 + 34 * ((9.5 - d) / 9.0) ** 2
                canvas.blend(x, y, (0, 0, 0, alpha))

    def panel_colour(x, y):
        if y < TIP_LINE_Y:
            return WHITE
        return TIP_LINE_GREY if y == TIP_LINE_Y else TIP_BAR_GREY

    paint(canvas, RoundRect(*TIP_PANEL, TIP_PANEL_RADIUS), panel_colour)
    return canvas


def tip_button(width, left_in_panel, colour):
    """A flat button that fills its part of the grey bar and follows the panel's rounded lower
    corners, so a darker state does not poke out of the panel."""
    canvas = Canvas(width, 41)
    panel_width = TIP_PANEL[2] - TIP_PANEL[0]
    panel = RoundRect(-left_in_panel, -200, panel_width - left_in_panel, 41, TIP_PANEL_RADIUS)
    paint(canvas, panel, colour)
    return canvas


def tip_close(colour):
    canvas = Canvas(16, 16)
    paint(canvas, Union(Line(4, 4, 12, 12, 1.6), Line(12, 4, 4, 12, 1.6)), colour)
    return canvas


TIP_ICON_COLOURS = [(0, 136, 255, 255), (40, 184, 80, 255), (234, 72, 64, 255)]


def tip_icon_info():
    return Union(Disc(19, 11.5, 2.6), Line(19, 17.5, 19, 28, 4.2))


def tip_icon_check():
    return Polyline([(11, 19.5), (16.5, 25), (27, 13.5)], 3.8)


def tip_icon_warning():
    return Union(Line(19, 10, 19, 21.5, 4.2), Disc(19, 27.5, 2.6))


def tip_icon(number):
    canvas = Canvas(38, 38)
    paint(canvas, Disc(19, 19, 18.5), TIP_ICON_COLOURS[number])
    glyph = [tip_icon_info, tip_icon_check, tip_icon_warning][number]()
    paint(canvas, glyph, WHITE)
    return canvas


# ---------------------------------------------------------------------------------------------
# The main window: skin, side panel and side bar

def main_skin():
    canvas = Canvas(820, 520)
    body = (10, 10, 810, 510)
    for y in range(canvas.height):
        for x in range(canvas.width):
            dx = max(body[0] - (x + 0.5), 0.0, (x + 0.5) - body[2])
            dy = max(body[1] - (y + 0.5), 0.0, (y + 0.5) - body[3])
            if dx == 0.0 and dy == 0.0:
                canvas.blend(x, y, WHITE)
                continue
            # 0.5 next to the body, 9.5 at the outer edge; the corners fade along a curve
            # and never below the outer edge's alpha of 1.
            d = min(math.hypot(dx, dy), 9.5)
            canvas.blend(x, y, (0, 0, 0, 1 + 25 * ((9.5 - d) / 9.0) ** 2))
    return canvas


SIDE_TOP = (47, 151, 234, 255)
SIDE_BOTTOM = (46, 184, 213, 255)
SIDE_GRADIENT_END = 380


def side_panel():
    canvas = Canvas(200, 500)
    for y in range(canvas.height):
        colour = lerp_colour(SIDE_TOP, SIDE_BOTTOM, min(y, SIDE_GRADIENT_END) / SIDE_GRADIENT_END)
        fill_rect(canvas, 0, y, canvas.width, y + 1, colour)
    return canvas


# The side buttons' icons: white line art 18 pixels wide, x 16 to 33, centred on y 21.
ICON_STROKE = 2.0


def icon_menu():
    return Union(*[Rect(16, y, 34, y + 2) for y in (14, 20, 26)])


def icon_house():
    roof = Polyline([(17, 21), (25, 13), (33, 21)], ICON_STROKE)
    walls = Difference(Rect(19, 18, 31, 30), Rect(21, 18, 29, 28), Polygon([(19, 18), (31, 18), (25, 12)]))
    door = Rect(23.5, 23, 26.5, 30)
    return Union(roof, walls, door)


def icon_bubble():
    outline = Difference(RoundRect(16, 12, 34, 27, 3), RoundRect(18, 14, 32, 25, 1.5))
    tail = Polygon([(19, 26), (24.5, 26), (19, 30)])
    lines = [Rect(20, 16, 30, 17), Rect(20, 19, 30, 20), Rect(20, 22, 26, 23)]
    return Union(outline, tail, *lines)


def icon_gear():
    cx, cy = 25, 21
    teeth = []
    for i in range(8):
        a = i * math.pi / 4
        ux, uy = math.cos(a), math.sin(a)
        vx, vy = -uy, ux
        half = 1.6
        teeth.append(Polygon([(cx + ux * r + vx * s, cy + uy * r + vy * s)
                              for r, s in ((5.5, -half), (9, -half), (9, half), (5.5, half))]))
    return Difference(Union(Disc(cx, cy, 6.6), *teeth), Disc(cx, cy, 2.6))


def icon_info():
    return Union(Ring(25, 21, 8.1, 1.8), Rect(24, 16, 26, 18), Rect(24, 19, 26, 26))


SIDE_ICONS = [icon_menu, icon_house, icon_bubble, icon_gear, icon_info]
SIDE_LABELS = ["MENU", "HOME", "LIST", "ADD", "ABOUT"]

# A 5 x 7 pixel font for the side buttons' labels (the labels are never shown on screen,
# but the pictures carry them so that a wider side panel would show sensible text).
PIXEL_FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
}


def pixel_text(canvas, text, left, top, scale, colour):
    for n, letter in enumerate(text):
        for row, bits in enumerate(PIXEL_FONT[letter]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    x = left + (n * 6 + col) * scale
                    y = top + row * scale
                    fill_rect(canvas, x, y, x + scale, y + scale, colour)


def side_button(number, hot):
    canvas = Canvas(150, 42)
    if hot:
        fill_rect(canvas, 0, 0, 150, 42, (255, 255, 255, 51))
    paint(canvas, SIDE_ICONS[number](), WHITE)
    pixel_text(canvas, SIDE_LABELS[number], 50, 14, 2, WHITE)
    return canvas


def page_marker():
    canvas = Canvas(10, 42)
    paint(canvas, Polygon([(10, 12), (10, 30), (1, 21)]), WHITE)
    return canvas


def red_dot():
    canvas = Canvas(4, 4)
    paint(canvas, Disc(2, 2, 2.05), (222, 68, 68, 255))
    return canvas


# ---------------------------------------------------------------------------------------------
# Window buttons, lines, backgrounds, page pieces

WINDOW_BUTTON_COLOURS = {
    "MIN": ((40, 201, 64, 255), (94, 215, 112, 255)),
    "MAX": ((255, 191, 47, 255), (255, 207, 99, 255)),
    "CLOSE": ((251, 86, 48, 255), (252, 128, 100, 255)),
}


def window_button(colour):
    canvas = Canvas(16, 16)
    paint(canvas, Disc(8, 8, 7.5), colour)
    return canvas


def title_line():
    canvas = Canvas(500, 2)
    fill_rect(canvas, 0, 0, 500, 1, (248, 248, 248, 255))
    fill_rect(canvas, 0, 1, 500, 2, (235, 235, 235, 255))
    return canvas


def page_background():
    return Canvas(750, 457, (252, 252, 252, 255))


def page_title_bar():
    canvas = Canvas(81, 4)
    paint(canvas, RoundRect(0, 0, 81, 4, 2), APP_BLUE)
    return canvas


def entry_button(colour):
    canvas = Canvas(112, 36)
    paint(canvas, RoundRect(0, 0, 112, 36, 5), colour)
    return canvas


# ---------------------------------------------------------------------------------------------
# The start page's creature: a round blue fellow hopping and blinking

SPRITE_DELAYS = [5, 8, 8, 8, 8, 8, 8]       # hundredths of a second
SPRITE_MATTE = (252, 252, 252)              # the page background its edges are blended onto
# Per frame: height above the ground, horizontal and vertical stretch, eyes shut.
SPRITE_POSES = [
    (0, 1.10, 0.90, False),
    (5, 0.95, 1.06, False),
    (11, 1.0, 1.0, False),
    (14, 1.0, 1.0, True),
    (11, 1.0, 1.0, False),
    (5, 0.96, 1.05, False),
    (1, 1.04, 0.96, False),
]

CREATURE_BODY = (72, 160, 240, 255)
CREATURE_BELLY = (222, 240, 255, 255)
CREATURE_DARK = (40, 52, 74, 255)
CREATURE_CHEEK = (250, 164, 196, 255)


def sprite_frame(height, sx, sy, blink):
    canvas = Canvas(120, 120)
    ground = 110
    shadow_scale = 1.0 - height / 30.0
    paint(canvas, Ellipse(60, ground + 1, 30 * shadow_scale, 4.5 * shadow_scale), (0, 0, 0, 40))

    r = 34.0
    cx = 60.0
    bottom = ground - height
    cy = bottom - r * sy

    def at(dx, dy):
        """A point of the creature given relative to its centre, squashed with the body."""
        return cx + dx * sx, cy + dy * sy

    # Ears, then feet, then body in front of them.
    for side in (-1, 1):
        ear = [at(side * 8, -30), at(side * 29, -44), at(side * 30, -14)]
        paint(canvas, Polygon(ear), CREATURE_BODY)
        inner = [at(side * 14, -29), at(side * 26, -38), at(side * 26, -22)]
        paint(canvas, Polygon(inner), CREATURE_CHEEK)
        fx, fy = at(side * 15, r - 3)
        paint(canvas, Ellipse(fx, fy, 10 * sx, 6), CREATURE_DARK)
    paint(canvas, Ellipse(cx, cy, r * sx, r * sy), CREATURE_BODY)
    bx, by = at(0, 14)
    paint(canvas, Ellipse(bx, by, 20 * sx, 16 * sy), CREATURE_BELLY)

    for side in (-1, 1):
        ex, ey = at(side * 12, -6)
        if blink:
            paint(canvas, Arc(ex, ey - 3, 5, math.pi * 0.15, math.pi * 0.85, 2.4), CREATURE_DARK)
        else:
            paint(canvas, Ellipse(ex, ey, 6 * sx, 7.5 * sy), WHITE)
            paint(canvas, Ellipse(ex + side * 0.5, ey + 1.5, 3.6 * sx, 4.6 * sy), CREATURE_DARK)
            paint(canvas, Disc(ex + side * 0.5 + 1.3, ey - 0.6, 1.3), WHITE)
        chx, chy = at(side * 22, 6)
        paint(canvas, Ellipse(chx, chy, 5 * sx, 3 * sy), CREATURE_CHEEK)
    mx, my = at(0, 2)
    paint(canvas, Arc(mx, my, 5, math.pi * 0.2, math.pi * 0.8, 2.2), CREATURE_DARK)
    return canvas


def sprite_gif():
    frames = [sprite_frame(*pose) for pose in SPRITE_POSES]
    return encode_gif(frames, SPRITE_DELAYS, SPRITE_MATTE)


# ---------------------------------------------------------------------------------------------
# The about page's figure: a person standing and waving

SKIN = (250, 214, 186, 255)
HAIR = (70, 48, 40, 255)
SHIRT = APP_BLUE
TROUSERS = (52, 62, 84, 255)
SHOES = (36, 36, 44, 255)
FACE_DARK = (60, 44, 40, 255)


def about_figure():
    canvas = Canvas(300, 400)
    paint(canvas, Ellipse(150, 384, 70, 9), (0, 0, 0, 36))

    # Trousers and shoes.
    hips = RoundRect(112, 240, 188, 290, 8)
    legs = Union(Line(132, 270, 130, 362, 34), Line(168, 270, 170, 362, 34))
    paint(canvas, Union(hips, legs), TROUSERS)
    paint(canvas, Union(Ellipse(122, 374, 24, 11), Ellipse(178, 374, 24, 11)), SHOES)

    # Arms behind the shirt: the left hangs down, the right waves.
    paint(canvas, Union(Line(104, 146, 86, 250, 24), Line(196, 146, 232, 112, 24),
                        Line(232, 112, 244, 56, 22)), SHIRT)
    paint(canvas, Union(Disc(85, 262, 13), Disc(246, 46, 13)), SKIN)

    # Neck, shirt, collar, belt.
    paint(canvas, Rect(139, 112, 161, 138), SKIN)
    shirt = Union(RoundRect(96, 130, 204, 200, 24), Polygon([(96, 154), (204, 154), (190, 252), (110, 252)]))
    paint(canvas, shirt, SHIRT)
    paint(canvas, Polygon([(136, 130), (164, 130), (150, 152)]), SKIN)
    paint(canvas, Polyline([(132, 130), (150, 154), (168, 130)], 5), WHITE)
    paint(canvas, Rect(110, 244, 190, 254), (40, 46, 60, 255))

    # Head: hair behind, face, hair fringe, eyes, smile, cheeks, ears.
    paint(canvas, Ellipse(150, 74, 44, 46), HAIR)
    paint(canvas, Union(Disc(108, 84, 8), Disc(192, 84, 8)), SKIN)
    paint(canvas, Ellipse(150, 84, 38, 40), SKIN)
    fringe = Difference(Ellipse(150, 66, 42, 36), Ellipse(160, 100, 52, 42))
    paint(canvas, fringe, HAIR)
    paint(canvas, Union(Ellipse(135, 84, 4, 5.5), Ellipse(165, 84, 4, 5.5)), FACE_DARK)
    paint(canvas, Arc(150, 92, 13, math.pi * 0.22, math.pi * 0.78, 3.4), FACE_DARK)
    paint(canvas, Union(Ellipse(124, 100, 7, 4), Ellipse(176, 100, 7, 4)), (255, 150, 150, 110))
    return canvas


# ---------------------------------------------------------------------------------------------
# The mouse cursor: an arrow whose tip is the hotspot

CURSOR_HOTSPOT = (9, 5)


def cursor_arrow():
    tx, ty = CURSOR_HOTSPOT
    # Clockwise on screen, starting at the tip; the tip sits on the hotspot pixel's top-left
    # corner, so no pixel left of or above the hotspot is touched.
    outline = [(tx, ty), (tx + 12.5, ty + 12.5), (tx + 8.4, ty + 12.5), (tx + 11.4, ty + 19.2),
               (tx + 7.4, ty + 21.0), (tx + 4.4, ty + 14.3), (tx, ty + 18)]
    canvas = Canvas(32, 32)
    paint(canvas, Polygon(outline), BLACK)
    paint(canvas, Polygon(inset_polygon(outline, 1.2)), WHITE)
    return encode_cursor(canvas, CURSOR_HOTSPOT)


# ---------------------------------------------------------------------------------------------
# The table of pictures, and the files written from it

def png(draw, *args, palette=False):
    return lambda: (encode_png_palette if palette else encode_png_rgba)(draw(*args))


PICTURES_TABLE = [("TIP_SKIN", ".png", png(tip_skin))]
# The buttons stand 0, 249 and 0 pixels into the tip's panel (the pair overlaps by two pixels).
for letter, width, left in (("A", 251, 0), ("B", 251, 249), ("C", 500, 0)):
    PICTURES_TABLE += [
        ("TIP_BUTTON_%s_NORMAL" % letter, ".png", png(tip_button, width, left, TIP_BAR_GREY)),
        ("TIP_BUTTON_%s_HOT" % letter, ".png", png(tip_button, width, left, TIP_BUTTON_HOT_GREY)),
    ]
PICTURES_TABLE += [
    ("TIP_CLOSE_NORMAL", ".png", png(tip_close, (160, 160, 160, 255))),
    ("TIP_CLOSE_HOT", ".png", png(tip_close, (96, 96, 96, 255))),
]
PICTURES_TABLE += [("TIP_ICON_%d" % n, ".png", png(tip_icon, n, palette=True)) for n in range(3)]
PICTURES_TABLE += [("MAIN_SKIN", ".png", png(main_skin)), ("SIDE_PANEL", ".png", png(side_panel))]
for n in range(5):
    PICTURES_TABLE += [
        ("SIDE_BUTTON_%d_NORMAL" % n, ".png", png(side_button, n, False)),
        ("SIDE_BUTTON_%d_HOT" % n, ".png", png(side_button, n, True)),
    ]
PICTURES_TABLE += [("PAGE_MARKER", ".png", png(page_marker)), ("RED_DOT", ".png", png(red_dot))]
for kind in ("MIN", "MAX", "CLOSE"):
    normal, hot = WINDOW_BUTTON_COLOURS[kind]
    PICTURES_TABLE += [
        ("WINDOW_%s_NORMAL" % kind, ".png", png(window_button, normal)),
        ("WINDOW_%s_HOT" % kind, ".png", png(window_button, hot)),
    ]
PICTURES_TABLE += [
    ("TITLE_LINE", ".png", png(title_line)),
    ("PAGE_BACKGROUND", ".png", png(page_background)),
    ("PAGE_TITLE_BAR", ".png", png(page_title_bar)),
    ("ENTRY_BUTTON_NORMAL", ".png", png(entry_button, APP_BLUE)),
    ("ENTRY_BUTTON_HOT", ".png", png(entry_button, (64, 164, 255, 255))),
    ("SPRITE_GIF", ".gif", sprite_gif),
    ("ABOUT_FIGURE", ".png", png(about_figure)),
    ("CURSOR", ".cur", cursor_arrow),
]


def constant_name(resource):
    """TIP_BUTTON_A_NORMAL -> kTipButtonANormal."""
    return "k" + "".join(part.capitalize() for part in resource.split("_"))


def write_if_changed(path, data):
    if isinstance(data, str):
        data = data.encode("ascii")
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    with open(path, "wb") as f:
        f.write(data)


def rc_text():
    lines = ["// Written by tools/make_pictures.py; edit the table there, not this file.",
             "// Pictures travel as raw bytes: the program decodes them with GDI+.",
             "// Names are written in lower case because CURSOR in capitals is a keyword here (and a",
             "// quoted name would run into the string before it); the resource compiler stores",
             "// every name in capitals, so the program finds them as TIP_SKIN, ..., CURSOR."]
    width = max(len(name) for name, _, _ in PICTURES_TABLE)
    for name, ext, _ in PICTURES_TABLE:
        lines.append('%s RCDATA "pictures/%s%s"' % (name.lower().ljust(width), name.lower(), ext))
    return "\n".join(lines) + "\n"


def header_text():
    lines = ["// Written by tools/make_pictures.py; edit the table there, not this file.",
             "// Names of the embedded pictures (RCDATA resources): PNG unless the name says",
             "// otherwise, SPRITE_GIF an animated GIF, CURSOR the bytes of a .cur file.",
             "#pragma once", "", "namespace resources {", ""]
    for name, _, _ in PICTURES_TABLE:
        lines.append('inline constexpr const char* %s = "%s";' % (constant_name(name), name))
    lines += ["",
              "// Indexed by the tip's icon number.",
              "inline constexpr const char* kTipIcons[] = {kTipIcon0, kTipIcon1, kTipIcon2};",
              "// Indexed by the side button's number, 0 to 4.",
              "inline constexpr const char* kSideButtonsNormal[] = {",
              "    kSideButton0Normal, kSideButton1Normal, kSideButton2Normal, kSideButton3Normal,",
              "    kSideButton4Normal};",
              "inline constexpr const char* kSideButtonsHot[] = {",
              "    kSideButton0Hot, kSideButton1Hot, kSideButton2Hot, kSideButton3Hot, kSideButton4Hot};",
              "", "}  // namespace resources"]
    return "\n".join(lines) + "\n"


def main():
    os.makedirs(PICTURES, exist_ok=True)
    for name, ext, make in PICTURES_TABLE:
        write_if_changed(os.path.join(PICTURES, name.lower() + ext), make())
    write_if_changed(os.path.join(RESOURCES, "Pictures.rc"), rc_text())
    write_if_changed(os.path.join(RESOURCES, "PictureNames.h"), header_text())
    print("wrote %d pictures to %s" % (len(PICTURES_TABLE), os.path.relpath(PICTURES, ROOT)))


if __name__ == "__main__":
    main()
