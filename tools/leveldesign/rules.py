"""Track rules every path must meet. The limits are read from Classes/track/TrackRules.h, which the
C++ track test uses as well, and the suite runs this check over the level tables (design.py --check),
so that the designer and the game judge a path alike."""
import math
import os
import re

HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'Classes', 'track', 'TrackRules.h')


def _limits():
    """{name: value} of every constant in the header; a product of two numbers is worked out."""
    found = {}
    for line in open(HEADER):
        if not line.startswith('constexpr'):
            continue
        m = re.match(r'constexpr (?:double|float|int) (k\w+) = (-?[\d.]+)(?: \* ([\d.]+))?;', line)
        if not m:
            raise SystemExit('%s: cannot read %r' % (HEADER, line.strip()))
        found[m.group(1)] = float(m.group(2)) * (float(m.group(3)) if m.group(3) else 1.0)
    return found


LIMITS = _limits()
SCREEN_W, SCREEN_H = LIMITS['kScreenWidth'], LIMITS['kScreenHeight']
BOX = (LIMITS['kBoxLeft'], LIMITS['kBoxBottom'], LIMITS['kBoxRight'], LIMITS['kBoxTop'])
TOP_BAR_BOTTOM = LIMITS['kTopBarBottom']
CAVE_PICTURE = LIMITS['kCavePictureRadius']
CAVE_COVER = LIMITS['kCaveCover']
CAVE_REACH = LIMITS['kCaveReach']
SHOOTER_REACH = LIMITS['kShooterReach']
SHOOTER_CLEARANCE = LIMITS['kShooterClearance']
LANE_GAP = LIMITS['kLaneGap']
NEIGHBOUR_INDICES = int(LIMITS['kNeighbourIndices'])
MIN_LENGTH, MAX_LENGTH = LIMITS['kMinLength'], LIMITS['kMaxLength']
SPACING = (LIMITS['kMinSpacing'], LIMITS['kMaxSpacing'])
TURN_RADIUS = LIMITS['kMinTurnRadius']
BALL = LIMITS['kBallDiameter']
SQUARENESS = LIMITS['kCrossingSquareness']
MAX_UNDER = LIMITS['kMaxUnderLength']
CLEAR_OF_HOLE = LIMITS['kCrossingClearOfHole']
# The levels the game reaches (LevelCatalogue.h): the rule that pictures are drawn whole holds for them.
PLAYABLE_LEVELS = int(re.search(r'constexpr int kPlayableLevels = (\d+);', open(os.path.join(
    os.path.dirname(HEADER), 'LevelCatalogue.h')).read()).group(1))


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


