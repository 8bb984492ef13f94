"""The level designer's flowing shapes (tools/leveldesign/sweeps.py) and its pick by play
(judge.py): every design a shape hands out meets the track rules and has the shape's character,
and the pick keeps the design closest to the wanted casual win rate among those the expert wins."""
import math
import os
import random
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools', 'leveldesign'))

import bezier  # noqa: E402
import judge   # noqa: E402
import rules   # noqa: E402
import sweeps  # noqa: E402


def designs(kind, count, rolling, seed, wanted):
    rng = random.Random(seed)
    out = []
    for _ in range(3000):
        made = sweeps.candidate(kind, count, rolling, rng)
        if made:
            out.append(made)
            if len(out) >= wanted:
                break
    return out


def winding(pts, centre):
    """Degrees the path turns round `centre`, counter-clockwise positive."""
    total = 0.0
    for a, b in zip(pts, pts[1:]):
        d = math.atan2(b[1] - centre[1], b[0] - centre[0]) - math.atan2(a[1] - centre[1], a[0] - centre[0])
        total += (d + math.pi) % (2 * math.pi) - math.pi
    return math.degrees(total)


class Shapes(unittest.TestCase):
    # (shape, control points, balls rolling in, seed): the counts of levels that use them
    CASES = [('spiral', 52, 20, 1), ('spiral', 84, 15, 2), ('serpentine', 47, 20, 3), ('serpentine', 68, 14, 4),
             ('sweep', 48, 20, 5), ('sweep', 70, 15, 6)]

    def test_every_design_meets_the_rules_and_puts_its_pictures_on_the_board(self):
        for kind, count, rolling, seed in self.CASES:
            with self.subTest(kind=kind, count=count):
                made = designs(kind, count, rolling, seed, 4)
                self.assertTrue(made, 'no %s design for %d control points' % (kind, count))
                for ctrl, shooter, room in made:
                    self.assertEqual(len(ctrl), count)
                    pts = bezier.build_path(ctrl)
                    hole = pts[-1][:2]
                    faults, fig = rules.check_path(pts, shooter, hole, hole, False, ())
                    self.assertEqual(faults, [])
                    self.assertGreaterEqual(fig['radius'], rules.TURN_RADIUS)
                    self.assertTrue(rules.picture_inside(hole, rules.CAVE_PICTURE))
                    self.assertTrue(rules.picture_inside(shooter, rules.SHOOTER_REACH))
                    self.assertAlmostEqual(room, fig['visible'] - rolling * rules.BALL, delta=1e-6)

    def test_a_spiral_winds_in_to_its_end_more_than_once_round(self):
        for ctrl, shooter, room in designs('spiral', 56, 20, 7, 4):
            pts = bezier.build_path(ctrl)
            inside = [p for p in pts if rules.inside_box(p[0], p[1])]
            inner = inside[len(inside) * 3 // 5:]
            middle = (sum(p[0] for p in inner) / len(inner), sum(p[1] for p in inner) / len(inner))
            # ... round a middle of its own (that of its inner turns), away from the shooter, and ends
            # nearer to it than it began
            self.assertGreater(abs(winding(inside, middle)), 360)
            self.assertLess(math.dist(pts[-1][:2], middle), math.dist(inside[0][:2], middle))
            self.assertGreater(math.dist(shooter, middle), rules.SHOOTER_CLEARANCE)

    def test_a_sweep_goes_round_its_shooter(self):
        for ctrl, shooter, room in designs('sweep', 60, 15, 8, 4):
            pts = bezier.build_path(ctrl)
            self.assertGreater(abs(winding(pts, shooter)), 330)

    def test_a_serpentine_turns_back_and_forth(self):
        for ctrl, shooter, room in designs('serpentine', 60, 15, 9, 4):
            pts = [p for p in bezier.build_path(ctrl) if rules.inside_box(p[0], p[1])]
            # the heading swings both ways by half a turn, again and again
            signs = []
            for a, b in zip(pts[::20], pts[20::20]):
                turn = (b[2] - a[2] + 180) % 360 - 180
                if abs(turn) > 15:
                    s = 1 if turn > 0 else -1
                    if not signs or signs[-1] != s:
                        signs.append(s)
            self.assertGreaterEqual(len(signs), 4)


class Pick(unittest.TestCase):
    def setUp(self):
        self.play = judge.play
        self.designs = judge.designs

    def tearDown(self):
        judge.play = self.play
        judge.designs = self.designs

    def fake(self, found, rates):
        """Designs of the given rooms, played to the given (casual, expert) rates."""
        judge.designs = lambda *a, **k: [(room, [(room, 0)], (0, 0), []) for room in found]
        judge.play = lambda level, ctrl, shooter, seeds=judge.SEEDS: rates[ctrl[0][0]] + (0,)

    def test_keeps_the_design_closest_to_the_target_that_the_expert_wins(self):
        target = judge.TARGET[41][1]
        cases = [
            # rooms -> (casual, expert), and the room that must be kept
            ({1300: (target + 0.10, 1.0), 1500: (target + 0.02, 1.0), 1700: (target - 0.05, 1.0)}, 1500),
            ({1300: (target, 0.99), 1500: (target + 0.06, 1.0)}, 1500),    # the expert lost one play
            ({1300: (0.0, 1.0), 1400: (target - 0.01, 1.0), 1900: (0.9, 1.0)}, 1400),
        ]
        for rates, kept in cases:
            with self.subTest(kept=kept):
                self.fake(sorted(rates), rates)
                ctrl, shooter, crossings, figures = judge.pick(41, 52, 20, log=lambda line: None)
                self.assertEqual(ctrl[0][0], kept)
                self.assertEqual(figures['casual'], rates[kept][0])

    def test_no_design_gives_none(self):
        judge.designs = lambda *a, **k: []
        self.assertIsNone(judge.pick(41, 52, 20, log=lambda line: None))


if __name__ == '__main__':
    unittest.main()
