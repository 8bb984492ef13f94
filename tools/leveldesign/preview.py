"""Pictures of designed paths, for looking at a design: the play box, the shooter and its clearance,
the cave, and the path drawn one ball wide. Standard library only (zlib PNG)."""
import math
import struct
import zlib

W, H = 1280, 720


class Canvas:
    def __init__(self, w, h, bg=(24, 28, 36)):
        self.w, self.h = w, h
        self.px = bytearray(bytes(bg) * (w * h))

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 3
            self.px[i:i + 3] = bytes(c)

    def disc(self, cx, cy, r, c):
        r2 = r * r
        for y in range(int(cy - r), int(cy + r) + 1):
            if not 0 <= y < self.h:
                continue
            dy = y - cy
            span = r2 - dy * dy
            if span < 0:
                continue
            dx = math.sqrt(span)
            x0, x1 = max(0, int(cx - dx)), min(self.w - 1, int(cx + dx))
            if x1 >= x0:
                i = (y * self.w + x0) * 3
                self.px[i:(y * self.w + x1 + 1) * 3] = bytes(c) * (x1 - x0 + 1)

    def ring(self, cx, cy, r, c):
        n = max(16, int(r * 6))
        for k in range(n):
            a = 2 * math.pi * k / n
            self.set(int(cx + r * math.cos(a)), int(cy + r * math.sin(a)), c)

    def rect(self, x0, y0, x1, y1, c):
        for x in range(int(x0), int(x1) + 1):
            self.set(x, int(y0), c)
            self.set(x, int(y1), c)
        for y in range(int(y0), int(y1) + 1):
            self.set(int(x0), y, c)
            self.set(int(x1), y, c)

    def blit(self, other, ox, oy):
        for y in range(other.h):
            if 0 <= oy + y < self.h:
                i = ((oy + y) * self.w + ox) * 3
                self.px[i:i + other.w * 3] = other.px[y * other.w * 3:(y + 1) * other.w * 3]

    def save(self, path):
        raw = b''.join(b'\x00' + bytes(self.px[y * self.w * 3:(y + 1) * self.w * 3]) for y in range(self.h))

        def chunk(tag, data):
            return struct.pack('>I', len(data)) + tag + data + struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff)
        png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', self.w, self.h, 8, 2, 0, 0, 0))
        png += chunk(b'IDAT', zlib.compress(raw, 6)) + chunk(b'IEND', b'')
        open(path, 'wb').write(png)


def draw_level(paths, shooter, cave, scale=0.5, label=None, faults=False):
    """A picture of one level; paths is a list of curve-point lists."""
    pad = int(60 * scale)
    cw, ch = int(W * scale) + 2 * pad, int(H * scale) + 2 * pad
    cv = Canvas(cw, ch, (40, 0, 0) if faults else (24, 28, 36))

    def tx(x, y):
        return pad + x * scale, ch - 1 - (pad + y * scale)
    x0, y0 = tx(0, 0)
    x1, y1 = tx(W, H)
    cv.rect(x0, y1, x1, y0, (90, 90, 90))
    bx0, by0 = tx(30, 30)
    bx1, by1 = tx(1250, 630)
    cv.rect(bx0, by1, bx1, by0, (70, 70, 110))
    sx, sy = tx(*shooter)
    cv.ring(sx, sy, 150 * scale, (150, 60, 60))
    cv.disc(sx, sy, 40 * scale, (200, 80, 80))
    band = [(60, 80, 60), (60, 60, 90)]
    line = [(220, 220, 120), (120, 200, 230)]
    for k, pts in enumerate(paths):
        for i in range(0, len(pts), 3):
            px, py = tx(pts[i][0], pts[i][1])
            cv.disc(px, py, 28 * scale, band[k % 2])
    for k, pts in enumerate(paths):
        for i in range(0, len(pts)):
            px, py = tx(pts[i][0], pts[i][1])
            c = line[k % 2]
            if i % 100 < 3:
                c = (255, 255, 255)
            cv.set(int(px), int(py), c)
        px, py = tx(pts[0][0], pts[0][1])
        cv.disc(px, py, 6, (80, 255, 80))
        px, py = tx(pts[-1][0], pts[-1][1])
        cv.disc(px, py, 6, (255, 80, 255))
    if cave:
        cx, cy = tx(*cave)
        cv.ring(cx, cy, 40 * scale, (255, 160, 0))
    if label is not None:
        draw_number(cv, 4, 4, label, (255, 255, 255))
    return cv


_DIGITS = ['111101101101111', '010110010010111', '111001111100111', '111001111001111', '101101111001001',
           '111100111001111', '111100111101111', '111001001001001', '111101111101111', '111101111001111']


def draw_number(cv, x, y, n, c, s=4):
    for k, ch in enumerate(str(n)):
        bits = _DIGITS[int(ch)]
        for r in range(5):
            for q in range(3):
                if bits[r * 3 + q] == '1':
                    for yy in range(s):
                        for xx in range(s):
                            cv.set(x + k * 4 * s + q * s + xx, y + r * s + yy, c)


def sheet(pictures, columns, path):
    w, h = pictures[0].w, pictures[0].h
    rows = (len(pictures) + columns - 1) // columns
    out = Canvas(w * columns, h * rows, (0, 0, 0))
    for i, p in enumerate(pictures):
        out.blit(p, (i % columns) * w, (i // columns) * h)
    out.save(path)
