#!/usr/bin/env python3
"""Level path designer.

Every path comes from a hand-drawn guide (levels.py) or, for the levels without one, from the
searched designs of auto.py; either way it is turned into the control-point count of the level
table, sampled exactly as the game does, checked against the track rules and written to
Classes/track/LevelPaths.inc. The game's build never runs this; the written tables are the source, and a
searched level keeps the control points the tables hold for as long as they meet the rules.

    python3 tools/leveldesign/design.py                 check every level, print figures
    python3 tools/leveldesign/design.py --write         ... and write Classes/track/LevelPaths.inc
    python3 tools/leveldesign/design.py --write --research 12 40    search those levels anew
    python3 tools/leveldesign/design.py --preview DIR [LEVEL ...]   pictures of levels into DIR
    python3 tools/leveldesign/design.py --check         judge the tables as they stand (the suite runs it)
    python3 tools/leveldesign/design.py --lasso 15 18   draw those lassos (flows.py) anew, with their
                                                        shooter, cave and crossing, and write the tables
    python3 tools/leveldesign/design.py --play 41 44    draw those levels in their shapes (judge.py:
                                                        spirals, serpentines, sweeps, lassos) and keep
                                                        the designs closest to their casual win rates
"""
import argparse
import math
import multiprocessing
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import auto       # noqa: E402
import bezier     # noqa: E402
import catalogue  # noqa: E402
import flows      # noqa: E402
import judge      # noqa: E402
import levels     # noqa: E402
import preview    # noqa: E402
import rules      # noqa: E402
import shapes     # noqa: E402

OUTPUT = os.path.join(catalogue.ROOT, 'Classes', 'track', 'LevelPaths.inc')
TURN_RADIUS = 30.0    # tighter turns bunch the balls up


CHECK_TABLES = False   # judge the crossings the tables hold rather than those the paths make
SEARCHED = {}   # (level, which) -> control points found by auto.py
FALLBACK = {}   # (level, which) -> control points now in the tables


def controls_for(info, which):
    design = levels.MAIN if which == 'main' else levels.SECOND
    if info['level'] not in design:
        return SEARCHED[(info['level'], which)]
    count = info['count'] if which == 'main' else info['second']
    made = design[info['level']](info)
    if isinstance(made, shapes.Pen):
        ctrl = shapes.control_points(made.pts, count, made.bend)
    else:
        ctrl = [tuple(p) for p in made]     # fixed control points
    if len(ctrl) != count:
        raise SystemExit('level %d %s: %d control points, the table says %d' % (info['level'], which, len(ctrl), count))
    return ctrl


def _search(job):
    info, redo, main_ctrl = job
    t = time.time()
    given = levels.SECOND[info['level']](info) if info['level'] in levels.SECOND else None
    found = auto.design_level(info, given, redo, main_ctrl)
    return info['level'], found, time.time() - t


def take_tables(chosen, table=None):
    """The designs of the chosen levels as the tables hold them (the levels without a guide of
    their own in levels.py)."""
    table = table if table is not None else catalogue.load_paths()
    for level in chosen:
        if level in levels.MAIN:
            continue
        for which in ('main', 'second'):
            if (level, which) in table and (which == 'main' or level not in levels.SECOND):
                SEARCHED.setdefault((level, which), [tuple(map(int, p)) for p in table[(level, which)]])


