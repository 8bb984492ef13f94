"""Guide curves: dense polylines drawn with a pen (lines, filleted routes, arcs, spirals, waves),
then resampled into a level's control points."""
import math

DENSE = 3.0   # spacing of guide points


def _lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


class Pen:
    def __init__(self, x, y, bend=40.0):
        self.pts = [(float(x), float(y))]
        self.bend = bend   # see control_points

    @property
    def pos(self):
        return self.pts[-1]

    def heading(self):
        """Direction of the last stretch, radians."""
        (x0, y0), (x1, y1) = self.pts[-2], self.pts[-1]
        return math.atan2(y1 - y0, x1 - x0)

    def line(self, x, y):
        a = self.pos
        n = max(1, int(math.hypot(x - a[0], y - a[1]) / DENSE))
        for i in range(1, n + 1):
            self.pts.append(_lerp(a, (x, y), i / n))
        return self

    def forward(self, dist):
        h = self.heading()
        return self.line(self.pos[0] + dist * math.cos(h), self.pos[1] + dist * math.sin(h))

    def route(self, waypoints, radius):
        """Straight legs through the waypoints with every corner rounded to `radius` (less where a
        leg is too short); ends exactly on the last waypoint."""
        pts = [self.pos] + [(float(x), float(y)) for x, y in waypoints]
        r_list = radius if isinstance(radius, (list, tuple)) else [radius] * len(pts)
        cur = pts[0]
        for k in range(1, len(pts) - 1):
            a, b, c = pts[k - 1], pts[k], pts[k + 1]
            d1 = math.atan2(b[1] - a[1], b[0] - a[0])
            d2 = math.atan2(c[1] - b[1], c[0] - b[0])
            turn = (d2 - d1 + math.pi) % (2 * math.pi) - math.pi
            if abs(turn) < 1e-6:
                continue
            r = r_list[k - 1]
            leg1 = math.hypot(b[0] - cur[0], b[1] - cur[1])
            leg2 = math.hypot(c[0] - b[0], c[1] - b[1]) * 0.5
            tan_len = r * math.tan(abs(turn) / 2)
            limit = min(leg1, leg2)
            if tan_len > limit:
                tan_len = limit
                r = tan_len / math.tan(abs(turn) / 2)
            t1 = (b[0] - tan_len * math.cos(d1), b[1] - tan_len * math.sin(d1))
            self.line(*t1)
            side = 1 if turn > 0 else -1
            centre = (t1[0] - side * r * math.sin(d1), t1[1] + side * r * math.cos(d1))
            self.arc(centre, math.degrees(turn))
            cur = self.pos
        self.line(*pts[-1])
        return self

    def arc(self, centre, degrees):
        """Around `centre` by `degrees` (counter-clockwise positive), keeping the radius."""
        return self.spiral(centre, degrees, None)

    def spiral(self, centre, degrees, r_end):
        """Around `centre` by `degrees`, the radius changing evenly to r_end."""
        cx, cy = centre
        x, y = self.pos
        r0 = math.hypot(x - cx, y - cy)
        r1 = r0 if r_end is None else r_end
        a0 = math.atan2(y - cy, x - cx)
        sweep = math.radians(degrees)
        approx = abs(sweep) * max(r0, r1) + abs(r1 - r0)
        n = max(2, int(approx / DENSE))
        for i in range(1, n + 1):
            t = i / n
            r = r0 + (r1 - r0) * t
            a = a0 + sweep * t
            self.pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        return self

    def wave(self, x, y, amplitude, waves):
        """Towards (x, y) while swinging sideways `waves` full sine periods of `amplitude`."""
        a = self.pos
        L = math.hypot(x - a[0], y - a[1])
        ux, uy = (x - a[0]) / L, (y - a[1]) / L
        n = max(2, int(L * (1 + amplitude * waves / L * 4) / DENSE))
        for i in range(1, n + 1):
            t = i / n
            s = amplitude * math.sin(2 * math.pi * waves * t)
            self.pts.append((a[0] + ux * L * t - uy * s, a[1] + uy * L * t + ux * s))
        return self

    def curve(self, fn, t0, t1, n=None):
        """Along a parametric curve fn(t) -> (x, y) from t0 to t1, joined to the pen by a line."""
        first = fn(t0)
        self.line(*first)
        n = n or 400
        for i in range(1, n + 1):
            self.pts.append(fn(t0 + (t1 - t0) * i / n))
        return self


