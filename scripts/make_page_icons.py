#!/usr/bin/env python3
"""Draws the 32 x 32 page icons of the review windows' side bar and the
program's own icon (Vestora.ico, the title bar of every window that has no
icon of its kind) into resources/Graphics (Windows icon files, 32-bit colour
with an AND mask)."""
import math
import os
import struct
import sys

W = H = 32


class Canvas:
    def __init__(self):
        self.px = [[(0, 0, 0, 0)] * W for _ in range(H)]

    def put(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, fill, edge=None):
        for y in range(y0, y1):
            for x in range(x0, x1):
                on_edge = x in (x0, x1 - 1) or y in (y0, y1 - 1)
                self.put(x, y, edge if (edge and on_edge) else fill)

    def circle(self, cx, cy, r, fill, edge=None):
        for y in range(H):
            for x in range(W):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if d <= r:
                    self.put(x, y, edge if (edge and d > r - 1.2) else fill)

    def line(self, x0, y0, x1, y1, c, width=1):
        n = max(abs(x1 - x0), abs(y1 - y0), 1) * 2
        for i in range(n + 1):
            x = x0 + (x1 - x0) * i / n
            y = y0 + (y1 - y0) * i / n
            for dx in range(width):
                for dy in range(width):
                    self.put(int(round(x)) + dx, int(round(y)) + dy, c)

    def poly(self, pts, fill):
        ys = [p[1] for p in pts]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            xs = []
            for i in range(len(pts)):
                (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % len(pts)]
                if (ya <= y < yb) or (yb <= y < ya):
                    xs.append(xa + (y - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for x in range(int(math.ceil(xs[i])), int(xs[i + 1]) + 1):
                    self.put(x, y, fill)

    def ico(self):
        xor = b""
        for y in reversed(range(H)):
            for x in range(W):
                r, g, b, a = self.px[y][x]
                xor += bytes((b, g, r, a))
        andmask = b""
        for y in reversed(range(H)):
            bits = 0
            for x in range(W):
                bits = (bits << 1) | (1 if self.px[y][x][3] == 0 else 0)
            andmask += struct.pack(">I", bits)
        header = struct.pack("<IiiHHIIiiII", 40, W, H * 2, 1, 32, 0, len(xor) + len(andmask), 0, 0, 0, 0)
        image = header + xor + andmask
        return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", W, H, 0, 0, 1, 32, len(image), 22) + image


INK = (40, 50, 90, 255)
PAPER = (255, 255, 255, 255)
BLUE = (60, 110, 190, 255)
GREEN = (60, 150, 70, 255)
RED = (190, 50, 40, 255)
GOLD = (220, 170, 40, 255)
BROWN = (150, 90, 40, 255)
GREY = (150, 150, 160, 255)


def page(c):
    c.rect(6, 2, 26, 30, PAPER, INK)
    c.poly([(20, 2), (26, 2), (26, 8)], (210, 215, 225, 255))


def lines(c, y0, y1, x0=9, x1=23):
    for y in range(y0, y1, 3):
        c.line(x0, y, x1, y, GREY)


def titulni(c):
    page(c)
    c.rect(9, 6, 23, 10, BLUE)
    lines(c, 13, 27)


def identifikace(c):
    page(c)
    lines(c, 6, 20)
    c.circle(19, 20, 6, (200, 225, 255, 255), INK)
    c.line(23, 24, 28, 29, INK, 2)


def mistopis(c):
    c.rect(3, 6, 29, 28, (220, 235, 200, 255), INK)
    c.line(3, 18, 29, 12, (240, 240, 240, 255), 2)
    c.circle(16, 12, 6, RED, INK)
    c.poly([(11, 14), (21, 14), (16, 24)], RED)
    c.circle(16, 12, 2, PAPER)


def jednotky(c):
    c.rect(3, 5, 29, 27, PAPER, INK)
    for y in (10, 15, 20):
        c.line(4, y, 28, y, GREY)
    for x in (11, 20):
        c.line(x, 6, x, 26, GREY)
    c.rect(4, 6, 28, 10, BLUE)


def stavba(c):
    c.poly([(3, 15), (16, 4), (29, 15)], RED)
    c.rect(6, 15, 26, 29, (240, 225, 190, 255), INK)
    c.rect(13, 20, 19, 29, BROWN)
    c.rect(8, 17, 12, 21, (170, 210, 240, 255), INK)
    c.rect(20, 17, 24, 21, (170, 210, 240, 255), INK)


def pozemky(c):
    c.poly([(2, 22), (16, 14), (30, 22), (16, 30)], GREEN)
    for x in range(6, 28, 5):
        c.line(x, 18, x, 26, BROWN)
    c.line(4, 20, 28, 20, BROWN)
    c.circle(23, 8, 5, GOLD)


def porov(c):
    c.line(16, 5, 16, 27, INK, 2)
    c.line(6, 9, 26, 9, INK, 2)
    c.poly([(3, 18), (9, 18), (6, 10)], BLUE)
    c.poly([(23, 18), (29, 18), (26, 10)], BLUE)
    c.rect(10, 27, 23, 30, INK)


def vynos(c):
    for i, h in enumerate((8, 13, 18, 24)):
        c.rect(4 + i * 7, 29 - h, 9 + i * 7, 29, GREEN, INK)
    c.line(4, 20, 27, 5, RED, 2)


def cena(c):
    c.circle(16, 16, 13, GOLD, BROWN)
    c.circle(16, 16, 9, (240, 200, 80, 255))
    c.line(12, 10, 12, 22, BROWN, 2)
    c.line(13, 16, 19, 10, BROWN, 2)
    c.line(13, 16, 19, 22, BROWN, 2)


def podklady(c):
    c.poly([(3, 9), (12, 9), (15, 12), (29, 12), (29, 27), (3, 27)], GOLD)
    c.rect(6, 6, 24, 22, PAPER, INK)
    c.poly([(2, 14), (30, 14), (28, 28), (4, 28)], (240, 200, 80, 255))


def protokoly(c):
    c.rect(6, 5, 26, 30, (200, 160, 110, 255), INK)
    c.rect(8, 8, 24, 28, PAPER)
    c.rect(12, 3, 20, 7, GREY, INK)
    c.line(10, 18, 14, 23, GREEN, 2)
    c.line(14, 23, 22, 12, GREEN, 2)


def supervize(c):
    c.poly([(16, 3), (28, 8), (26, 20), (16, 29), (6, 20), (4, 8)], BLUE)
    c.circle(16, 15, 6, PAPER)
    c.circle(16, 15, 3, INK)


def vestora(c):
    # A house on a gold coin: the valued property and its price.
    c.circle(16, 17, 14, GOLD, BROWN)
    c.circle(16, 17, 11, (240, 200, 80, 255))
    c.poly([(6, 16), (16, 6), (26, 16)], RED)
    c.rect(9, 16, 23, 26, PAPER, INK)
    c.rect(14, 19, 18, 26, BLUE)
    c.line(6, 16, 16, 6, INK)
    c.line(16, 6, 26, 16, INK)


ICONS = {
    "TitulniStrana": titulni, "Identifikace": identifikace, "Mistopis": mistopis,
    "PrehledJednotek": jednotky, "Stavba": stavba, "PozPrisl": pozemky, "Porov": porov,
    "Vynos": vynos, "Cena": cena, "Podklady": podklady, "Protokoly": protokoly, "Supervize": supervize,
    "Vestora": vestora,
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "Graphics")
    os.makedirs(out, exist_ok=True)
    for name, draw in ICONS.items():
        c = Canvas()
        draw(c)
        with open(os.path.join(out, name + ".ico"), "wb") as f:
            f.write(c.ico())


if __name__ == "__main__":
    main()
