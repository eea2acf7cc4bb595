#!/usr/bin/env python3
"""Twist sharing on the humanoid against this model of it.

For bone b with axes pre- and post-rotations P and Q and local rotation
L(b): r = conj(P) L(b) Q, twist(r) = normalize(r.x, 0, 0, r.w),
swing(r) = r conj(twist(r)), angle 2 atan2(twist.x, twist.w); the bone
becomes P swing (about x by share * angle) conj(Q) and the child's rotation
relative to b's parent stays. The full pass runs the eight shares of the
human's settings (all 0.5 here), each lower bone before its upper bone.
Every local rotation within 1e-5 of the model; besides, a share of 1
changes nothing, the bone's new twist is the share of its old one, and the
child's rotation relative to the bone's parent is kept.

Moving an end's twist: delta, the twist of conj(Qm) (E Qe conj(Pe)) Qm, is
added to the middle bone (L(m) Qm (about x by delta) conj(Qm)) and the end
keeps its rotation relative to the middle bone's parent. Setting a goal's
end rotation: L(end) = conj(G(parent).q) q, then the move into the middle
bone. Look-at: the shortest arc about the pivot from the point at the
target's distance against the turned look axis onto the target, weighted
towards the identity, and the identity where the arc is undefined."""

import json
import math
import os
import sys

import sarvel_oracle
from skeleton_reference import normalize, qconj, qmul

LEFT_UPPER_LEG, RIGHT_UPPER_LEG, LEFT_LOWER_LEG, RIGHT_LOWER_LEG, LEFT_FOOT, RIGHT_FOOT = 1, 2, 3, 4, 5, 6
LEFT_UPPER_ARM, RIGHT_UPPER_ARM, LEFT_LOWER_ARM, RIGHT_LOWER_ARM, LEFT_HAND, RIGHT_HAND = 13, 14, 15, 16, 17, 18

PASS = [(LEFT_LOWER_ARM, LEFT_HAND), (LEFT_UPPER_ARM, LEFT_LOWER_ARM), (RIGHT_LOWER_ARM, RIGHT_HAND),
        (RIGHT_UPPER_ARM, RIGHT_LOWER_ARM), (LEFT_LOWER_LEG, LEFT_FOOT), (LEFT_UPPER_LEG, LEFT_LOWER_LEG),
        (RIGHT_LOWER_LEG, RIGHT_FOOT), (RIGHT_UPPER_LEG, RIGHT_LOWER_LEG)]
# The probe's single shares, after the full pass of case 0.
SINGLE = [(LEFT_LOWER_ARM, LEFT_HAND, 1.0), (LEFT_LOWER_ARM, LEFT_HAND, 0.0), (LEFT_LOWER_ARM, LEFT_HAND, 0.35),
          (RIGHT_UPPER_LEG, RIGHT_LOWER_LEG, 0.2), (LEFT_UPPER_ARM, LEFT_LOWER_ARM, 0.7)]


def twist_angle(axes, q):
    r = normalize(qmul(qmul(qconj(axes["preQ"]), q), axes["postQ"]))
    t = normalize((r[0], 0.0, 0.0, r[3]))
    return r, t, 2.0 * math.atan2(t[0], t[3])


def relative(parents, local, node, stop):
    if node == stop:
        return local[node]
    return normalize(qmul(relative(parents, local, parents[node], stop), local[node]))


def share(nodes, parents, local, b, c, f):
    axes = nodes[b]["axes"]
    before = relative(parents, local, c, b)
    r, t, angle = twist_angle(axes, local[b])
    swing = qmul(r, qconj(t))
    about_x = (math.sin(0.5 * f * angle), 0.0, 0.0, math.cos(0.5 * f * angle))
    local[b] = normalize(qmul(qmul(qmul(axes["preQ"], swing), about_x), qconj(axes["postQ"])))
    after = relative(parents, local, parents[c], b)
    local[c] = normalize(qmul(qconj(after), before))


# {end, top, middle} of goals 0-3: the feet, then the hands.
GOALS = [(LEFT_FOOT, LEFT_UPPER_LEG, LEFT_LOWER_LEG), (RIGHT_FOOT, RIGHT_UPPER_LEG, RIGHT_LOWER_LEG),
         (LEFT_HAND, LEFT_UPPER_ARM, LEFT_LOWER_ARM), (RIGHT_HAND, RIGHT_UPPER_ARM, RIGHT_LOWER_ARM)]
MOVES = [(LEFT_LOWER_ARM, LEFT_HAND), (RIGHT_LOWER_LEG, RIGHT_FOOT)]


def twist_of(q):
    t = normalize((q[0], 0.0, 0.0, q[3]))
    return 2.0 * math.atan2(t[0], t[3])


def move_end_twist(nodes, parents, local, m, e):
    qm, pe, qe = nodes[m]["axes"]["postQ"], nodes[e]["axes"]["preQ"], nodes[e]["axes"]["postQ"]
    before = relative(parents, local, e, m)
    rel = normalize(qmul(qconj(local[m]), before))
    delta = twist_of(normalize(qmul(qmul(qconj(qm), qmul(qmul(rel, qe), qconj(pe))), qm)))
    about_x = (math.sin(0.5 * delta), 0.0, 0.0, math.cos(0.5 * delta))
    local[m] = normalize(qmul(qmul(qmul(local[m], qm), about_x), qconj(qm)))
    local[e] = normalize(qmul(qconj(relative(parents, local, parents[e], m)), before))


