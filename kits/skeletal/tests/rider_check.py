"""The rider scene: built by the data builder, run in the player headless,
its probe's log checked against sinew_eval.py over the same document.

usage: rider_check.py DATABUILD PLAYER SCENES WORK [follow|crowd]
       rider_check.py DATABUILD SCENES builder WORK

- the meshes the renderer handed over at four frames (before, and after a
  freeze) against the predicted vertices (1e-4), premultiplied colours
  (within 1 of 255), triangles and uvs from the atlas layout;
- the freeze leaves the mesh unchanged and logs no event while it lasts;
- the event names over the run are the oracle's;
- steady frames allocate no managed byte;
- 100 re-initialisations leave the live mesh count unchanged;
- the screenshot at the centres of a tinted, a translucent and an additive
  attachment against the One, OneMinusSrcAlpha blend of the shown mesh's
  triangles over the clear colour (within 2/255).
"""
import json
import os
import re
import shutil
import subprocess
import sys

import sinew_eval

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', 'Classes', 'tests'))
from first_frame_check import read_png  # noqa: E402

# The rider scene's camera and screen (make_skeletons.py).
CAMERA_Y, HALF_HEIGHT, SCREEN_W, SCREEN_H = 0.5, 1.6, 960, 640
CLEAR = (0.1, 0.2, 0.3)

FREEZE, THAW, REINIT = 20, 40, 95


def run_player(databuild, player, scenes, work, scene='rider', extra=(), steps=113):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    data = os.path.join(work, 'Data')
    built = subprocess.run([databuild, os.path.join(scenes, scene), data], capture_output=True, text=True, timeout=300)
    if built.returncode != 0:
        sys.exit('the data builder refused the %s scene:\n%s%s' % (scene, built.stdout, built.stderr))
    scenario = os.path.join(work, 'scenario.txt')
    with open(scenario, 'w') as f:
        # The player steps its loop every second refresh; the probes count
        # loop steps and finish by step 100.
        f.write('0 activate\n%d quit\n' % (2 * steps))
    env = dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, 'sandbox'), VELTO_SCREEN='480x320@2')
    # The log and the screenshot are read: no other frame is drawn.
    ran = subprocess.run([player, '-headless', '-skipunread', '-datafolder', data, '-frames', str(2 * steps + 4),
                          '-scenario', scenario] + list(extra), capture_output=True, text=True, timeout=600, env=env)
    log = ran.stdout + ran.stderr
    with open(os.path.join(work, 'player.log'), 'w') as f:
        f.write(log)
    if ran.returncode != 0:
        sys.exit('the player exited %d:\n%s' % (ran.returncode, log[-3000:]))
    if 'Exception' in log or 'error CS' in log:
        sys.exit('the player logged an exception; see %s' % os.path.join(work, 'player.log'))
    lines = {}
    for line in log.splitlines():
        at = line.find('sinew ')
        if at < 0:
            continue
        words = line[at + 6:].split(' ', 2)
        if words[0] == 'shown':
            lines['shown'] = json.loads(line[at + 6 + len('shown '):])
        elif words[0] == 'mesh':
            lines[('mesh', int(words[1]))] = json.loads(words[2])
        elif words[0] in ('follow', 'rig') and len(words) > 2 and words[1] in ('drive',) or words[0] == 'follow':
            lines[(words[0], words[1])] = line[at + 6:].split(' ')[2:]
        else:
            lines[words[0]] = line[at + 6:].split(' ')[1:]
    return lines


def scene_point(px, py):
    """The scene point at the centre of pixel (px, py), counted from the top left."""
    return ((px + 0.5) / SCREEN_H * 2 * HALF_HEIGHT - HALF_HEIGHT * SCREEN_W / SCREEN_H,
            CAMERA_Y + HALF_HEIGHT - (py + 0.5) / SCREEN_H * 2 * HALF_HEIGHT)


def inside(points, x, y):
    """Whether (x, y) lies in the triangle of the three points."""
    (x0, y0), (x1, y1), (x2, y2) = points
    area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0)
    if abs(area) < 1e-12:
        return False
    w1 = ((x - x0) * (y2 - y0) - (x2 - x0) * (y - y0)) / area
    w2 = ((x1 - x0) * (y - y0) - (x - x0) * (y1 - y0)) / area
    return min(w1, w2, 1 - w1 - w2) >= 0


