"""An independent evaluation of skeleton documents in numpy float32.

Written from the runtime's formulas (bones, IK, update groups, attachments,
timelines, the animation state), not from its code. run() poses a document
the way SinewProbe.exe's pose mode does and returns the same lines as dicts.
Reading uses Python's json module over the same document and the same table
of words (skeleton-keys.json).
"""
import json
import math
import os

import numpy as np

F = np.float32
ZERO, ONE, TWO, HALF = F(0), F(1), F(2), F(0.5)
PI = F(3.1415927)
RAD_DEG = F(57.2957763671875)
F180, F360 = F(180), F(360)
END = F(2147483648.0)
REGION_PIXELS = F(64)  # the probe's loader: every image 64 x 64, not stripped

HERE = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(HERE, '..', 'skeleton-keys.json'), encoding='utf-8') as _f:
    _WORDS = json.load(_f)
K = _WORDS['keys']
KIND = {v: k for k, v in _WORDS['kinds'].items()}
STEPPED = _WORDS['stepped']
DEFAULT_SKIN = _WORDS['defaultSkin']


def cosf(r):
    return F(math.cos(float(r)))


def sinf(r):
    return F(math.sin(float(r)))


def atan2f(y, x):
    return F(math.atan2(float(y), float(x)))


def fmodf(a, b):
    return F(math.fmod(float(a), float(b)))


def color(text):
    return [F(int(text[2 * i:2 * i + 2], 16)) / F(255) for i in range(4)]


# ---------------------------------------------------------------- reading

def read(path, scale=1.0):
    scale = F(scale)
    with open(path, encoding='utf-8') as f:
        doc = json.load(f)
    d = {'bones': [], 'ik': [], 'slots': [], 'skins': [], 'events': {}, 'animations': {}}
    names = []
    for b in doc[K['Bones']]:
        g = lambda k, dflt: b.get(K[k], dflt)
        d['bones'].append({
            'name': b[K['Name']], 'parent': names.index(b[K['Parent']]) if K['Parent'] in b else None,
            'length': F(g('Length', 0)) * scale, 'x': F(g('X', 0)) * scale, 'y': F(g('Y', 0)) * scale,
            'rotation': F(g('Rotation', 0)), 'scaleX': F(g('ScaleX', 1)), 'scaleY': F(g('ScaleY', 1)),
            'flipX': g('FlipX', False), 'flipY': g('FlipY', False),
            'inheritScale': g('InheritScale', True), 'inheritRotation': g('InheritRotation', True)})
        names.append(b[K['Name']])
    for c in doc.get(K['Ik'], []):
        d['ik'].append({'name': c[K['Name']], 'bones': [names.index(n) for n in c[K['Bones']]],
                        'target': names.index(c[K['Target']]),
                        'bend': 1 if c.get(K['BendPositive'], True) else -1, 'mix': F(c.get(K['Mix'], 1))})
    slot_names = []
    for s in doc.get(K['Slots'], []):
        d['slots'].append({'name': s[K['Name']], 'bone': names.index(s[K['Bone']]),
                           'color': color(s[K['Color']]) if K['Color'] in s else [ONE] * 4,
                           'attachment': s.get(K['Attachment']), 'additive': s.get(K['Additive'], False)})
        slot_names.append(s[K['Name']])
    d['slotIndex'] = lambda n: slot_names.index(n) if n in slot_names else -1
    for skin_name, slots in doc.get(K['Skins'], {}).items():
        entries = {}
        for slot_name, atts in slots.items():
            si = d['slotIndex'](slot_name)
            for key, a in atts.items():
                entries[(si, key)] = attachment(a, key, scale)
        d['skins'].append((skin_name, entries))
    d['skin'] = dict(d['skins'])
    d['default'] = d['skin'].get(DEFAULT_SKIN)
    for name, e in doc.get(K['Events'], {}).items():
        d['events'][name] = (int(e.get(K['Int'], 0)), F(e.get(K['Float'], 0)), e.get(K['String']))
    for name, a in doc.get(K['Animations'], {}).items():
        d['animations'][name] = animation(a, d, names, scale)
    return d


