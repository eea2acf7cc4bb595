"""Writes the skeletal runtime's test documents (deterministic, standard library only).

usage: make_skeletons.py OUTPUT_DIR

rider.json       the test rider: about 30 bones, 40 slots, two two-bone IK legs,
                 skins default, red and blue, five animations
ik-groups.json   the update-group example: a two-bone leg and a one-bone arm
draworder5.json  five slots and a draw-order animation
mixing.json      animations A, B and C for fades, interrupted fades and queues
curve.json       one Bezier translate segment, for the closed-form cubic
alpha.json       one translate key, for blending at a weight below 1
quads3.json      three regions over two images
two-pages.atlas  an atlas text of two pages and four regions
broken/          one document per reader error, each beside NAME.expected
follow/          the same rider at (1, 0.5) scaled by 2, with bone followers
                 and a rig made by its probe
rider/           a data builder source: the rider drawn by a SkeletonAnimation
                 over a premultiplied sprite collection of flat-colour cells,
                 with its probe script; rider-layout.json says what the
                 checks need to know of it
"""
import json
import os
import random
import shutil
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(HERE, '..', 'skeleton-keys.json'), encoding='utf-8') as f:
    WORDS = json.load(f)
K = WORDS['keys']
KIND = WORDS['kinds']
STEPPED = WORDS['stepped']
DEFAULT_SKIN = WORDS['defaultSkin']


def r2(rng, lo, hi):
    """A random value rounded to two decimals, so the text reads back exactly as written."""
    return round(rng.uniform(lo, hi), 2)


