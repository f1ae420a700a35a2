#!/usr/bin/env python3
"""Makes the start picture's bitmap, startbilde.png, beside this script: a
map sheet of a fjord landscape drawn for the program (water, a shore line,
forest, contour lines on two hills, a road, a trail, a few houses and a
surveyed point), in the colours of the sample's draw rules. A light band
across the middle holds the program's name, and the meadow above the road
the version. Written with the standard library only (zlib), drawn four
times larger and averaged down, so that edges are smooth. The output is
fixed: the file only changes when this script does."""
import math
import os
import struct
import zlib

HER = os.path.dirname(os.path.abspath(__file__))
# The bitmap's rectangle on the picture is 15000 x 9700 of its units.
BREDDE, HOYDE = 600, 388
SS = 4
W, H = BREDDE * SS, HOYDE * SS

PAPIR = (250, 247, 238)
VANN = (178, 214, 238)
STRAND = (44, 110, 178)
SKOG = (214, 232, 204)
KURVE = (176, 122, 74)
TELLE = (150, 96, 52)
VEG = (214, 76, 56)
VEGKANT = (120, 40, 30)
STI = (140, 80, 40)
HUS = (196, 136, 108)
HUSKANT = (110, 70, 50)
RUTE = (226, 222, 210)
LYS = (253, 252, 248)


def ny():
    return [list(PAPIR) for _ in range(W * H)]


def sett(bilde, x, y, farge, a=1.0):
    if 0 <= x < W and 0 <= y < H:
        p = bilde[y * W + x]
        for k in range(3):
            p[k] = round(p[k] * (1 - a) + farge[k] * a)


def fyll(bilde, punkter, farge, a=1.0):
    """A filled polygon (even-odd), points in output pixels."""
    pk = [(x * SS, y * SS) for x, y in punkter]
    ymin = max(0, int(min(p[1] for p in pk)))
    ymax = min(H - 1, int(max(p[1] for p in pk)) + 1)
    n = len(pk)
    for y in range(ymin, ymax + 1):
        yc = y + 0.5
        xs = []
        for i in range(n):
            x1, y1 = pk[i]
            x2, y2 = pk[(i + 1) % n]
            if (y1 <= yc < y2) or (y2 <= yc < y1):
                xs.append(x1 + (yc - y1) * (x2 - x1) / (y2 - y1))
        xs.sort()
        for i in range(0, len(xs) - 1, 2):
            fra = max(0, int(math.ceil(xs[i] - 0.5)))
            til = min(W, int(math.floor(xs[i + 1] - 0.5)) + 1)
            for x in range(fra, til):
                sett(bilde, x, y, farge, a)


def linje(bilde, punkter, bredde, farge, strek=None):
    """A polyline of the width (output pixels), round joins; strek: dash and
    gap lengths."""
    r = bredde * SS / 2
    lengde = 0.0
    for (x1, y1), (x2, y2) in zip(punkter, punkter[1:]):
        x1, y1, x2, y2 = x1 * SS, y1 * SS, x2 * SS, y2 * SS
        d = math.hypot(x2 - x1, y2 - y1)
        if d == 0:
            continue
        steg = max(1, int(d / (r * 0.5 + 0.5)))
        for i in range(steg + 1):
            t = i / steg
            if strek:
                s = (lengde + t * d) % ((strek[0] + strek[1]) * SS)
                if s > strek[0] * SS:
                    continue
            cx, cy = x1 + (x2 - x1) * t, y1 + (y2 - y1) * t
            for y in range(int(cy - r), int(cy + r) + 2):
                for x in range(int(cx - r), int(cx + r) + 2):
                    if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                        sett(bilde, x, y, farge)
        lengde += d


def kurve(f, t0, t1, n=120):
    return [f(t0 + (t1 - t0) * i / n) for i in range(n + 1)]


def hoyde(cx, cy, rx, ry, vri):
    def f(t):
        a = 2 * math.pi * t
        k = 1 + 0.12 * math.sin(3 * a + vri) + 0.06 * math.cos(5 * a)
        return (cx + rx * k * math.cos(a), cy + ry * k * math.sin(a))
    return f


