#!/usr/bin/env python3
"""The human model's tables and the avatar's axis conversions.

Tables: the 54 bone and 92 muscle names (body names as listed here, finger
names composed from side, finger and phalanx or motion), the muscle on
each axis of each bone, the muscle-to-bone map, parents, the required bone
set 0x7E4FF and sample default limits.

Conversions, for a table of bones of the builder's humanoid, muscle limits
set through SetMuscleMinMax, the three kinds of decomposition and seeded
values and rotations:
- GetZYRoll(bone, uvw): the values turned into angles by the limits, half
  angles clamped, the rational tangent signed by m_Sgn, then the swing after
  the roll (tx, ty + tx tz, tz - tx ty, 1) normalised, whatever the kind.
- GetZYPostQ(bone, parentQ, q): the local rotation in the axes frame, its
  axis values by the bone's kind, the roll value set to 0, the rotation
  rebuilt by the same kind and put back under parentQ and m_PreQ.
Each case is checked within 1e-5 (up to the sign of the quaternion)."""

import argparse
import json
import math
import os
import random
import subprocess
import sys
import tempfile

import sarvel_oracle
from skeleton_reference import f32, half_tan, normalize, project, qconj, qmul, sign, unproject

BODY = [
    # name, muscles on x, y, z, parent
    ("Hips", (-1, -1, -1), -1), ("LeftUpperLeg", (20, 19, 18), 0), ("RightUpperLeg", (28, 27, 26), 0),
    ("LeftLowerLeg", (22, -1, 21), 1), ("RightLowerLeg", (30, -1, 29), 2), ("LeftFoot", (-1, 24, 23), 3),
    ("RightFoot", (-1, 32, 31), 4), ("Spine", (2, 1, 0), 0), ("Chest", (5, 4, 3), 7), ("Neck", (8, 7, 6), 8),
    ("Head", (11, 10, 9), 9), ("LeftShoulder", (-1, 35, 34), 8), ("RightShoulder", (-1, 44, 43), 8),
    ("LeftUpperArm", (38, 37, 36), 11), ("RightUpperArm", (47, 46, 45), 12), ("LeftLowerArm", (40, -1, 39), 13),
    ("RightLowerArm", (49, -1, 48), 14), ("LeftHand", (-1, 42, 41), 15), ("RightHand", (-1, 51, 50), 16),
    ("LeftToes", (-1, -1, 25), 5), ("RightToes", (-1, -1, 33), 6), ("LeftEye", (-1, 13, 12), 10),
    ("RightEye", (-1, 15, 14), 10), ("Jaw", (-1, 17, 16), 10),
]
FINGERS = ["Thumb", "Index", "Middle", "Ring", "Little"]
PHALANGES = ["Proximal", "Intermediate", "Distal"]
MOTIONS = ["1 Stretched", "Spread", "2 Stretched", "3 Stretched"]
REQUIRED = 0x7E4FF
SAMPLE_LIMITS = {18: (-90, 50), 52: (-20, 20), 92: (0, 0), -1: (0, 0), **{m: (-40, 40) for m in range(12)}}


def hand_muscles(k):
    """Muscles (x, y, z) of finger bone k of one hand, 0-based in the hand."""
    finger, phalanx = divmod(k, 3)
    if phalanx == 0:
        return (-1, 4 * finger + 1, 4 * finger)
    return (-1, -1, 4 * finger + phalanx + 1)