def attachment(a, key, scale):
    name = a.get(K['Name'], key)
    kind = KIND[a.get(K['Type'], _WORDS['kinds']['Region'])]
    out = {'kind': kind, 'name': name, 'path': a.get(K['Path'], name),
           'color': color(a[K['Color']]) if K['Color'] in a else [ONE] * 4}
    if K['Triangles'] in a:
        out['triangles'] = [int(t) for t in a[K['Triangles']]]
    if kind == 'Region':
        width, height = F(a.get(K['Width'], 32)) * scale, F(a.get(K['Height'], 32)) * scale
        sx, sy = F(a.get(K['ScaleX'], 1)), F(a.get(K['ScaleY'], 1))
        x, y, rot = F(a.get(K['X'], 0)) * scale, F(a.get(K['Y'], 0)) * scale, F(a.get(K['Rotation'], 0))
        # The quad of a region that was not stripped: centred on (x, y), turned by rot.
        hw, hh = width / TWO * sx, height / TWO * sy
        c, s = cosf(rot * PI / F180), sinf(rot * PI / F180)
        corners = [(-hw, -hh), (-hw, hh), (hw, hh), (hw, -hh)]
        out['offset'] = [v for (px, py) in corners for v in (px * c - py * s + x, px * s + py * c + y)]
    elif kind == 'Mesh':
        out['vertices'] = [F(v) * scale for v in a[K['Vertices']]]
    elif kind == 'SkinnedMesh':
        vs = a[K['Vertices']]
        verts, i = [], 0
        while i < len(vs):
            n = int(vs[i])
            i += 1
            verts.append([(int(vs[i + 4 * j]), F(vs[i + 4 * j + 1]) * scale, F(vs[i + 4 * j + 2]) * scale, F(vs[i + 4 * j + 3]))
                          for j in range(n)])
            i += 4 * n
        out['weighted'] = verts
    elif kind == 'BoundingBox':
        out['vertices'] = [F(v) * scale for v in a[K['Vertices']]]
    return out


def bezier_samples(cx1, cy1, cx2, cy2):
    """Nine points of the cubic from (0,0) to (1,1), by forward differences in float32."""
    cx1, cy1, cx2, cy2 = F(cx1), F(cy1), F(cx2), F(cy2)
    s1 = F(0.1)
    s2 = s1 * s1
    s3 = s2 * s1
    pre1, pre2, pre4, pre5 = F(3) * s1, F(3) * s2, F(6) * s2, F(6) * s3
    t1x, t1y = -cx1 * TWO + cx2, -cy1 * TWO + cy2
    t2x, t2y = (cx1 - cx2) * F(3) + ONE, (cy1 - cy2) * F(3) + ONE
    dfx, dfy = cx1 * pre1 + t1x * pre2 + t2x * s3, cy1 * pre1 + t1y * pre2 + t2y * s3
    ddfx, ddfy = t1x * pre4 + t2x * pre5, t1y * pre4 + t2y * pre5
    dddfx, dddfy = t2x * pre5, t2y * pre5
    x, y = dfx, dfy
    out = []
    for _ in range(9):
        out.append((x, y))
        dfx += ddfx
        dfy += ddfy
        ddfx += dddfx
        ddfy += dddfy
        x += dfx
        y += dfy
    return out


def read_curve(frame):
    if K['Curve'] not in frame:
        return ('linear',)
    c = frame[K['Curve']]
    if c == STEPPED:
        return ('stepped',)
    if isinstance(c, list):
        return ('bezier', bezier_samples(*c[:4]))
    return ('linear',)


def curve_percent(curve, p):
    if curve[0] == 'linear':
        return p
    if curve[0] == 'stepped':
        return ZERO
    samples = curve[1]
    px, py = ZERO, ZERO
    for x, y in samples:
        if x >= p:
            return py + (y - py) * (p - px) / (x - px)
        px, py = x, y
    x, y = samples[-1]
    return y + (ONE - y) * (p - x) / (ONE - x)