def rider():
    rng = random.Random(65)
    bones = []

    def bone(name, parent, length=0, x=0.0, y=0.0, rotation=0.0, **extra):
        entry = {K['Name']: name}
        if parent:
            entry[K['Parent']] = parent
        if length:
            entry[K['Length']] = length
        if x:
            entry[K['X']] = x
        if y:
            entry[K['Y']] = y
        if rotation:
            entry[K['Rotation']] = rotation
        for key, value in extra.items():
            entry[K[key]] = value
        bones.append(entry)

    bone('root', None)
    bone('board', 'root', 60, 0, 4)
    bone('board_front', 'board', 10, 30, 2, 10)
    bone('board_back', 'board', 10, -30, 2, 170, FlipY=True)
    bone('hip', 'root', 12, 0, 48, 90)
    bone('torso', 'hip', 24, 12, 0, ScaleX=1.1)
    bone('chest', 'torso', 14, 24, 0, -5)
    bone('neck', 'chest', 6, 14, 0)
    bone('head', 'neck', 18, 6, 0, -10, InheritScale=False)
    bone('helmet', 'head', 10, 8, 2)
    bone('visor', 'helmet', 6, 6, 4, 20)
    bone('hair', 'head', 8, 4, -6, 160, InheritRotation=False)
    bone('backpack', 'chest', 10, 4, -8, 180)
    bone('scarf1', 'neck', 8, 2, -2, 150)
    bone('scarf2', 'scarf1', 8, 8, 0, 10)
    bone('scarf3', 'scarf2', 8, 8, 0, 10, ScaleY=0.8)
    bone('l_thigh', 'hip', 22, -2, 6, 160)
    bone('l_shin', 'l_thigh', 20, 22, 0, 30)
    bone('l_foot', 'l_shin', 8, 20, 0, -80)
    bone('r_thigh', 'hip', 22, -2, -6, 200)
    bone('r_shin', 'r_thigh', 20, 22, 0, -20)
    bone('r_foot', 'r_shin', 8, 20, 0, 70, FlipX=True)
    bone('l_upperarm', 'chest', 14, 12, 6, 150)
    bone('l_forearm', 'l_upperarm', 12, 14, 0, 20)
    bone('l_hand', 'l_forearm', 5, 12, 0)
    bone('r_upperarm', 'chest', 14, 12, -6, 210)
    bone('r_forearm', 'r_upperarm', 12, 14, 0, -20)
    bone('r_hand', 'r_forearm', 5, 12, 0)
    bone('l_foot_target', 'board', 0, 14, 6)
    bone('r_foot_target', 'board', 0, -14, 6)

    ik = [
        {K['Name']: 'l_leg', K['Bones']: ['l_thigh', 'l_shin'], K['Target']: 'l_foot_target'},
        {K['Name']: 'r_leg', K['Bones']: ['r_thigh', 'r_shin'], K['Target']: 'r_foot_target',
         K['BendPositive']: False, K['Mix']: 0.9},
    ]

    slot_bones = ['board', 'board_front', 'board_back', 'hip', 'torso', 'chest', 'neck', 'head', 'helmet',
                  'visor', 'hair', 'backpack', 'scarf1', 'scarf2', 'scarf3', 'l_thigh', 'l_shin', 'l_foot',
                  'r_thigh', 'r_shin', 'r_foot', 'l_upperarm', 'l_forearm', 'l_hand', 'r_upperarm',
                  'r_forearm', 'r_hand']
    slots = []
    default = {}
    red = {}
    blue = {}
    for index, name in enumerate(slot_bones):
        slot = {K['Name']: name, K['Bone']: name, K['Attachment']: name}
        if index % 7 == 3:
            slot[K['Color']] = 'ffe0c0f0'
        slots.append(slot)
        region = {K['Width']: r2(rng, 8, 40), K['Height']: r2(rng, 8, 40)}
        if index % 2:
            region[K['X']] = r2(rng, -4, 4)
            region[K['Y']] = r2(rng, -4, 4)
        if index % 3 == 0:
            region[K['Rotation']] = r2(rng, -90, 90)
        if index % 5 == 1:
            region[K['ScaleX']] = r2(rng, 0.5, 1.5)
            region[K['ScaleY']] = r2(rng, 0.5, 1.5)
        if index % 4 == 2:
            region[K['Color']] = '%02x%02x%02x%02x' % (rng.randrange(256), rng.randrange(256), rng.randrange(256), 255)
        default[name] = {name: region}
        if index % 3 == 1:
            red[name] = {name: dict(region, **{K['Path']: name + '_red', K['Color']: 'ff4040ff'})}
        if index % 4 == 0:
            blue[name] = {name: dict(region, **{K['Name']: name + '_blue', K['Width']: region[K['Width']] + 2})}
    # The hand has a second image that the animations switch to.
    default['l_hand']['l_hand_open'] = {K['Width']: 9, K['Height']: 11, K['Rotation']: 15}
    # Thirteen more slots: the mesh, the skinned mesh, a bounding box, an
    # additive glow, and plain layers, to reach forty.
    extra = [
        ('cape', 'chest', 'cape'), ('belly', 'torso', 'belly'), ('hitbox', 'root', 'hitbox'),
        ('glow', 'board', 'glow'), ('shadow', 'root', 'shadow'), ('l_glove', 'l_hand', 'l_glove'),
        ('r_glove', 'r_hand', 'r_glove'), ('badge', 'chest', 'badge'), ('goggles', 'helmet', 'goggles'),
        ('l_pad', 'l_shin', 'l_pad'), ('r_pad', 'r_shin', 'r_pad'), ('spark', 'board_back', None),
        ('number', 'backpack', 'number'),
    ]
    for name, bone_name, attachment in extra:
        slot = {K['Name']: name, K['Bone']: bone_name}
        if attachment:
            slot[K['Attachment']] = attachment
        if name == 'glow':
            slot[K['Additive']] = True
            slot[K['Color']] = 'ffffff80'
        slots.append(slot)
    default['cape'] = {'cape': {
        K['Type']: KIND['Mesh'], K['Vertices']: [-6, -10, 6, -10, 8, 12, -8, 12, 0, 16],
        K['Triangles']: [0, 1, 2, 0, 2, 3, 3, 2, 4], K['Uvs']: [0, 1, 1, 1, 1, 0.2, 0, 0.2, 0.5, 0],
        K['Hull']: 5, K['Edges']: [0, 2, 2, 4], K['Width']: 16, K['Height']: 26, K['Color']: 'c0ffc0ff'}}
    torso_index = [b[K['Name']] for b in bones].index('torso')
    hip_index = [b[K['Name']] for b in bones].index('hip')
    default['belly'] = {'belly': {
        K['Type']: KIND['SkinnedMesh'],
        K['Vertices']: [1, hip_index, -6, -6, 1,
                        2, hip_index, 6, -6, 0.5, torso_index, -6, -6, 0.5,
                        2, hip_index, 6, 6, 0.25, torso_index, 6, -6, 0.75,
                        1, torso_index, 4, 6, 1],
        K['Triangles']: [0, 1, 2, 0, 2, 3], K['Uvs']: [0, 1, 1, 1, 1, 0, 0, 0], K['Hull']: 4}}
    default['hitbox'] = {'hitbox': {K['Type']: KIND['BoundingBox'], K['Vertices']: [-20, 0, 20, 0, 20, 90, -20, 90]}}
    for name in ['glow', 'shadow', 'l_glove', 'r_glove', 'badge', 'goggles', 'l_pad', 'r_pad', 'number']:
        default[name] = {name: {K['Width']: r2(rng, 6, 30), K['Height']: r2(rng, 6, 30), K['X']: r2(rng, -3, 3)}}
    default['spark'] = {'spark': {K['Width']: 5, K['Height']: 5}}
    red['badge'] = {'badge': {K['Width']: 7, K['Height']: 7, K['Color']: 'ff0000ff'}}
    blue['cape'] = {'cape': dict(default['cape']['cape'], **{K['Color']: '4040ffff'})}

    events = {
        'footstep': {K['Int']: 1, K['Float']: 0.5, K['String']: 'left'},
        'land': {},
        'spark': {K['String']: 'blue'},
    }

    def keys(times, make, curves=None):
        frames = []
        for i, t in enumerate(times):
            frame = {K['Time']: t}
            frame.update(make(i, t))
            if curves and i < len(curves) and curves[i] is not None:
                frame[K['Curve']] = curves[i]
            frames.append(frame)
        return frames

    bez = [0.25, 0, 0.75, 1]
    bez2 = [0.1, 0.6, 0.4, 1.3]
    run = {
        K['Slots']: {
            'torso': {K['Color']: keys([0, 1, 2], lambda i, t: {K['Color']: ['ffffffff', 'ff8080c0', 'ffffffff'][i]},
                                       [bez, STEPPED])},
            'l_hand': {K['Attachment']: keys([0, 0.5, 1.5], lambda i, t: {K['Name']: ['l_hand', 'l_hand_open', 'l_hand'][i]})},
        },
        K['Bones']: {
            'hip': {K['Translate']: keys([0, 0.5, 1, 1.5, 2], lambda i, t: {K['X']: [0, 2, 0, -2, 0][i], K['Y']: [0, -3, 0, -3, 0][i]},
                                        [bez, bez2, None, bez]),
                    K['Rotate']: keys([0, 1, 2], lambda i, t: {K['Angle']: [0, 6, 0][i]}, [bez, bez])},
            'l_upperarm': {K['Rotate']: keys([0, 1, 2], lambda i, t: {K['Angle']: [0, 40, 0][i]}, [bez2, bez2])},
            'r_upperarm': {K['Rotate']: keys([0, 1, 2], lambda i, t: {K['Angle']: [0, -40, 0][i]}, [STEPPED, bez])},
            'torso': {K['Scale']: keys([0, 1, 2], lambda i, t: {K['X']: [1, 1.05, 1][i], K['Y']: [1, 0.95, 1][i]})},
            'l_foot_target': {K['Translate']: keys([0, 1, 2], lambda i, t: {K['X']: [0, 10, 0][i], K['Y']: [0, 8, 0][i]}, [bez])},
            'r_foot_target': {K['Translate']: keys([0, 1, 2], lambda i, t: {K['X']: [0, -10, 0][i], K['Y']: [8, 0, 8][i]}, [None, bez])},
            'scarf2': {K['Rotate']: keys([0, 0.5, 1, 1.5, 2], lambda i, t: {K['Angle']: [0, 170, -170, 10, 0][i]})},
        },
        K['Events']: keys([0.05, 1, 1.9, 1.95], lambda i, t: [{K['Name']: 'footstep'}, {K['Name']: 'footstep', K['String']: 'right', K['Int']: 2},
                                                             {K['Name']: 'land'}, {K['Name']: 'spark', K['Float']: 1.25}][i]),
    }
    jump = {
        K['Bones']: {
            'hip': {K['Translate']: keys([0, 0.3, 0.8, 1.2], lambda i, t: {K['Y']: [0, 20, 24, 0][i]}, [bez, bez2, bez])},
            'board': {K['Rotate']: keys([0, 0.4, 1.2], lambda i, t: {K['Angle']: [0, -25, 0][i]}, [bez]),
                      K['FlipX']: keys([0.2, 0.9], lambda i, t: {K['X']: [True, False][i]})},
            'head': {K['FlipY']: keys([0.5], lambda i, t: {K['Y']: True})},
            'l_foot_target': {K['Translate']: keys([0, 0.6, 1.2], lambda i, t: {K['X']: [0, 4, 0][i], K['Y']: [0, 30, 0][i]}, [bez, bez])},
        },
        K['Ik']: {
            'l_leg': keys([0, 0.4, 0.8], lambda i, t: {K['Mix']: [1, 0.3, 1][i], K['BendPositive']: [True, False, True][i]}, [bez]),
            'r_leg': keys([0, 0.6], lambda i, t: {K['Mix']: [0.9, 0][i]}),
        },
        K['Deform']: {
            DEFAULT_SKIN: {
                'cape': {'cape': keys([0, 0.5, 1.0], lambda i, t: [{}, {K['Offset']: 4, K['Vertices']: [2, 3, -2, 3, 0, 4]},
                                                                   {K['Vertices']: [1, 0, -1, 0]}][i], [bez])},
                'belly': {'belly': keys([0.1, 0.7], lambda i, t: [{K['Vertices']: [0, 0, 1, 1, 2, -1]},
                                                                  {K['Offset']: 6, K['Vertices']: [3, 3, -3, -3]}][i], [bez2])},
            },
        },
        K['DrawOrder']: keys([0.3, 1.0], lambda i, t: [{K['Offsets']: [{K['Slot']: 'l_thigh', K['Offset']: 4},
                                                                       {K['Slot']: 'r_upperarm', K['Offset']: -10}]}, {}][i]),
        K['Events']: keys([1.2], lambda i, t: {K['Name']: 'land'}),
    }
    crash = {
        K['Slots']: {
            'glow': {K['Color']: keys([0, 0.3, 0.6], lambda i, t: {K['Color']: ['ffffff80', 'ff000040', '00000000'][i]})},
            'helmet': {K['Attachment']: keys([0, 0.4], lambda i, t: {K['Name']: ['helmet', None][i]})},
        },
        K['Bones']: {
            'root': {K['Rotate']: keys([0, 0.6], lambda i, t: {K['Angle']: [0, -80][i]}, [bez2])},
            'head': {K['Scale']: keys([0, 0.6], lambda i, t: {K['X']: [1, 1.3][i]})},
        },
        'draworder': keys([0, 0.5], lambda i, t: [{K['Offsets']: [{K['Slot']: 'head', K['Offset']: -5}]}, {}][i]),
        K['Events']: keys([0.2, 0.2, 0.6], lambda i, t: [{K['Name']: 'spark'}, {K['Name']: 'land'}, {K['Name']: 'spark', K['String']: None}][i]),
    }
    idle = {
        K['Bones']: {
            'chest': {K['Rotate']: keys([0, 0.5, 1], lambda i, t: {K['Angle']: [0, 3, 0][i]}, [STEPPED, 'linear-ish'])},
            'hair': {K['Translate']: keys([0, 1], lambda i, t: {K['X']: [0, 1][i]})},
        },
    }
    wave = {
        K['Bones']: {
            'r_upperarm': {K['Rotate']: keys([0, 0.5, 1], lambda i, t: {K['Angle']: [170, -170, 170][i]})},
            'r_forearm': {K['Rotate']: keys([0, 0.5, 1], lambda i, t: {K['Angle']: [0, 60, 0][i]}, [bez, bez])},
        },
        K['Slots']: {'r_hand': {K['Color']: keys([0, 1], lambda i, t: {K['Color']: ['ffffffff', '80ff80ff'][i]})}},
    }
    return {
        K['Header']: {K['Hash']: 'rider65', K['Version']: '2.1', K['Width']: 80, K['Height']: 120},
        K['Bones']: bones, K['Ik']: ik, K['Slots']: slots,
        K['Skins']: {DEFAULT_SKIN: default, 'red': red, 'blue': blue},
        K['Events']: events,
        K['Animations']: {'idle': idle, 'run': run, 'jump': jump, 'crash': crash, 'wave': wave},
    }