def blend_at(mesh, atlas, px, py):
    """The colour the shown mesh leaves at the pixel centre (px, py), counted
    from the top left: each covering triangle in order, its texel (nearest,
    rows from the top at v 1) times the premultiplied vertex colour, blended
    One, OneMinusSrcAlpha over the clear colour. None when a triangle edge
    passes within a pixel and a half, where rasterisation may go either way.
    Also the first vertex of the last triangle drawn there."""
    x, y = scene_point(px, py)
    margin = 1.5 * 2 * HALF_HEIGHT / SCREEN_H
    width, height, channels, rows = atlas
    colour, top = list(CLEAR), None
    tris = mesh['submeshes'][0]
    v, uv, c = mesh['vertices'], mesh['uv'], mesh['colors']
    # An edge two triangles share (a quad's diagonal) has the same colour on
    # both sides.
    shared = {}
    for t in range(0, len(tris), 3):
        for e in ((tris[t], tris[t + 1]), (tris[t + 1], tris[t + 2]), (tris[t + 2], tris[t])):
            shared[tuple(sorted(e))] = shared.get(tuple(sorted(e)), 0) + 1
    for t in range(0, len(tris), 3):
        a, b, d = tris[t:t + 3]
        (x0, y0), (x1, y1), (x2, y2) = v[a][:2], v[b][:2], v[d][:2]
        area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0)
        if abs(area) < 1e-12:
            continue
        w1 = ((x - x0) * (y2 - y0) - (x2 - x0) * (y - y0)) / area
        w2 = ((x1 - x0) * (y - y0) - (x - x0) * (y1 - y0)) / area
        w0 = 1 - w1 - w2
        edges = [(p, q) for p, q in ((a, b), (b, d), (d, a)) if shared[tuple(sorted((p, q)))] == 1]
        for (ex, ey), (fx, fy) in ((v[p][:2], v[q][:2]) for p, q in edges):
            length = ((fx - ex) ** 2 + (fy - ey) ** 2) ** 0.5
            if length > 0 and abs((fx - ex) * (y - ey) - (fy - ey) * (x - ex)) / length < margin and \
                    min(ex, fx) - margin <= x <= max(ex, fx) + margin and min(ey, fy) - margin <= y <= max(ey, fy) + margin:
                return None
        if min(w0, w1, w2) < 0:
            continue
        top = a
        u = w0 * uv[a][0] + w1 * uv[b][0] + w2 * uv[d][0]
        vv = w0 * uv[a][1] + w1 * uv[b][1] + w2 * uv[d][1]
        tx, ty = min(width - 1, int(u * width)), min(height - 1, int((1 - vv) * height))
        texel = [rows[ty][tx * channels + k] / 255 for k in range(4)]
        vertex = [c[a][k] / 255 for k in range(4)]
        src = [texel[k] * vertex[k] for k in range(4)]
        # The framebuffer holds bytes: each blend saturates at 1.
        colour = [min(1.0, src[k] + colour[k] * (1 - src[3])) for k in range(3)]
    return colour, top