def animation(a, d, bone_names, scale):
    timelines = []
    duration = ZERO

    def frames_of(values, fields, curved=True):
        times = [F(v[K['Time']]) for v in values]
        curves = [read_curve(v) if curved else ('linear',) for v in values]
        return times, [fields(v) for v in values], curves

    for slot_name, kinds in a.get(K['Slots'], {}).items():
        si = d['slotIndex'](slot_name)
        for kind, values in kinds.items():
            if kind == K['Color']:
                t, v, c = frames_of(values, lambda f: color(f[K['Color']]))
                timelines.append({'kind': 'color', 'slot': si, 'times': t, 'values': v, 'curves': c})
            else:
                t, v, c = frames_of(values, lambda f: f[K['Name']], False)
                timelines.append({'kind': 'attachment', 'slot': si, 'times': t, 'values': v})
            duration = max(duration, timelines[-1]['times'][-1])
    for bone_name, kinds in a.get(K['Bones'], {}).items():
        bi = bone_names.index(bone_name)
        for kind, values in kinds.items():
            if kind == K['Rotate']:
                t, v, c = frames_of(values, lambda f: [F(f[K['Angle']])])
                timelines.append({'kind': 'rotate', 'bone': bi, 'times': t, 'values': v, 'curves': c})
            elif kind in (K['Translate'], K['Scale']):
                factor = scale if kind == K['Translate'] else ONE
                t, v, c = frames_of(values, lambda f: [F(f.get(K['X'], 0)) * factor, F(f.get(K['Y'], 0)) * factor])
                timelines.append({'kind': 'translate' if kind == K['Translate'] else 'scale', 'bone': bi,
                                  'times': t, 'values': v, 'curves': c})
            else:
                axis = 'x' if kind == K['FlipX'] else 'y'
                t, v, c = frames_of(values, lambda f: f.get(K['X'] if axis == 'x' else K['Y'], False), False)
                timelines.append({'kind': 'flip' + axis, 'bone': bi, 'times': t, 'values': v})
            duration = max(duration, timelines[-1]['times'][-1])
    for ik_name, values in a.get(K['Ik'], {}).items():
        ci = [c['name'] for c in d['ik']].index(ik_name) if ik_name in [c['name'] for c in d['ik']] else -1
        t, v, c = frames_of(values, lambda f: [F(f.get(K['Mix'], 1)), F(1 if f.get(K['BendPositive'], True) else -1)])
        timelines.append({'kind': 'ik', 'constraint': ci, 'times': t, 'values': v, 'curves': c})
        duration = max(duration, t[-1])
    for skin_name, slots in a.get(K['Deform'], {}).items():
        skin = d['skin'][skin_name]
        for slot_name, atts in slots.items():
            si = d['slotIndex'](slot_name)
            for key, values in atts.items():
                att = skin[(si, key)]
                mesh = att['kind'] == 'Mesh'
                count = len(att['vertices']) if mesh else 2 * sum(len(v) for v in att['weighted'])

                def deform(f):
                    if K['Vertices'] not in f:
                        return list(att['vertices']) if mesh else [ZERO] * count
                    out = [ZERO] * count
                    start = int(f.get(K['Offset'], 0))
                    for i, v in enumerate(f[K['Vertices']]):
                        out[start + i] = F(v) * scale
                    if mesh:
                        out = [o + m for o, m in zip(out, att['vertices'])]
                    return out
                t, v, c = frames_of(values, deform)
                timelines.append({'kind': 'deform', 'slot': si, 'attachment': att, 'times': t, 'values': v, 'curves': c})
                duration = max(duration, t[-1])
    draw_key = K['DrawOrder'] if K['DrawOrder'] in a else (K['DrawOrderAlternate'] if K['DrawOrderAlternate'] in a else None)
    if draw_key:
        n = len(d['slots'])

        def order(f):
            if K['Offsets'] not in f:
                return None
            moved = {}
            for o in f[K['Offsets']]:
                si = d['slotIndex'](o[K['Slot']])
                moved[si + int(o[K['Offset']])] = si
            rest = [i for i in range(n) if i not in moved.values()]
            return [moved[p] if p in moved else rest.pop(0) for p in range(n)]
        t, v, c = frames_of(a[draw_key], order, False)
        timelines.append({'kind': 'drawOrder', 'times': t, 'values': v})
        duration = max(duration, t[-1])
    if K['Events'] in a:
        def event(f):
            base = d['events'][f[K['Name']]]
            return (f[K['Name']], int(f.get(K['Int'], base[0])), F(f.get(K['Float'], base[1])),
                    f.get(K['String'], base[2]))
        t, v, c = frames_of(a[K['Events']], event, False)
        timelines.append({'kind': 'events', 'times': t, 'values': v})
        duration = max(duration, t[-1])
    return {'timelines': timelines, 'duration': F(duration)}


# ---------------------------------------------------------------- posing

