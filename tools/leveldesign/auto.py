"""Searched designs: for a level without a hand-drawn guide, tries lattice walks (grid.py) of many
spacings, turns, styles and lengths, and keeps the first whose built path meets every track rule
and leaves the room the level's block of ten asks for. Seeded by the level, so a run always gives
the same designs."""
import math
import random
import time

import bezier
import grid
import rules
import shapes

# Room before the hole (visible length less the fast roll-in) wanted in each block of ten levels,
# shrinking as the levels rise; levels 1..10 are drawn by hand and leave about 2160.
BLOCK_ROOM = [None, 1950, 1800, 1650, 1550, 1450, 1300, 1150, 1000]
ROOM_TOLERANCE = 60.0
TURN_RADIUS = 30.0
# The chain should run into the cave picture roughly the way the picture faces (its +x axis after
# the table's clockwise rotation); off by more than this, a design is kept only when nothing better
# turns up.
CAVE_FACING = 60.0

# Each theme has its own look: the lattice turns and walk styles it draws from.
THEME_LOOK = {
    1: ([0, 0, 10], ['straight', 'wiggle']),
    2: ([0, 90, 15, -15], ['left', 'right', 'straight']),
    3: ([30, -30, 45, 20], ['wiggle', 'random', 'straight']),
    4: ([0, 45, -45, 60], ['left', 'right', 'wiggle', 'random']),
}


