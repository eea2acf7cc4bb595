#!/usr/bin/env python3
"""The human IK pass on the humanoid, checked by what it must achieve, with
global poses composed here from the probe's local poses.

Nothing weighted leaves the reference pose; with position weight 1 each
reachable foot and hand lands within 1e-4 of its goal; with rotation weight
1 the end bone's axes-frame rotation is the goal rotation; a goal out of
reach leaves the limb straight along the goal direction at its full
stretch (the human's default 0.05); a head weight of 1 turns the head's
look direction (-y of its axes frame, from between the eyes) onto the
target; position weights above 1 act as 1; a degenerate target gives a
finite pose."""

import json
import math
import os
import sys

import sarvel_oracle
from skeleton_reference import mul, qmul, rotate

GOALS = [(5, 1, 3), (6, 2, 4), (17, 13, 15), (18, 14, 16)]  # end, top, middle
HEAD, LEFT_EYE, RIGHT_EYE = 10, 21, 22


def globals_of(parents, local):
    out = []
    for n, parent in enumerate(parents):
        out.append(local[n] if parent < 0 else mul(out[parent], local[n]))
    return out


def sub(a, b):
    return [a[i] - b[i] for i in range(3)]


def norm(a):
    return math.sqrt(sum(x * x for x in a))


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def main():
    args = sarvel_oracle.arguments(__doc__.splitlines()[0])
    with open(os.path.join(args.sources, "skeleton-humanoid.json"), encoding="utf-8") as f:
        nodes = json.load(f)["nodes"]
    parents = [n["parent"] for n in nodes]
    reference = [(tuple(n["t"]) + (0.0,), tuple(n["q"]), tuple(n["s"]) + (1.0,)) for n in nodes]
    ref_global = globals_of(parents, reference)
    out, goals, looks = {}, {}, {}
    for row in sarvel_oracle.run_probe(args, "ik"):
        v = [float(x) for x in row[3 if row[0] != "look" else 2:]]
        if row[0] == "out":
            out.setdefault(int(row[1]), []).append((tuple(v[0:4]), tuple(v[4:8]), tuple(v[8:12])))
        elif row[0] == "goal":
            goals[(int(row[1]), int(row[2]))] = v
        else:
            looks[int(row[1])] = v
    checks = sarvel_oracle.Checks(1e-4)
    checks.equal("cases", sorted(out), list(range(7)))
    g = {case: globals_of(parents, pose) for case, pose in out.items()}

    for n in range(len(nodes)):
        for part in range(3):
            for i in range(4):
                checks.close(f"unweighted node {n}", out[0][n][part][i], reference[n][part][i], 1e-6)
    for goal, (end, top, middle) in enumerate(GOALS):
        target = goals[(1, goal)][0:3]
        length = norm(sub(ref_global[middle][0], ref_global[top][0])) + norm(sub(ref_global[end][0], ref_global[middle][0]))
        checks.record(norm(sub(target, ref_global[top][0])) < length, f"goal {goal} is meant to be reachable")
        for i in range(3):
            checks.close(f"goal {goal} reached[{i}]", g[1][end][0][i], target[i])
            checks.close(f"goal {goal} above 1 acts as 1[{i}]", g[5][end][0][i], g[1][end][0][i], 1e-6)
        wanted = goals[(2, goal)][3:7]
        axes_q = qmul(g[2][end][1], tuple(nodes[end]["axes"]["postQ"]))
        sign = 1.0 if sum(axes_q[i] * wanted[i] for i in range(4)) >= 0.0 else -1.0
        for i in range(4):
            checks.close(f"goal {goal} rotation[{i}]", sign * axes_q[i], wanted[i])
        far = goals[(3, goal)][0:3]
        to_end, to_goal = sub(g[3][end][0], ref_global[top][0]), sub(far, ref_global[top][0])
        checks.close(f"goal {goal} out of reach: along the goal", norm(cross(to_end, to_goal)) / norm(to_goal), 0.0)
        checks.close(f"goal {goal} out of reach: fully stretched", norm(to_end), 1.05 * length)

    head = g[4][HEAD]
    centre = [(reference[LEFT_EYE][0][i] + reference[RIGHT_EYE][0][i]) / 2.0 for i in range(3)] + [0.0]
    moved = rotate(head[1], tuple(head[2][i] * centre[i] for i in range(4)))
    origin = [head[0][i] + moved[i] for i in range(3)]
    target = looks[4][0:3]
    look = rotate(qmul(head[1], tuple(nodes[HEAD]["axes"]["postQ"])), (0.0, 1.0, 0.0, 0.0))
    d = norm(sub(target, origin))
    point = [origin[i] - d * look[i] for i in range(3)]
    a, b = sub(point, head[0]), sub(target, head[0])
    angle = math.atan2(norm(cross(a, b)), sum(a[i] * b[i] for i in range(3)))
    checks.close("head looks at the target (radians)", angle, 0.0, 2e-3)
    checks.record(all(math.isfinite(x) for n in out[6] for part in n for x in part), "degenerate target: finite pose")
    return checks.finish("ik_reference")


if __name__ == "__main__":
    sys.exit(main())