def ik_groups():
    names = [('root', None, 0, 0, 0), ('hip', 'root', 10, 0, 30), ('thigh', 'hip', 12, 0, -90), ('shin', 'thigh', 12, 12, 0),
             ('foot', 'shin', 4, 12, 0), ('arm', 'root', 10, 0, 40), ('hand', 'arm', 4, 10, 0),
             ('legTarget', 'root', 0, 8, -10), ('armTarget', 'root', 0, -6, 50)]
    bones = []
    for name, parent, length, x, y in names:
        entry = {K['Name']: name, K['Length']: length, K['X']: x, K['Y']: y}
        if parent:
            entry[K['Parent']] = parent
        bones.append(entry)
    bones[2][K['Rotation']] = -90
    slots = [{K['Name']: n, K['Bone']: n, K['Attachment']: n} for n in ['thigh', 'shin', 'foot', 'hand']]
    skin = {n: {n: {K['Width']: 4, K['Height']: 12}} for n in ['thigh', 'shin', 'foot', 'hand']}
    return {
        K['Bones']: bones,
        K['Ik']: [{K['Name']: 'leg', K['Bones']: ['thigh', 'shin'], K['Target']: 'legTarget'},
                  {K['Name']: 'reach', K['Bones']: ['arm'], K['Target']: 'armTarget', K['Mix']: 0.75}],
        K['Slots']: slots, K['Skins']: {DEFAULT_SKIN: skin},
        K['Animations']: {'move': {K['Bones']: {
            'legTarget': {K['Translate']: [{K['Time']: 0}, {K['Time']: 1, K['X']: 30, K['Y']: 10}]},
            'hip': {K['Rotate']: [{K['Time']: 0, K['Angle']: 0}, {K['Time']: 1, K['Angle']: 30}]}}}},
    }