class Pose:
    def __init__(self, d):
        self.d = d
        self.x = self.y = ZERO
        self.flipX = self.flipY = False
        self.time = ZERO
        self.skin = None
        self.bones = []
        for b in d['bones']:
            self.bones.append({})
        self.ik = [{'mix': c['mix'], 'bend': c['bend']} for c in d['ik']]
        self.slots = [{'deform': [], 'deformCount': 0} for _ in d['slots']]
        self.groups = self.update_groups()
        self.setup_bones()
        self.setup_slots()
        for b in self.bones:
            for k in ('m00', 'm01', 'm10', 'm11', 'worldX', 'worldY', 'worldRotation', 'worldScaleX', 'worldScaleY'):
                b[k] = ZERO
            b['worldFlipX'] = b['worldFlipY'] = False

    def update_groups(self):
        d = self.d
        groups = [[] for _ in range(len(d['ik']) + 1)]

        def chain_holds(c, bone):
            link, first = c['bones'][-1], c['bones'][0]
            while link is not None:
                if link == bone:
                    return True
                if link == first:
                    return False
                link = d['bones'][link]['parent']
            return False
        for bi in range(len(d['bones'])):
            cur, found = bi, None
            while cur is not None and found is None:
                for ci, c in enumerate(d['ik']):
                    if c['bones'] and chain_holds(c, cur):
                        found = ci
                        break
                cur = d['bones'][cur]['parent']
            if found is None:
                groups[0].append(bi)
            else:
                groups[found].append(bi)
                groups[found + 1].append(bi)
        return groups

    def setup_bones(self):
        for b, bd in zip(self.bones, self.d['bones']):
            for k in ('x', 'y', 'rotation', 'scaleX', 'scaleY', 'flipX', 'flipY'):
                b[k] = bd[k]
        for c, cd in zip(self.ik, self.d['ik']):
            c['mix'], c['bend'] = cd['mix'], cd['bend']

    def find(self, si, name):
        if self.skin is not None:
            a = self.d['skin'][self.skin].get((si, name))
            if a is not None:
                return a
        if self.d['default'] is not None:
            return self.d['default'].get((si, name))
        return None

    def set_attachment(self, si, att):
        s = self.slots[si]
        s['attachment'] = att
        s['attachmentTime'] = self.time
        s['deformCount'] = 0

    def setup_slots(self):
        self.draw_order = list(range(len(self.d['slots'])))
        for si, sd in enumerate(self.d['slots']):
            self.slots[si]['color'] = list(sd['color'])
            self.set_attachment(si, None if sd['attachment'] is None else self.find(si, sd['attachment']))

    def set_skin(self, name):
        new = self.d['skin'][name]
        if self.skin is not None:
            old = self.d['skin'][self.skin]
            for (si, key), att in old.items():
                if not 0 <= si < len(self.slots):
                    continue
                if self.slots[si]['attachment'] is att and (si, key) in new:
                    self.set_attachment(si, new[(si, key)])
        else:
            for si, sd in enumerate(self.d['slots']):
                if sd['attachment'] is not None and (si, sd['attachment']) in new:
                    self.set_attachment(si, new[(si, sd['attachment'])])
        self.skin = name

    # World transforms.
    def world(self, bi):
        b, bd = self.bones[bi], self.d['bones'][bi]
        pi = bd['parent']
        if pi is not None:
            p = self.bones[pi]
            b['worldX'] = b['x'] * p['m00'] + b['y'] * p['m01'] + p['worldX']
            b['worldY'] = b['x'] * p['m10'] + b['y'] * p['m11'] + p['worldY']
            if bd['inheritScale']:
                b['worldScaleX'], b['worldScaleY'] = p['worldScaleX'] * b['scaleX'], p['worldScaleY'] * b['scaleY']
            else:
                b['worldScaleX'], b['worldScaleY'] = b['scaleX'], b['scaleY']
            b['worldRotation'] = p['worldRotation'] + b['rotationIK'] if bd['inheritRotation'] else b['rotationIK']
            b['worldFlipX'] = p['worldFlipX'] != b['flipX']
            b['worldFlipY'] = p['worldFlipY'] != b['flipY']
        else:
            b['worldX'] = -b['x'] if self.flipX else b['x']
            b['worldY'] = -b['y'] if self.flipY else b['y']
            b['worldScaleX'], b['worldScaleY'] = b['scaleX'], b['scaleY']
            b['worldRotation'] = b['rotationIK']
            b['worldFlipX'] = self.flipX != b['flipX']
            b['worldFlipY'] = self.flipY != b['flipY']
        r = b['worldRotation'] * PI / F180
        c, s = cosf(r), sinf(r)
        if b['worldFlipX']:
            b['m00'], b['m01'] = -c * b['worldScaleX'], s * b['worldScaleY']
        else:
            b['m00'], b['m01'] = c * b['worldScaleX'], -s * b['worldScaleY']
        if b['worldFlipY']:
            b['m10'], b['m11'] = -s * b['worldScaleX'], -c * b['worldScaleY']
        else:
            b['m10'], b['m11'] = s * b['worldScaleX'], c * b['worldScaleY']

    def to_local(self, b, wx, wy):
        dx, dy = wx - b['worldX'], wy - b['worldY']
        a, bb, c, d = b['m00'], b['m01'], b['m10'], b['m11']
        if b['worldFlipX'] != b['worldFlipY']:
            a, d = -a, -d
        inv = ONE / (a * d - bb * c)
        return dx * a * inv - dy * bb * inv, dy * d * inv - dx * c * inv

    def to_world(self, b, lx, ly):
        return lx * b['m00'] + ly * b['m01'] + b['worldX'], lx * b['m10'] + ly * b['m11'] + b['worldY']

    def ik_one(self, bi, tx, ty, alpha):
        b, bd = self.bones[bi], self.d['bones'][bi]
        pr = ZERO if (not bd['inheritRotation'] or bd['parent'] is None) else self.bones[bd['parent']]['worldRotation']
        angle = atan2f(ty - b['worldY'], tx - b['worldX']) * RAD_DEG - pr
        b['rotationIK'] = b['rotation'] + (angle - b['rotation']) * alpha

    def ik_two(self, pi, ci, tx, ty, bend, alpha):
        parent, child = self.bones[pi], self.bones[ci]
        cr, pr = child['rotation'], parent['rotation']
        if alpha == 0:
            child['rotationIK'], parent['rotationIK'] = cr, pr
            return
        ppi = self.d['bones'][pi]['parent']
        if ppi is not None:
            pp = self.bones[ppi]
            px, py = self.to_local(pp, tx, ty)
            tx, ty = (px - parent['x']) * pp['worldScaleX'], (py - parent['y']) * pp['worldScaleY']
        else:
            tx, ty = tx - parent['x'], ty - parent['y']
        cpi = self.d['bones'][ci]['parent']
        if cpi == pi:
            cx, cy = child['x'], child['y']
        else:
            wx, wy = self.to_world(self.bones[cpi], child['x'], child['y'])
            cx, cy = self.to_local(parent, wx, wy)
        cx, cy = cx * parent['worldScaleX'], cy * parent['worldScaleY']
        offset = atan2f(cy, cx)
        len1 = F(math.sqrt(float(cx * cx + cy * cy)))
        len2 = self.d['bones'][ci]['length'] * child['worldScaleX']
        denom = TWO * len1 * len2
        if denom < F(0.0001):
            child['rotationIK'] = cr + (atan2f(ty, tx) * RAD_DEG - pr - cr) * alpha
            return
        cos = (tx * tx + ty * ty - len1 * len1 - len2 * len2) / denom
        cos = min(max(cos, -ONE), ONE)
        child_angle = F(math.acos(float(cos))) * F(bend)
        adjacent = len1 + len2 * cos
        opposite = len2 * sinf(child_angle)
        parent_angle = atan2f(ty * adjacent - tx * opposite, tx * adjacent + ty * opposite)

        def wrap_once(r):
            return r - F360 if r > F180 else (r + F360 if r < -F180 else r)
        rotation = wrap_once((parent_angle - offset) * RAD_DEG - pr)
        parent['rotationIK'] = pr + rotation * alpha
        rotation = wrap_once((child_angle + offset) * RAD_DEG - cr)
        child['rotationIK'] = cr + (rotation + parent['worldRotation'] - self.bones[cpi]['worldRotation']) * alpha

    def update_world(self):
        for b in self.bones:
            b['rotationIK'] = b['rotation']
        for gi, group in enumerate(self.groups):
            for bi in group:
                self.world(bi)
            if gi == len(self.groups) - 1:
                break
            c, cd = self.ik[gi], self.d['ik'][gi]
            t = self.bones[cd['target']]
            if len(cd['bones']) == 1:
                self.ik_one(cd['bones'][0], t['worldX'], t['worldY'], c['mix'])
            elif len(cd['bones']) == 2:
                self.ik_two(cd['bones'][0], cd['bones'][1], t['worldX'], t['worldY'], c['bend'], c['mix'])

    # Attachments in world space.
    def world_vertices(self, si):
        s = self.slots[si]
        att = s['attachment']
        if att is None:
            return []
        b = self.bones[self.d['slots'][si]['bone']]
        ox, oy = self.x + b['worldX'], self.y + b['worldY']

        def transform(vs):
            out = []
            for i in range(0, len(vs), 2):
                out += [vs[i] * b['m00'] + vs[i + 1] * b['m01'] + ox, vs[i] * b['m10'] + vs[i + 1] * b['m11'] + oy]
            return out
        if att['kind'] == 'Region':
            return transform(att['offset'])
        if att['kind'] == 'BoundingBox':
            return transform(att['vertices'])
        if att['kind'] == 'Mesh':
            n = len(att['vertices'])
            return transform(s['deform'][:n] if s['deformCount'] == n else att['vertices'])
        out, f = [], 0
        for influences in att['weighted']:
            wx = wy = ZERO
            for bi, vx, vy, w in influences:
                bone = self.bones[bi]
                if s['deformCount'] != 0:
                    vx, vy = vx + s['deform'][f], vy + s['deform'][f + 1]
                    f += 2
                wx += (vx * bone['m00'] + vy * bone['m01'] + bone['worldX']) * w
                wy += (vx * bone['m10'] + vy * bone['m11'] + bone['worldY']) * w
            out += [wx + self.x, wy + self.y]
        return out


