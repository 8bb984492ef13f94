"""The game's path sampling, step for step (Classes/track/Bezier.cpp), with single precision emulated
where the game computes in floats. Used to check designs before they go into the tables."""
import math
import struct

_pack = struct.Struct('f')


def f32(x):
    """Round a Python float to the nearest 32-bit float."""
    return _pack.unpack(_pack.pack(x))[0]


PI = 3.1415926
STEP_LENGTH = 2.0


class Segment:
    def __init__(self, p0, p1, p2, step_length=STEP_LENGTH):
        self.p0, self.p1, self.p2 = p0, p1, p2
        ax = f32(f32(p0[0] - f32(p1[0] + p1[0])) + p2[0])
        ay = f32(f32(p0[1] - f32(p1[1] + p1[1])) + p2[1])
        bx = f32(f32(p1[0] + p1[0]) - f32(p0[0] + p0[0]))
        by = f32(f32(p1[1] + p1[1]) - f32(p0[1] + p0[1]))
        self.A = 4 * (ax * ax + ay * ay)
        self.B = 4 * (ax * bx + ay * by)
        self.C = bx * bx + by * by
        self.line = in_a_line(p0, p1, p2)
        if self.line:
            dx = f32(p2[0] - p0[0])
            dy = f32(p2[1] - p0[1])
            self.line_len = math.sqrt(f32(f32(dx * dx) + f32(dy * dy)))
        self.length = self.get_length(1.0)
        n = math.floor(self.length / step_length)
        self.step = n + 1 if self.length - n * step_length > step_length * 0.5 else n

    def speed(self, t):
        return math.sqrt(self.A * t * t + self.B * t + self.C)

    def get_length(self, t):
        if t == 0:
            return 0.0
        if self.line:
            return self.line_len * t
        A, B, C = self.A, self.B, self.C
        S = math.sqrt(C + t * (B + A * t))
        sa, sc = math.sqrt(A), math.sqrt(C)
        num = 2 * sa * (2 * A * t * S + B * (S - sc)) + \
            (B * B - 4 * A * C) * (math.log(B + 2 * sa * sc) - math.log(2 * A * t + B + 2 * sa * S))
        return num / (8 * A ** 1.5)

    def invert_length(self, t, l):
        for _ in range(64):
            sp = self.speed(t)
            if sp == 0:
                return t
            nt = t - (self.get_length(t) - l) / sp
            if abs(t - nt) < 1e-5:
                return nt
            t = nt
        return t

    def anchor(self, i):
        if i < 0 or i > self.step:
            return (-1984.0, -1984.0), 0.0
        t0 = i / self.step
        t = self.invert_length(t0, t0 * self.length)
        u = 1 - t
        p0, p1, p2 = self.p0, self.p1, self.p2
        x = f32(u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0])
        y = f32(u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1])
        q0x, q0y = f32(u * p0[0] + t * p1[0]), f32(u * p0[1] + t * p1[1])
        q1x, q1y = f32(u * p1[0] + t * p2[0]), f32(u * p1[1] + t * p2[1])
        angle = math.atan2(f32(q1y - q0y), f32(q1x - q0x)) * 180 / PI
        return (x, y), f32(angle)


def in_a_line(a, b, c):
    terms = [a[0] * b[1], b[0] * c[1], c[0] * a[1], a[1] * b[0], b[1] * c[0], c[1] * a[0]]
    v = f32(f32(f32(terms[0]) + f32(terms[1])) + f32(terms[2]))
    v = f32(v - f32(terms[3]))
    v = f32(v - f32(terms[4]))
    v = f32(v - f32(terms[5]))
    return v == 0.0


def build_path(controls):
    """Curve points [(x, y, angle)] of the path through the control points."""
    out = []
    n = len(controls)
    for k in range(n - 2):
        a, b, c = controls[k], controls[k + 1], controls[k + 2]
        start = a if k == 0 else (f32(f32(a[0] + b[0]) * 0.5), f32(f32(a[1] + b[1]) * 0.5))
        end = (f32(f32(b[0] + c[0]) * 0.5), f32(f32(b[1] + c[1]) * 0.5))
        seg = Segment(start, b, end)
        for i in range(seg.step):
            (x, y), ang = seg.anchor(i)
            out.append((x, y, ang))
    return out
