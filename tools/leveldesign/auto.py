"""Searched designs: for a level without a hand-drawn guide, tries lattice walks (grid.py) of many
spacings, turns, styles and lengths, and keeps the first whose built path meets every track rule
and leaves the room the level's block of ten asks for. Seeded by the level, so a run always gives
the same designs."""
import math
import os
import random
import subprocess
import sys
import tempfile
import time

import bezier
import grid
import rules
import shapes

# Room before the hole (visible length less the fast roll-in) wanted in each block of ten levels,
# shrinking as the levels rise. Levels 2 to 48 are judged by play (casual_target) instead.
BLOCK_ROOM = [2150, 1950, 1800, 1650, 1550, 1450, 1300, 1150, 1000]
ROOM_TOLERANCE = 60.0
GOAL_TOP = 580.0          # highest place a path may end: ball centres stay under the top bar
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


# Levels 21 to 30 carry runs of at most two balls of a colour; slanted zig-zags there hide lanes
# behind lanes and no casual player gets through, so those levels walk square lattices into open
# loops whose lanes the shooter sees along.
OPEN_LOOK = ([0, 0, 20], ['left', 'right', 'wiggle'])


def look_for(level):
    if 21 <= level <= 30:
        return OPEN_LOOK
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
        self.second = False               # a second path: it keeps clear of the main path's cave
        self.main_cave = None             # that cave, when the level table places it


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
    if job.second:
        cover, entirely = (job.main_cave or other[-1][:2]), True
    else:
        cover, entirely = (job.cave or pts[-1][:2]), False
    faults, fig = rules.check_path(pts, job.shooter, job.cave, cover, entirely)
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
    box = (40.0, 40.0, 1240.0, 576.0)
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
    if lead is None or _side(lead) == 'top':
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
    deadline = getattr(job, 'deadline', None)
    clear = [(job.shooter, 172.0)]
    for p in job.avoid[::6]:
        clear.append((p, 84.0))
    while True:
        if deadline is not None and time.time() > deadline:
            return  # a board on which no walk fits must not hold the search for ever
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
        if job.start is None:  # chains come in from the sides or from below, never over the top bar
            entries = [e for e in entries if e[2][1] < 720]
        if job.entry_side:
            entries = [e for e in entries if _side(e[2]) in job.entry_side]
        if job.start is not None:
            entries = [e for e in entries if abs(lat.nodes[e[0]][0] - job.start[0]) < 1 and e[2][1] > 720]
        if not entries:
            continue
        entry = rng.choice(entries)
        goal_point = job.end or job.cave
        if goal_point is not None and goal_point[1] > GOAL_TOP:
            # a cave under the top bar (level 27's) is reached from below, short of the bar
            goal_point = (goal_point[0], GOAL_TOP)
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


# ---- Difficulty: candidate paths judged by the computer player (tools/difficulty --try) ----------

DIFFICULTY = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'build', 'tools', 'difficulty',
                          'difficulty')
JUDGE_SEEDS = (101, 40)   # first seed and count: other seeds than the table's (1..20), so the table
                          # measures the designs rather than the plays they were picked by
JUDGED_FITS = 24          # candidates played before the closest is taken
# Casual win rate wanted at the first and the last level of each group of levels (the four themes
# and the bonus levels 41..48): falling through every theme, and from one theme to the next.
CASUAL_TARGET = {1: (0.97, 0.72), 2: (0.78, 0.45), 3: (0.40, 0.10), 4: (0.18, 0.06), 5: (0.12, 0.03)}
ROOM_RANGE = (850.0, 4300.0)
JUDGE = False             # set by design.py --judge


# Levels set apart from the straight line of their group, where the measured curve asked for it:
# the theme openers close to the theme before, and no level easier than the one before it.
LEVEL_TARGET = {3: 0.94, 4: 0.90, 10: 0.76, 20: 0.42, 27: 0.22, 31: 0.18, 35: 0.16, 36: 0.16, 41: 0.12, 43: 0.08,
                44: 0.08, 46: 0.06}