def key_before(times, t):
    """The index of the last key at or before t (t at or after the first key)."""
    k = 0
    while k + 1 < len(times) and times[k + 1] <= t:
        k += 1
    return k


def sample(tl, t):
    """The keyed values for t, or None before the first key; also the percent."""
    times, values = tl['times'], tl['values']
    if t < times[0]:
        return None
    if t >= times[-1]:
        return values[-1], values[-1], ONE, None
    k = key_before(times, t)
    p = ONE - (t - times[k + 1]) / (times[k] - times[k + 1])
    p = min(max(p, ZERO), ONE)
    p = curve_percent(tl['curves'][k], p)
    return values[k], values[k + 1], p, k


def wrap(a):
    while a > F180:
        a -= F360
    while a < -F180:
        a += F360
    return a


def apply_timeline(pose, tl, last, t, events, alpha):
    kind = tl['kind']
    times = tl['times']
    if kind == 'rotate':
        sm = sample(tl, t)
        if sm is None:
            return
        b, bd = pose.bones[tl['bone']], pose.d['bones'][tl['bone']]
        prev, nxt, p, k = sm
        if k is None:
            amount = wrap(bd['rotation'] + prev[0] - b['rotation'])
        else:
            amount = wrap(nxt[0] - prev[0])
            amount = wrap(bd['rotation'] + (prev[0] + amount * p) - b['rotation'])
        b['rotation'] = b['rotation'] + amount * alpha
    elif kind in ('translate', 'scale'):
        sm = sample(tl, t)
        if sm is None:
            return
        prev, nxt, p, _ = sm
        vx, vy = prev[0] + (nxt[0] - prev[0]) * p, prev[1] + (nxt[1] - prev[1]) * p
        b, bd = pose.bones[tl['bone']], pose.d['bones'][tl['bone']]
        if kind == 'translate':
            b['x'] = b['x'] + (bd['x'] + vx - b['x']) * alpha
            b['y'] = b['y'] + (bd['y'] + vy - b['y']) * alpha
        else:
            b['scaleX'] = b['scaleX'] + (bd['scaleX'] * vx - b['scaleX']) * alpha
            b['scaleY'] = b['scaleY'] + (bd['scaleY'] * vy - b['scaleY']) * alpha
    elif kind == 'color':
        sm = sample(tl, t)
        if sm is None:
            return
        prev, nxt, p, _ = sm
        target = [a + (b - a) * p for a, b in zip(prev, nxt)]
        c = pose.slots[tl['slot']]['color']
        pose.slots[tl['slot']]['color'] = [x + (y - x) * alpha for x, y in zip(c, target)] if alpha < 1 else target
    elif kind == 'ik':
        sm = sample(tl, t)
        if sm is None:
            return
        prev, nxt, p, _ = sm
        c = pose.ik[tl['constraint']]
        c['mix'] = c['mix'] + (prev[0] + (nxt[0] - prev[0]) * p - c['mix']) * alpha
        c['bend'] = int(prev[1])
    elif kind == 'deform':
        s = pose.slots[tl['slot']]
        if s['attachment'] is not tl['attachment']:
            return
        if t < times[0]:
            s['deformCount'] = 0
            return
        n = len(tl['values'][0])
        if len(s['deform']) != n:
            alpha = ONE
        if len(s['deform']) < n:
            s['deform'] = [ZERO] * n
        s['deformCount'] = n
        prev, nxt, p, _ = sample(tl, t)
        for j in range(n):
            v = prev[j] + (nxt[j] - prev[j]) * p
            s['deform'][j] = s['deform'][j] + (v - s['deform'][j]) * alpha if alpha < 1 else v
    elif kind == 'attachment' or kind in ('flipx', 'flipy'):
        if t < times[0]:
            if last > t:
                apply_timeline(pose, tl, last, END, None, ZERO)
            return
        if last > t:
            last = F(-1)
        k = key_before(times, t)
        if kind == 'attachment':
            if times[k] < last:
                return
            name = tl['values'][k]
            pose.set_attachment(tl['slot'], None if name is None else pose.find(tl['slot'], name))
        else:
            if last >= times[k]:
                return
            pose.bones[tl['bone']]['flipX' if kind == 'flipx' else 'flipY'] = bool(tl['values'][k])
    elif kind == 'drawOrder':
        if t < times[0]:
            return
        order = tl['values'][key_before(times, t)]
        pose.draw_order = list(range(len(pose.slots))) if order is None else list(order)
    elif kind == 'events':
        if events is None:
            return
        lo = last
        if last > t:
            events += [v for tk, v in zip(times, tl['values']) if last < tk <= END]
            lo = F(-1)
        events += [v for tk, v in zip(times, tl['values']) if lo < tk <= t]


