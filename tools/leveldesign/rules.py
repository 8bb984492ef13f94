"""Track rules every path must meet (the C++ test over all levels is the authority; this mirrors
it so that designs can be judged before they are written out)."""
import math

SCREEN_W, SCREEN_H = 1280, 720
BOX = (30.0, 30.0, 1250.0, 586.0)       # play box: ball centres stay under the top bar (y 614..693)
CAVE_COVER = 96.0                       # half the 136-unit cave picture and a ball's radius
CAVE_REACH = 40.0
SHOOTER_CLEARANCE = 150.0
LANE_GAP = 64.0
NEIGHBOUR_INDICES = 50                  # ~100 units along the path: a turn, not another lane
MIN_LENGTH, MAX_LENGTH = 2500.0, 5500.0
SPACING = (1.5, 2.5)
BALL = 56.0


def inside_box(x, y):
    return BOX[0] <= x <= BOX[2] and BOX[1] <= y <= BOX[3]


def box_distance(x, y):
    dx = max(BOX[0] - x, 0.0, x - BOX[2])
    dy = max(BOX[1] - y, 0.0, y - BOX[3])
    return math.hypot(dx, dy)


def on_or_off_screen(x, y):
    return x <= 0 or x >= SCREEN_W or y <= 0 or y >= SCREEN_H


def length(points):
    return sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(points, points[1:]))


def entry_index(points):
    for i, (x, y, *_rest) in enumerate(points):
        if inside_box(x, y):
            return i
    return None


def _grid(points, cell):
    grid = {}
    for i, p in enumerate(points):
        grid.setdefault((int(p[0] // cell), int(p[1] // cell)), []).append(i)
    return grid


def closest_pair(a, b, min_gap, same):
    """Closest (distance, i, j) between point lists a and b closer than min_gap; for a path against
    itself, pairs within NEIGHBOUR_INDICES of each other are skipped."""
    grid = _grid(b, min_gap)
    best = (math.inf, -1, -1)
    for i, p in enumerate(a):
        cx, cy = int(p[0] // min_gap), int(p[1] // min_gap)
        for gx in (cx - 1, cx, cx + 1):
            for gy in (cy - 1, cy, cy + 1):
                for j in grid.get((gx, gy), ()):
                    if same and abs(i - j) <= NEIGHBOUR_INDICES:
                        continue
                    d = math.hypot(p[0] - b[j][0], p[1] - b[j][1])
                    if d < best[0]:
                        best = (d, i, j)
    return best


def min_turn_radius(points, span=5):
    """Smallest radius of curvature, measured over chords of `span` points."""
    best = math.inf
    for i in range(span, len(points) - span):
        a, b, c = points[i - span], points[i], points[i + span]
        ab = math.hypot(b[0] - a[0], b[1] - a[1])
        bc = math.hypot(c[0] - b[0], c[1] - b[1])
        ac = math.hypot(c[0] - a[0], c[1] - a[1])
        cross = abs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]))
        if cross > 1e-9:
            best = min(best, ab * bc * ac / (2 * cross))
    return best


def check_path(points, shooter, cave=None, cave_cover=None, avoid_cave_entirely=False):
    """cave_cover: where the cave picture stands (the table's cave, else the main path's end); a
    second path (avoid_cave_entirely) may not come under it at all."""
    # List of (rule, message) for every rule the path breaks, and a dict of figures.
    faults = []
    figures = {}
    x0, y0 = points[0][0], points[0][1]
    if not (x0 <= 0 or x0 >= SCREEN_W or y0 <= 0):
        faults.append(('start', 'starts at (%.0f, %.0f), not off the left, right or bottom edge' % (x0, y0)))
    for i, p in enumerate(points):
        if 0 <= p[0] <= SCREEN_W and 0 <= p[1] <= SCREEN_H and p[1] > BOX[3]:
            faults.append(('top', 'runs under the top bar at point %d (%.1f, %.1f)' % (i, p[0], p[1])))
            break
    if cave_cover is not None:
        d = [math.hypot(p[0] - cave_cover[0], p[1] - cave_cover[1]) for p in points]
        away = [i for i in range(len(d)) if d[i] > CAVE_COVER]
        stretch = len(d) if avoid_cave_entirely else (away[-1] if away else 0)
        under = [i for i in range(stretch) if d[i] <= CAVE_COVER]
        if under:
            faults.append(('cave cover', 'point %d runs under the cave picture' % under[0]))
    e = entry_index(points)
    if e is None:
        faults.append(('enter', 'never enters the play box'))
        e = len(points)
    for i in range(1, e):
        if box_distance(*points[i][:2]) > box_distance(*points[i - 1][:2]) + 1e-3:
            faults.append(('enter', 'turns away from the play box before entering, point %d' % i))
            break
    for i in range(e, len(points)):
        if not inside_box(*points[i][:2]):
            faults.append(('box', 'leaves the play box at point %d (%.1f, %.1f)' % (i, points[i][0], points[i][1])))
            break
    if cave is not None:
        d = math.hypot(points[-1][0] - cave[0], points[-1][1] - cave[1])
        figures['cave'] = d
        if d > CAVE_REACH:
            faults.append(('cave', 'ends %.1f from the cave' % d))
    ds = min(math.hypot(p[0] - shooter[0], p[1] - shooter[1]) for p in points)
    figures['shooter'] = ds
    if ds < SHOOTER_CLEARANCE:
        faults.append(('shooter', 'comes %.1f from the shooter' % ds))
    d, i, j = closest_pair(points, points, LANE_GAP, True)
    figures['lanes'] = d
    if d < LANE_GAP:
        faults.append(('lanes', 'points %d and %d are %.1f apart' % (i, j, d)))
    L = length(points)
    figures['length'] = L
    if not MIN_LENGTH <= L <= MAX_LENGTH:
        faults.append(('length', 'length %.0f' % L))
    gaps = [math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(points, points[1:])]
    if min(gaps) < SPACING[0] or max(gaps) > SPACING[1]:
        faults.append(('spacing', 'spacing %.3f..%.3f' % (min(gaps), max(gaps))))
    figures['radius'] = min_turn_radius(points)
    figures['visible'] = length(points[e:]) if e < len(points) else 0.0
    return faults, figures


def check_pair(a, b):
    d, i, j = closest_pair(a, b, LANE_GAP, False)
    return d