def closest_pair(a, b, min_gap, same, skip=None):
    """Closest (distance, i, j) between point lists a and b closer than min_gap; for a path against
    itself, pairs within NEIGHBOUR_INDICES of each other are skipped, and so are pairs skip(i, j)."""
    grid = _grid(b, min_gap)
    best = (math.inf, -1, -1)
    for i, p in enumerate(a):
        cx, cy = int(p[0] // min_gap), int(p[1] // min_gap)
        for gx in (cx - 1, cx, cx + 1):
            for gy in (cy - 1, cy, cy + 1):
                for j in grid.get((gx, gy), ()):
                    if same and abs(i - j) <= NEIGHBOUR_INDICES:
                        continue
                    if skip and skip(i, j):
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


def picture_inside(at, reach):
    """A picture reaching `reach` round `at` lies on the screen and below the top bar."""
    return reach <= at[0] <= SCREEN_W - reach and reach <= at[1] <= TOP_BAR_BOTTOM - reach


def in_ranges(i, ranges):
    return any(a <= i <= b for a, b in ranges)


def crossing_point(points, first, last):
    """The over lane's point (distance, i under, j over) closest to the stretch first..last, beyond
    the stretch's own neighbours."""
    best = (math.inf, -1, -1)
    for i in range(first, last + 1):
        p = points[i]
        for j in range(len(points)):
            if first - NEIGHBOUR_INDICES <= j <= last + NEIGHBOUR_INDICES:
                continue
            d = math.hypot(p[0] - points[j][0], p[1] - points[j][1])
            if d < best[0]:
                best = (d, i, j)
    return best


def check_crossings(points, ranges, entry):
    """The crossing rules: a lane passes under another only at a bridge (each range a real
    crossing), close to square, under for at most four balls, on the board and away from the hole."""
    faults = []
    cum = [0.0]
    for a, b in zip(points, points[1:]):
        cum.append(cum[-1] + math.hypot(b[0] - a[0], b[1] - a[1]))
    for first, last in ranges:
        where = 'crossing %d..%d' % (first, last)
        if not 0 <= first <= last < len(points):
            faults.append(('crossing', '%s lies outside the path' % where))
            continue
        if first < entry:
            faults.append(('crossing', '%s starts before the path is on the board' % where))
        under = cum[last] - cum[first]
        if under > MAX_UNDER:
            faults.append(('crossing', '%s hides %.0f units of lane' % (where, under)))
        d, i, j = crossing_point(points, first, last)
        if d > SPACING[1]:
            faults.append(('crossing', '%s: no lane crosses it (closest %.1f)' % (where, d)))
            continue
        if in_ranges(j, ranges):
            faults.append(('crossing', '%s: the lane over it is under a bridge too' % where))
        turn = abs((points[i][2] - points[j][2]) % 180.0 - 90.0)
        if turn > SQUARENESS:
            faults.append(('crossing', '%s: the lanes cross %.0f degrees off square' % (where, turn)))
        near = [k for k in range(len(points)) if not first - NEIGHBOUR_INDICES <= k <= last + NEIGHBOUR_INDICES
                and min(math.hypot(points[k][0] - points[m][0], points[k][1] - points[m][1])
                        for m in range(first, last + 1, 4)) < LANE_GAP]
        latest = max([last] + near)
        if cum[-1] - cum[latest] < CLEAR_OF_HOLE:
            faults.append(('crossing', '%s is %.0f units before the hole' % (where, cum[-1] - cum[latest])))
    return faults


def check_path(points, shooter, cave=None, cave_cover=None, avoid_cave_entirely=False, crossings=()):
    """cave_cover: where the cave picture stands (the table's cave, else the main path's end); a
    second path (avoid_cave_entirely) may not come under it at all. crossings: the (first, last)
    curve-point ranges that run under a bridge."""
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
    d, i, j = closest_pair(points, points, LANE_GAP, True,
                           lambda i, j: in_ranges(i, crossings) or in_ranges(j, crossings))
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
    faults += check_crossings(points, crossings, e)
    figures['radius'] = min_turn_radius(points)
    figures['visible'] = length(points[e:]) if e < len(points) else 0.0
    return faults, figures


def check_pair(a, b):
    d, i, j = closest_pair(a, b, LANE_GAP, False)
    return d


# The part of a lane a bridge hides: the deck (48 either side of the lane over it) and a ball's
# radius beyond each edge, so that no ball half under the deck is drawn over it.
BRIDGE_COVER = 48.0 + BALL / 2


def find_crossings(points):
    """The ranges to put under a bridge where the path crosses itself: the earlier lane goes under."""
    found = []
    for i in range(len(points)):
        p = points[i]
        for j in range(i + NEIGHBOUR_INDICES + 1, len(points)):
            if math.hypot(p[0] - points[j][0], p[1] - points[j][1]) <= SPACING[1]:
                if not any(abs(i - a) < 200 and abs(j - b) < 200 for a, b in found):
                    found.append((i, j))
    ranges = []
    for i, j in found:
        over = points[max(0, j - 60):j + 61]

        def covered(k):
            return min(math.hypot(points[k][0] - q[0], points[k][1] - q[1]) for q in over) <= BRIDGE_COVER
        first = last = i
        while first > 0 and covered(first - 1):
            first -= 1
        while last + 1 < len(points) and covered(last + 1):
            last += 1
        ranges.append((first, last))
    return ranges