def global_rotation(parents, local, node):
    return local[node] if parents[node] < 0 else normalize(qmul(global_rotation(parents, local, parents[node]), local[node]))


def look_at(pivot, eye, axes_rotation, axis, target, weight):
    from skeleton_reference import rotate
    d = math.sqrt(sum((target[i] - eye[i]) ** 2 for i in range(3)))
    turned = rotate(axes_rotation, tuple(d * a for a in axis))
    s = [eye[i] - turned[i] - pivot[i] for i in range(3)]
    u = [target[i] - pivot[i] for i in range(3)]
    product = sum(x * x for x in s) * sum(x * x for x in u)
    q = (s[1] * u[2] - s[2] * u[1], s[2] * u[0] - s[0] * u[2], s[0] * u[1] - s[1] * u[0],
         math.sqrt(product) + sum(s[i] * u[i] for i in range(3)))
    squared = sum(x * x for x in q)
    if not squared > 1e-12 * product or not squared > 0.0:
        return (0.0, 0.0, 0.0, 1.0)
    q = normalize(q)
    return normalize((weight * q[0], weight * q[1], weight * q[2], q[3]))


def check_ends(nodes, parents, poses, lookats, checks):
    start = [poses[("in", 0)][n] for n in range(len(nodes))]
    for index, (m, e) in enumerate(MOVES):
        local = list(start)
        move_end_twist(nodes, parents, local, m, e)
        got = poses[("move", index)]
        for n in range(len(nodes)):
            quaternion_close(checks, f"move {index} node {n}", got[n], local[n])
        quaternion_close(checks, f"move {index} end relative to the middle's parent",
                         relative(parents, got, e, m), relative(parents, start, e, m))
    rotation = normalize((0.2, 0.5, -0.3, 1.0))
    for goal, (end, _, middle) in enumerate(GOALS):
        local = list(start)
        local[end] = normalize(qmul(qconj(global_rotation(parents, start, parents[end])), rotation))
        move_end_twist(nodes, parents, local, middle, end)
        got = poses[("setend", goal)]
        for n in range(len(nodes)):
            quaternion_close(checks, f"setend {goal} node {n}", got[n], local[n])
        quaternion_close(checks, f"setend {goal} end's global rotation", global_rotation(parents, got, end), rotation)
    checks.equal("lookat rows", len(lookats), 6)
    for row in lookats:
        v = row[2:]
        expected = look_at(v[0:4], v[4:8], v[8:12], v[12:16], v[16:20], v[20])
        quaternion_close(checks, f"lookat {row[1]}", v[21:25], expected)
        if v[20] == 0.0:
            quaternion_close(checks, f"lookat {row[1]} weight 0", v[21:25], (0.0, 0.0, 0.0, 1.0))


def quaternion_close(checks, what, got, expected, tolerance=1e-5):
    sign = 1.0 if sum(got[i] * expected[i] for i in range(4)) >= 0.0 else -1.0
    for i in range(4):
        checks.close(f"{what}[{i}]", got[i], sign * expected[i], tolerance)


def main():
    args = sarvel_oracle.arguments(__doc__.splitlines()[0])
    with open(os.path.join(args.sources, "skeleton-humanoid.json"), encoding="utf-8") as f:
        nodes = json.load(f)["nodes"]
    parents = [n["parent"] for n in nodes]
    poses = {}
    lookats = []
    for row in sarvel_oracle.run_probe(args, "twist"):
        if row[0] == "lookat":
            lookats.append(row[:2] + [float(x) for x in row[2:]])
            continue
        poses.setdefault((row[0], int(row[1])), {})[int(row[2])] = tuple(float(x) for x in row[3:7])
    checks = sarvel_oracle.Checks(1e-5)
    checks.equal("cases", len(poses), 2 * (1 + len(SINGLE)) + len(MOVES) + len(GOALS))
    check_ends(nodes, parents, poses, lookats, checks)
    for case in range(1 + len(SINGLE)):
        given = poses[("in", case)]
        got = poses[("out", case)]
        local = [given[n] for n in range(len(nodes))]
        steps = [(b, c, 0.5) for b, c in PASS] if case == 0 else [SINGLE[case - 1]]
        for b, c, f in steps:
            share(nodes, parents, local, b, c, f)
        for n in range(len(nodes)):
            quaternion_close(checks, f"case {case} node {nodes[n]['name']}", got[n], local[n])
        if case == 0:
            continue
        b, c, f = SINGLE[case - 1]
        axes = nodes[b]["axes"]
        old = twist_angle(axes, given[b])[2]
        checks.close(f"case {case} twist kept", twist_angle(axes, got[b])[2], f * old)
        quaternion_close(checks, f"case {case} child relative to the parent",
                         relative(parents, got, c, b), relative(parents, given, c, b))
        if f == 1.0:
            for n in range(len(nodes)):
                quaternion_close(checks, f"case {case} unchanged {n}", got[n], given[n])
    return checks.finish("twist_reference")


if __name__ == "__main__":
    sys.exit(main())
