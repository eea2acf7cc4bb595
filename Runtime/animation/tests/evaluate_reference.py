#!/usr/bin/env python3
"""An animator's whole frame without the component, against Python. The
probe binds the test controller to three avatars in the Animator's order
and runs its timeline through the state machines, the layers and the
avatar pass; this checks:

- "chain" (the 20-node generic chain, nodes 1-4 placed by the test clips'
  curves, layer 1 masked to nodes 1 and 3, the last layer additive): the
  position values against the layer model of layers_reference.py (masked
  override, additive with the clip's first frame subtracted, synced timing,
  the frozen result of an interrupted transition), within 1e-4, and the
  global pose against the composition of those positions over the chain's
  bind pose;
- "humanoid" and "tall" (the two test humanoids playing the motion clips):
  after retargeting, every mapped bone's local rotation but the hips'
  against PreQ . A(muscles) . conj(PostQ) from the avatar's axes, the
  missing Neck's and LeftShoulder's muscles folded into their neighbours
  on "tall"; the body root node against the avatar root times the pose's
  root (its position scaled by the human scale); on "tall", whose root
  stands above the hips, the centre of mass and the body orientation of
  the retargeted pose against that body root, and after IK the feet and
  the left hand on their goals (weight 1, within reach) within 1e-4 (the
  stock humanoid's human skeleton starts at its hips, so the body root is
  written over the hips node, and the IK pass's goals are not its feet's);
- for every run: no heap call in the steps after bind, and eight copies on
  one worker and on six with copy 0's outputs."""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sarvel_oracle  # noqa: E402
from avatar_reference import BODY, rotation_from_values  # noqa: E402
from human_player_reference import folded  # noqa: E402
from layers_reference import Clip, LayerModel  # noqa: E402
from skeleton_reference import mul, normalize, qconj, qmul  # noqa: E402

CHAIN_POSITIONS = 4
HIPS, LEFT_UPPER_LEG, RIGHT_UPPER_LEG, LEFT_LOWER_LEG, RIGHT_LOWER_LEG, LEFT_FOOT, RIGHT_FOOT = range(7)
SPINE, CHEST, NECK, HEAD, LEFT_SHOULDER, RIGHT_SHOULDER, LEFT_UPPER_ARM, RIGHT_UPPER_ARM = range(7, 15)
LEFT_LOWER_ARM, RIGHT_LOWER_ARM, LEFT_HAND, RIGHT_HAND = range(15, 19)
# Goal -> (end bone, middle bone, top bone).
LIMBS = {0: (LEFT_FOOT, LEFT_LOWER_LEG, LEFT_UPPER_LEG), 1: (RIGHT_FOOT, RIGHT_LOWER_LEG, RIGHT_UPPER_LEG),
         2: (LEFT_HAND, LEFT_LOWER_ARM, LEFT_UPPER_ARM)}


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


