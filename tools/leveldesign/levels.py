"""The level designs: one guide per path, drawn with shapes.Pen."""
import math

import given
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