def apply_animation(pose, anim, last, t, loop, events, alpha):
    if loop and anim['duration'] != 0:
        t = fmodf(t, anim['duration'])
        last = fmodf(last, anim['duration'])
    for tl in anim['timelines']:
        apply_timeline(pose, tl, last, t, events, alpha)


class Entry:
    def __init__(self, name, anim, loop):
        self.name, self.anim, self.loop = name, anim, loop
        self.next = self.previous = None
        self.delay = self.time = self.mixTime = self.mixDuration = ZERO
        self.lastTime = F(-1)
        self.endTime = anim['duration']
        self.mix = ONE


class State:
    """The animation state on track 0, as the probe drives it."""

    def __init__(self, d, mixes, default_mix, log):
        self.d, self.mixes, self.default_mix, self.log = d, mixes, F(default_mix), log
        self.current = None

    def get_mix(self, a, b):
        return self.mixes.get((a, b), self.default_mix)

    def set_current(self, entry, subscribed=True):
        # The probe subscribes to an entry's own callbacks once SetAnimation
        # has returned, so a set entry's own start is never seen.
        cur = self.current
        if cur is not None:
            older = cur.previous
            cur.previous = None
            self.log.append('entry-end 0 ' + cur.name)
            self.log.append('end 0 ' + cur.name)
            entry.mixDuration = self.get_mix(cur.name, entry.name)
            if entry.mixDuration > 0:
                entry.mixTime = ZERO
                entry.previous = older if (older is not None and float(cur.mixTime) / float(cur.mixDuration) < 0.5) else cur
        self.current = entry
        if subscribed:
            self.log.append('entry-start 0 ' + entry.name)
        self.log.append('start 0 ' + entry.name)

    def set(self, name, loop):
        self.set_current(Entry(name, self.d['animations'][name], loop), False)

    def add(self, name, loop, delay):
        e = Entry(name, self.d['animations'][name], loop)
        last = self.current
        if last is not None:
            while last.next is not None:
                last = last.next
            last.next = e
        else:
            self.current = e
        delay = F(delay)
        if delay <= 0:
            delay = delay + last.endTime - self.get_mix(last.name, name) if last is not None else ZERO
        e.delay = delay

    def clear(self):
        if self.current is not None:
            self.log.append('entry-end 0 ' + self.current.name)
            self.log.append('end 0 ' + self.current.name)
        self.current = None

    def update(self, delta):
        cur = self.current
        if cur is None:
            return
        cur.time = cur.time + delta
        if cur.previous is not None:
            cur.previous.time = cur.previous.time + delta
            cur.mixTime = cur.mixTime + delta
        end = cur.endTime
        if cur.loop:
            done = math.fmod(float(cur.lastTime), float(end)) > math.fmod(float(cur.time), float(end)) if end != 0 else False
        else:
            done = cur.lastTime < end and cur.time >= end
        if done:
            count = int(cur.time / end)
            self.log.append('entry-complete 0 %s %d' % (cur.name, count))
            self.log.append('complete 0 %d' % count)
        if cur.next is not None:
            cur.next.time = cur.lastTime - cur.next.delay
            if cur.next.time >= 0:
                self.set_current(cur.next)
        elif not cur.loop and cur.lastTime >= cur.endTime:
            self.clear()

    def apply(self, pose, fired):
        cur = self.current
        if cur is None:
            return
        events = []
        t = cur.time
        if not cur.loop and t > cur.endTime:
            t = cur.endTime
        if cur.previous is None:
            apply_animation(pose, cur.anim, cur.lastTime, t, cur.loop, events, cur.mix)
        else:
            prev = cur.previous
            pt = prev.time
            if not prev.loop and pt > prev.endTime:
                pt = prev.endTime
            apply_animation(pose, prev.anim, pt, pt, prev.loop, None, ONE)
            alpha = cur.mixTime / cur.mixDuration * cur.mix
            if alpha >= 1:
                alpha = ONE
                cur.previous = None
            apply_animation(pose, cur.anim, cur.lastTime, t, cur.loop, events, alpha)
        for name, i, f, s in events:
            self.log.append('entry-event 0 %s %s' % (cur.name, name))
            self.log.append('event 0 ' + name)
            fired.append('%s %d %s %s' % (name, i, np.format_float_positional(F(f), trim='-'), 'null' if s is None else s))
        cur.lastTime = cur.time


