"""Flowing shapes without lattice corners: a spiral winding in beside the shooter, a serpentine of
swaying lanes joined by round turns, and a long sweep round the shooter that closes in on it. Each
shape is drawn from random numbers (a seed), the shooter is put where the lanes leave it the most
room and the hole at the path's end; a level drawn this way is then picked among many such designs
by the casual win rate the computer player gets on it (judge.py, which lists those levels)."""
import math

import bezier
import rules
import shapes

LEFT, RIGHT = rules.BOX[0], rules.BOX[2]
BOTTOM, TOP = rules.BOX[1], rules.BOX[3]
MARGIN = 14.0   # between a guide and the edge of the play box: the built curve strays a little


def _mirror(pts, mirrored):
    return [(rules.SCREEN_W - x, y) for x, y in pts] if mirrored else list(pts)


def _lead_in(point, direction):
    """Off-screen start from which a straight run along `direction` reaches `point`, and the edge
    it comes from; None for a run from over the top bar or one too long."""
    ux, uy = direction
    L = math.hypot(ux, uy)
    ux, uy = ux / L, uy / L
    t = 0.0
    while 0 < point[0] - ux * t < rules.SCREEN_W and 0 < point[1] - uy * t < rules.SCREEN_H:
        t += 2.0
        if t > 1400:
            return None
    start = (point[0] - ux * (t + 40), point[1] - uy * (t + 40))
    if start[1] >= rules.SCREEN_H or (0 < start[0] < rules.SCREEN_W and start[1] > 0):
        return None
    return start


def spiral(rng):
    """An elliptical spiral winding in to its middle on one side of the board, entered along its
    outer ring either straight from the nearest edge or by a long swaying run along the bottom from
    the far edge. The shooter goes on the open side."""
    cx = rng.uniform(300, 420)
    cy = rng.uniform(280, 330)
    rx = cx - LEFT - MARGIN - rng.uniform(0, 40)
    ry = min(cy - BOTTOM, TOP - cy) - MARGIN - rng.uniform(0, 30)
    pitch = rng.uniform(100, 125)
    most = (ry - 75) / pitch               # turns before the inner end comes too close to the middle
    if most < 1.0:
        return None
    turns = rng.uniform(1.0, most)
    s_end = 1 - pitch / ry * turns
    lead = rng.choice(['near', 'far'])
    turn = -1 if lead == 'far' else rng.choice([1, -1])      # the far run comes in leftwards
    theta0 = -90.0 if lead == 'far' else rng.choice([90, 180, -90]) + rng.uniform(-30, 30)
    t0 = math.radians(theta0)
    t1 = t0 + turn * 2 * math.pi * turns

    def at(t):
        s = 1 + (s_end - 1) * (t - t0) / (t1 - t0)
        return (cx + s * rx * math.cos(t), cy + s * ry * math.sin(t))
    first = at(t0)
    if lead == 'far':
        y = first[1]
        pen = shapes.Pen(rules.SCREEN_W + 60, y, bend=rng.choice([10, 20, 40]))
        pen.line(rules.SCREEN_W - 60, y)
        sway = rng.uniform(0, min(40, y - BOTTOM - MARGIN))
        if sway > 15:
            pen.wave(first[0] + 60, y, sway, rng.choice([1, 2]))
    else:
        tangent = (-turn * rx * math.sin(t0), turn * ry * math.cos(t0))
        start = _lead_in(first, tangent)
        if start is None:
            return None
        pen = shapes.Pen(*start, bend=rng.choice([10, 20, 40]))
    pen.curve(at, t0, t1, int(abs(t1 - t0) * rx / shapes.DENSE))
    return pen, rng.random() < 0.5, None