def check_chain(args, rows, checks):
    clips_source = json.load(open(sarvel_oracle.sources_path(args, "clips.json")))
    controller = json.load(open(sarvel_oracle.sources_path(args, "controller.json")))
    chain = json.load(open(sarvel_oracle.sources_path(args, "skeleton-chain.json")))
    by_name = {c["name"]: Clip(c) for c in clips_source["clips"]}
    walk, offset = by_name["walk"], by_name["offset"]
    layer_count = len(controller["layers"])
    nodes = chain["nodes"]
    parents = [n["parent"] for n in nodes]
    bind = [(tuple(n["t"]) + (0.0,), tuple(n["q"]), tuple(n["s"]) + (1.0,)) for n in nodes]
    count = 3 * CHAIN_POSITIONS
    defaults = [float(nodes[1 + i // 3]["t"][i % 3]) for i in range(count)]
    masks = [[True] * count for _ in range(layer_count)]
    if layer_count > 1:
        masks[1] = [(i // 3) % 2 == 0 for i in range(count)]
    # A position comes from curves 3p to 3p + 2 when the clip has them all.
    model = LayerModel(lambda k: walk if k % 2 == 0 else offset, defaults, masks, layer_count - 1,
                       lambda clip, i: 3 * (i // 3) + 2 < clip.curves)
    steps = {}
    for row in rows:
        if row[0] in ("layer", "values", "pose") and (row[0] == "layer" or row[1] == "chain"):
            steps.setdefault(int(row[2] if row[0] != "layer" else row[1]), []).append(row)
    layer_rows_seen = 0
    for step in sorted(steps):
        layers = [r for r in steps[step] if r[0] == "layer"][:layer_count]
        layer_rows_seen += len(layers)
        values = [r for r in steps[step] if r[0] == "values"]
        poses = [r for r in steps[step] if r[0] == "pose"]
        if not values or not poses:
            continue
        _, output = model.step(layers)
        got = [float(w) for w in values[0][3:]]
        close_vector(checks, f"chain step {step} positions", got, output)
        local = list(bind)
        local[0] = ((0.0, 0.0, 0.0, 0.0), (0.0, 0.0, 0.0, 1.0), (1.0, 1.0, 1.0, 1.0))
        for p in range(CHAIN_POSITIONS):
            local[1 + p] = (tuple(got[3 * p:3 * p + 3]) + (0.0,), bind[1 + p][1], bind[1 + p][2])
        for node, (want, pose) in enumerate(zip(globals_of(parents, local), xforms(poses[0][3:]))):
            close_vector(checks, f"chain step {step} node {node} position", pose[0][:3], want[0][:3])
            close_rotation(checks, f"chain step {step} node {node} rotation", pose[1], want[1])
    checks.record(model.interrupted_steps > 0, "the chain's timeline interrupts no transition")
    checks.record(layer_rows_seen > 0, "no layer lines for the chain")


def check_human(rows, run, checks):
    body = Humanoid(rows, run)
    missing = [b for b in (NECK, LEFT_SHOULDER) if b not in body.node]
    has_root = body.node[HIPS] != 0
    by_step = {}
    for row in rows:
        if row[0] in ("human", "retarget", "goals", "ik") and row[1] == run:
            by_step.setdefault(int(row[2]), {})[row[0]] = row
    reached = 0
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
        if has_root:
            g = globals_of(body.parents, local)
            close_vector(checks, f"{where} centre of mass", body.mass_centre(g), root[0][:3])
            close_rotation(checks, f"{where} body orientation", body.orientation(g), root[1])
        if not has_root:
            continue
        goals = [float(w) for w in lines["goals"][3:]]
        after = globals_of(body.parents, xforms(lines["ik"][3:]))
        before = globals_of(body.parents, local)
        for goal, (end, middle, top) in LIMBS.items():
            target, weight = goals[4 * goal:4 * goal + 3], goals[4 * goal + 3]
            reach = distance(body.position(before, top), body.position(before, middle)) + \
                distance(body.position(before, middle), body.position(before, end))
            if weight != 1.0 or distance(body.position(before, top), target) > 0.999 * reach:
                continue
            reached += 1
            close_vector(checks, f"{where} {BODY[end][0]} on its goal", body.position(after, end)[:3], target)
    checks.record(reached > len(by_step) or not has_root, f"{run}: too few goals within reach ({reached})")
    checks.record(bool(by_step), f"{run}: no steps")
    if run == "tall":
        checks.equal("tall lacks Neck and LeftShoulder", missing, [NECK, LEFT_SHOULDER])
        checks.record(has_root, "tall has no root above its hips")


def main():
    args = sarvel_oracle.arguments(__doc__.splitlines()[0])
    rows = sarvel_oracle.run_probe(args, "evaluate")
    checks = sarvel_oracle.Checks(1e-4)
    check_chain(args, rows, checks)
    for run in ("humanoid", "tall"):
        check_human(rows, run, checks)
    for run in ("chain", "humanoid", "tall"):
        evaluated = [r for r in rows if r[0] == "evaluated" and r[1] == run]
        checks.equal(f"{run} evaluated lines", len(evaluated), 1)
        for r in evaluated:
            checks.equal(f"{run} heap calls after bind", int(r[3]), 0)
        workers = {int(r[2]): r for r in rows if r[0] == "workers" and r[1] == run}
        checks.equal(f"{run} worker runs", sorted(workers), [1, 6])
        for count, r in workers.items():
            checks.equal(f"{run} on {count} workers: copies like copy 0", int(r[4]), int(r[3]))
            checks.equal(f"{run} on {count} workers: heap calls", int(r[5]), 0)
    return checks.finish("evaluate_reference")


if __name__ == "__main__":
    sys.exit(main())