def look_for(level):
    return THEME_LOOK[(level - 1) // 10 % 4 + 1]


def _seg_dist(p, a, b):
    return grid._seg_dist(p, a, b)


class Job:
    """What one path must do: count of control points, where the shooter is, the cave (or None),
    the part of the board it may use, things to keep clear of, and the room wanted."""

    def __init__(self, level, count, shooter, cave, room, rolling, keep=None, avoid=(), start=None, end=None,
                 entry_side=None):
        self.level, self.count, self.shooter, self.cave = level, count, shooter, cave
        self.room, self.rolling = room, rolling
        self.keep = keep
        self.avoid = list(avoid)          # sampled points of another path to keep a lane away from
        self.start, self.end = start, end  # fixed first / last control point
        self.entry_side = entry_side      # sides it may enter by: 'left', 'right', 'top', 'bottom'
        self.heading = None               # way the cave picture faces (ccw degrees), if it matters


def _side(start):
    x, y = start
    if x <= 0:
        return 'left'
    if x >= 1280:
        return 'right'
    if y <= 0:
        return 'bottom'
    return 'top'


def check(job, ctrl, other=None):
    pts = bezier.build_path(ctrl)
    faults, fig = rules.check_path(pts, job.shooter, job.cave)
    if fig['radius'] < TURN_RADIUS:
        faults.append(('radius', 'radius %.1f' % fig['radius']))
    if other is not None:
        d = rules.check_pair(pts, other)
        if d < rules.LANE_GAP:
            faults.append(('between', '%.1f' % d))
    fig['room'] = fig['visible'] - job.rolling * rules.BALL
    return faults, fig, pts


def _lead_in(point, direction):
    """Off-screen start from which a straight run along `direction` reaches `point`."""
    ux, uy = direction
    L = math.hypot(ux, uy)
    ux, uy = ux / L, uy / L
    t = 0.0
    while 0 < point[0] - ux * t < 1280 and 0 < point[1] - uy * t < 720:
        t += 2.0
        if t > 1500:
            return None
    t += 40
    return (point[0] - ux * t, point[1] - uy * t)


def spiral_candidate(job, rng):
    """An elliptical spiral winding in around the shooter, entered along its tangent from the edge,
    ending at the cave (or, without one, somewhere on its inner ring)."""
    box = (40.0, 40.0, 1240.0, 620.0)
    cx = job.shooter[0] + rng.uniform(-50, 50)
    cy = job.shooter[1] + rng.uniform(-40, 40)
    rx = min(cx - box[0], box[2] - cx) * rng.uniform(0.85, 1.0)
    ry = min(cy - box[1], box[3] - cy) * rng.uniform(0.9, 1.0)
    if rx < 260 or ry < 200:
        return None
    turn = rng.choice([1, -1])
    theta0 = rng.choice([0, 90, 180, 270]) + rng.uniform(-25, 25)
    t0 = math.radians(theta0)
    start_pt = (cx + rx * math.cos(t0), cy + ry * math.sin(t0))
    tangent = (-turn * rx * math.sin(t0), turn * ry * math.cos(t0))
    lead = _lead_in(start_pt, tangent)
    if lead is None:
        return None
    end = job.cave
    if end is None:
        te = rng.uniform(0, 2 * math.pi)
        s1 = rng.uniform(0.45, 0.75)
        end = (cx + s1 * rx * math.cos(te), cy + s1 * ry * math.sin(te))
        if math.dist(end, job.shooter) < 175:
            return None
    extra = rng.choice([0, 0, 1])
    pen = shapes.Pen(*lead, bend=rng.choice([10, 20, 40]))
    pen.spiral_to((cx, cy), rx, ry, theta0, end, turn, extra)
    return ('spiral %s %d+%d turns' % ('ccw' if turn > 0 else 'cw', theta0, extra)), pen


# Levels drawn as one smooth spiral round the shooter rather than a lattice walk.
SPIRAL_LEVELS = {13, 18, 24, 27, 33, 36, 42, 47, 55, 58, 63, 66, 74, 79, 84, 88}


def candidates(job, rng):
    """Endless stream of (description, pen) guides for the job."""
    if job.level in SPIRAL_LEVELS and job.keep is None and job.start is None:
        # a spiral that cannot reach this level's cave gives way to lattice walks
        made_count = 0
        for _ in range(3000):
            made = spiral_candidate(job, rng)
            if made:
                yield made
                made_count += 1
                if made_count >= 250:
                    break
    angles, styles = look_for(job.level)
    clear = [(job.shooter, 172.0)]
    for p in job.avoid[::6]:
        clear.append((p, 84.0))
    while True:
        spacing = rng.choice([80, 85, 90, 95, 100, 110, 120])
        per_ctrl = (job.room + job.rolling * rules.BALL + 80) / (job.count - 1.5)
        floor = (1.05 if job.count > 36 else 0.75) * per_ctrl
        if spacing < floor:
            spacing = int(floor + rng.random() * 20)
        angle = rng.choice(angles)
        style = rng.choice(styles)
        origin = (62 + rng.random() * spacing, 62 + rng.random() * spacing)
        if job.start is not None:
            origin = (job.start[0], 62 + rng.random() * spacing)
            angle = 0
        lat = grid.Lattice(spacing, angle, origin, clear=clear, keep=job.keep)
        if len(lat.nodes) < 12:
            continue
        cache = {}
        plain_edge_ok = lat.edge_ok

        def edge_ok(a, b, plain=plain_edge_ok, cache=cache):
            key = (a, b) if a < b else (b, a)
            if key not in cache:
                cache[key] = plain(a, b)
            return cache[key]
        lat.edge_ok = edge_ok
        entries = lat.entries()
        if job.entry_side:
            entries = [e for e in entries if _side(e[2]) in job.entry_side]
        if job.start is not None:
            entries = [e for e in entries if abs(lat.nodes[e[0]][0] - job.start[0]) < 1 and e[2][1] > 720]
        if not entries:
            continue
        entry = rng.choice(entries)
        goal_point = job.end or job.cave
        if goal_point is not None:
            near = [k for k, p in lat.nodes.items()
                    if math.dist(p, goal_point) < spacing * 1.25
                    and _seg_dist(job.shooter, p, goal_point) > 160
                    and all(math.dist(q, goal_point) > 70 or _seg_dist(q, p, goal_point) > 70 for q in job.avoid[::6])]
            if not near:
                continue
            goal = rng.choice(near)
        else:
            far = [k for k, p in lat.nodes.items() if math.dist(p, lat.nodes[entry[0]]) > 300]
            if not far:
                continue
            goal = rng.choice(far)
        if goal == entry[0]:
            continue
        want = job.room + job.rolling * rules.BALL
        if goal_point is not None:
            want -= math.dist(lat.nodes[goal], goal_point)
        steps = max(4, int(round(want / spacing * (1.04 + 0.08 * rng.random()))))
        nodes = grid.walk(lat, entry[0], entry[1], goal, steps, style, rng, budget=6000)
        if not nodes:
            continue
        start = entry[2] if job.start is None else job.start
        bend = rng.choice([20, 40, 60, 90, 130] if job.count > 36 else [90, 130, 200, 300, 400])
        pen = grid.route_pen(lat, start, nodes, end=goal_point, radius=spacing * rng.choice([0.42, 0.48]), bend=bend)
        yield ('lattice %d at %d deg, %s, bend %d' % (spacing, angle, style, bend)), pen


def turning(pts):
    """Total turning of a path per 1000 units, degrees: low for long runs and wide bends, high for
    a path that keeps jogging."""
    total = 0.0
    for a, b in zip(pts, pts[1:]):
        total += abs((b[2] - a[2] + 180) % 360 - 180)
    return total / max(1.0, rules.length(pts)) * 1000


def design(job, seed, tries=1200, other=None, seconds=120, keep_best_of=4):
    """Design within `tries` guides or `seconds`: (ctrl, pts, figures, description), or None. Of the
    first few that meet the rules and the room, the one that jogs least wins, except in the zig-zag
    theme."""
    rng = random.Random(seed)
    fits = []
    best = None
    began = time.time()
    zigzag = (job.level - 1) // 10 % 4 == 2
    for n, (desc, pen) in enumerate(candidates(job, rng)):
        if n >= tries or time.time() - began > seconds:
            break
        ctrl = shapes.control_points(pen.pts, job.count, pen.bend)
        if job.start is not None:
            ctrl[0] = tuple(int(v) for v in job.start)
        if job.end is not None:
            ctrl[-1] = tuple(int(v) for v in job.end)
        faults, fig, pts = check(job, ctrl, other)
        if faults:
            continue
        miss = abs(fig['room'] - job.room)
        if best is None or miss < best[0]:
            best = (miss, ctrl, pts, fig, desc)
        facing = job.heading is None or abs((pts[-1][2] - job.heading + 180) % 360 - 180) <= CAVE_FACING
        if miss < ROOM_TOLERANCE and facing:
            fits.append((turning(pts), ctrl, pts, fig, desc))
            if zigzag or len(fits) >= keep_best_of:
                break
    if fits:
        return min(fits, key=lambda f: f[0])[1:]
    return None if best is None else best[1:]


def room_for(level):
    """Room wanted for one level: its block's figure, spread a little from level to level."""
    return BLOCK_ROOM[(level - 1) // 10] + ((level * 37) % 9 - 4) * 12


def design_level(info, given_second=None, redo=('main', 'second'), main_ctrl=None):
    """{'main': ctrl, 'second': ctrl} for a level without hand-drawn guides, for the paths named in
    redo (a second path alone is fitted to main_ctrl); a key is missing when nothing was found."""
    level = info['level']
    sx, sy = info['shooter']
    room = room_for(level)
    out = {}
    if given_second is not None:
        # The second path is fixed data; the main path comes down the left edge and winds under it.
        other = bezier.build_path(given_second)
        job = Job(level, info['count'], info['shooter'], None, room, info['rolling'],
                  avoid=[p[:2] for p in other], start=(144, 817), end=(432, 389))
        r = design(job, level, other=other)
        if r:
            out['main'] = r[0]
        return out
    if not info['second']:
        job = Job(level, info['count'], info['shooter'], info['cave'], room, info['rolling'])
        if info['rotation'] is not None:
            job.heading = -info['rotation']
        r = design(job, level)
        if r:
            out['main'] = r[0]
        return out
    # Two paths share the board: one on each side of the shooter (left and right, or above and
    # below), each entering from its own side of the screen.
    gap = 45
    halves = {
        'leftright': (lambda x, y: x < sx - gap, ('left',), lambda x, y: x > sx + gap, ('right',)),
        'topbottom': (lambda x, y: y > sy + gap, ('left', 'top'), lambda x, y: y < sy - gap, ('right', 'bottom')),
    }
    order = ['leftright', 'topbottom'] if level % 2 else ['topbottom', 'leftright']
    for split in order:
        keep_main, side_main, keep_second, side_second = halves[split]
        ctrl = main_ctrl if 'main' not in redo else None
        if ctrl is None:
            main = Job(level, info['count'], info['shooter'], None, room, info['rolling'], keep=keep_main,
                       entry_side=side_main)
            r = design(main, level)
            if not r:
                continue
            ctrl = r[0]
        second = Job(level, info['second'], info['shooter'], None, 2700 - info['rolling'] * rules.BALL,
                     info['rolling'], keep=keep_second, entry_side=side_second)
        r2 = design(second, level + 1000, other=bezier.build_path(ctrl))
        if r2:
            out['main'], out['second'] = ctrl, r2[0]
            return out
    return out