def search_missing(infos, chosen, jobs, research):
    """Takes the searched designs (auto.py) from the tables where they still meet the rules, and
    searches anew for the chosen levels whose paths are missing, break a rule or are asked for."""
    table = catalogue.load_paths()
    # The lassos and the levels picked by play are drawn by design.py --lasso and --play, never
    # searched: they stay as the tables hold them.
    drawn = [level for level in chosen if level in flows.LASSO or level in judge.TARGET]
    take_tables(drawn, table)
    todo = []
    for level in chosen:
        if level in levels.MAIN or level in drawn:
            continue
        info = infos[level - 1]
        for which in ('main', 'second'):
            if (level, which) in table:
                FALLBACK[(level, which)] = [tuple(map(int, p)) for p in table[(level, which)]]
            if (which == 'main' or info['second']) and (level, which) in table and level not in research:
                if level not in levels.SECOND or which == 'main':
                    SEARCHED[(level, which)] = [tuple(map(int, p)) for p in table[(level, which)]]
        r = evaluate(info)
        redo = sorted({f[0] for f in r['faults']} | ({'main', 'second'} if level in research else set()))
        if 'both' in redo:
            redo = ['main', 'second'] if info['second'] and level not in levels.SECOND else ['main']
        redo = [w for w in redo if w == 'main' or (w == 'second' and info['second'])]
        if 'main' in redo and info['second'] and level not in levels.SECOND:
            redo = ['main', 'second']
        if redo:
            todo.append((info, redo, SEARCHED.get((level, 'main'))))
    if not todo:
        return
    print('searching levels', ' '.join('%d%s' % (i['level'], '' if r == ['main'] else '(%s)' % '+'.join(r))
                                      for i, r, _ in todo), file=sys.stderr)
    with multiprocessing.Pool(jobs) as pool:
        for level, found, took in pool.imap_unordered(_search, todo):
            for which, ctrl in found.items():
                SEARCHED[(level, which)] = ctrl
            for which in ('main', 'second'):
                # a failed search keeps what the tables hold
                if (level, which) not in SEARCHED and (level, which) in FALLBACK:
                    SEARCHED[(level, which)] = FALLBACK[(level, which)]
            print('  level %d: %s in %.0f s' % (level, ', '.join(found) or 'nothing found', took), file=sys.stderr)


def evaluate(info):
    level = info['level']
    result = {'level': level, 'paths': {}, 'faults': [], 'figures': {}}
    for which in ('main', 'second'):
        if which == 'second' and not info['second']:
            continue
        if level not in (levels.MAIN if which == 'main' else levels.SECOND) and (level, which) not in SEARCHED:
            result['faults'].append((which, 'design', 'not designed yet'))
            continue
        ctrl = controls_for(info, which)
        pts = bezier.build_path(ctrl)
        cave = info['cave'] if which == 'main' else None
        if which == 'main':
            cover = info['cave'] or pts[-1][:2]
        else:
            cover = info['cave'] or result['paths']['main'][1][-1][:2]
        crossings = rules.find_crossings(pts) if which == 'main' else []
        if which == 'main':
            result['crossings'] = crossings
            if CHECK_TABLES:
                given_ranges = catalogue.load_crossings().get(level, [])
                if given_ranges != crossings:
                    result['faults'].append(('main', 'crossing', 'the tables give crossings %s, the path has %s'
                                             % (given_ranges, crossings)))
                crossings = given_ranges
        faults, figures = rules.check_path(pts, info['shooter'], cave, cover, which == 'second', crossings)
        if which == 'main' and level <= rules.PLAYABLE_LEVELS:
            hole = info['cave'] or pts[-1][:2]
            if not rules.picture_inside(hole, rules.CAVE_PICTURE):
                faults.append(('hole picture', 'the cave picture at (%.0f, %.0f) is not all on the board'
                               % (hole[0], hole[1])))
            if not rules.picture_inside(info['shooter'], rules.SHOOTER_REACH):
                faults.append(('shooter picture', 'the shooter at (%.0f, %.0f) is not all on the board'
                               % tuple(info['shooter'])))
        exempt = levels.EXEMPT.get((level, which), ())
        faults = [f for f in faults if f[0] not in exempt]
        if figures['radius'] < TURN_RADIUS and 'radius' not in exempt:
            faults.append(('radius', 'turns with radius %.1f' % figures['radius']))
        result['faults'] += [(which,) + f for f in faults]
        result['figures'][which] = figures
        result['paths'][which] = (ctrl, pts)
    if 'main' in result['paths'] and 'second' in result['paths']:
        d = rules.check_pair(result['paths']['main'][1], result['paths']['second'][1])
        result['figures']['between'] = d
        if d < rules.LANE_GAP:
            result['faults'].append(('both', 'between', 'the two paths come %.1f close' % d))
    if 'main' in result['figures']:
        f = result['figures']['main']
        f['room'] = f['visible'] - info['rolling'] * rules.BALL
        pts = result['paths']['main'][1]
        end = pts[-1]
        f['end_angle'] = end[2]
        if info['rotation'] is not None:
            f['cave_turn'] = ((-info['rotation'] - end[2]) + 180) % 360 - 180
    return result


