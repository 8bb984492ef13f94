"""Flowing designs that cross their own track once: a lasso. The chain comes in from an edge, sweeps
round the shooter in one wide lap with S-bends on its sides, passes under a bridge where the lap
closes, and winds on to the hole outside the lap. Each design is searched from a seed: the lap's
corners and bends, the shooter in the middle of the lap and the hole at the path's end."""
import math
import random

import bezier
import rules
import shapes

# Levels drawn as a lasso: (entry edge, mirrored, corner radius, S-bends along the sides). Each is
# searched until its room before the hole comes close to the level's wanted room.
LASSO = {
    15: ('bottom', False, 90, 1),
    18: ('left', True, 80, 1),
    29: ('bottom', True, 100, 2),
    30: ('bottom', False, 90, 2),
    33: ('bottom', False, 70, 2),
    38: ('bottom', True, 70, 3),
    42: ('bottom', True, 80, 2),
}
# Room before the hole (visible length less the fast roll-in) each lasso level aims for; the
# curve of the difficulty table is tuned through these.
ROOM = {15: 2250, 18: 2450, 29: 2300, 30: 2250, 33: 2000, 38: 1900, 42: 1600}


def _bends(a, b, n, amp, rng):
    """Waypoints from a to b swinging `n` times sideways by about `amp` (S-bends)."""
    out = []
    ux, uy = b[0] - a[0], b[1] - a[1]
    L = math.hypot(ux, uy)
    nx, ny = -uy / L, ux / L
    for k in range(1, 2 * n + 1):
        t = k / (2 * n + 1)
        s = amp * (1 if k % 2 else -1) * rng.uniform(0.7, 1.0)
        out.append((a[0] + ux * t + nx * s, a[1] + uy * t + ny * s))
    return out


def _waypoints(kind, rng, bends):
    """The lasso's guide for an entry from the bottom or the left edge, before mirroring."""
    if kind == 'bottom':
        a = rng.uniform(470, 620)              # entry column, which the closing lane crosses
        top = rng.uniform(510, 545)
        right = rng.uniform(1130, 1200)
        low = rng.uniform(120, 170)            # the closing lane, under which the entry passes
        left = rng.uniform(80, 130)
        tail_y = rng.uniform(top - 90, top - 40)
        end_x = rng.uniform(a - 330, a - 200)
        way = [(a, -60), (a, top)]
        way += _bends((a, top), (right, top), bends, rng.uniform(30, 45), rng)
        way += [(right, top), (right, low), (left, low), (left, tail_y), (end_x, tail_y)]
        return way
    b = rng.uniform(240, 300)                  # entry row
    far = rng.uniform(1120, 1190)
    top = rng.uniform(510, 545)
    near = rng.uniform(170, 260)               # the closing column, which crosses the entry row
    low = rng.uniform(80, 110)
    end_x = rng.uniform(near + 560, near + 760)
    way = [(-60, b), (far, b), (far, top)]
    way += _bends((far, top), (near, top), bends, rng.uniform(30, 45), rng)
    way += [(near, top), (near, low)]
    way += _bends((near, low), (end_x, low), max(0, bends - 2), 20, rng)
    way += [(end_x, low)]
    return way


def _shooter_for(pts, rng):
    """The point of the board farthest from every lane, near the middle: where the turret goes."""
    best = None
    for _ in range(160):
        x, y = rng.uniform(420, 860), rng.uniform(rules.SHOOTER_REACH + 60, rules.TOP_BAR_BOTTOM - rules.SHOOTER_REACH)
        d = min(math.hypot(p[0] - x, p[1] - y) for p in pts[::6])
        if best is None or d > best[0]:
            best = (d, (int(round(x)), int(round(y))))
    return best[1]


def candidate(level, count, rolling, rng):
    """One lasso of the level's kind that meets the track rules: (control points, shooter,
    crossings, room), or None."""
    kind, mirrored, radius, bends = LASSO[level]
    way = _waypoints(kind, rng, bends)
    if mirrored:
        way = [(1280 - x, y) for x, y in way]
    pen = shapes.Pen(*way[0], bend=20)
    pen.route(way[1:], radius)
    ctrl = shapes.control_points(pen.pts, count, pen.bend)
    pts = bezier.build_path(ctrl)
    crossings = rules.find_crossings(pts)
    if len(crossings) != 1:
        return None
    shooter = _shooter_for(pts, rng)
    end = pts[-1]
    hole = (end[0], end[1])
    faults, fig = rules.check_path(pts, shooter, hole, hole, False, crossings)
    if fig['radius'] < rules.TURN_RADIUS:
        faults.append(('radius', ''))
    if not rules.picture_inside(hole, rules.CAVE_PICTURE) or not rules.picture_inside(shooter, rules.SHOOTER_REACH):
        faults.append(('pictures', ''))
    if faults:
        return None
    return ctrl, shooter, crossings, fig['visible'] - rolling * rules.BALL


def design(level, count, rolling, seed, tries=400):
    """(control points, shooter, crossings, room) of the level's lasso, or None."""
    rng = random.Random(seed * 1009 + level)
    want = ROOM[level]
    best = None
    for _ in range(tries):
        made = candidate(level, count, rolling, rng)
        if made is None:
            continue
        miss = abs(made[3] - want)
        if best is None or miss < best[0]:
            best = (miss,) + made
            if miss < 40:
                break
    return best[1:] if best else None
