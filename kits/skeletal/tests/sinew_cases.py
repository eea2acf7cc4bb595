"""The skeletal runtime's cases: SinewProbe.exe against sinew_eval.py.

usage: sinew_cases.py poses|reader|checks MONO PROBE SCENES

poses   every row of CASES: the probe's lines must agree with the oracle's
        within 1e-4 units (5e-3 degrees for rotations), and exactly on
        names, draw orders, events and callbacks; some rows check more.
reader  each broken document's error kind, and the summary of rider.json
        against what Python's json module sees in the same file.
checks  the probe's own table of reader and container checks.
"""
import json
import math
import os
import subprocess
import sys

import sinew_eval

TOLERANCE = 1e-4
DEGREES = 5e-3
K = sinew_eval.K


def probe(mono, exe, args):
    result = subprocess.run([mono, exe] + args, capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        raise RuntimeError('probe %s failed:\n%s%s' % (' '.join(args), result.stdout, result.stderr))
    return result.stdout


def options(row):
    args = ['--doc', row['doc'], '--times', row['times']]
    for key in ('scale', 'skin', 'default_mix'):
        if key in row:
            args += ['--' + key.replace('_', '-'), str(row[key])]
    for m in row.get('mixes', ()):
        args += ['--mix', m]
    for c in row.get('start', ()):
        kind, rest = c.split(':', 1)
        args += ['--' + kind, rest]
    for c in row.get('at', ()):
        args += ['--at', c]
    return args


def compare(a, b, where, faults):
    """Walks two line dicts; numbers within tolerance, everything else equal."""
    if isinstance(a, dict):
        if sorted(a) != sorted(b):
            faults.append('%s: keys %s vs %s' % (where, sorted(a), sorted(b)))
            return
        for k in a:
            compare(a[k], b[k], where + '.' + k, faults)
    elif isinstance(a, list):
        if len(a) != len(b):
            faults.append('%s: length %d vs %d (%s vs %s)' % (where, len(a), len(b), a, b))
            return
        for i, (x, y) in enumerate(zip(a, b)):
            compare(x, y, '%s[%d]' % (where, i), faults)
    elif isinstance(a, bool) or a is None or isinstance(a, str):
        if a != b:
            faults.append('%s: %r vs %r' % (where, a, b))
    else:
        limit = DEGREES if where.endswith('worldRotation') else TOLERANCE
        if not (abs(a - b) <= limit or (math.isnan(a) and math.isnan(b))):
            faults.append('%s: %r vs %r' % (where, a, b))


def bone(line, name):
    return next(b for b in line['bones'] if b['name'] == name)


def slot(line, name):
    return next(s for s in line['slots'] if s['name'] == name)


def at(lines, t):
    return next(l for l in lines if abs(l['time'] - t) < 1e-6)


def check_turn(lines):
    # 170 to -170 turns by +20 through 180: halfway is 10 degrees past the start.
    d = (bone(at(lines, 0.25), 'r_upperarm')['worldRotation'] - bone(at(lines, 0), 'r_upperarm')['worldRotation']) % 360
    return abs(d - 10) < DEGREES or 'turned by %r' % d


def check_alpha(lines):
    x = bone(at(lines, 0.125), 'body')['worldX']
    return abs(x - 7) < TOLERANCE or 'x %r, not 7' % x


def check_queue(lines):
    starts = [l['time'] for l in lines if 'start 0 B' in l['callbacks']]
    return starts == [1.875] or 'B started at %r' % starts


def check_wrap(lines):
    events = [e.split()[0] for e in at(lines, 2.1)['events']]
    before = [e.split()[0] for e in at(lines, 1.9)['events']]
    return (events == ['spark', 'footstep'] and before == ['footstep', 'footstep', 'land']) or \
        'events %r then %r' % (before, events)


def check_draw_order(lines):
    order = at(lines, 0.5)['drawOrder']
    setup = at(lines, 1.0)['drawOrder']
    return (order == ['s0', 's2', 's3', 's1', 's4'] and setup == ['s0', 's1', 's2', 's3', 's4']) or \
        'orders %r, %r' % (order, setup)


BEZIER = (0.3, 0.05, 0.6, 1.2)


def cubic(t):
    c1x, c1y, c2x, c2y = BEZIER
    u = 1 - t
    return (3 * u * u * t * c1x + 3 * u * t * t * c2x + t ** 3, 3 * u * u * t * c1y + 3 * u * t * t * c2y + t ** 3)


def check_bezier(lines):
    faults = []
    for k, l in enumerate(lines):
        x, y = cubic((k + 1) / 10)
        got = bone(l, 'b')['worldX']
        if abs(got - y) > TOLERANCE:
            faults.append('t %.1f: %r, cubic %r' % ((k + 1) / 10, got, y))
    return not faults or '; '.join(faults)


def check_skins(lines):
    # Only slots that show the old skin's attachment switch: the torso is in
    # red and blue; the board, in blue only, keeps the default skin's image.
    names = [(slot(at(lines, t), 'torso')['attachment'], slot(at(lines, t), 'board')['attachment'])
             for t in (0.25, 0.5, 0.75)]
    return names == [('torso', 'board'), ('torso_blue', 'board'), ('torso', 'board')] or 'attachments %r' % names


BEZIER_TIMES = ','.join(repr(cubic(k / 10)[0]) for k in range(1, 10))

CASES = [
    {'name': 'rider run then jump', 'doc': 'rider.json', 'start': ['set:run', 'add:jump:0.2'], 'times': '0,0.05,...,3'},
    {'name': 'rider skins and fades', 'doc': 'rider.json', 'skin': 'red', 'default_mix': 0.2,
     'mixes': ['run:crash:0.4', 'crash:idle:0.3'], 'start': ['set:run'],
     'at': ['0.5:set:crash:once', '0.65:set:idle', '1.2:skin:blue', '1.5:add:wave:0', '2:attach:l_hand:l_hand_open'],
     'times': '0,0.05,...,3'},
    {'name': 'rider jump scaled and queued', 'doc': 'rider.json', 'scale': 0.5, 'mixes': ['jump:wave:0.25'],
     'start': ['set:jump:once', 'add:wave:0:once', 'add:crash:0.3:once'], 'times': '0,0.1,...,3.5'},
    {'name': 'turn through 180', 'doc': 'rider.json', 'start': ['set:wave'], 'times': '0,0.25,0.5,0.75', 'check': check_turn},
    {'name': 'wrapped events', 'doc': 'rider.json', 'start': ['set:run'], 'times': '0,1.9,2.1', 'check': check_wrap},
    {'name': 'skins replace attachments', 'doc': 'rider.json', 'start': ['set:idle'],
     'at': ['0:skin:red', '0.25:skin:blue', '0.5:skin:red'], 'times': '0,0.25,0.5,0.75', 'check': check_skins},
    {'name': 'ik groups', 'doc': 'ik-groups.json', 'start': ['set:move'], 'times': '0,0.1,...,1.5'},
    {'name': 'blend at half weight', 'doc': 'alpha.json', 'start': ['set:hold'], 'at': ['0:mix:0.5', '0:x:body:0'],
     'times': '0,0.125,0.25', 'check': check_alpha},
    {'name': 'fade interrupted early', 'doc': 'mixing.json', 'mixes': ['A:B:1', 'B:C:0.5'], 'start': ['set:A'],
     'at': ['0.5:set:B', '0.7:set:C'], 'times': '0,0.05,...,2.5'},
    {'name': 'fade interrupted late', 'doc': 'mixing.json', 'mixes': ['A:B:1', 'B:C:0.5'], 'start': ['set:A'],
     'at': ['0.5:set:B', '1.1:set:C'], 'times': '0,0.05,...,2.5'},
    {'name': 'queued behind a mix', 'doc': 'mixing.json', 'mixes': ['A:B:0.25'], 'start': ['set:A:once', 'add:B:0'],
     'times': '0,0.125,...,3', 'check': check_queue},
    {'name': 'cleared and done', 'doc': 'mixing.json', 'start': ['set:A:once'], 'at': ['2.5:set:C', '2.8:clear'],
     'times': '0,0.1,...,3'},
    {'name': 'draw order', 'doc': 'draworder5.json', 'start': ['set:shuffle'], 'times': '0,0.5,1,1.5,2.2',
     'check': check_draw_order},
    {'name': 'bezier samples', 'doc': 'curve.json', 'start': ['set:bezier:once'], 'times': BEZIER_TIMES,
     'check': check_bezier},
]


def run_poses(mono, exe, scenes):
    failed = 0
    for row in CASES:
        row = dict(row)
        doc = os.path.join(scenes, row['doc'])
        row['doc'] = doc
        got = [json.loads(l) for l in probe(mono, exe, options(row)).splitlines()]
        want = sinew_eval.run(doc, row['times'], scale=row.get('scale', 1.0), skin=row.get('skin'),
                              default_mix=row.get('default_mix', 0.0), mixes=row.get('mixes', ()),
                              start=row.get('start', ()), at=row.get('at', ()))
        faults = []
        compare(want, got, 'lines', faults)
        if not faults and 'check' in row:
            verdict = row['check'](got)
            if verdict is not True:
                faults.append(str(verdict))
        status = 'ok' if not faults else 'FAILED'
        print('%-32s %s (%d lines)' % (row['name'], status, len(got)))
        for f in faults[:12]:
            print('    ' + f)
        failed += bool(faults)
    return failed


def summary_of(path):
    """What a reading of the document must give, from Python's own json."""
    with open(path, encoding='utf-8') as f:
        doc = json.load(f)
    kinds = {v: k for k, v in sinew_eval._WORDS['kinds'].items()}
    bones = doc[K['Bones']]
    slots = doc.get(K['Slots'], [])
    slot_names = [s[K['Name']] for s in slots]
    out = {'bones': ['%s<%s' % (b[K['Name']], b.get(K['Parent'], '')) for b in bones],
           'slots': ['%s@%s=%s' % (s[K['Name']], s[K['Bone']], s.get(K['Attachment']) or 'null') for s in slots]}
    skins = {}
    for name, entries in doc.get(K['Skins'], {}).items():
        skins[name] = ['%d/%s/%sAttachment' % (slot_names.index(s) if s in slot_names else -1, key,
                                               kinds[a.get(K['Type'], 'region')])
                       for s, atts in entries.items() for key, a in atts.items()]
    out['skins'] = skins
    out['defaultSkin'] = sinew_eval.DEFAULT_SKIN if sinew_eval.DEFAULT_SKIN in skins else None
    out['events'] = list(doc.get(K['Events'], {}))
    out['ik'] = ['%s:%d:%d' % (c[K['Name']], len(c[K['Bones']]), 1 if c.get(K['BendPositive'], True) else -1)
                 for c in doc.get(K['Ik'], [])]
    names = {K['Rotate']: 'RotateTimeline', K['Translate']: 'TranslateTimeline', K['Scale']: 'ScaleTimeline',
             K['FlipX']: 'FlipXTimeline', K['FlipY']: 'FlipYTimeline', K['Color']: 'ColorTimeline',
             K['Attachment']: 'AttachmentTimeline'}
    animations = {}
    for name, a in doc.get(K['Animations'], {}).items():
        timelines, last = [], 0.0
        for section in (K['Slots'], K['Bones']):
            for target, kinds_ in a.get(section, {}).items():
                for kind, frames in kinds_.items():
                    timelines.append('%s:%d' % (names[kind], len(frames)))
                    last = max(last, frames[-1][K['Time']])
        for frames in a.get(K['Ik'], {}).values():
            timelines.append('IkConstraintTimeline:%d' % len(frames))
            last = max(last, frames[-1][K['Time']])
        for slots_ in a.get(K['Deform'], {}).values():
            for atts in slots_.values():
                for frames in atts.values():
                    timelines.append('FfdTimeline:%d' % len(frames))
                    last = max(last, frames[-1][K['Time']])
        draw = a.get(K['DrawOrder'], a.get(K['DrawOrderAlternate']))
        if draw is not None:
            timelines.append('DrawOrderTimeline:%d' % len(draw))
            last = max(last, draw[-1][K['Time']])
        if K['Events'] in a:
            timelines.append('EventTimeline:%d' % len(a[K['Events']]))
            last = max(last, a[K['Events']][-1][K['Time']])
        animations[name] = {'duration': float(sinew_eval.F(last)), 'timelines': timelines}
    out['animations'] = animations
    return out


def run_reader(mono, exe, scenes):
    failed = 0
    broken = os.path.join(scenes, 'broken')
    lines = probe(mono, exe, ['--read', broken]).splitlines()
    seen = set()
    for l in lines:
        name, kind = l.split()[:2]
        seen.add(name)
        with open(os.path.join(broken, name[:-5] + '.expected')) as f:
            want = f.read().strip()
        if kind != want:
            print('%-24s FAILED: %s, expected %s' % (name, l, want))
            failed += 1
    expected = {n[:-9] + '.json' for n in os.listdir(broken) if n.endswith('.expected')}
    if seen != expected:
        print('broken documents read: %s, expected %s' % (sorted(seen), sorted(expected)))
        failed += 1
    print('%d broken documents: %s' % (len(lines), 'ok' if not failed else 'FAILED'))
    for doc in ('rider.json', 'mixing.json', 'draworder5.json', 'ik-groups.json'):
        got = json.loads(probe(mono, exe, ['--summary', os.path.join(scenes, doc)]))
        want = summary_of(os.path.join(scenes, doc))
        faults = []
        compare(want, got, doc, faults)
        print('%-24s %s' % ('summary ' + doc, 'ok' if not faults else 'FAILED'))
        for f in faults[:12]:
            print('    ' + f)
        failed += bool(faults)
    return failed


def main():
    check, mono, exe, scenes = sys.argv[1:5]
    if check == 'poses':
        failed = run_poses(mono, exe, scenes)
    elif check == 'reader':
        failed = run_reader(mono, exe, scenes)
    else:
        result = subprocess.run([mono, exe, '--checks', scenes], capture_output=True, text=True, timeout=120)
        print(result.stdout + result.stderr)
        failed = result.returncode != 0
    sys.exit(1 if failed else 0)


if __name__ == '__main__':
    main()
