#!/usr/bin/env python3
"""Draws the calculator's pictures of the solids (line drawings with the
names of their dimensions) as monochrome BMP files into this folder.
Run it again after changing a drawing: python3 draw_solids.py"""
import math
import os
import struct

W, H = 240, 180

# A 5x7 font of the few characters the dimension names use.
FONT = {
    'a': ["     ", "     ", " ### ", "    #", " ####", "#   #", " ####"],
    'b': ["#    ", "#    ", "# ## ", "##  #", "#   #", "#   #", "#### "],
    'c': ["     ", "     ", " ### ", "#    ", "#    ", "#   #", " ### "],
    'd': ["    #", "    #", " ## #", "#  ##", "#   #", "#   #", " ####"],
    'h': ["#    ", "#    ", "# ## ", "##  #", "#   #", "#   #", "#   #"],
    'l': [" ##  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "],
    'r': ["     ", "     ", "# ## ", "##  #", "#    ", "#    ", "#    "],
    'v': ["     ", "     ", "#   #", "#   #", "#   #", " # # ", "  #  "],
    'x': ["     ", "     ", "#   #", " # # ", "  #  ", " # # ", "#   #"],
    'y': ["     ", "     ", "#   #", "#   #", " ####", "    #", " ### "],
    '1': ["  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "],
    '2': [" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"],
    'A': ["     ", "     ", " ## #", "#  # ", "#  # ", "#  # ", " ## #"],   # alfa
    'B': [" ##  ", "#  # ", "# #  ", "#  # ", "#  # ", "###  ", "#    "],   # beta
    'R': ["   # ", "  #  ", " ### ", "#   #", "#   #", "#### ", "#    "],   # Ró
}


