"""The hand-drawn level designs: one guide per path, drawn with shapes.Pen, or fixed control points.
Levels missing here are designed by the search in auto.py."""
import math

import given
import shapes
from shapes import Pen

MAIN = {}
SECOND = {}
# Rules a path is allowed to break, with the reason: (level, 'main' | 'second') -> rule names.
EXEMPT = {
    # Fixed game data: level 1 comes in over the top edge and turns under the bar; level 71's main
    # path starts above the top edge, its second path (which carries no chain) runs near the shooter,
    # round a tight corner and under the bar.
    (1, 'main'): ('start', 'top', 'box'),
    (71, 'main'): ('start', 'top', 'box'),
    (71, 'second'): ('shooter', 'radius', 'top', 'box'),
}


def main(level):
    def deco(fn):
        MAIN[level] = fn
        return fn
    return deco


def second(level):
    def deco(fn):
        SECOND[level] = fn
        return fn
    return deco


@main(1)
def _l1(info):
    return [tuple(p) for p in given.LEVEL1_MAIN]


@second(71)
def _l71b(info):
    return [tuple(p) for p in given.LEVEL71_SECOND]


# Levels 2 to 48 are searched (auto.py) and judged by the computer player for their difficulty.


# ---- Two paths on one board: each keeps to its own side of the shooter -----------------------------

def _mirror(points, sx):
    """Left-right mirror image about the shooter's column."""
    return [(2 * sx - x, y) for x, y in points]


def _vertical_comb(x0, gap, columns, bottom, top, start_y):
    """Columns from x0 stepping by gap, the first entered from start_y (off-screen)."""
    way = [(x0, start_y)]
    down = start_y > top
    for c in range(columns):
        x = x0 + c * gap
        y_end = bottom if down else top
        way.append((x, y_end))
        if c + 1 < columns:
            way.append((x + gap, y_end))
        down = not down
    return way


def _horizontal_comb(y0, gap, rows, left, right, start_x):
    way = [(start_x, y0)]
    rightwards = start_x < left
    for r in range(rows):
        y = y0 - r * gap
        x_end = right if rightwards else left
        way.append((x_end, y))
        if r + 1 < rows:
            way.append((x_end, y - gap))
        rightwards = not rightwards
    return way


def _square_spiral(start, corners):
    return [start] + corners


@main(68)
def _l68(info):
    # rows swept back and forth left of the shooter, in from the left edge
    way = _horizontal_comb(560, 100, 5, 40, 485, -60)
    return shapes.corner_controls(way, info['count'])


@second(68)
def _l68b(info):
    # the same on the right, in from the right edge at the bottom
    way = [(1280 - x + 5, 625 - y) for x, y in _horizontal_comb(560, 100, 5, 40, 485, -60)]
    return shapes.corner_controls(way, info['second'])


_SPIRAL_LEFT = [(-60, 560), (470, 560), (470, 60), (60, 60), (60, 470), (370, 470), (370, 160), (160, 160),
                (160, 380), (265, 380), (265, 275)]


@main(69)
def _l69(info):
    # a square spiral winding in, left of the shooter
    return shapes.corner_controls(_SPIRAL_LEFT, info['count'])


@second(69)
def _l69b(info):
    # its mirror image on the right, in from the right edge at the bottom
    way = [(1300 - x, 620 - y) for x, y in _SPIRAL_LEFT]
    return shapes.corner_controls(way, info['second'])


@main(72)
def _l72(info):
    # up and down four columns left of the shooter, in from the bottom edge
    way = _vertical_comb(70, 112, 4, 50, 575, -60) + [(490, 50)]
    return shapes.corner_controls(way, info['count'])


@second(72)
def _l72b(info):
    # a square spiral on the right, in from the right edge
    way = [(1340, 560), (1220, 560), (1220, 60), (830, 60), (830, 560), (1120, 560), (1120, 160), (930, 160),
           (930, 460), (1020, 460)]
    return shapes.corner_controls(way, info['second'])


@main(77)
def _l77(info):
    # four columns left of the shooter, in from the bottom edge
    way = _vertical_comb(100, 115, 4, 55, 575, -60) + [(550, 55)]
    return shapes.corner_controls(way, info['count'])


@second(77)
def _l77b(info):
    # its mirror image right of the shooter, also in from the bottom edge
    way = [(1280 - x, y) for x, y in _vertical_comb(100, 115, 4, 55, 575, -60) + [(550, 55)]]
    return shapes.corner_controls(way, info['second'])
