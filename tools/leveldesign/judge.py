"""Levels picked by play: many designs of the level's shape that meet the track rules, of every
length the shape allows, each played by the computer player (tools/difficulty --try) on other
seeds than the difficulty table's; the design whose casual win rate comes closest to the level's
target while the expert wins every play is kept, with its shooter and its hole at the path's end."""
import math
import os
import random
import subprocess
import tempfile

import flows
import sweeps

# Level -> (shape, casual win rate at Normal it is picked for). The shapes: sweeps.SHAPES, and
# 'lasso' for the crossing lassos of flows.py.
TARGET = {
    3: ('sweep', 0.93),
    17: ('sweep', 0.65),
    19: ('sweep', 0.56),
    22: ('sweep', 0.38),
    27: ('spiral', 0.20),
    28: ('sweep', 0.22),
    31: ('sweep', 0.22),
    36: ('sweep', 0.13),
    41: ('spiral', 0.12),
    42: ('lasso', 0.11),
    43: ('serpentine', 0.09),
    44: ('sweep', 0.09),
    45: ('spiral', 0.06),
    46: ('spiral', 0.10),
    47: ('spiral', 0.06),
}

DIFFICULTY = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'build', 'tools', 'difficulty',
                          'difficulty')
FIRST_SEED = 1001     # the table plays seeds 1..200: a design is not picked by the plays that measure it
SEEDS = 200           # fewer, and the kept design is mostly the one its seeds favoured most
DESIGNS = 80          # designs that meet the rules, drawn before any is played
PLAYED = 16           # of those, spread over their lengths
# The lassos' win rates hardly follow their length; more of them are played to find the hard ones.
PLAYED_OF = {'lasso': 24}


def play(level, ctrl, shooter, seeds=SEEDS):
    """(casual win rate, expert win rate, broken invariants) of the level on these control points."""
    with tempfile.NamedTemporaryFile('w', suffix='.txt', delete=False) as f:
        f.write('\n'.join('%d %d' % (x, y) for x, y in ctrl))
        f.write('\nshooter %d %d\n' % tuple(shooter))
        name = f.name
    try:
        out = subprocess.run([DIFFICULTY, '--levels', str(level), '--try', name, '--skills', 'casual,expert',
                              '--first-seed', str(FIRST_SEED), '--seeds', str(seeds), '--jobs', '1'],
                             capture_output=True, text=True, check=True).stdout
    finally:
        os.unlink(name)
    rates, broken = {}, 0
    for line in out.split('\n'):
        parts = line.split()
        if len(parts) == 4:
            rates[parts[0]] = int(parts[1]) / int(parts[2])
            broken += int(parts[3])
    return rates.get('casual', 0.0), rates.get('expert', 0.0), broken


def designs(level, kind, count, rolling, rng, wanted=DESIGNS, attempts=6000):
    """Designs meeting the rules: [(room, control points, shooter, crossings)], shortest first."""
    found = []
    for _ in range(attempts):
        if kind == 'lasso':
            made = flows.candidate(level, count, rolling, rng)
            if made:
                found.append((made[3], made[0], made[1], made[2]))
        else:
            made = sweeps.candidate(kind, count, rolling, rng)
            if made:
                found.append((made[2], made[0], made[1], []))
        if len(found) >= wanted:
            break
    return sorted(found, key=lambda d: d[0])


def pick(level, count, rolling, seed=1, log=print):
    """The design of `level` closest to its target: (control points, shooter, crossings, figures)
    or None when no design meets the rules."""
    kind, target = TARGET[level]
    rng = random.Random(seed * 7919 + level)
    found = designs(level, kind, count, rolling, rng)
    if not found:
        return None
    played = {}

    def judge(i):
        if i not in played:
            room, ctrl, shooter, crossings = found[i]
            casual, expert, broken = play(level, ctrl, shooter)
            played[i] = (abs(casual - target) + (1 if expert < 1 else 0) + broken, casual, expert)
            log('  level %d %s room %.0f: casual %.2f expert %.2f' % (level, kind, room, casual, expert))
        return played[i]
    # the win rate follows the room only loosely (where the shooter stands and which lanes it sees
    # count as much): designs spread over every room found are played, the closest kept
    n = len(found)
    rooms = [d[0] for d in found]
    played_count = PLAYED_OF.get(kind, PLAYED)
    for k in range(min(played_count, n)):
        # evenly over the rooms found, not over the designs: most designs come out short
        want = rooms[0] + (rooms[-1] - rooms[0]) * k / max(1, played_count - 1)
        rest = [i for i in range(n) if i not in played]
        judge(min(rest, key=lambda i: abs(rooms[i] - want)))
    best = min(played, key=lambda i: played[i][0])
    room, ctrl, shooter, crossings = found[best]
    return ctrl, shooter, crossings, {'room': room, 'casual': played[best][1], 'expert': played[best][2],
                                      'kind': kind, 'target': target}