def times_of(text):
    parts = text.split(',')
    out = []
    for i, p in enumerate(parts):
        if p == '...':
            first, step, last = float(parts[i - 2]), float(parts[i - 1]) - float(parts[i - 2]), float(parts[i + 1])
            n = 2
            while first + n * step < last - step * 1e-3:
                out.append(F(first + n * step))
                n += 1
            continue
        out.append(F(float(p)))
    return out


def run(doc, times, scale=1.0, skin=None, default_mix=0.0, mixes=(), start=(), at=(), deltas=None, frozen=(),
        poses=None):
    """The probe's pose mode: start and at hold its command texts. With
    deltas (a list of frame times) instead of times, the steps are the
    animation component's: no line before the first step, and the steps in
    frozen advance the state but leave the pose alone. poses(step, pose),
    when given, sees the Pose after every step."""
    d = read(doc, scale)
    pose = Pose(d)
    if skin:
        pose.set_skin(skin)
    pose.setup_slots()
    log, fired = [], []
    state = State(d, {(a, b): F(float(s)) for a, b, s in (m.split(':') for m in mixes)}, default_mix, log)

    def command(text):
        p = text.split(':')
        if p[0] == 'set':
            state.set(p[1], not (len(p) > 2 and p[2] == 'once'))
        elif p[0] == 'add':
            state.add(p[1], not (len(p) > 3 and p[3] == 'once'), float(p[2]))
        elif p[0] == 'skin':
            pose.set_skin(p[1])
        elif p[0] == 'clear':
            state.clear()
        elif p[0] == 'attach':
            si = [s['name'] for s in d['slots']].index(p[1])
            pose.set_attachment(si, None if p[2] == 'null' else pose.find(si, p[2]))
        elif p[0] == 'setup':
            pose.setup_bones()
            pose.setup_slots()
        elif p[0] == 'mix':
            state.current.mix = F(float(p[1]))
        elif p[0] == 'x':
            pose.bones[[b['name'] for b in d['bones']].index(p[1])]['x'] = F(float(p[2]))
    for c in start:
        command(c)
    lines = []
    previous = ZERO
    steps = [(t, None) for t in times_of(times)] if deltas is None else [(None, F(d)) for d in deltas]
    for step, (t, delta) in enumerate(steps):
        if delta is None:
            delta = t - previous
            previous = t
        else:
            t = previous = previous + delta
        still = step in frozen
        if not still:
            pose.time = pose.time + delta
        state.update(delta)
        if not still:
            state.apply(pose, fired)
            pose.update_world()
        lines.append(line(pose, t, fired, log))
        if poses is not None:
            poses(step, pose)
        fired, log[:] = [], []
        for c in at:
            tc, rest = c.split(':', 1)
            if abs(float(tc) - float(t)) < 1e-6:
                command(rest)
    return lines