def draworder5():
    names = ['s0', 's1', 's2', 's3', 's4']
    return {
        K['Bones']: [{K['Name']: 'root'}],
        K['Slots']: [{K['Name']: n, K['Bone']: 'root', K['Attachment']: n} for n in names],
        K['Skins']: {DEFAULT_SKIN: {n: {n: {K['X']: i * 10}} for i, n in enumerate(names)}},
        K['Animations']: {'shuffle': {K['DrawOrder']: [
            {K['Time']: 0.5, K['Offsets']: [{K['Slot']: 's1', K['Offset']: 2}]},
            {K['Time']: 1.0},
            {K['Time']: 1.5, K['Offsets']: [{K['Slot']: 's0', K['Offset']: 4}, {K['Slot']: 's3', K['Offset']: -2}]}]}},
    }


def mixing():
    def move(x, angle, color):
        return {K['Bones']: {'body': {K['Translate']: [{K['Time']: 0, K['X']: 0}, {K['Time']: 2, K['X']: x}],
                                      K['Rotate']: [{K['Time']: 0, K['Angle']: 0}, {K['Time']: 2, K['Angle']: angle}]}},
                K['Slots']: {'body': {K['Color']: [{K['Time']: 0, K['Color']: color}, {K['Time']: 2, K['Color']: 'ffffffff'}]}},
                K['Events']: [{K['Time']: 1, K['Name']: 'mid'}]}
    return {
        K['Bones']: [{K['Name']: 'root'}, {K['Name']: 'body', K['Parent']: 'root', K['X']: 10, K['Length']: 10}],
        K['Slots']: [{K['Name']: 'body', K['Bone']: 'body', K['Attachment']: 'body'}],
        K['Skins']: {DEFAULT_SKIN: {'body': {'body': {}}}},
        K['Events']: {'mid': {}},
        K['Animations']: {'A': move(4, 90, 'ff0000ff'), 'B': move(-20, -45, '00ff00ff'), 'C': move(40, 170, '0000ffff')},
    }


