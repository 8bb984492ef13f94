"""Lattice routes: a self-avoiding walk over a (possibly turned) lattice of lane crossings, found
by a randomised depth-first search, then drawn as a filleted route. Walks keep their lanes a full
lattice step apart, so they cannot cross or crowd themselves; the walk's character comes from how
the search orders its moves (straight on, always turning one way, or turning often)."""
import math
import random

from shapes import Pen

NODE_BOX = (62.0, 62.0, 1218.0, 568.0)   # lattice points whose fillets stay on the board, under the bar


def _seg_dist(p, a, b):
    ax, ay = b[0] - a[0], b[1] - a[1]
    L2 = ax * ax + ay * ay
    t = 0 if L2 == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * ax + (p[1] - a[1]) * ay) / L2))
    return math.hypot(a[0] + ax * t - p[0], a[1] + ay * t - p[1])


class Lattice:
    def __init__(self, spacing, angle=0.0, origin=(70.0, 70.0), clear=None, keep=None, box=NODE_BOX):
        """clear: [(point, radius)] discs no node or lane may enter; keep(x, y) -> bool filters nodes."""
        a = math.radians(angle)
        self.u = (spacing * math.cos(a), spacing * math.sin(a))
        self.v = (-spacing * math.sin(a), spacing * math.cos(a))
        self.spacing = spacing
        self.clear = clear or []
        self.nodes = {}
        n = int(2000 / spacing) + 2
        for i in range(-n, n):
            for j in range(-n, n):
                x = origin[0] + i * self.u[0] + j * self.v[0]
                y = origin[1] + i * self.u[1] + j * self.v[1]
                if not (box[0] <= x <= box[2] and box[1] <= y <= box[3]):
                    continue
                if any(math.hypot(x - c[0], y - c[1]) < r for c, r in self.clear):
                    continue
                if keep and not keep(x, y):
                    continue
                self.nodes[(i, j)] = (x, y)
        self.dirs = [(1, 0), (0, 1), (-1, 0), (0, -1)]

    def edge_ok(self, a, b):
        pa, pb = self.nodes[a], self.nodes[b]
        return all(_seg_dist(c, pa, pb) >= r for c, r in self.clear)

    def neighbours(self, k):
        for d in self.dirs:
            m = (k[0] + d[0], k[1] + d[1])
            if m in self.nodes and self.edge_ok(k, m):
                yield m, d

    def nearest(self, p):
        return min(self.nodes, key=lambda k: math.hypot(self.nodes[k][0] - p[0], self.nodes[k][1] - p[1]))

    def entries(self):
        """(node, inward direction, off-screen start point) for every node a lane can enter by."""
        out = []
        for k, (x, y) in self.nodes.items():
            for d in self.dirs:
                back = (k[0] - d[0], k[1] - d[1])
                if back in self.nodes:
                    continue
                dx = d[0] * self.u[0] + d[1] * self.v[0]
                dy = d[0] * self.u[1] + d[1] * self.v[1]
                L = math.hypot(dx, dy)
                ux, uy = -dx / L, -dy / L          # outwards
                # walk outwards to beyond the screen edge
                t = 0.0
                while 0 < x + ux * t < 1280 and 0 < y + uy * t < 720:
                    t += 2.0
                    if t > 400:
                        break
                if t > 400:
                    continue
                # the run in must not pass other lattice lanes
                start = (x + ux * (t + 40), y + uy * (t + 40))
                if any(_seg_dist(q, (x, y), start) < self.spacing * 0.9 for kk, q in self.nodes.items() if kk != k):
                    continue
                if any(_seg_dist(c, (x, y), start) < r for c, r in self.clear):
                    continue
                out.append((k, d, start))
        return out


def walk(lat, start, first_dir, goal, steps, style, rng, budget=200000):
    """A self-avoiding walk of `steps` moves (within +-2) from start to goal, or None.
    style: 'straight', 'left', 'right', 'wiggle' or 'random'."""
    lo, hi = steps - 2, steps + 2
    path = [start]
    seen = {start}
    count = [0]

    def reachable(frm):
        # cells reachable from frm through unvisited ones (goal counted), and whether goal is
        stack, got = [frm], {frm}
        while stack:
            k = stack.pop()
            for m, _ in lat.neighbours(k):
                if m not in got and (m not in seen or m == goal):
                    got.add(m)
                    if m != goal:
                        stack.append(m)
        return got

    def order(k, d):
        moves = list(lat.neighbours(k))
        rng.shuffle(moves)

        def score(md):
            m, nd = md
            turn = (d[0] * nd[1] - d[1] * nd[0])  # +1 left, -1 right, 0 straight
            base = rng.random() * 0.6
            if style == 'straight':
                return base + (0 if nd == d else 1)
            if style == 'left':
                return base + (0 if turn > 0 else (0.5 if nd == d else 1))
            if style == 'right':
                return base + (0 if turn < 0 else (0.5 if nd == d else 1))
            if style == 'wiggle':
                return base + (1 if nd == d else 0)
            return base
        moves.sort(key=score)
        return moves

    def dfs(k, d):
        count[0] += 1
        if count[0] > budget:
            return False
        n = len(path) - 1
        if k == goal:
            return lo <= n <= hi
        if n >= hi:
            return False
        got = reachable(k)
        if goal not in got or len(got) + n < lo:
            return False
        for m, nd in order(k, d):
            if m in seen:
                continue
            seen.add(m)
            path.append(m)
            if dfs(m, nd):
                return True
            path.pop()
            seen.discard(m)
        return False

    import sys
    sys.setrecursionlimit(10000)
    return list(path) if dfs(start, first_dir) else None


def route_pen(lat, entry_start, nodes, end=None, radius=None, bend=40.0):
    """Pen along the walk: in from the off-screen start, corners at the turning nodes, and a last
    leg to `end` (the cave) when given."""
    pts = [lat.nodes[k] for k in nodes]
    way = [pts[0]]
    for i in range(1, len(pts) - 1):
        a, b, c = pts[i - 1], pts[i], pts[i + 1]
        if abs((b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0])) > 1e-6:
            way.append(b)
    way.append(pts[-1])
    if end is not None:
        way.append(end)
    pen = Pen(*entry_start, bend=bend)
    return pen.route(way, radius or lat.spacing * 0.48)


def search(lat, goal_point, length, style, seed, tries=40, entry_filter=None, goal_node=None):
    """Walks for a target length (units along the lattice); yields (entry, nodes)."""
    rng = random.Random(seed)
    entries = lat.entries()
    if entry_filter:
        entries = [e for e in entries if entry_filter(e)]
    goal = goal_node if goal_node is not None else lat.nearest(goal_point)
    steps = max(4, int(round(length / lat.spacing)))
    for _ in range(tries):
        if not entries:
            return
        e = rng.choice(entries)
        if e[0] == goal:
            continue
        nodes = walk(lat, e[0], e[1], goal, steps, style, rng, budget=20000)
        if nodes:
            yield e, nodes