def arc_length(pts):
    return sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(pts, pts[1:]))


def point_at(pts, cum, s):
    """Point at arc length s along pts (cum = cumulative lengths); beyond the end it extends the
    last direction."""
    if s >= cum[-1]:
        (x0, y0), (x1, y1) = pts[-2], pts[-1]
        seg = math.hypot(x1 - x0, y1 - y0)
        over = s - cum[-1]
        return (x1 + (x1 - x0) / seg * over, y1 + (y1 - y0) / seg * over)
    lo, hi = 0, len(cum) - 1
    while hi - lo > 1:
        mid = (lo + hi) // 2
        if cum[mid] <= s:
            lo = mid
        else:
            hi = mid
    seg = cum[hi] - cum[lo]
    t = 0 if seg == 0 else (s - cum[lo]) / seg
    return _lerp(pts[lo], pts[hi], t)


def dedupe(pts):
    out = [pts[0]]
    for p in pts[1:]:
        if math.hypot(p[0] - out[-1][0], p[1] - out[-1][1]) > 1e-6:
            out.append(p)
    return out


def _turn_weights(pts, bend):
    """Weight of each guide stretch: 1 per unit of length, plus `bend` per radian of turning, so
    that control points gather where the guide turns and the built curve keeps its corners."""
    n = len(pts)
    heading = [math.atan2(pts[i + 1][1] - pts[i][1], pts[i + 1][0] - pts[i][0]) for i in range(n - 1)]
    turn = [0.0] * (n - 1)
    for i in range(1, n - 1):
        turn[i] = abs((heading[i] - heading[i - 1] + math.pi) % (2 * math.pi) - math.pi)
    # spread each turn over a few neighbours so a kink does not make a spike
    spread = 4
    smooth = [0.0] * (n - 1)
    for i in range(n - 1):
        lo, hi = max(0, i - spread), min(n - 1, i + spread + 1)
        smooth[i] = sum(turn[lo:hi]) / (2 * spread + 1)
    weights = []
    for i in range(n - 1):
        seg = math.hypot(pts[i + 1][0] - pts[i][0], pts[i + 1][1] - pts[i][1])
        weights.append(seg + bend * smooth[i])
    return weights


def control_points(pts, count, bend=0.0):
    """`count` whole-number control points spread along the guide, evenly by length plus `bend`
    per radian of turning, placed so that the built path ends where the guide ends (the midpoint
    of the last two lies on the guide's end)."""
    pts = dedupe(pts)
    weights = _turn_weights(pts, bend)
    cum = [0.0]
    for w in weights:
        cum.append(cum[-1] + w)
    W = cum[-1]
    d = W / (count - 1.5)
    out = []
    for k in range(count):
        x, y = point_at(pts, cum, k * d)   # the last one lies past the end, straight on
        out.append((int(round(x)), int(round(y))))
    return break_straight_runs(out)


def break_straight_runs(ctrl):
    """Moves a control point by one unit wherever it lies exactly in line with its neighbours: the
    game samples an exactly straight segment at even parameter steps, which spaces its points
    unevenly when the control point is off the middle."""
    import bezier
    ctrl = list(ctrl)
    flip = 1
    for _ in range(3):
        changed = False
        for k in range(1, len(ctrl) - 1):
            a, b, c = ctrl[k - 1], ctrl[k], ctrl[k + 1]
            if bezier.in_a_line(a, b, c):
                dx, dy = c[0] - a[0], c[1] - a[1]
                if abs(dx) >= abs(dy):
                    ctrl[k] = (b[0], b[1] + flip)
                else:
                    ctrl[k] = (b[0] + flip, b[1])
                flip = -flip
                changed = True
        if not changed:
            break
    return ctrl