def alpha():
    return {
        K['Bones']: [{K['Name']: 'root'}, {K['Name']: 'body', K['Parent']: 'root', K['X']: 10}],
        K['Animations']: {'hold': {K['Bones']: {'body': {K['Translate']: [{K['Time']: 0, K['X']: 4}]}}}},
    }


def curve():
    return {
        K['Bones']: [{K['Name']: 'root'}, {K['Name']: 'b', K['Parent']: 'root'}],
        K['Animations']: {'bezier': {K['Bones']: {'b': {K['Translate']: [
            {K['Time']: 0, K['X']: 0, K['Curve']: [0.3, 0.05, 0.6, 1.2]}, {K['Time']: 1, K['X']: 1}]}}}},
    }


def quads3():
    return {
        K['Bones']: [{K['Name']: 'root'}],
        K['Slots']: [{K['Name']: 'q%d' % i, K['Bone']: 'root', K['Attachment']: 'q%d' % i} for i in range(3)],
        K['Skins']: {DEFAULT_SKIN: {'q0': {'q0': {K['Path']: 'M1a'}}, 'q1': {'q1': {K['Path']: 'M1b', K['X']: 40}},
                                    'q2': {'q2': {K['Path']: 'M2a', K['X']: 80}}}},
    }


def broken():
    """One document per reader error, with the error kind it must raise."""
    base_bones = [{K['Name']: 'root'}, {K['Name']: 'a', K['Parent']: 'root'}]
    region = {K['Width']: 4, K['Height']: 4}

    def doc(**sections):
        d = {K['Bones']: base_bones, K['Slots']: [{K['Name']: 's', K['Bone']: 'a', K['Attachment']: 's'}],
             K['Skins']: {DEFAULT_SKIN: {'s': {'s': region}}}}
        for key, value in sections.items():
            if value is None:
                d.pop(K[key], None)
            else:
                d[K[key]] = value
        return d

    def anim(body):
        return doc(Animations={'x': body})

    cases = {
        'root-array': ([1, 2], 'Exception'),
        'no-bones': ({K['Slots']: []}, 'KeyNotFoundException'),
        'parent-later': ({K['Bones']: [{K['Name']: 'a', K['Parent']: 'root'}, {K['Name']: 'root'}]}, 'Exception'),
        'ik-bone': (doc(Ik=[{K['Name']: 'k', K['Bones']: ['zz'], K['Target']: 'a'}]), 'Exception'),
        'ik-target': (doc(Ik=[{K['Name']: 'k', K['Bones']: ['a'], K['Target']: 'zz'}]), 'Exception'),
        'slot-bone': (doc(Slots=[{K['Name']: 's', K['Bone']: 'zz'}]), 'Exception'),
        'color-length': (doc(Slots=[{K['Name']: 's', K['Bone']: 'a', K['Color']: 'ff0000'}]), 'ArgumentException'),
        'color-hex': (doc(Slots=[{K['Name']: 's', K['Bone']: 'a', K['Color']: 'ffzz00ff'}]), 'FormatException'),
        'attachment-type': (doc(Skins={DEFAULT_SKIN: {'s': {'s': {K['Type']: 'sprite'}}}}), 'ArgumentException'),
        'skinned-overrun': (doc(Skins={DEFAULT_SKIN: {'s': {'s': {
            K['Type']: KIND['SkinnedMesh'], K['Uvs']: [0, 0, 1, 1], K['Triangles']: [0, 1, 0],
            K['Vertices']: [3, 0, 10, 20, 0.25, 1, 30, 40, 0.75]}}}}), 'IndexOutOfRangeException'),
        'wrong-type': ({K['Bones']: [{K['Name']: 'root', K['X']: 'ten'}]}, 'InvalidCastException'),
        'null-name': ({K['Bones']: [{K['Name']: None}]}, 'ArgumentNullException'),
        'null-object': ({K['Bones']: [None]}, 'NullReferenceException'),
        'slot-timeline-kind': (anim({K['Slots']: {'s': {'wobble': [{K['Time']: 0}]}}}), 'Exception'),
        'bone-timeline-kind': (anim({K['Bones']: {'a': {'shear': [{K['Time']: 0}]}}}), 'Exception'),
        'animation-bone': (anim({K['Bones']: {'zz': {K['Rotate']: [{K['Time']: 0, K['Angle']: 1}]}}}), 'Exception'),
        'deform-attachment': (anim({K['Deform']: {DEFAULT_SKIN: {'s': {'zz': [{K['Time']: 0}]}}}}), 'Exception'),
        'deform-region': (anim({K['Deform']: {DEFAULT_SKIN: {'s': {'s': [{K['Time']: 0}]}}}}), 'InvalidCastException'),
        'draworder-slot': (anim({K['DrawOrder']: [{K['Time']: 0, K['Offsets']: [{K['Slot']: 'zz', K['Offset']: 1}]}]}), 'Exception'),
        'draworder-outside': (anim({K['DrawOrder']: [{K['Time']: 0, K['Offsets']: [{K['Slot']: 's', K['Offset']: 3}]}]}),
                              'IndexOutOfRangeException'),
        'event-name': (anim({K['Events']: [{K['Time']: 0, K['Name']: 'zz'}]}), 'Exception'),
        'curve-short': (anim({K['Bones']: {'a': {K['Rotate']: [{K['Time']: 0, K['Angle']: 0, K['Curve']: [0.1, 0.2]},
                                                                {K['Time']: 1, K['Angle']: 1}]}}}), 'ArgumentOutOfRangeException'),
        'curve-null': (anim({K['Bones']: {'a': {K['Rotate']: [{K['Time']: 0, K['Angle']: 0, K['Curve']: None},
                                                               {K['Time']: 1, K['Angle']: 1}]}}}), 'NullReferenceException'),
        'missing-time': (anim({K['Bones']: {'a': {K['Rotate']: [{K['Angle']: 0}]}}}), 'KeyNotFoundException'),
        'empty-timeline': (anim({K['Bones']: {'a': {K['Rotate']: []}}}), 'ArgumentOutOfRangeException'),
    }
    texts = {name: json.dumps(d) for name, (d, _) in cases.items()}
    kinds = {name: kind for name, (_, kind) in cases.items()}
    texts['empty'] = ''
    kinds['empty'] = 'OverflowException'
    texts['deep'] = '{"' + K['Bones'] + '":' + '[' * 100000
    kinds['deep'] = 'FormatException'
    # Junk in a bone: a colon where an array's value belongs reads as null
    # (once), so the bone's x is a list, not a number.
    texts['bone-colon'] = '{"%s":[{"%s":"root","%s":[:]}]}' % (K['Bones'], K['Name'], K['X'])
    kinds['bone-colon'] = 'InvalidCastException'
    return texts, kinds