def shot_check(got, shot, atlas_png, faults):
    mesh = got.get('shown')
    if mesh is None:
        faults.append('no shown mesh')
        return
    atlas = read_png(atlas_png)
    width, height, channels, rows = read_png(shot)
    if (width, height) != (SCREEN_W, SCREEN_H):
        faults.append('screenshot %dx%d' % (width, height))
        return
    kinds = {'tinted': lambda col: col[3] == 255 and col[:3] != [255, 255, 255],
             'translucent': lambda col: 0 < col[3] < 255, 'additive': lambda col: col[3] == 0}
    v, c = mesh['vertices'], mesh['colors']
    for kind, test in kinds.items():
        checked = False
        tris = mesh['submeshes'][0]
        quads = [tris[t] for t in range(0, len(tris) - 5, 3)
                 if tris[t:t + 6] == [tris[t] + k for k in (0, 2, 1, 2, 3, 1)]]
        for q in quads:
            if not test(c[q]) or len({tuple(c[q + k]) for k in range(4)}) != 1:
                continue
            cx = sum(v[q + k][0] for k in range(4)) / 4
            cy = sum(v[q + k][1] for k in range(4)) / 4
            px0 = int((cx + HALF_HEIGHT * SCREEN_W / SCREEN_H) / (2 * HALF_HEIGHT) * SCREEN_H)
            py0 = int((CAMERA_Y + HALF_HEIGHT - cy) / (2 * HALF_HEIGHT) * SCREEN_H)
            # The centre, or the nearest pixel around it no edge passes close to.
            near = sorted(((dx, dy) for dx in range(-12, 13) for dy in range(-12, 13)), key=lambda d: d[0] ** 2 + d[1] ** 2)
            halves = [[v[q + i][:2] for i in (0, 2, 1)], [v[q + i][:2] for i in (2, 3, 1)]]
            want = None
            for dx, dy in near:
                px, py = px0 + dx, py0 + dy
                if 0 <= px < SCREEN_W and 0 <= py < SCREEN_H and any(inside(h, *scene_point(px, py)) for h in halves):
                    want = blend_at(mesh, atlas, px, py)
                # Only where the attachment is drawn last: nothing covers it.
                if want is not None and want[1] in (q, q + 2):
                    want = want[0]
                    break
                want = None
            if want is None:
                continue
            have = [rows[py][px * channels + k] / 255 for k in range(3)]
            if any(abs(w - h) > 2 / 255 for w, h in zip(want, have)):
                faults.append('%s attachment at pixel (%d, %d): %r, predicted %r' % (
                    kind, px, py, [round(h * 255) for h in have], [round(w * 255, 1) for w in want]))
            checked = True
            break
        if not checked:
            faults.append('no %s attachment to check in the screenshot' % kind)


def crowd_check(databuild, player, scenes, work):
    """Eight riders fading with events firing allocate nothing over 120
    steady frames."""
    got = run_player(databuild, player, scenes, work, 'crowd', steps=150)
    crowd = got.get('crowd', [])
    faults = []
    if len(crowd) != 122 or crowd[0] != '8' or int(crowd[1]) == 0 or any(b != '0' for b in crowd[2:]):
        faults.append('crowd %r (8 riders, events fired, then the bytes of 120 frames, all 0)' % (crowd,))
    for f in faults:
        print(f)
    print('crowd scene: %s' % ('ok' if not faults else 'FAILED'))
    return not faults


def follow_check(databuild, player, scenes, work):
    """Followers land at the bone (inside) and at the skeleton transform's
    image of it (outside, skeleton scaled by 2); flipped on x only, a bone
    rotation r shows as -r; the rig's drive bones pull their bones."""
    got = run_player(databuild, player, scenes, work, 'follow')
    faults = []

    def near(a, b, limit=1e-4):
        return abs(a - b) <= limit

    def angle(a, b):
        return abs((a - b + 180) % 360 - 180) <= 5e-3
    follows = [v for k, v in got.items() if k[0] == 'follow']
    for words in follows:
        bx, by, br = float(words[0]), float(words[1]), float(words[2])
        flipped = words[3] == 'flipped'
        ix, iy, iz = (float(w) for w in words[5:8])
        ox, oy, oz = (float(w) for w in words[9:12])
        px, py, sx, sy = (float(w) for w in words[13:17])
        flip = -1 if flipped else 1
        if not (near(ix, bx) and near(iy, by) and angle(iz, br * flip)):
            faults.append('inside follower %r for bone %r' % ((ix, iy, iz), (bx, by, br)))
        if not (near(ox, px + sx * bx) and near(oy, py + sy * by) and angle(oz, br * flip)):
            faults.append('outside follower %r for bone %r' % ((ox, oy, oz), (bx, by, br)))
    if len(follows) != 2 or not any(w[3] == 'flipped' for w in follows):
        faults.append('follower lines %r' % follows)
    hierarchy = got.get('rig', [])
    if hierarchy[:4] != ['hierarchy', 'root', 'True', 'Rider']:
        faults.append('rig hierarchy %r' % hierarchy)
    drive = got.get(('rig', 'drive'))
    if drive is None or not near(float(drive[1]), float(drive[0]) + 5) or not near(float(drive[2]), 5, 1e-3) or not near(float(drive[3]), 10, 1e-3):
        faults.append('rig drive %r (x0, x after weight 0.5 toward x0 + 10, rotation 350 half way to 20: 5, fully to 10: 10)' % (drive,))
    for kind in ('ground', 'ground3d'):
        ground = got.get(kind)
        if ground is None or not near(float(ground[0]), 2.1) or not near(float(ground[1]), 2.1):
            faults.append('%s %r (object and bone 0.1 above the box top at 2)' % (kind, ground))
    shadow = got.get('shadow')
    if shadow is None or shadow[0] != 'True' or shadow[-1] != 'True' or \
            not (near(float(shadow[2]), float(shadow[4])) and near(float(shadow[3]), float(shadow[5]))) or \
            not float(shadow[3]) < float(shadow[1]) - 0.01:
        faults.append('shadow %r (the backpack fallen, at the copy\'s pose, its own body gone)' % (shadow,))
    joint = got.get('shadowjoint')
    if joint is None or joint[0] != 'True' or joint[-1] != 'True' or \
            not all(near(float(g), w) for g, w in zip(joint[1:4], (0.5, -1.0, 1.5))):
        faults.append('shadow joint %r (the copy\'s connected anchor 0.25, -0.5, 0.75 doubled, the source\'s joint gone)' % (joint,))
    log = open(os.path.join(work, 'player.log')).read()
    if log.count('Bone not found: nosuch') != 1:
        faults.append('a missing bone logged %d times, not once' % log.count('Bone not found: nosuch'))
    for f in faults:
        print(f)
    print('follow scene: %s' % ('ok' if not faults else 'FAILED'))
    return not faults


