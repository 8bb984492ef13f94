"""Reads the level tables from Classes/track/LevelCatalogue.cpp, so that the design works from the same
counts and positions the game uses."""
import os
import re

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
SOURCE = os.path.join(ROOT, 'Classes', 'track', 'LevelCatalogue.cpp')


def _table(text, name):
    m = re.search(r'%s\[[^\]]*\]\s*=\s*\{(.*?)\n\};' % re.escape(name), text, re.S)
    if not m:
        raise SystemExit('table %s not found in %s' % (name, SOURCE))
    body = re.sub(r'//[^\n]*', '', m.group(1))
    return body


def _numbers(body):
    return [float(v) for v in re.findall(r'-?\d+(?:\.\d+)?', body)]


def _points(body):
    return [(float(a), float(b)) for a, b in re.findall(r'\{\s*(-?\d+)\s*,\s*(-?\d+)\s*\}', body)]


def _second_counts(text):
    return {int(a): int(b) for a, b in re.findall(r'case (\d+): return (\d+);', text)}


def load():
    text = open(SOURCE).read()
    counts = [int(v) for v in _numbers(_table(text, 'kControlPointCount'))]
    rolling = [int(v) for v in _numbers(_table(text, 'kBallRollingNum'))]
    shooters = _points(_table(text, 'kShooterPosition'))
    caves = _points(_table(text, 'kCavePosition'))
    rotations = _numbers(_table(text, 'kCaveRotation'))
    seconds = _second_counts(text)
    levels = []
    for i in range(90):
        level = i + 1
        levels.append({
            'level': level,
            'count': counts[i],
            'second': seconds.get(level, 0),
            'rolling': rolling[i],
            'shooter': shooters[i],
            'cave': caves[i] if i < len(caves) else None,
            'rotation': rotations[i] if i < len(rotations) else None,
        })
    assert len(counts) == len(rolling) == len(shooters) == 90 and len(caves) == len(rotations) == 40
    return levels


PATHS = os.path.join(ROOT, 'Classes', 'track', 'LevelPaths.inc')


def load_paths():
    """The control points now in Classes/track/LevelPaths.inc: {(level, 'main' | 'second'): [(x, y)]}."""
    out = {}
    if not os.path.exists(PATHS):
        return out
    text = open(PATHS).read()
    for level, which, body in re.findall(r'kLevel(\d+)(Main|Second)Path\[\d+\]\s*=\s*\{(.*?)\n\};', text, re.S):
        out[(int(level), which.lower())] = _points(body)
    return out


def load_crossings():
    """The crossing ranges now in Classes/track/LevelPaths.inc: {level: [(first, last)]}."""
    out = {}
    if not os.path.exists(PATHS):
        return out
    text = open(PATHS).read()
    for level, body in re.findall(r'kLevel(\d+)Crossings\[\d+\]\s*=\s*\{(.*?)\};', text):
        out[int(level)] = [(int(a), int(b)) for a, b in re.findall(r'\{\s*(\d+)\s*,\s*(\d+)\s*\}', body)]
    return out


def _replace_entry(text, name, index, new, pattern):
    m = re.search(r'%s\[[^\]]*\]\s*=\s*\{(.*?)\n\};' % re.escape(name), text, re.S)
    body = m.group(1)
    # entries outside comments, in order
    spans = []
    for line in re.finditer(r'[^\n]*', body):
        code = line.group(0).split('//')[0]
        for e in re.finditer(pattern, code):
            spans.append((m.start(1) + line.start() + e.start(), m.start(1) + line.start() + e.end()))
    a, b = spans[index]
    return text[:a] + new + text[b:]


def set_placement(level, shooter, cave=None, rotation=None):
    """Writes a level's shooter (and, for the levels with a cave placement, its cave and its
    clockwise rotation) into the level tables of Classes/track/LevelCatalogue.cpp."""
    text = open(SOURCE).read()
    point = r'\{\s*-?\d+\s*,\s*-?\d+\s*\}'
    text = _replace_entry(text, 'kShooterPosition', level - 1, '{%d, %d}' % shooter, point)
    if cave is not None and level <= 40:
        text = _replace_entry(text, 'kCavePosition', level - 1, '{%d, %d}' % cave, point)
        text = _replace_entry(text, 'kCaveRotation', level - 1, '%d' % rotation, r'-?\d+(?:\.\d+)?')
    open(SOURCE, 'w').write(text)