def line(pose, t, events, callbacks):
    bones = []
    for b, bd in zip(pose.bones, pose.d['bones']):
        e = {'name': bd['name']}
        for k in ('m00', 'm01', 'm10', 'm11', 'worldX', 'worldY', 'worldRotation', 'worldScaleX', 'worldScaleY'):
            e[k] = float(b[k])
        e['worldFlipX'], e['worldFlipY'] = bool(b['worldFlipX']), bool(b['worldFlipY'])
        bones.append(e)
    slots = []
    for si, (s, sd) in enumerate(zip(pose.slots, pose.d['slots'])):
        att = s['attachment']
        slots.append({'name': sd['name'], 'r': float(s['color'][0]), 'g': float(s['color'][1]),
                      'b': float(s['color'][2]), 'a': float(s['color'][3]),
                      'attachment': None if att is None else att['name'],
                      'vertices': [float(v) for v in pose.world_vertices(si)]})
    return {'time': float(t), 'bones': bones, 'slots': slots,
            'drawOrder': [pose.d['slots'][i]['name'] for i in pose.draw_order],
            'events': list(events), 'callbacks': list(callbacks)}


def predicted_mesh(pose, z_step):
    """The renderer's mesh of a pose: vertices (region corners bottom-left,
    bottom-right, top-left, top-right), 8-bit premultiplied colours (alpha 0
    for additive slots), and one submesh's triangles per run of one material
    (the probe's scenes use one)."""
    vertices, colors, triangles = [], [], []
    z_step = F(z_step)
    for position, si in enumerate(pose.draw_order):
        s = pose.slots[si]
        att = s['attachment']
        if att is None or att['kind'] == 'BoundingBox':
            continue
        world = pose.world_vertices(si)
        z = F(position) * z_step
        first = len(vertices)
        if att['kind'] == 'Region':
            for corner in (0, 3, 1, 2):
                vertices.append((world[2 * corner], world[2 * corner + 1], z))
            triangles += [first + k for k in (0, 2, 1, 2, 3, 1)]
        else:
            for k in range(0, len(world), 2):
                vertices.append((world[k], world[k + 1], z))
            triangles += [first + k for k in att['triangles']]
        alpha = int(F(255) * s['color'][3] * att['color'][3])
        rgb = [int(s['color'][c] * att['color'][c] * F(alpha)) for c in range(3)]
        if pose.d['slots'][si]['additive']:
            alpha = 0
        colors += [tuple(rgb) + (alpha,)] * (len(vertices) - first)
    return vertices, colors, triangles