def quads_check(databuild, player, scenes, work):
    """Three quads on materials M1, M1, M2 make 12 vertices in two submeshes;
    on M1, M3, M2 three, each shown by its submesh renderer with the
    hidden-pass material H elsewhere, and a renderer for index 3 disabled."""
    run_player(databuild, player, scenes, work, 'quads3', steps=30)
    faults = []
    lines, got = [], {}
    for line in open(os.path.join(work, 'player.log')).read().splitlines():
        words = line[line.find('sinew ') + 6:].split(' ') if 'sinew ' in line else []
        if words[:1] == ['quads']:
            lines.append(words[1:])
        elif words[:1] == ['submesh']:
            got[('submesh', words[1])] = words[2:]
    two = ['12', '2', '0,2,1,2,3,1,4,6,5,6,7,5', '8,10,9,10,11,9', 'M1', 'M2']
    three = ['12', '3', '0,2,1,2,3,1', '4,6,5,6,7,5', '8,10,9,10,11,9', 'M1', 'M3', 'M2']
    if lines[:1] != [two] or lines[-1:] != [three]:
        faults.append('quads meshes %r (two materials: %r; three: %r)' % (lines, two, three))
    for i in range(4):
        words = got.get(('submesh', str(i)))
        if i < 3:
            materials = ['H'] * 3
            materials[i] = three[5 + i]
            want = ['True', str(10 * i)] + materials
        else:
            want = ['False']
        if words is None or words[:len(want)] != want or (i < 3 and len(words) != len(want)):
            faults.append('submesh renderer %d: %r, not %r' % (i, words, want))
    for f in faults:
        print(f)
    print('quads scene: %s' % ('ok' if not faults else 'FAILED'))
    return not faults