TWO_PAGES_ATLAS = """first.png
size: 100,200
format: RGBA8888
filter: Linear,Nearest
repeat: x
plain
  rotate: false
  xy: 10, 20
  size: 30, 40
  orig: 30, 40
  offset: 0, 0
  index: -1
turned
  rotate: TRUE
  xy: 10, 20
  size: 30, 40
  split: 1, 2, 3, 4
  pad: 5, 6, 7, 8
  orig: 32, 44
  offset: 1, 2
  index: 3

second.png
format: Alpha
filter: MipMap,MipMap
repeat: none
plain
  rotate: false
  anything at all: 1, 1
  size: 2, 2
  split: 0, 0, 1, 1
  orig: 4, 4
  offset: 1, 1
  index: 0
Plain
  rotate: false
  xy: 0, 0
  size: 1, 1
  orig: 1, 1
  offset: 0, 0
  index: 0
"""


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    try:
        with open(path, encoding='utf-8') as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)


SCREEN = (960, 640)
ORTHO = 3.2
TARGET_HEIGHT = 640
CELL = 32
ATLAS_SIZE = 256
RIDER_Z_STEP = 0.001
RIDER_SKIN = 'red'


def image_paths(doc):
    """Every image the document's attachments name, in first-use order."""
    paths = []
    for slots in doc[K['Skins']].values():
        for atts in slots.values():
            for key, a in atts.items():
                if a.get(K['Type'], KIND['Region']) == KIND['BoundingBox']:
                    continue
                path = a.get(K['Path'], a.get(K['Name'], key)).replace('\\', '/').split('/')[-1]
                if path not in paths:
                    paths.append(path)
    return paths


def atlas(paths):
    """Flat-colour cells with a one-texel border of a second colour, so turns
    and flips show; answers the PNG bytes and the sprite entries."""
    per_row = ATLAS_SIZE // CELL
    rows = [[(0, 0, 0, 0)] * ATLAS_SIZE for _ in range(ATLAS_SIZE)]
    sprites = []
    for index, name in enumerate(paths):
        x0, y0 = (index % per_row) * CELL, (index // per_row) * CELL
        fill = ((index * 53) % 200 + 40, (index * 97) % 200 + 40, (index * 151) % 200 + 40, 255)
        border = (255 - fill[0], 255 - fill[1], 255 - fill[2], 255)
        for y in range(y0, y0 + CELL):
            for x in range(x0, x0 + CELL):
                edge = x in (x0, x0 + CELL - 1) or y in (y0, y0 + CELL - 1)
                rows[y][x] = border if edge else fill
        sprites.append({'name': name, 'rect': [x0, y0, CELL, CELL]})
    raw = b''.join(b'\x00' + b''.join(bytes(p) for p in row) for row in rows)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', ATLAS_SIZE, ATLAS_SIZE, 8, 6, 0, 0, 0)) +
           chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))
    return png, sprites


RIDER_PLAY = {'skin': RIDER_SKIN, 'animation': 'run', 'mixes': [['run', 'jump', 0.3], ['jump', 'run', 0.25]]}