def report(results):
    bad = 0
    blocks = {}
    for r in results:
        f = r['figures'].get('main', {})
        line = 'L%-2d' % r['level']
        if f:
            line += ' len %5.0f room %5.0f shooter %4.0f lanes %4.0f radius %4.0f' % (
                f['length'], f['room'], f['shooter'], f['lanes'], f['radius'])
            if 'cave_turn' in f:
                line += ' caveturn %4.0f' % f['cave_turn']
            blocks.setdefault((r['level'] - 1) // 10, []).append(f['room'])
        s = r['figures'].get('second')
        if s:
            line += ' | 2nd len %5.0f shooter %4.0f lanes %4.0f between %4.0f' % (
                s['length'], s['shooter'], s['lanes'], r['figures'].get('between', 0))
        if r['faults']:
            bad += 1
            line += '  FAULT ' + '; '.join('%s %s: %s' % f for f in r['faults'])
        print(line)
    means = [sum(v) / len(v) for k, v in sorted(blocks.items())]
    print('room by ten levels:', ' '.join('%.0f' % m for m in means))
    # Levels 1..48 are sized by play (--judge); the blocks from 51 on by room, shrinking.
    unjudged = [sum(v) / len(v) for k, v in sorted(blocks.items()) if k >= 5]
    if any(b >= a for a, b in zip(unjudged, unjudged[1:])):
        print('FAULT room does not shrink from block to block')
        bad += 1
    print('%d level(s) with faults' % bad)
    return bad


def write_tables(results):
    lines = ['// Generated by tools/leveldesign/design.py from its level designs; these tables are the',
             '// source of the level paths (the build does not run the tool). Whole-number design units.',
             '']
    names = {}
    for r in results:
        for which in ('main', 'second'):
            if which not in r['paths']:
                continue
            ctrl = r['paths'][which][0]
            name = 'kLevel%d%sPath' % (r['level'], 'Main' if which == 'main' else 'Second')
            names[(r['level'], which)] = (name, len(ctrl))
            lines.append('constexpr Vec2 %s[%d] = {' % (name, len(ctrl)))
            row = []
            for k, (x, y) in enumerate(ctrl):
                row.append('{%d, %d}' % (x, y))
                if len(row) == 8 or k == len(ctrl) - 1:
                    lines.append('    ' + ', '.join(row) + ',')
                    row = []
            lines.append('};')
    crossing_names = {}
    for r in results:
        ranges = r.get('crossings')
        if ranges:
            name = 'kLevel%dCrossings' % r['level']
            crossing_names[r['level']] = (name, len(ranges))
            lines.append('constexpr CrossingRange %s[%d] = {%s};' % (
                name, len(ranges), ', '.join('{%d, %d}' % (a, b) for a, b in ranges)))
    lines.append('')
    lines.append('constexpr CrossingData kCrossings[kLevelCount] = {')
    for level in range(1, 91):
        name, n = crossing_names.get(level, ('nullptr', 0))
        lines.append('    {%s, %d},' % (name, n))
    lines.append('};')
    lines.append('')
    for which, table in (('main', 'kMainPaths'), ('second', 'kSecondPaths')):
        lines.append('constexpr PathData %s[kLevelCount] = {' % table)
        for level in range(1, 91):
            if (level, which) in names:
                name, n = names[(level, which)]
                lines.append('    {%s, %d},' % (name, n))
            else:
                lines.append('    {nullptr, 0},')
        lines.append('};')
    open(OUTPUT, 'w').write('\n'.join(lines) + '\n')
    print('wrote', OUTPUT)


def _lasso(job):
    level, count, rolling, seed = job
    return level, flows.design(level, count, rolling, seed)


def _played(job):
    level, count, rolling, seed = job
    lines = []
    made = judge.pick(level, count, rolling, seed, log=lines.append)
    print('\n'.join(lines), file=sys.stderr, flush=True)
    return level, made


def write_drawn(chosen, seed, jobs, played):
    """Draws the chosen levels anew (lassos by their room, or any drawn shape picked by play) and
    writes them into the tables with their shooter and hole, the other levels as the tables hold
    them."""
    infos = catalogue.load()
    with multiprocessing.Pool(jobs) as pool:
        made_by_level = dict(pool.imap_unordered(_played if played else _lasso,
                                                 [(l, infos[l - 1]['count'], infos[l - 1]['rolling'], seed)
                                                  for l in chosen]))
    missing = [level for level in chosen if made_by_level[level] is None]
    if missing:
        raise SystemExit('no design meets the rules for level(s) %s' % missing)
    for level in chosen:
        ctrl, shooter, crossings, figures = made_by_level[level]
        pts = bezier.build_path(ctrl)
        end = pts[-1]
        cave = (int(round(end[0])), int(round(end[1])))
        catalogue.set_placement(level, shooter, cave, int(round(-end[2])) % 360)
        SEARCHED[(level, 'main')] = ctrl
        if played:
            print('level %d: %s, room %.0f, casual %.2f (wanted %.2f), expert %.2f, shooter %s, crossing %s' % (
                level, figures['kind'], figures['room'], figures['casual'], figures['target'], figures['expert'],
                shooter, crossings))
        else:
            print('level %d: lasso, room %.0f, shooter %s, crossing %s' % (level, figures, shooter, crossings))
    infos = catalogue.load()
    take_tables(range(1, 91))
    results = [evaluate(infos[l - 1]) for l in range(1, 91)]
    bad = report(results)
    write_tables(results)
    return 1 if bad else 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--write', action='store_true')
    ap.add_argument('--draft', action='store_true', help='write even with levels undesigned (never commit)')
    ap.add_argument('--preview')
    ap.add_argument('--columns', type=int, default=3)
    ap.add_argument('--research', type=int, nargs='*', help='search these levels anew')
    ap.add_argument('--jobs', type=int, default=6, help='searches run side by side')
    ap.add_argument('--judge', action='store_true',
                    help='pick the searched paths of levels 2..48 by the casual win rate the computer player '
                         'gets on them (needs build/tools/difficulty/difficulty)')
    ap.add_argument('--check', action='store_true',
                    help='judge the tables as they stand (their paths and crossings), search nothing')
    ap.add_argument('--lasso', type=int, nargs='*',
                    help='design these lasso levels (flows.py) anew and write them with their shooter and cave')
    ap.add_argument('--play', type=int, nargs='*',
                    help='draw these levels anew in their shapes (judge.py) and keep the designs whose casual win '
                         'rate comes closest to their targets (needs build/tools/difficulty/difficulty)')
    ap.add_argument('--seed', type=int, default=1, help='seed of the --lasso and --play designs')
    ap.add_argument('levels', nargs='*', type=int)
    args = ap.parse_args()
    global CHECK_TABLES
    CHECK_TABLES = args.check
    infos = catalogue.load()
    auto.JUDGE = args.judge
    chosen = args.levels or list(range(1, 91))
    if args.lasso:
        return write_drawn(args.lasso, args.seed, args.jobs, False)
    if args.play:
        return write_drawn(args.play, args.seed, args.jobs, True)
    if args.check:
        take_tables(chosen)
    else:
        search_missing(infos, chosen, args.jobs, set(args.research or ()))
    results = [evaluate(infos[l - 1]) for l in chosen]
    bad = report(results)
    if args.preview:
        os.makedirs(args.preview, exist_ok=True)
        pics = []
        for r in results:
            info = infos[r['level'] - 1]
            paths = [r['paths'][w][1] for w in ('main', 'second') if w in r['paths']]
            if paths:
                pics.append(preview.draw_level(paths, info['shooter'], info['cave'], 0.5, r['level'], bool(r['faults'])))
        if pics:
            name = 'levels_%d-%d.png' % (chosen[0], chosen[-1]) if len(chosen) > 1 else 'level_%d.png' % chosen[0]
            preview.sheet(pics, min(args.columns, len(pics)), os.path.join(args.preview, name))
            print('preview', os.path.join(args.preview, name))
    if args.write:
        if len(chosen) != 90 or (not args.draft and any('design' in f for r in results for f in r['faults'])):
            raise SystemExit('write needs every level designed')
        if args.draft:
            for r in results:
                info = infos[r['level'] - 1]
                for which, n in (('main', info['count']), ('second', info['second'])):
                    if n and which not in r['paths']:
                        y0 = 200 if which == 'main' else 500
                        ctrl = [(-60 + 1300 * k // n, y0 + 40 * (k % 2)) for k in range(n)]
                        r['paths'][which] = (ctrl, None)
        write_tables(results)
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