def serpentine(rng):
    """Lanes up and down (or to and fro) joined by half-circle turns, every lane swaying in the
    same S-bends so that neighbours stay a lane apart; in from the edge nearest the first lane. The
    lanes fill one band of the board and the shooter stands beyond their turns, looking along them:
    seen from across, each lane would hide the next."""
    upright = rng.random() < 0.6
    gap = rng.uniform(125, 160)
    sway = rng.uniform(0, 0.3) * gap
    wavelength = rng.uniform(200, 360)
    if upright:
        # columns along the bottom of the board, the shooter above them
        lanes = rng.randint(4, 8)
        first = LEFT + MARGIN + gap / 2 + rng.uniform(0, 260)
        if first + (lanes - 1) * gap > RIGHT - MARGIN - gap / 2:
            return None
        lo = BOTTOM + MARGIN + gap / 2 + rng.uniform(0, 20)
        hi = rng.uniform(200, 280)
    else:
        # rows on the left of the board, the shooter to their right
        lanes = rng.randint(3, 4)
        first = BOTTOM + MARGIN + gap / 2 + rng.uniform(0, 40)
        if first + (lanes - 1) * gap > TOP - MARGIN - gap / 2:
            return None
        lo = LEFT + MARGIN + gap / 2 + rng.uniform(0, 60)
        hi = rng.uniform(440, 760)
    sway = min(sway, 0.12 * (hi - lo))      # short lanes sway less, or their bends get too tight
    phase = rng.uniform(0, 2 * math.pi)

    def lane_point(k, u):
        # u runs along the lane; the sway fades out at both ends so the half-circles join smoothly
        fade = math.sin(math.pi * (u - lo) / (hi - lo)) ** 2
        across = first + k * gap + sway * fade * math.sin(2 * math.pi * u / wavelength + phase)
        return (across, u) if upright else (u, across)
    pts = []
    step = shapes.DENSE
    n = max(2, int((hi - lo) / step))
    for k in range(lanes):
        forward = k % 2 == 0
        us = [lo + (hi - lo) * i / n for i in range(n + 1)]
        pts += [lane_point(k, u) for u in (us if forward else us[::-1])]
        if k + 1 < lanes:
            # half-circle from this lane's end to the next one's start
            end_u = hi if forward else lo
            c_across = first + (k + 0.5) * gap
            r = gap / 2
            m = max(8, int(math.pi * r / step))
            for i in range(1, m):
                a = math.pi * i / m
                across = c_across - r * math.cos(a)
                along = end_u + (1 if forward else -1) * r * math.sin(a)
                pts.append((across, along) if upright else (along, across))
    # the lead from the screen edge: below the first lane (upright) or left of it
    x0, y0 = pts[0]
    lead = [(x0, -60.0)] if upright else [(-60.0, y0)]
    guide = [p for p in lead] + pts
    # shorten from the end by a random amount, so the room before the hole can be chosen freely
    cut = rng.uniform(0, 0.5) * (hi - lo)
    keep = len(guide) - int(cut / step)
    guide = guide[:max(10, keep)]
    pen = shapes.Pen(*guide[0], bend=rng.choice([10, 20, 40]))
    pen.line(*guide[1])
    pen.pts += guide[2:]
    if upright:
        look = (first + (lanes - 1) * gap / 2, rules.TOP_BAR_BOTTOM)
    else:
        look = (rules.SCREEN_W, first + (lanes - 1) * gap / 2)
    return pen, rng.random() < 0.5, look