def casual_target(level):
    """Casual win rate the level's path is designed for (levels 2..48), or None."""
    if not 2 <= level <= 48:
        return None
    if level in LEVEL_TARGET:
        return LEVEL_TARGET[level]
    group = min((level - 1) // 10 + 1, 5)
    first, last = CASUAL_TARGET[group]
    start = (group - 1) * 10 + 1
    span = (48 if group == 5 else start + 9) - start
    return first + (last - first) * (level - start) / span


def judge(level, ctrl):
    """(casual win rate, expert win rate, faults) of the level played on these control points."""
    with tempfile.NamedTemporaryFile('w', suffix='.txt', delete=False) as f:
        f.write('\n'.join('%d %d' % (x, y) for x, y in ctrl))
        name = f.name
    try:
        out = subprocess.run([DIFFICULTY, '--levels', str(level), '--try', name, '--skills', 'casual,expert',
                              '--first-seed', str(JUDGE_SEEDS[0]), '--seeds', str(JUDGE_SEEDS[1]), '--jobs', '1'],
                             capture_output=True, text=True, check=True).stdout
    finally:
        os.unlink(name)
    rates = {}
    faults = 0
    for line in out.split('\n'):
        parts = line.split()
        if len(parts) == 4:
            rates[parts[0]] = int(parts[1]) / int(parts[2])
            faults += int(parts[3])
    return rates.get('casual', 0.0), rates.get('expert', 0.0), faults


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
    job.deadline = began + seconds * (2 if getattr(job, 'target', None) is not None else 1)
    zigzag = (job.level - 1) // 10 % 4 == 2
    target = getattr(job, 'target', None)
    if target is not None:
        return judged_design(job, rng, tries * 3, seconds * 2)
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


def judged_design(job, rng, tries, seconds):
    """Paths of many lengths that meet the rules, each played by the computer player; the one whose
    casual win rate comes closest to the level's target while the expert wins every play."""
    began = time.time()
    job.deadline = began + seconds
    judged = []
    askew = []  # meet the rules but run into the cave against the way its picture faces
    job.room = rng.uniform(*ROOM_RANGE)

    def play(ctrl, pts, fig, desc, penalty):
        casual, expert, broken = judge(job.level, ctrl)
        miss = abs(casual - job.target) + (1.0 - expert) * 4 + broken + penalty
        judged.append((miss, ctrl, pts, fig, '%s, casual %.2f expert %.2f' % (desc, casual, expert)))
        return miss

    for n, (desc, pen) in enumerate(candidates(job, rng)):
        if n >= tries or time.time() - began > seconds or len(judged) >= JUDGED_FITS:
            break
        ctrl = shapes.control_points(pen.pts, job.count, pen.bend)
        faults, fig, pts = check(job, ctrl)
        job.room = rng.uniform(*ROOM_RANGE)  # the next candidate walks another length
        if faults:
            continue
        if job.heading is not None and abs((pts[-1][2] - job.heading + 180) % 360 - 180) > CAVE_FACING:
            askew.append((ctrl, pts, fig, desc))
            continue
        if play(ctrl, pts, fig, desc, 0.0) <= 0.05:
            break
    if not judged:
        for ctrl, pts, fig, desc in askew[:JUDGED_FITS]:
            play(ctrl, pts, fig, desc, 0.1)
    if not judged:
        return None
    best = min(judged, key=lambda f: f[0])
    print('  level %d: %s' % (job.level, best[4]), file=sys.stderr)
    return best[1:]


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
        job.target = casual_target(level) if JUDGE else None
        r = design(job, level)
        if r:
            out['main'] = r[0]
        return out
    # Two paths share the board: one on each side of the shooter (left and right, or above and
    # below), each entering from its own side of the screen.
    gap = 45
    halves = {
        'leftright': (lambda x, y: x < sx - gap, ('left',), lambda x, y: x > sx + gap, ('right',)),
        'topbottom': (lambda x, y: y > sy + gap, ('left', 'right'), lambda x, y: y < sy - gap, ('right', 'left', 'bottom')),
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
        second.second, second.main_cave = True, info['cave']
        r2 = design(second, level + 1000, other=bezier.build_path(ctrl))
        if r2:
            out['main'], out['second'] = ctrl, r2[0]
            return out
    return out