def model():
    bones, muscles_of, parents = [], [], []
    for name, muscles, parent in BODY:
        bones.append(name)
        muscles_of.append(muscles)
        parents.append(parent)
    for side, start, muscle_start, hand in (("Left ", 24, 52, 17), ("Right ", 39, 72, 18)):
        for k in range(15):
            bones.append(side + FINGERS[k // 3] + " " + PHALANGES[k % 3])
            muscles_of.append(tuple(m + muscle_start if m >= 0 else -1 for m in hand_muscles(k)))
            parents.append(hand if k % 3 == 0 else start + k - 1)
    return bones, muscles_of, parents


def check_traits(traits, muscle_names, checks):
    bones, muscles_of, parents = model()
    checks.equal("bone names", traits["boneNames"], bones)
    expected_muscles = list(muscle_names)
    for side in ("Left ", "Right "):
        expected_muscles += [side + FINGERS[k // 4] + " " + MOTIONS[k % 4] for k in range(20)]
    checks.equal("muscle names", traits["muscleNames"], expected_muscles)
    checks.equal("required bone count", traits["requiredBoneCount"], bin(REQUIRED).count("1"))
    ids = list(range(-1, 55))
    for row, bone in enumerate(ids):
        inside = 0 <= bone < 54
        checks.equal(f"muscles of bone {bone}", tuple(traits["muscleFromBone"][row]),
                     muscles_of[bone] if inside else (-1, -1, -1))
        checks.equal(f"parent of bone {bone}", traits["parents"][row], parents[bone] if inside else -1)
        checks.equal(f"bone {bone} required", traits["required"][row], 0 <= bone < 24 and bool(REQUIRED >> bone & 1))
    bone_of = {m: b for b, row in enumerate(muscles_of) for m in row if m >= 0}
    for row, muscle in enumerate(range(-1, 93)):
        checks.equal(f"bone of muscle {muscle}", traits["boneFromMuscle"][row], bone_of.get(muscle, -1))
    for muscle, limits in SAMPLE_LIMITS.items():
        checks.equal(f"default limits of muscle {muscle}", tuple(traits["limits"][muscle + 1]), limits)


def rotation_from_values(kind, values, axes):
    lo, hi = axes["min"], axes["max"]
    angle = [unproject(values[i], lo[i], hi[i]) for i in range(3)]
    if kind == 3:
        s = [math.sin(a / 2) for a in angle]
        c = [math.cos(a / 2) for a in angle]
        sx, sy, sz = s
        cx, cy, cz = c
        return normalize((cz * cy * sx - sz * sy * cx, cz * sy * cx + sz * cy * sx,
                          sz * cy * cx - cz * sy * sx, cz * cy * cx + sz * sy * sx))
    t = []
    for i in range(3):
        h = min(max(angle[i] / 2, f32(-1.5707954)), f32(1.5707973))
        t.append(sign(axes["sgn"][i]) * half_tan(h))
    tx, ty, tz = t
    if kind == 1:
        return normalize((tx, ty + tx * tz, tz - tx * ty, 1.0))
    if kind == 2:
        return normalize((tx, ty - tx * tz, tz + tx * ty, 1.0))
    return normalize((tx, ty, tz, 1.0))


def values_from_rotation(axes, a):
    x, y, z, w = a
    kind = axes["type"]
    if kind == 3:
        s = x * z - w * y
        if s >= 0.499999:
            angle = (math.atan2(w * x - y * z, -(x * z + w * y)), -math.pi / 2, 0.0)
        elif s <= -0.499999:
            angle = (math.atan2(x * y - w * z, y * y + w * w - 0.5), math.pi / 2, 0.0)
        else:
            angle = (math.atan2(w * x + y * z, z * z + w * w - 0.5), -math.asin(2 * s),
                     math.atan2(x * y + w * z, x * x + w * w - 0.5))
    else:
        w = w if w != 0 else 0.000001
        p, q, r = x / w, y / w, z / w
        if kind == 1:
            t = (p, (q - p * r) / (1 + p * p), (r + p * q) / (1 + p * p))
        elif kind == 2:
            t = (p, (q + p * r) / (1 + p * p), (r - p * q) / (1 + p * p))
        else:
            t = (p, q, r)
        angle = tuple(2 * math.atan(t[i] * sign(axes["sgn"][i])) for i in range(3))
    return [project(angle[i], axes["min"][i], axes["max"][i]) for i in range(3)]


def zy_post_q(axes, parent, q):
    local = normalize(qmul(qconj(parent), q))
    a = normalize(qmul(qmul(qconj(tuple(axes["preQ"])), local), tuple(axes["postQ"])))
    values = values_from_rotation(axes, a)
    values[0] = 0.0
    return normalize(qmul(qmul(parent, tuple(axes["preQ"])), rotation_from_values(axes["type"], values, axes)))


def same_rotation(checks, what, got, expected, tolerance):
    s = -1.0 if sum(g * e for g, e in zip(got, expected)) < 0 else 1.0
    for i in range(4):
        checks.close(f"{what}[{i}]", got[i] * s, expected[i], tolerance)


def random_rotation(rng, spread):
    axis = normalize((rng.uniform(-1, 1), rng.uniform(-1, 1), rng.uniform(-1, 1), 0.0))[:3]
    angle = rng.uniform(-spread, spread)
    return [axis[0] * math.sin(angle / 2), axis[1] * math.sin(angle / 2), axis[2] * math.sin(angle / 2),
            math.cos(angle / 2)]


def make_cases():
    rng = random.Random(61)
    cases = []
    # Legs, feet, spine, arms, hands, toes and fingers: signs of both kinds.
    bones = [1, 2, 3, 4, 5, 6, 7, 8, 10, 13, 14, 15, 16, 17, 18, 19, 24, 26, 45, 9, 60, -1]
    for bone in bones:
        for kind in (None, 1, 2, 3):
            for _ in range(3):
                case = {"bone": bone,
                        "uvw": [rng.uniform(-1.2, 1.2) for _ in range(3)],
                        "parentQ": random_rotation(rng, 1.0),
                        "q": random_rotation(rng, 1.5)}
                if kind is not None:
                    case["type"] = kind
                cases.append(case)
    # Limits of one sign only, zero limits and wide ones, set by muscle.
    for muscles, lo, hi in (((18, 19, 20), 10, 60), ((18, 19, 20), -60, -10), ((18, 19), 0, 0),
                            ((0, 1, 2), -170, 170), ((36, 37, 38), -5, 120)):
        bone = {18: 1, 0: 7, 36: 13}[muscles[0]]
        for _ in range(4):
            cases.append({"bone": bone, "muscleLimits": [[m, lo, hi] for m in muscles],
                          "uvw": [rng.uniform(-1, 1) for _ in range(3)],
                          "parentQ": random_rotation(rng, 0.8), "q": random_rotation(rng, 1.2)})
    # The roll alone, and a limit of exactly one radian on x.
    cases.append({"bone": 1, "muscleLimits": [[20, -57.29578, 57.29578]], "uvw": [1, 0, 0],
                  "parentQ": [0, 0, 0, 1], "q": [0, 0, 0, 1]})
    return cases


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--avatar", required=True)
    args = parser.parse_args()
    import names_reference
    cases = make_cases()
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "cases.json")
        with open(path, "w") as out:
            json.dump(cases, out)
        result = subprocess.run([args.probe, "avatar", args.avatar, path], capture_output=True, text=True)
    if result.returncode != 0:
        sys.stderr.write(result.stdout + result.stderr)
        raise SystemExit(f"animation-probe avatar failed with {result.returncode}")
    printed = json.loads(result.stdout.splitlines()[-1])
    checks = sarvel_oracle.Checks()
    check_traits(printed["traits"], names_reference.MUSCLES, checks)
    identity = (0.0, 0.0, 0.0, 1.0)
    with_axes = 0
    for case, got in zip(cases, printed["cases"]):
        what = f"bone {case['bone']} {case.get('type', 'own')} {case.get('muscleLimits', '')}"
        axes = got.get("axes")
        if axes is None:
            same_rotation(checks, what + " ZYRoll", got["zyRoll"], identity, 1e-6)
            same_rotation(checks, what + " ZYPostQ", got["zyPostQ"], identity, 1e-6)
            checks.equal(what + " limit sign", got["limitSign"], [1.0, 1.0, 1.0])
            continue
        with_axes += 1
        for muscle, lo, hi in case.get("muscleLimits", []):
            dof = model()[1][case["bone"]].index(muscle)
            checks.close(f"{what} min {dof}", axes["min"][dof], lo * 0.017453292, 1e-6)
            checks.close(f"{what} max {dof}", axes["max"][dof], hi * 0.017453292, 1e-6)
        same_rotation(checks, what + " ZYRoll", got["zyRoll"], rotation_from_values(1, case["uvw"], axes), 1e-5)
        same_rotation(checks, what + " ZYPostQ", got["zyPostQ"],
                      zy_post_q(axes, tuple(case["parentQ"]), tuple(case["q"])), 1e-5)
        same_rotation(checks, what + " pre-rotation", got["preRotation"], normalize(tuple(axes["preQ"])), 1e-6)
        checks.equal(what + " limit sign", got["limitSign"], axes["sgn"][:3])
    # One radian of roll through the tangent approximation.
    last = printed["cases"][-1]["zyRoll"]
    checks.close("one radian roll", 2 * math.atan2(last[0], last[3]) * sign(printed["cases"][-1]["axes"]["sgn"][0]),
                 1.0, 1e-5)
    checks.record(with_axes > 60, f"only {with_axes} cases had axes")
    return checks.finish("avatar_reference")


if __name__ == "__main__":
    sys.exit(main())