def builder_check(databuild, scenes, work):
    """The rider scene's sources with one fault each: the builder refuses
    them, naming the fault; the sources as written build."""
    with open(os.path.join(HERE, '..', 'skeleton-keys.json')) as f:
        words = json.load(f)
    K = words['keys']

    def entry(source):
        return next(o for o in source['objects'] if 'skeletonData' in o)

    def collection(source):
        return next(o for o in source['objects'] if 'spriteAtlas' in o)

    def first_region(doc):
        skin = doc[K['Skins']][words['defaultSkin']]
        for slot, attachments in skin.items():
            for name, a in attachments.items():
                if a.get(K['Type'], words['kinds']['Region']) == words['kinds']['Region']:
                    return a, name
    def nested(depth):
        value = []
        for _ in range(depth):
            value = [value]
        return value
    cases = [
        ('as written', lambda source, doc: None, None),
        ('bone before its parent', lambda source, doc: doc[K['Bones']].reverse(), 'comes before its parent'),
        ('slot bone missing', lambda source, doc: doc[K['Slots']][0].update({K['Bone']: 'nosuch'}),
         'names a missing bone: "nosuch"'),
        ('IK target missing', lambda source, doc: doc[K['Ik']][0].update({K['Target']: 'nosuch'}),
         'names a missing target bone: "nosuch"'),
        ('IK bone missing', lambda source, doc: doc[K['Ik']][0][K['Bones']].__setitem__(0, 'nosuch'),
         'names a missing bone: "nosuch"'),
        ('skin slot missing', lambda source, doc: doc[K['Skins']]['red'].update(nosuch={}),
         'names a missing slot: "nosuch"'),
        ('image missing', lambda source, doc: first_region(doc)[0].update({K['Path']: 'parts/nosuch'}),
         'names no sprite of the collection: "nosuch"'),
        ('image turned in the atlas', lambda source, doc: collection(source)['spriteAtlas']['sprites'][0].update(rotated=True),
         None),
        ('mix animation missing', lambda source, doc: entry(source)['skeletonData']['mixes'].append(['run', 'nosuch', 1]),
         'a mix names a missing animation: "nosuch"'),
        ('mix not a triple', lambda source, doc: entry(source)['skeletonData']['mixes'].append(['run', 'jump']),
         'a mix must be [from, to, seconds]'),
        ('straight alpha', lambda source, doc: collection(source)['spriteAtlas'].update(premultipliedAlpha=False),
         'is not premultiplied'),
        ('document outside', lambda source, doc: entry(source)['skeletonData'].update(document='../rider.json'),
         'cannot be read'),
        ('document nested', lambda source, doc: doc.update(deep=nested(300)),
         'JSON nested deeper than 256 levels'),
        # The kit's reader takes the header's hash and version without a default.
        ('header without its hash', lambda source, doc: doc[K['Header']].pop(K['Hash']),
         'the header "%s" needs "%s", a string' % (K['Header'], K['Hash'])),
        ('header version a number', lambda source, doc: doc[K['Header']].update({K['Version']: 2.1}),
         'the header "%s" needs "%s", a string' % (K['Header'], K['Version'])),
        ('header not an object', lambda source, doc: doc.update({K['Header']: 'rider65'}),
         '"%s" must be an object' % K['Header']),
        ('data asset without its script', lambda source, doc: entry(source)['fields'].pop('m_Script'),
         'the skeleton data asset needs "m_Script"'),
        ('data asset of another script',
         lambda source, doc: entry(source)['fields'].update(m_Script=collection(source)['fields']['m_Script']),
         'is only for the skeleton data asset (SkeletonDataAsset); the script is "Pix2dSpriteCollectionData"'),
    ]
    ok = True
    for label, mutate, message in cases:
        folder = os.path.join(work, label.replace(' ', '-'))
        shutil.rmtree(folder, ignore_errors=True)
        shutil.copytree(os.path.join(scenes, 'rider'), folder)
        with open(os.path.join(folder, 'mainData.json')) as f:
            source = json.load(f)
        with open(os.path.join(folder, 'rider.skeleton')) as f:
            doc = json.load(f)
        mutate(source, doc)
        with open(os.path.join(folder, 'mainData.json'), 'w') as f:
            json.dump(source, f, indent=1)
        with open(os.path.join(folder, 'rider.skeleton'), 'w') as f:
            json.dump(doc, f, indent=1)
        run = subprocess.run([databuild, folder, os.path.join(work, 'Data')], capture_output=True, text=True, timeout=300)
        out = run.stdout + run.stderr
        # A refusal names the source's file and line, as every refusal does.
        located = re.search(r'mainData\.json:\d+: .*' + re.escape(message), out) if message else None
        good = run.returncode == 0 if message is None else run.returncode != 0 and located is not None
        print('%s: %s' % (label, ('built' if message is None else 'refused') if good else 'WRONG:\n' + out[-2000:]))
        ok = ok and good
    print('builder check: %s' % ('ok' if ok else 'FAILED'))
    return ok