def sweep(rng):
    """A long sweep round the shooter: a rounded oblong lap (a superellipse) that closes in on the
    shooter as it goes round, entered along its outer lap from an edge; the hole comes part way
    round the inner lap."""
    sx = rng.uniform(520, 760)
    sy = rng.uniform(295, 320)
    rx = min(sx - LEFT, RIGHT - sx) - MARGIN - rng.uniform(0, 80)
    ry = min(sy - BOTTOM, TOP - sy) - MARGIN
    square = rng.uniform(2.4, 3.6)           # 2 is an ellipse; higher, squarer with round corners
    rx -= rng.uniform(0, 230)                # from a sweep over the whole board to a shorter oval
    # the inner lap closes in across far more than up and down: above and below the shooter there
    # is room for two lanes only
    pitch_x, pitch_y = rng.uniform(90, 260), rng.uniform(74, 84)
    turns = rng.uniform(1.0, 1.2)
    sx_end, sy_end = 1 - pitch_x / rx * turns, 1 - pitch_y / ry * turns
    if sy_end * ry < rules.SHOOTER_CLEARANCE + 12 or sx_end * rx < rules.SHOOTER_CLEARANCE + 60:
        return None
    wobble = rng.uniform(0, 25)              # S-bends on the outer lap's long sides
    turn = rng.choice([1, -1])
    theta0 = rng.choice([0, 90, 180, -90]) + rng.uniform(-35, 35)
    t0 = math.radians(theta0)
    t1 = t0 + turn * 2 * math.pi * turns
    e = 2.0 / square

    def at(t):
        f = (t - t0) / (t1 - t0)
        kx, ky = 1 + (sx_end - 1) * f, 1 + (sy_end - 1) * f
        c, sn = math.cos(t), math.sin(t)
        w = wobble * max(0.0, 1 - 2 * f) * math.sin(4 * t) * abs(sn)
        return (sx + kx * rx * math.copysign(abs(c) ** e, c), sy + (ky * ry - w) * math.copysign(abs(sn) ** e, sn))
    first, ahead = at(t0), at(t0 + turn * 0.01)
    start = _lead_in(first, (ahead[0] - first[0], ahead[1] - first[1]))
    if start is None:
        return None
    pen = shapes.Pen(*start, bend=rng.choice([10, 20, 40]))
    pen.curve(at, t0, t1, int(abs(t1 - t0) * rx / shapes.DENSE))
    return pen, False, None


SHAPES = {'spiral': spiral, 'serpentine': serpentine, 'sweep': sweep}


def shooter_for(pts, rng, around=None, look=None):
    """Where the turret goes: the place nearest `look` (the middle of the board unless given; a
    place near `around` when that is given) that keeps `room` from every lane, the room drawn at
    random (closer lanes play harder); the place farthest from the lanes when none keeps it."""
    lo_y, hi_y = rules.SHOOTER_REACH, rules.TOP_BAR_BOTTOM - rules.SHOOTER_REACH
    lo_x, hi_x = rules.SHOOTER_REACH, rules.SCREEN_W - rules.SHOOTER_REACH
    middle = around or look or (rules.SCREEN_W / 2, 310.0)
    room = rng.uniform(rules.SHOOTER_CLEARANCE + 30, rules.SHOOTER_CLEARANCE + 100)
    few = pts[::5]
    best, farthest = None, None
    for _ in range(300):
        if around is not None:
            x = min(hi_x, max(lo_x, around[0] + rng.uniform(-40, 40)))
            y = min(hi_y, max(lo_y, around[1] + rng.uniform(-30, 30)))
        else:
            x, y = rng.uniform(lo_x, hi_x), rng.uniform(lo_y, hi_y)
        d = min(math.hypot(p[0] - x, p[1] - y) for p in few)
        at = (int(round(x)), int(round(y)))
        if farthest is None or d > farthest[0]:
            farthest = (d, at)
        off = math.hypot(x - middle[0], y - middle[1])
        if d >= room and (best is None or off < best[0]):
            best = (off, at)
    return (best or farthest)[1]


def candidate(kind, count, rolling, rng):
    """One design of the shape that meets the track rules: (control points, shooter, room), or None."""
    made = SHAPES[kind](rng)
    if made is None:
        return None
    pen, mirrored, look = made
    guide = _mirror(pen.pts, mirrored)
    if look is not None:
        look = _mirror([look], mirrored)[0]
    ctrl = shapes.control_points(guide, count, pen.bend)
    pts = bezier.build_path(ctrl)
    around = None
    if kind == 'sweep':
        # the lap is drawn round its middle: the shooter stays there
        xs = [p[0] for p in guide[len(guide) // 3:]]
        ys = [p[1] for p in guide[len(guide) // 3:]]
        around = ((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2)
    shooter = shooter_for(pts, rng, around, look)
    end = pts[-1]
    hole = (end[0], end[1])
    faults, fig = rules.check_path(pts, shooter, hole, hole, False, ())
    if fig['radius'] < rules.TURN_RADIUS:
        return None
    if not rules.picture_inside(hole, rules.CAVE_PICTURE) or not rules.picture_inside(shooter, rules.SHOOTER_REACH):
        return None
    if faults:
        return None
    return ctrl, shooter, fig['visible'] - rolling * rules.BALL