class Canvas:
    def __init__(self):
        self.px = [[0] * W for _ in range(H)]

    def dot(self, x, y):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = 1

    def line(self, p, q, dashed=False):
        (x0, y0), (x1, y1) = p, q
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            if dashed and (i // 4) % 2:
                continue
            t = i / n
            self.dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)

    def ellipse(self, cx, cy, rx, ry, start=0.0, end=360.0, dashed=False):
        steps = int(max(rx, ry) * 4) + 8
        prev = None
        for i in range(steps + 1):
            a = math.radians(start + (end - start) * i / steps)
            p = (cx + rx * math.cos(a), cy - ry * math.sin(a))
            if prev and not (dashed and i % 4 >= 2):
                self.line(prev, p)
            prev = p

    def text(self, x, y, s):
        for ch in s:
            glyph = FONT[ch]
            for gy, row in enumerate(glyph):
                for gx, c in enumerate(row):
                    if c == '#':
                        self.dot(x + gx, y + gy)
            x += 6

    def save(self, path):
        row_bytes = ((W + 31) // 32) * 4
        data = bytearray()
        for y in range(H - 1, -1, -1):
            row = bytearray(row_bytes)
            for x in range(W):
                if not self.px[y][x]:          # white is palette entry 1
                    row[x // 8] |= 0x80 >> (x % 8)
            data += row
        header = struct.pack('<2sIHHI', b'BM', 62 + len(data), 0, 0, 62)
        info = struct.pack('<IiiHHIIiiII', 40, W, H, 1, 1, 0, len(data), 2835, 2835, 2, 2)
        palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
        with open(path, 'wb') as f:
            f.write(header + info + palette + data)


def proj(p):
    """Oblique projection of (x, y, z): x to the right, y into the picture,
    z up."""
    x, y, z = p
    return (28 + x + 0.45 * y, 150 - z - 0.35 * y)


def edges(c, pts, pairs, hidden=()):
    for i, j in pairs:
        c.line(proj(pts[i]), proj(pts[j]), dashed=(i, j) in hidden)


def box(c, a, b, h, labels=True):
    pts = [(0, 0, 0), (a, 0, 0), (a, b, 0), (0, b, 0), (0, 0, h), (a, 0, h), (a, b, h), (0, b, h)]
    edges(c, pts, [(0, 1), (1, 2), (2, 3), (3, 0), (4, 5), (5, 6), (6, 7), (7, 4), (0, 4), (1, 5), (2, 6), (3, 7)],
          hidden={(2, 3), (3, 0), (3, 7)})
    return pts


def label(c, p, s):
    x, y = proj(p)
    c.text(x, y, s)


def hranol():
    c = Canvas()
    box(c, 110, 80, 70)
    label(c, (50, 0, -12), 'a')
    label(c, (118, 40, -4), 'b')
    label(c, (-12, 0, 32), 'c')
    return c


def koule():
    c = Canvas()
    c.ellipse(120, 90, 70, 70)
    c.ellipse(120, 90, 70, 18, 180, 360)
    c.ellipse(120, 90, 70, 18, 0, 180, dashed=True)
    c.line((120, 90), (190, 90))
    c.text(150, 80, 'r')
    c.line((50, 165), (190, 165))
    c.text(118, 168 - 14, 'd')
    return c


def valec():
    c = Canvas()
    c.ellipse(120, 40, 60, 16)
    c.ellipse(120, 150, 60, 16, 180, 360)
    c.ellipse(120, 150, 60, 16, 0, 180, dashed=True)
    c.line((60, 40), (60, 150))
    c.line((180, 40), (180, 150))
    c.line((120, 40), (180, 40))
    c.text(146, 30, 'r')
    c.line((198, 40), (198, 150))
    c.text(204, 92, 'v')
    c.text(110, 168, 'd')
    return c


def pyramid(c, a, b, v, top=None):
    top = top or (a / 2, b / 2, v)
    pts = [(0, 0, 0), (a, 0, 0), (a, b, 0), (0, b, 0), top]
    edges(c, pts, [(0, 1), (1, 2), (2, 3), (3, 0), (0, 4), (1, 4), (2, 4), (3, 4)], hidden={(2, 3), (3, 0), (3, 4)})
    return pts


def jehlan():
    c = Canvas()
    pyramid(c, 130, 90, 110)
    c.line(proj((65, 45, 0)), proj((65, 45, 110)), dashed=True)
    label(c, (70, 45, 50), 'v')
    label(c, (60, 0, -12), 'a')
    label(c, (138, 45, -4), 'b')
    label(c, (16, 0, 6), 'A')
    label(c, (120, 70, 6), 'B')
    return c


def kuzel():
    c = Canvas()
    c.ellipse(120, 145, 70, 18, 180, 360)
    c.ellipse(120, 145, 70, 18, 0, 180, dashed=True)
    c.line((50, 145), (120, 25))
    c.line((190, 145), (120, 25))
    c.line((120, 25), (120, 145), dashed=True)
    c.line((120, 145), (190, 145))
    c.text(152, 150, 'r')
    c.text(125, 80, 'v')
    c.text(62, 130, 'A')
    return c


def kjehlan():
    c = Canvas()
    a, b, x, y, v = 140, 90, 70, 45, 90
    pts = [(0, 0, 0), (a, 0, 0), (a, b, 0), (0, b, 0),
           ((a - x) / 2, (b - y) / 2, v), ((a + x) / 2, (b - y) / 2, v), ((a + x) / 2, (b + y) / 2, v),
           ((a - x) / 2, (b + y) / 2, v)]
    edges(c, pts, [(0, 1), (1, 2), (2, 3), (3, 0), (4, 5), (5, 6), (6, 7), (7, 4), (0, 4), (1, 5), (2, 6), (3, 7)],
          hidden={(2, 3), (3, 0), (3, 7)})
    label(c, (66, 0, -12), 'a')
    label(c, (148, 45, -4), 'b')
    label(c, (66, 20, v + 4), 'x')
    label(c, (110, 45, v + 4), 'y')
    label(c, (a + 6, 0, 45), 'v')
    return c


def kkuzel():
    c = Canvas()
    c.ellipse(120, 150, 75, 18, 180, 360)
    c.ellipse(120, 150, 75, 18, 0, 180, dashed=True)
    c.ellipse(120, 45, 40, 10)
    c.line((45, 150), (80, 45))
    c.line((195, 150), (160, 45))
    c.line((120, 150), (195, 150))
    c.line((120, 45), (160, 45))
    c.line((120, 45), (120, 150), dashed=True)
    c.text(150, 155, 'r2')
    c.text(134, 32, 'r1')
    c.text(125, 95, 'v')
    return c


def kusec():
    c = Canvas()
    c.ellipse(120, 130, 90, 90, 20, 160)
    c.ellipse(120, 130, 85, 20, 180, 360)
    c.ellipse(120, 130, 85, 20, 0, 180, dashed=True)
    c.line((120, 130), (205, 130))
    c.line((120, 130), (120, 40), dashed=True)
    c.text(160, 118, 'R')
    c.text(125, 86, 'v')
    return c


def kvrstva():
    c = Canvas()
    c.ellipse(120, 150, 85, 20, 180, 360)
    c.ellipse(120, 150, 85, 20, 0, 180, dashed=True)
    c.ellipse(120, 60, 65, 15)
    c.ellipse(120, 105, 95, 95, 30, 60)
    c.ellipse(120, 105, 95, 95, 120, 150)
    c.line((35, 150), (40, 128))
    c.line((205, 150), (200, 128))
    c.line((120, 150), (205, 150))
    c.line((120, 60), (185, 60))
    c.line((120, 60), (120, 150), dashed=True)
    c.text(160, 155, 'R2')
    c.text(150, 48, 'R1')
    c.text(125, 100, 'v')
    return c


def sedlo():
    c = Canvas()
    a, b, v = 140, 90, 70
    pts = [(0, 0, 0), (a, 0, 0), (a, b, 0), (0, b, 0), (0, b / 2, v), (a, b / 2, v)]
    edges(c, pts, [(0, 1), (1, 2), (2, 3), (3, 0), (0, 4), (3, 4), (1, 5), (2, 5), (4, 5)], hidden={(2, 3), (3, 0), (3, 4)})
    c.line(proj((a, b / 2, 0)), proj((a, b / 2, v)), dashed=True)
    label(c, (66, 0, -12), 'a')
    label(c, (a + 8, b / 2, -4), 'b')
    label(c, (a + 6, b / 2, v / 2), 'v')
    label(c, (a - 20, 4, 4), 'A')
    return c


def sedlo_pol():
    c = Canvas()
    l, b, v, x = 140, 90, 80, 50
    pts = [(0, 0, 0), (l, 0, 0), (l, b, 0), (0, b, 0), (0, 0, 0), (0, b / 2, v), (l, b / 2, v),
           (l, b * 0.2, x), (l, b * 0.8, x), (0, b * 0.2, x), (0, b * 0.8, x)]
    edges(c, pts, [(0, 1), (1, 2), (2, 3), (3, 0), (5, 6), (1, 7), (2, 8), (7, 8), (7, 6), (8, 6),
                   (0, 9), (3, 10), (9, 10), (9, 5), (10, 5)], hidden={(2, 3), (3, 0), (3, 10), (10, 5), (9, 10)})
    label(c, (66, 0, -12), 'l')
    label(c, (l + 8, b / 2, -4), 'a')
    label(c, (l + 2, b / 2, x - 10), 'b')
    label(c, (l + 14, b, x / 2), 'x')
    label(c, (l + 8, b / 2, v), 'v')
    label(c, (l - 30, b / 2, v + 4), 'h')
    return c


def mansard():
    c = Canvas()
    a, b, x, v1, v2 = 140, 100, 60, 55, 35
    pts = [(0, 0, 0), (a, 0, 0), (a, b, 0), (0, b, 0),
           (0, (b - x) / 2, v1), (a, (b - x) / 2, v1), (a, (b + x) / 2, v1), (0, (b + x) / 2, v1),
           (0, b / 2, v1 + v2), (a, b / 2, v1 + v2)]
    edges(c, pts, [(0, 1), (1, 2), (2, 3), (3, 0), (0, 4), (1, 5), (2, 6), (3, 7), (4, 5), (6, 7), (5, 6), (4, 7),
                   (4, 8), (7, 8), (5, 9), (6, 9), (8, 9)], hidden={(2, 3), (3, 0), (3, 7), (4, 7), (7, 8)})
    label(c, (66, 0, -12), 'a')
    label(c, (a + 8, b / 2, -4), 'b')
    label(c, (a + 4, b / 2, v1 - 10), 'x')
    label(c, (a + 8, 0, v1 / 2), 'v1')
    label(c, (a + 8, b / 2, v1 + v2 / 2), 'v2')
    return c


def valba():
    c = Canvas()
    a, b, v = 150, 100, 70
    h = 80
    pts = [(0, 0, 0), (a, 0, 0), (a, b, 0), (0, b, 0), ((a - h) / 2, b / 2, v), ((a + h) / 2, b / 2, v)]
    edges(c, pts, [(0, 1), (1, 2), (2, 3), (3, 0), (0, 4), (3, 4), (1, 5), (2, 5), (4, 5)], hidden={(2, 3), (3, 0), (3, 4)})
    label(c, (70, 0, -12), 'a')
    label(c, (a + 8, b / 2, -4), 'b')
    label(c, (a / 2, b / 2, v + 4), 'h')
    label(c, (a - 10, b / 2, v / 2), 'v')
    return c


def stan():
    """A tent roof on the walls of a square house."""
    c = Canvas()
    a, b, w, v = 120, 90, 40, 70
    walls = [(0, 0, 0), (a, 0, 0), (a, b, 0), (0, b, 0), (0, 0, w), (a, 0, w), (a, b, w), (0, b, w)]
    edges(c, walls, [(0, 1), (1, 2), (0, 4), (1, 5), (2, 6)])
    roof = [(0, 0, w), (a, 0, w), (a, b, w), (0, b, w), (a / 2, b / 2, w + v)]
    edges(c, roof, [(0, 1), (1, 2), (2, 3), (3, 0), (0, 4), (1, 4), (2, 4), (3, 4)], hidden={(2, 3), (3, 0), (3, 4)})
    c.line(proj((a / 2, b / 2, w)), proj((a / 2, b / 2, w + v)), dashed=True)
    label(c, (a / 2 + 4, b / 2, w + v / 2), 'v')
    label(c, (a / 2 - 4, 0, w - 12), 'a')
    label(c, (a + 8, b / 2, w - 4), 'b')
    label(c, (10, 0, w + 6), 'A')
    label(c, (a - 16, b - 10, w + 6), 'B')
    return c


def pult():
    c = Canvas()
    a, b, v = 140, 90, 60
    pts = [(0, 0, 0), (a, 0, 0), (a, b, 0), (0, b, 0), (0, b, v), (a, b, v)]
    edges(c, pts, [(0, 1), (1, 2), (2, 3), (3, 0), (3, 4), (2, 5), (4, 5), (0, 4), (1, 5)], hidden={(2, 3), (3, 0), (3, 4)})
    label(c, (66, 0, -12), 'a')
    label(c, (a + 8, b / 2, -4), 'b')
    label(c, (a + 6, b, v / 2), 'v')
    label(c, (a - 22, 4, 4), 'A')
    return c


def dve_sedla(different):
    c = Canvas()
    a, b, v = 150, 70, 60
    x, y = 60, 70
    h = 40 if different else v
    pts = [(0, 0, 0), (a, 0, 0), (a, b, 0), (0, b, 0), (0, b / 2, v), (a, b / 2, v),
           (a / 2 - x / 2, -y, 0), (a / 2 + x / 2, -y, 0), (a / 2, -y, h), (a / 2, b / 2 if not different else 0, h),
           (a / 2 - x / 2, 0, 0), (a / 2 + x / 2, 0, 0)]
    edges(c, pts, [(0, 1), (1, 2), (2, 3), (3, 0), (0, 4), (3, 4), (1, 5), (2, 5), (4, 5),
                   (6, 7), (6, 10), (7, 11), (6, 8), (7, 8), (8, 9)], hidden={(2, 3), (3, 0), (3, 4)})
    label(c, (66, b, -2), 'a')
    label(c, (a + 8, b / 2, -4), 'b')
    label(c, (a + 6, b / 2, v / 2), 'v')
    label(c, (a / 2 - 4, -y - 14, -6), 'x')
    label(c, (a / 2 + x / 2 + 6, -y / 2, -4), 'y')
    if different:
        label(c, (a / 2 + 6, -y, h / 2), 'h')
    return c


PICTURES = {
    'HRANOL.BMP': hranol, 'KOULE.BMP': koule, 'VALEC.BMP': valec, 'JEHLAN.BMP': jehlan, 'KUZEL.BMP': kuzel,
    'KJEHLAN.BMP': kjehlan, 'KKUZEL.BMP': kkuzel, 'KUSEC.BMP': kusec, 'KVRSTVA.BMP': kvrstva, 'SEDLO.BMP': sedlo,
    'SEDLO_POL.BMP': sedlo_pol, 'MANSARD.BMP': mansard, 'VALBA.BMP': valba, 'STAN.BMP': stan, 'PULT.BMP': pult,
    '2SEDLA.BMP': lambda: dve_sedla(False), '2SEDLA+.BMP': lambda: dve_sedla(True),
}

if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    for name, draw in PICTURES.items():
        draw().save(os.path.join(here, name))
