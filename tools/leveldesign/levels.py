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
    # Fixed game data; the second path carries no chain.
    (71, 'second'): ('shooter', 'radius'),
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


# ---- Theme 1: round shapes, long outer runs --------------------------------------------------------

@main(2)
def _l2(info):
    # two nested horseshoes under the shooter
    return Pen(110, 780).route([(110, 90), (1170, 90), (1170, 560), (880, 560), (880, 210), (250, 210),
                                (250, 386), (426, 386)], 55)


@main(3)
def _l3(info):
    # rows swept back and forth on the left, then under to the cave
    return Pen(-60, 585).route([(640, 585), (640, 465), (90, 465), (90, 345), (640, 345), (640, 225),
                                (90, 225), (90, 95), (740, 95), (841, 207)], 58)


@main(4)
def _l4(info):
    # a wide spiral around the shooter, from the top
    return Pen(-60, 605).line(700, 605).spiral_to((700, 325), 560, 280, 90, info['cave'], -1, 1)


@main(5)
def _l5(info):
    # a comb of columns on the left, the shooter watching from the right
    return Pen(70, 780).route([(70, 90), (190, 90), (190, 570), (310, 570), (310, 90), (430, 90), (430, 570),
                               (550, 570), (550, 200), (702, 339)], 60)


@main(6)
def _l6(info):
    # rolls in along the floor and winds once and a half around the shooter
    return Pen(-60, 38).line(686, 38).spiral_to((686, 330), 520, 292, -90, info['cave'], 1, 1)


@main(7)
def _l7(info):
    # down the right wall, round the floor and the left wall, then a fold through the middle
    return Pen(1180, 780).route([(1180, 80), (90, 80), (90, 590), (640, 590), (640, 450), (220, 450), (220, 200),
                                 (760, 200), (821, 233)], 55)


@main(8)
def _l8(info):
    # three wide S-bends, the last one rising to the cave
    return Pen(-60, 560).line(420, 560).arc((420, 440), -180).line(200, 320).arc((200, 200), 180).line(
        1110, 80).arc((1110, 200), 180).route([(930, 320), (910, 496)], 80)


@main(9)
def _l9(info):
    # folds twice on the left, runs along the floor and drops into the cave from above
    return Pen(560, 780).route([(560, 590), (80, 590), (80, 470), (560, 470), (560, 350), (190, 350), (190, 80),
                                (1170, 80), (1170, 460), (1036, 460), (1036, 366)], 55)


@main(10)
def _l10(info):
    # a long wander: round the left and the floor, back over the shooter and down into a corner
    return Pen(700, 780).route([(700, 590), (90, 590), (90, 90), (1170, 90), (1170, 490), (560, 490), (560, 220),
                                (470, 220), (470, 370), (371, 370), (371, 245)], 45)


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
    way = _horizontal_comb(600, 105, 5, 50, 475, -60)
    return shapes.corner_controls(way, info['count'])


@second(68)
def _l68b(info):
    # the same on the right, in from the right edge at the bottom
    way = [(1280 - x + 5, 665 - y) for x, y in _horizontal_comb(600, 105, 5, 50, 475, -60)]
    return shapes.corner_controls(way, info['second'])


_SPIRAL_LEFT = [(-60, 600), (470, 600), (470, 60), (60, 60), (60, 500), (370, 500), (370, 160), (160, 160),
                (160, 400), (270, 400)]


@main(69)
def _l69(info):
    # a square spiral winding in, left of the shooter
    return shapes.corner_controls(_SPIRAL_LEFT, info['count'])


@second(69)
def _l69b(info):
    # its mirror image on the right, in from the right edge at the bottom
    way = [(1300 - x, 660 - y) for x, y in _SPIRAL_LEFT]
    return shapes.corner_controls(way, info['second'])


@main(72)
def _l72(info):
    # up and down four columns left of the shooter, in from the bottom edge
    way = _vertical_comb(70, 110, 4, 65, 600, -60) + [(480, 65)]
    return shapes.corner_controls(way, info['count'])


@second(72)
def _l72b(info):
    # a square spiral on the right, in from the top edge
    way = [(1220, 780), (1220, 60), (830, 60), (830, 600), (1120, 600), (1120, 160), (930, 160), (930, 500),
           (1020, 500)]
    return shapes.corner_controls(way, info['second'])


@main(77)
def _l77(info):
    # four columns left of the shooter, in from the top edge
    way = _vertical_comb(100, 115, 4, 70, 600, 780) + [(550, 600)]
    return shapes.corner_controls(way, info['count'])


@second(77)
def _l77b(info):
    # four columns right of it, in from the bottom edge
    way = [(1280 - x, 670 - y) for x, y in _vertical_comb(100, 115, 4, 70, 600, 780) + [(550, 600)]]
    return shapes.corner_controls(way, info['second'])