def rider_scene(out, doc, name='rider', probe='RiderProbe', position=(0, 0, 0), scale=(1, 1, 1), riders=1, play=RIDER_PLAY):
    """A rider scene's builder sources, its probe and its layout: the rider
    drawn at position and scale (more riders a step apart on x) with the
    skin, animation and mixes of play, watched by the probe class."""
    folder = os.path.join(out, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, 'Probe'))
    png, sprites = atlas(image_paths(doc))
    with open(os.path.join(folder, 'atlas.png'), 'wb') as f:
        f.write(png)
    write(os.path.join(folder, 'rider.skeleton'), json.dumps(doc, indent=1) + '\n')
    shutil.copy(os.path.join(HERE, 'probes', probe + '.cs'), os.path.join(folder, 'Probe', probe + '.cs'))

    scripts = ['SkeletonDataAsset', 'SkeletonAnimation', 'Pix2dSpriteCollectionData', probe]
    shared_objects = [{'id': 1, 'class': 'PreloadData', 'fields': {'m_Assets': [{'id': 2 + i} for i in range(len(scripts))]}}]
    script_ids = {}
    for i, script_name in enumerate(scripts):
        script_ids[script_name] = 2 + i
        assembly = 'Assembly-CSharp.dll' if script_name == probe else 'Assembly-CSharp-firstpass.dll'
        shared_objects.append({'id': 2 + i, 'class': 'MonoScript', 'fields': {
            'm_Name': script_name, 'm_ClassName': script_name, 'm_Namespace': '', 'm_AssemblyName': assembly}})

    def script(name):
        return {'file': 'sharedassets0.assets', 'id': script_ids[name]}

    objects = [
        {'id': 1, 'class': 'PlayerSettings', 'fields': {'companyName': 'Velto', 'productName': 'SkeletonChecks',
                                                        'defaultScreenWidth': SCREEN[0], 'defaultScreenHeight': SCREEN[1]}},
        {'id': 2, 'class': 'InputManager'},
        {'id': 3, 'class': 'TagManager'},
        {'id': 6, 'class': 'MonoManager', 'fields': {'m_AssemblyNames': [
            'VeltoEngine.dll', 'VeltoEditor.dll', 'Assembly-CSharp-firstpass.dll', 'Assembly-CSharp.dll']}},
        {'id': 7, 'class': 'GraphicsSettings'},
        {'id': 8, 'class': 'TimeManager', 'fields': {'Fixed Timestep': 0.02, 'Maximum Allowed Timestep': 0.1, 'm_TimeScale': 1}},
        {'id': 9, 'class': 'DelayedCallManager'},
        {'id': 11, 'class': 'BuildSettings', 'fields': {'levels': ['Assets/Scenes/Rider.scene']}},
        {'id': 12, 'class': 'QualitySettings'},
        {'id': 13, 'class': 'ResourceManager', 'fields': {}},
        {'id': 5, 'class': 'ScriptMapper', 'fields': {'m_Shaders': {'m_ObjectToName': [
            {'first': {'id': 21}, 'second': 'Pix2d/PremulVertexColor'}]}}},
        {'id': 16, 'class': 'RenderSettings', 'fields': {'m_Fog': False, 'm_AmbientLight': {'r': 1, 'g': 1, 'b': 1, 'a': 1}}},
        {'id': 21, 'class': 'Shader', 'tintora': 'kits/sprites2d/Shaders/PremulVertexColor.shader',
         'fields': {'m_Name': 'Pix2d-PremulVertexColor'}},
        {'id': 30, 'class': 'Texture2D', 'fields': {'m_Name': 'atlas', 'm_TextureSettings': {'m_FilterMode': 0, 'm_WrapMode': 1}},
         'image': {'png': 'atlas.png', 'format': 'RGBA32', 'mipmaps': False}},
        {'id': 32, 'class': 'Material', 'fields': {'m_Name': 'rider-premul', 'm_Shader': {'id': 21}, 'm_SavedProperties': {
            'm_TexEnvs': [{'first': {'name': '_MainTex'}, 'second': {'m_Texture': {'id': 30}, 'm_Scale': {'x': 1, 'y': 1},
                                                                     'm_Offset': {'x': 0, 'y': 0}}}],
            'm_Floats': [], 'm_Colors': []}}},
        {'id': 41, 'class': 'MonoBehaviour', 'fields': {'m_Name': 'riderData', 'm_Script': script('SkeletonDataAsset')},
         'skeletonData': {'document': 'rider.skeleton', 'collection': {'id': 52}, 'scale': 1, 'defaultMix': 0.2,
                          'mixes': play['mixes']}},
    ]
    ids = iter(range(100, 1000))

    def game_object(name, position, components, scale=(1, 1, 1)):
        go, transform = next(ids), next(ids)
        component_ids = [next(ids) for _ in components]
        objects.append({'id': go, 'class': 'GameObject', 'fields': {
            'm_Name': name, 'm_IsActive': True,
            'm_Component': [{'first': 4, 'second': {'id': transform}}] +
                           [{'first': c[0], 'second': {'id': i}} for c, i in zip(components, component_ids)]}})
        objects.append({'id': transform, 'class': 'Transform', 'fields': {
            'm_GameObject': {'id': go}, 'm_LocalPosition': dict(zip('xyz', position)),
            'm_LocalRotation': {'x': 0, 'y': 0, 'z': 0, 'w': 1}, 'm_LocalScale': dict(zip('xyz', scale))}})
        for (_, cls, fields), object_id in zip(components, component_ids):
            entry = {'m_GameObject': {'id': go}}
            entry.update(fields)
            objects.append({'id': object_id, 'class': cls, 'fields': entry})
        return component_ids

    # The collection's component id is fixed (52) so the data asset can name it.
    objects.append({'id': 50, 'class': 'GameObject', 'fields': {'m_Name': 'rider-collection', 'm_IsActive': True,
                    'm_Component': [{'first': 4, 'second': {'id': 51}}, {'first': 114, 'second': {'id': 52}}]}})
    objects.append({'id': 51, 'class': 'Transform', 'fields': {'m_GameObject': {'id': 50}}})
    objects.append({'id': 52, 'class': 'MonoBehaviour', 'fields': {
        'm_GameObject': {'id': 50}, 'm_Enabled': True, 'm_Script': script('Pix2dSpriteCollectionData'),
        'displayName': 'rider-collection'},
        'spriteAtlas': {'texture': {'id': 30}, 'material': {'id': 32},
                        'size': {'orthoSize': ORTHO, 'targetHeight': TARGET_HEIGHT}, 'physics': '3d',
                        'premultipliedAlpha': True, 'sprites': sprites}})
    game_object('Camera', (0, 0.5, -10), [(20, 'Camera', {
        'm_Enabled': True, 'm_ClearFlags': 2, 'm_BackGroundColor': {'r': 0.1, 'g': 0.2, 'b': 0.3, 'a': 1},
        'm_NormalizedViewPortRect': {'x': 0, 'y': 0, 'width': 1, 'height': 1},
        'near clip plane': 0.3, 'far clip plane': 100, 'field of view': 60,
        'orthographic': True, 'orthographic size': ORTHO / 2, 'm_Depth': 0, 'm_CullingMask': {'m_Bits': 4294967295}})])
    def rider_object(object_name, at):
        game_object(object_name, at, [
            (33, 'MeshFilter', {}),
            (23, 'MeshRenderer', {'m_Enabled': True, 'm_CastShadows': False, 'm_ReceiveShadows': False, 'm_Materials': []}),
            (114, 'MonoBehaviour', {'m_Enabled': True, 'm_Script': script('SkeletonAnimation'), 'dataAsset': {'id': 41},
                                    'startSkinName': play['skin'], 'animationName': play['animation'], 'loop': True, 'timeScale': 1,
                                    'zStep': RIDER_Z_STEP})], scale)
    for i in range(riders):
        rider_object('Rider' if i == 0 else 'Rider%d' % i, (position[0] + 0.5 * i,) + tuple(position[1:]))
    game_object('Probe', (0, 0, 0), [(114, 'MonoBehaviour', {'m_Enabled': True, 'm_Script': script(probe)})])
    write(os.path.join(folder, 'mainData.json'), json.dumps({'objects': objects}, indent=1) + '\n')
    write(os.path.join(folder, 'sharedassets0.json'),
          json.dumps({'file': 'sharedassets0.assets', 'objects': shared_objects}, indent=1) + '\n')
    write(os.path.join(out, name + '-layout.json'), json.dumps({
        'skin': play['skin'], 'animation': play['animation'], 'zStep': RIDER_Z_STEP, 'defaultMix': 0.2,
        'position': position, 'scale': scale,
        'mixes': ['%s:%s:%s' % tuple(m) for m in play['mixes']], 'sprites': sprites, 'atlas': ATLAS_SIZE}, indent=1) + '\n')


def main():
    out = sys.argv[1]
    docs = {'rider': rider(), 'ik-groups': ik_groups(), 'draworder5': draworder5(), 'mixing': mixing(),
            'curve': curve(), 'alpha': alpha(), 'quads3': quads3()}
    for name, d in docs.items():
        write(os.path.join(out, name + '.json'), json.dumps(d, indent=1) + '\n')
    write(os.path.join(out, 'two-pages.atlas'), TWO_PAGES_ATLAS)
    rider_scene(out, docs['rider'])
    rider_scene(out, docs['rider'], 'follow', 'FollowProbe', (1, 0.5, 0), (2, 2, 1))
    rider_scene(out, docs['rider'], 'crowd', 'CrowdProbe', (-1.75, 0, 0), riders=8)
    rider_scene(out, docs['quads3'], 'quads3', 'QuadsProbe', play={'skin': DEFAULT_SKIN, 'animation': '', 'mixes': []})
    texts, kinds = broken()
    for name in sorted(texts):
        write(os.path.join(out, 'broken', name + '.json'), texts[name])
        write(os.path.join(out, 'broken', name + '.expected'), kinds[name] + '\n')
    write(os.path.join(out, 'skeletons.stamp'), 'written\n')


if __name__ == '__main__':
    main()