def lagre(bilde, sti):
    rader = bytearray()
    for y in range(HOYDE):
        rader.append(0)
        for x in range(BREDDE):
            s = [0, 0, 0]
            for dy in range(SS):
                for dx in range(SS):
                    p = bilde[(y * SS + dy) * W + x * SS + dx]
                    for k in range(3):
                        s[k] += p[k]
            rader.extend(round(v / (SS * SS)) for v in s)

    def bit(navn, data):
        return struct.pack(">I", len(data)) + navn + data + struct.pack(">I", zlib.crc32(navn + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + bit(b"IHDR", struct.pack(">IIBBBBB", BREDDE, HOYDE, 8, 2, 0, 0, 0))
    png += bit(b"IDAT", zlib.compress(bytes(rader), 9)) + bit(b"IEND", b"")
    with open(sti, "wb") as ut:
        ut.write(png)


def main():
    b = ny()
    # A faint grid of the map sheet.
    for x in range(0, BREDDE, 50):
        linje(b, [(x, 0), (x, HOYDE)], 0.6, RUTE)
    for y in range(0, HOYDE, 50):
        linje(b, [(0, y), (BREDDE, y)], 0.6, RUTE)
    # The fjord along the bottom, with an island.
    strand = kurve(lambda t: (t * BREDDE, 332 - 12 * math.sin(t * 5.2) - 22 * math.exp(-((t - 0.72) / 0.06) ** 2)),
                   0, 1)
    fyll(b, strand + [(BREDDE, HOYDE), (0, HOYDE)], VANN)
    linje(b, strand, 1.6, STRAND)
    oy = kurve(hoyde(150, 366, 28, 8, 0.4), 0, 1)
    fyll(b, oy, PAPIR)
    linje(b, oy, 1.2, STRAND)
    linje(b, kurve(lambda t: (t * BREDDE, 346 - 10 * math.sin(t * 5.2)), 0, 1), 0.7, STRAND, (5, 4))
    # Forest on the western hill, cut by the sheet's upper edge.
    fyll(b, kurve(hoyde(105, 40, 112, 70, 1.3), 0, 1), SKOG)
    # Contour lines of two hills, every fifth one stronger.
    for i in range(1, 9):
        k = i / 9
        linje(b, kurve(hoyde(105, 40, 106 * k, 64 * k, 1.3 + i * 0.2), 0, 1), 1.3 if i % 5 == 0 else 0.8,
              TELLE if i % 5 == 0 else KURVE)
    for i in range(1, 6):
        k = i / 6
        linje(b, kurve(hoyde(470, 30, 70 * k, 40 * k, 2.0 + i * 0.3), 0, 1), 0.8, KURVE)
    # A surveyed point on the western hill top.
    fyll(b, [(99, 44), (111, 44), (105, 34)], VEGKANT)
    # A brook from the eastern hill to the fjord.
    linje(b, kurve(lambda t: (540 - 20 * t + 7 * math.sin(t * 9), 70 + 252 * t), 0, 1), 1.3, STRAND)
    # The road along the shore and the trail up from it.
    veg = kurve(lambda t: (t * BREDDE, 304 - 10 * math.sin(t * 5.2 + 0.3)), 0, 1)
    linje(b, veg, 5.0, VEGKANT)
    linje(b, veg, 3.4, VEG)
    linje(b, kurve(lambda t: (40 + 50 * t + 10 * math.sin(t * 7), 300 - 190 * t), 0, 1), 1.2, STI, (4, 3))
    # Houses by the road, west of the version's place.
    for x, y in ((130, 272), (148, 266), (166, 274), (184, 264), (202, 276), (160, 252)):
        fyll(b, [(x, y), (x + 12, y), (x + 12, y + 8), (x, y + 8)], HUS)
        linje(b, [(x, y), (x + 12, y), (x + 12, y + 8), (x, y + 8), (x, y)], 0.8, HUSKANT)
    # The light band where the name stands, across the sheet.
    fyll(b, [(0, 112), (BREDDE, 112), (BREDDE, 232), (0, 232)], LYS, 0.85)
    lagre(b, os.path.join(HER, "startbilde.png"))


if __name__ == "__main__":
    main()