def _spiral_method(self, centre, rx, ry, theta0, end, turn=1, extra_turns=0, s0=1.0):
    """Elliptical spiral around `centre`: starts at elliptical angle theta0 (degrees) at scale s0
    (the pen first runs straight there), turns in direction `turn` (+1 counter-clockwise) and
    shrinks or grows evenly so that it ends exactly on `end` after `extra_turns` more turns."""
    cx, cy = centre
    ex, ey = (end[0] - cx) / rx, (end[1] - cy) / ry
    s1 = math.hypot(ex, ey)
    t0 = math.radians(theta0)
    t1 = math.atan2(ey, ex)
    if turn > 0:
        while t1 <= t0:
            t1 += 2 * math.pi
    else:
        while t1 >= t0:
            t1 -= 2 * math.pi
    t1 += turn * 2 * math.pi * extra_turns

    def at(t):
        f = (t - t0) / (t1 - t0)
        s = s0 + (s1 - s0) * f
        return (cx + s * rx * math.cos(t), cy + s * ry * math.sin(t))
    approx = abs(t1 - t0) * max(rx, ry) * max(s0, s1)
    return self.curve(at, t0, t1, max(50, int(approx / DENSE)))


Pen.spiral_to = _spiral_method


def corner_controls(waypoints, count, arm=100.0, tail=30.0):
    """`count` control points for a route of straight legs through `waypoints` (the first is the
    off-screen start, the last the end of the path): each corner gets the corner itself and a point
    `arm` before and after it on its legs (fewer on short legs, where neighbouring corners share the
    leg's middle), so every corner is one tight rounded bend; leftover points go into the middle of
    the longest legs. The path stops about tail / 2 past the last waypoint."""
    way = [(float(x), float(y)) for x, y in waypoints]

    def unit(a, b):
        L = math.hypot(b[0] - a[0], b[1] - a[1])
        return ((b[0] - a[0]) / L, (b[1] - a[1]) / L), L
    out = [way[0]]
    corner = [False]
    for k in range(1, len(way) - 1):
        (dx0, dy0), l0 = unit(way[k - 1], way[k])
        (dx1, dy1), l1 = unit(way[k], way[k + 1])
        K = way[k]
        first_leg = k == 1
        if l0 > 2 * arm or (first_leg and l0 > arm):
            out.append((K[0] - dx0 * arm, K[1] - dy0 * arm))
            corner.append(False)
        out.append(K)
        corner.append(True)
        last_leg = k == len(way) - 2
        if l1 > 2 * arm or (last_leg and l1 > arm):
            out.append((K[0] + dx1 * arm, K[1] + dy1 * arm))
            corner.append(False)
    (dx, dy), _ = unit(way[-2], way[-1])
    out.append(way[-1])
    out.append((way[-1][0] + dx * tail, way[-1][1] + dy * tail))
    corner += [False, False]
    if len(out) > count:
        raise SystemExit('route needs %d control points, only %d allowed' % (len(out), count))
    while len(out) < count:
        # split the longest straight stretch (a split next to a corner would tighten it)
        straight = [i for i in range(len(out) - 2) if not corner[i] and not corner[i + 1]]
        best = max(straight, key=lambda i: math.hypot(out[i + 1][0] - out[i][0], out[i + 1][1] - out[i][1]))
        a, b = out[best], out[best + 1]
        out.insert(best + 1, ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2))
        corner.insert(best + 1, False)
    return break_straight_runs([(int(round(x)), int(round(y))) for x, y in out])