def main():
    if len(sys.argv) > 3 and sys.argv[3] == 'builder':
        sys.exit(0 if builder_check(sys.argv[1], sys.argv[2], sys.argv[4]) else 1)
    databuild, player, scenes, work = sys.argv[1:5]
    if len(sys.argv) > 5 and sys.argv[5] == 'follow':
        sys.exit(0 if follow_check(databuild, player, scenes, work) else 1)
    if len(sys.argv) > 5 and sys.argv[5] == 'quads3':
        sys.exit(0 if quads_check(databuild, player, scenes, work) else 1)
    if len(sys.argv) > 5 and sys.argv[5] == 'crowd':
        sys.exit(0 if crowd_check(databuild, player, scenes, work) else 1)
    with open(os.path.join(scenes, 'rider-layout.json')) as f:
        layout = json.load(f)
    shot = os.path.join(work, 'rider.png')
    got = run_player(databuild, player, scenes, work, extra=['-screenshot', shot])
    faults = []
    shot_check(got, shot, os.path.join(scenes, 'rider', 'atlas.png'), faults)
    head = got.get('scale', [])
    if len(head) < 7 or head[2] != 'True' or head[4] != layout['skin'] or head[6] != layout['animation']:
        faults.append('start: %r' % head)
    scale = float(head[0]) if head else 1.0
    deltas = [0.0] + [float(d) for d in got['deltas']]

    mesh_steps = {k[1] - 1: k[1] for k in got if isinstance(k, tuple) and k[0] == 'mesh'}
    predicted = {}

    def on_step(step, pose):
        if step in mesh_steps:
            predicted[mesh_steps[step]] = sinew_eval.predicted_mesh(pose, layout['zStep'])
    lines = sinew_eval.run(os.path.join(scenes, 'rider.json'), None, scale=scale, skin=layout['skin'],
                           default_mix=layout['defaultMix'], mixes=layout['mixes'], start=['set:' + layout['animation']],
                           deltas=deltas[:REINIT], frozen=set(range(FREEZE, THAW + 1)), poses=on_step)

    cells = {s['name']: s['rect'] for s in layout['sprites']}
    for frame, (vertices, colors, triangles) in sorted(predicted.items()):
        mesh = got[('mesh', frame)]
        n = len(vertices)
        if len(mesh['vertices']) < n or any(v != [0, 0, 0] for v in mesh['vertices'][n:]):
            faults.append('frame %d: %d vertices for %d' % (frame, len(mesh['vertices']), n))
            continue
        for i, (want, have) in enumerate(zip(vertices, mesh['vertices'])):
            if any(abs(float(w) - h) > 1e-4 for w, h in zip(want, have)):
                faults.append('frame %d vertex %d: %r, predicted %r' % (frame, i, have, [float(w) for w in want]))
                break
        for i, (want, have) in enumerate(zip(colors, mesh['colors'])):
            if any(abs(w - h) > 1 for w, h in zip(want, have)):
                faults.append('frame %d colour %d: %r, predicted %r' % (frame, i, have, want))
                break
        if len(mesh['submeshes']) != 1 or mesh['submeshes'][0][:len(triangles)] != triangles or \
                any(t != 0 for t in mesh['submeshes'][0][len(triangles):]):
            faults.append('frame %d triangles differ' % frame)
        if len(mesh['materials']) != 1 or mesh['materials'][0] == 'null':
            faults.append('frame %d materials %r' % (frame, mesh['materials']))
        # Every uv lies in an atlas cell (rows counted from the bottom).
        a = float(layout['atlas'])
        boxes = [(x / a, 1 - (y + h) / a, (x + w) / a, 1 - y / a) for x, y, w, h in cells.values()]
        if any(not any(b[0] - 1e-4 <= uv[0] <= b[2] + 1e-4 and b[1] - 1e-4 <= uv[1] <= b[3] + 1e-4 for b in boxes)
               for uv in mesh['uv'][:n]):
            faults.append('frame %d: a uv off the atlas cells' % frame)
    if got.get('frozen') != ['changes', '0']:
        faults.append('the frozen mesh changed: %r' % got.get('frozen'))
    events = got.get('events', [])
    during = [e for e in events if FREEZE + 1 < int(e.split(':')[0]) < THAW]
    if during:
        faults.append('events while frozen: %r' % during)
    want_events = [e.split()[0] for l in lines for e in l['events']]
    have_events = [e.split(':')[1] for e in events if int(e.split(':')[0]) < REINIT]
    if want_events != have_events:
        faults.append('events %r, oracle %r' % (have_events, want_events))
    if any(g != '0' for g in got.get('garbage', ['missing'])):
        faults.append('steady frames allocate: %r' % got.get('garbage'))
    meshes = got.get('meshes', [])
    if len(meshes) < 4 or meshes[0] != meshes[1] or meshes[3] != 'True':
        faults.append('re-initialisation: meshes %r' % meshes)
    for f in faults:
        print(f)
    print('rider scene: %s (%d meshes compared)' % ('ok' if not faults else 'FAILED', len(predicted)))
    sys.exit(1 if faults else 0)


if __name__ == '__main__':
    main()
