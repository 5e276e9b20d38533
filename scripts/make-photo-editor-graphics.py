#!/usr/bin/env python3
"""Draws the photo editor's pictures into resources/Graphics: the twenty arrow
stamps (Sipka*.bmp, magenta is see-through) with their button pictures
(Sipka*s.bmp), the highlighter and fill button glyphs and the two cursors
(KRIZEK.png, KYBLIK.png). Run it again after changing a drawing."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'resources', 'Graphics')
MAGENTA = (255, 0, 255)


def write_bmp(path, w, h, px):
    row = (w * 3 + 3) & ~3
    data = bytearray()
    for y in range(h - 1, -1, -1):
        line = bytearray()
        for x in range(w):
            r, g, b = px[y * w + x][:3]
            line += bytes((b, g, r))
        line += b'\0' * (row - w * 3)
        data += line
    header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + data)


def write_png(path, w, h, px):
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            raw += bytes(px[y * w + x])
    def chunk(t, d):
        c = struct.pack('>I', len(d)) + t + d
        return c + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(png)


def inside(poly, x, y):
    c = False
    n = len(poly)
    for i in range(n):
        x1, y1 = poly[i]
        x2, y2 = poly[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
            c = not c
    return c


def arrow_polygon(size, angle, thick):
    """An arrow across the square pointing at `angle` degrees (0 = right,
    clockwise on screen)."""
    half = size / 2
    length = size * (0.62 if angle % 90 else 0.44)
    shaft = size * (0.09 if thick else 0.05)
    head_w = size * (0.22 if thick else 0.17)
    head_l = size * 0.3
    pts = [(-length, -shaft), (length - head_l, -shaft), (length - head_l, -head_w), (length, 0),
           (length - head_l, head_w), (length - head_l, shaft), (-length, shaft)]
    a = math.radians(angle)
    return [(half + x * math.cos(a) - y * math.sin(a), half + x * math.sin(a) + y * math.cos(a)) for x, y in pts]


def draw_arrow(size, angle, colour, thick):
    poly = arrow_polygon(size, angle, thick)
    outline = [(size / 2 + (x - size / 2) * 1.0, y) for x, y in poly]
    px = []
    for y in range(size):
        for x in range(size):
            if inside(poly, x + 0.5, y + 0.5):
                px.append(colour)
            else:
                # A dark edge around the arrow keeps it visible on any photo.
                near = any(inside(outline, x + 0.5 + dx, y + 0.5 + dy) for dx, dy in ((2, 0), (-2, 0), (0, 2), (0, -2)))
                px.append((0, 0, 0) if near else MAGENTA)
    return px


def scaled(px, size, to, background=(240, 240, 240)):
    out = []
    for y in range(to):
        for x in range(to):
            p = px[(y * size // to) * size + (x * size // to)]
            out.append(background if p == MAGENTA else p)
    return out


def stamps():
    # Corners: the arrow points into the named corner (L/R, B/T).
    corners = {'LB': 135, 'LT': 225, 'RT': 315, 'RB': 45}
    kinds = {'01': ((220, 0, 0), False), '02': ((220, 0, 0), True),
             '11': ((255, 220, 0), False), '12': ((255, 220, 0), True)}
    for kind, (colour, thick) in kinds.items():
        for corner, angle in corners.items():
            yield 'Sipka%s%s' % (kind, corner), angle, colour, thick
    # Straight arrows: right, down, left and up.
    for name, angle in (('Sipka03', 0), ('Sipka13', 90), ('Sipka23', 180), ('Sipka33', 270)):
        yield name, angle, (220, 0, 0), True


def glyph_cross(colour, size=20):
    px = []
    for y in range(size):
        for x in range(size):
            c = size // 2
            on = (abs(x - c) <= 1 and 2 <= y <= size - 3) or (abs(y - c) <= 1 and 2 <= x <= size - 3)
            frame = (abs(x - c) <= 2 and 1 <= y <= size - 2) or (abs(y - c) <= 2 and 1 <= x <= size - 2)
            px.append(colour if on else ((64, 64, 64) if frame else (240, 240, 240)))
    return px


def bucket_shape(x, y, size):
    """Inside of the bucket, its outline, the handle and the paint drip."""
    s = size / 20.0
    bx0, bx1, by0, by1 = 4 * s, 14 * s, 7 * s, 17 * s
    body = bx0 <= x <= bx1 and by0 <= y <= by1
    edge = body and (x < bx0 + 1.2 * s or x > bx1 - 1.2 * s or y > by1 - 1.2 * s or y < by0 + 1.2 * s)
    handle = abs(math.hypot(x - 9 * s, y - 7 * s) - 4 * s) < 0.8 * s and y < 7 * s
    drip = 15 * s <= x <= 17.5 * s and 9 * s <= y <= 16 * s
    return body, edge, handle, drip


def glyph_bucket(colour, size=20):
    px = []
    for y in range(size):
        for x in range(size):
            body, edge, handle, drip = bucket_shape(x + 0.5, y + 0.5, size)
            if edge or handle:
                px.append((64, 64, 64))
            elif body or drip:
                px.append(colour)
            else:
                px.append((240, 240, 240))
    return px


def cursor_cross():
    size = 32
    px = []
    for y in range(size):
        for x in range(size):
            c = 15
            line = (x == c and abs(y - c) <= 12) or (y == c and abs(x - c) <= 12)
            halo = (abs(x - c) <= 1 and abs(y - c) <= 13) or (abs(y - c) <= 1 and abs(x - c) <= 13)
            px.append((0, 0, 0, 255) if line else ((255, 255, 255, 255) if halo else (0, 0, 0, 0)))
    return px


def cursor_bucket():
    size = 32
    px = []
    for y in range(size):
        for x in range(size):
            body, edge, handle, drip = bucket_shape(x + 0.5, y + 0.5, size)
            if edge or handle:
                px.append((0, 0, 0, 255))
            elif body:
                px.append((255, 255, 255, 255))
            elif drip:
                px.append((0, 0, 0, 255))
            else:
                px.append((0, 0, 0, 0))
    return px


def main():
    os.makedirs(OUT, exist_ok=True)
    size = 96
    for name, angle, colour, thick in stamps():
        px = draw_arrow(size, angle, colour, thick)
        write_bmp(os.path.join(OUT, name + '.bmp'), size, size, px)
        write_bmp(os.path.join(OUT, name + 's.bmp'), 24, 24, scaled(px, size, 24))
    colours = {'GREEEN': (0, 255, 0), 'yellow': (255, 255, 0), 'red': (255, 0, 0), 'azur': (0, 255, 255),
               'black': (0, 0, 0)}
    for name, colour in colours.items():
        write_bmp(os.path.join(OUT, 'KRIZEK%s.bmp' % name), 20, 20, glyph_cross(colour))
        fill_name = 'green' if name == 'GREEEN' else name
        write_bmp(os.path.join(OUT, 'kyblik%s.bmp' % fill_name), 20, 20, glyph_bucket(colour))
    write_png(os.path.join(OUT, 'KRIZEK.png'), 32, 32, cursor_cross())
    write_png(os.path.join(OUT, 'KYBLIK.png'), 32, 32, cursor_bucket())


if __name__ == '__main__':
    main()
