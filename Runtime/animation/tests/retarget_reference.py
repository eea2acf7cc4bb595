#!/usr/bin/env python3
"""Retargeting against Python in double precision, over the probe's
evaluate mode (the test controller through the state machines and layers
on both test humanoids playing the motion clips): per step, after
HumanPoseToSkeletonPose,

- the body root node equals the avatar root times the pose's root (its
  position scaled by the human scale);
- every mapped bone's local rotation but the hips' equals
  PreQ . A(muscles) . conj(PostQ) with the avatar's axes (A the swing after
  twist of avatar_reference.py, or Euler angles for type 3), within 1e-4,
  the missing Neck's and LeftShoulder's muscles folded into Head and
  LeftUpperArm on "tall";
- on "tall", whose root stands above the hips: the global centre of mass
  (the bone centres of the body measures weighted by the avatar's masses)
  equals the body root's position and the body orientation (the
  hips-and-shoulders frame, relative to the reference body root) its
  rotation, within 1e-4. The stock humanoid's human skeleton starts at its
  hips, so its body root is written over the hips node and only its
  rotations are checked."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sarvel_oracle  # noqa: E402
from avatar_reference import BODY, rotation_from_values  # noqa: E402
from human_player_reference import folded  # noqa: E402
from skeleton_reference import mul, normalize, qconj, qmul  # noqa: E402

HIPS, LEFT_UPPER_LEG, RIGHT_UPPER_LEG, LEFT_LOWER_LEG, RIGHT_LOWER_LEG, LEFT_FOOT, RIGHT_FOOT = range(7)
SPINE, CHEST, NECK, HEAD, LEFT_SHOULDER, RIGHT_SHOULDER, LEFT_UPPER_ARM, RIGHT_UPPER_ARM = range(7, 15)
LEFT_LOWER_ARM, RIGHT_LOWER_ARM, LEFT_HAND, RIGHT_HAND = range(15, 19)


def xforms(words):
    values = [float(w) for w in words]
    return [(tuple(values[i:i + 4]), tuple(values[i + 4:i + 8]), tuple(values[i + 8:i + 12]))
            for i in range(0, len(values), 12)]


def globals_of(parents, local):
    out = []
    for i, x in enumerate(local):
        out.append(x if parents[i] < 0 else mul(out[parents[i]], x))
    return out


def close_vector(checks, what, got, want, tolerance=1e-4):
    for g, w in zip(got, want):
        checks.close(what, g, w, tolerance)


def close_rotation(checks, what, got, want, tolerance=1e-4):
    if sum(g * w for g, w in zip(got, want)) < 0:
        want = [-w for w in want]
    close_vector(checks, what, got, want, tolerance)


def muscle_rotation(axes, values):
    """A bone's rotation in its axes frame: Euler axes (type 3) take the
    values as angles in radians, without limits or signs."""
    if axes["type"] != 3:
        return rotation_from_values(axes["type"], values, axes)
    s = [math.sin(v / 2) for v in values]
    c = [math.cos(v / 2) for v in values]
    return normalize(qmul(qmul((0.0, 0.0, s[2], c[2]), (0.0, s[1], 0.0, c[1])), (s[0], 0.0, 0.0, c[0])))


def distance(a, b):
    return math.sqrt(sum((x - y) ** 2 for x, y in zip(a[:3], b[:3])))


def scaled(v, f):
    return tuple(x * f for x in v)


def added(*vs):
    return tuple(sum(c) for c in zip(*vs))


class Humanoid:
    def __init__(self, rows, run):
        scale_row = next(r for r in rows if r[0] == "scale" and r[1] == run)
        self.scale = float(scale_row[2])
        self.root_x = xforms(scale_row[3:15])[0]
        self.parents = [int(p) for p in next(r for r in rows if r[0] == "parents" and r[1] == run)[2:]]
        self.node = {}
        self.mass = {}
        self.axes = {}
        for r in rows:
            if r[0] != "bone" or r[1] != run:
                continue
            bone, node = int(r[2]), int(r[3])
            self.mass[bone] = float(r[4])
            if node < 0:
                continue
            self.node[bone] = node
            if len(r) > 5:
                v = [float(w) for w in r[6:]]
                self.axes[bone] = {"type": int(r[5]), "min": v[0:3], "max": v[3:6], "sgn": v[6:9],
                                   "preQ": v[9:13], "postQ": v[13:17], "bone": bone}

    @property
    def has_root(self):
        return self.node[HIPS] != 0

    def position(self, pose, bone):
        return pose[self.node[bone]][0]

    def centre(self, g, bone):
        """The bone centre of the body measures."""
        has = lambda b: b in self.node
        p = lambda b: self.position(g, b)
        mid = lambda a, b: scaled(added(p(a), p(b)), 0.5)
        if bone == HIPS:
            return scaled(added(p(LEFT_UPPER_LEG), p(RIGHT_UPPER_LEG), p(SPINE)), 1.0 / 3.0)
        if bone in (LEFT_UPPER_LEG, RIGHT_UPPER_LEG):
            return mid(bone, bone + 2)
        if bone in (LEFT_LOWER_LEG, RIGHT_LOWER_LEG):
            return mid(bone, bone + 2)
        if bone == SPINE:
            if has(CHEST):
                return mid(SPINE, CHEST)
            return added(scaled(p(SPINE), 0.1), scaled(added(p(LEFT_UPPER_ARM), p(RIGHT_UPPER_ARM)), 0.45))
        if bone == CHEST:
            if has(NECK) and has(LEFT_SHOULDER) and has(RIGHT_SHOULDER):
                return scaled(added(p(NECK), p(CHEST), p(LEFT_SHOULDER), p(RIGHT_SHOULDER)), 0.25)
            return scaled(added(p(CHEST), p(LEFT_UPPER_ARM), p(RIGHT_UPPER_ARM)), 1.0 / 3.0)
        if bone == NECK:
            return mid(NECK, HEAD)
        if bone in (LEFT_SHOULDER, RIGHT_SHOULDER):
            return mid(bone, bone + 2)
        if bone in (LEFT_UPPER_ARM, RIGHT_UPPER_ARM):
            return mid(bone, bone + 2)
        if bone == LEFT_LOWER_ARM:
            return mid(LEFT_UPPER_ARM, LEFT_HAND)
        if bone == RIGHT_LOWER_ARM:
            return mid(RIGHT_LOWER_ARM, RIGHT_HAND)
        return p(bone)

    def mass_centre(self, g):
        total = sum(self.mass[b] for b in self.node)
        weighted = added(*[scaled(self.centre(g, b), self.mass[b]) for b in self.node])
        return scaled(weighted, 1.0 / total)

    def orientation(self, g):
        p = lambda b: self.position(g, b)
        sub = lambda a, b: tuple(x - y for x, y in zip(a[:3], b[:3]))
        unit = lambda v: scaled(v, 1.0 / math.sqrt(sum(c * c for c in v)))
        cross = lambda a, b: (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])
        x = unit(added(sub(p(RIGHT_UPPER_LEG), p(LEFT_UPPER_LEG)), sub(p(RIGHT_UPPER_ARM), p(LEFT_UPPER_ARM))))
        y = unit(sub(scaled(added(p(LEFT_UPPER_ARM), p(RIGHT_UPPER_ARM)), 0.5),
                     scaled(added(p(LEFT_UPPER_LEG), p(RIGHT_UPPER_LEG)), 0.5)))
        z = cross(x, y)
        x = cross(y, z)
        m = [[x[0], y[0], z[0]], [x[1], y[1], z[1]], [x[2], y[2], z[2]]]
        trace = m[0][0] + m[1][1] + m[2][2]
        if trace > 0:
            s = 0.5 / math.sqrt(trace + 1)
            q = ((m[2][1] - m[1][2]) * s, (m[0][2] - m[2][0]) * s, (m[1][0] - m[0][1]) * s, 0.25 / s)
        elif m[0][0] > m[1][1] and m[0][0] > m[2][2]:
            s = 2 * math.sqrt(1 + m[0][0] - m[1][1] - m[2][2])
            q = (0.25 * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[2][1] - m[1][2]) / s)
        elif m[1][1] > m[2][2]:
            s = 2 * math.sqrt(1 + m[1][1] - m[0][0] - m[2][2])
            q = ((m[0][1] + m[1][0]) / s, 0.25 * s, (m[1][2] + m[2][1]) / s, (m[0][2] - m[2][0]) / s)
        else:
            s = 2 * math.sqrt(1 + m[2][2] - m[0][0] - m[1][1])
            q = ((m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25 * s, (m[1][0] - m[0][1]) / s)
        return qmul(normalize(q), qconj(self.root_x[1]))



def human_steps(rows, run):
    by_step = {}
    for row in rows:
        if row[0] in ("human", "retarget", "goals", "ik") and row[1] == run:
            by_step.setdefault(int(row[2]), {})[row[0]] = row
    return by_step


def check_retarget(rows, run, checks):
    """Checks each step's retargeted pose; returns the body."""
    body = Humanoid(rows, run)
    missing = [b for b in (NECK, LEFT_SHOULDER) if b not in body.node]
    by_step = human_steps(rows, run)
    for step in sorted(by_step):
        lines = by_step[step]
        avatar_x, pose_root = xforms(lines["human"][3:27])
        muscles = {m: float(w) for m, w in enumerate(lines["human"][27:])}
        if missing:
            muscles = folded(muscles)
        local = xforms(lines["retarget"][3:])
        root = mul(avatar_x, (scaled(pose_root[0], body.scale), pose_root[1], pose_root[2]))
        where = f"{run} step {step}"
        close_vector(checks, f"{where} body root position", local[0][0][:3], root[0][:3])
        close_rotation(checks, f"{where} body root rotation", local[0][1], root[1])
        for bone, axes in body.axes.items():
            if bone == HIPS:
                continue
            values = [muscles.get(m, 0.0) if m >= 0 else 0.0 for m in BODY[bone][1]]
            a = muscle_rotation(axes, values)
            want = normalize(qmul(qmul(tuple(axes["preQ"]), a), qconj(tuple(axes["postQ"]))))
            close_rotation(checks, f"{where} {BODY[bone][0]} rotation", local[body.node[bone]][1], want)
        if body.has_root:
            g = globals_of(body.parents, local)
            close_vector(checks, f"{where} centre of mass", body.mass_centre(g), root[0][:3])
            close_rotation(checks, f"{where} body orientation", body.orientation(g), root[1])
    checks.record(bool(by_step), f"{run}: no steps")
    if run == "tall":
        checks.equal("tall lacks Neck and LeftShoulder", missing, [NECK, LEFT_SHOULDER])
        checks.record(body.has_root, "tall has no root above its hips")
    return body


def main():
    args = sarvel_oracle.arguments(__doc__.splitlines()[0])
    rows = sarvel_oracle.run_probe(args, "evaluate")
    checks = sarvel_oracle.Checks(1e-4)
    for run in ("humanoid", "tall"):
        check_retarget(rows, run, checks)
    return checks.finish("retarget_reference")


if __name__ == "__main__":
    sys.exit(main())
