#!/usr/bin/env python3
"""Limb stretch and the two-bone solve against this model of them, in double
precision, on the four-node chains of the source (root, top, mid, end).

Per case: the local rotations of top and mid and the global end position
within 1e-4 of the model. Then what the solve is for: with weight 1 a goal
within reach is reached; a goal beyond reach leaves the limb straight along
the goal direction at its (stretched) length; weight 0 gives back the
incoming rotations. Stretch rows: the factor of a two-metre limb within
1e-5 of the ramp 1 + s f^2, f = clamp((r - (1 - s)) / 2s, 0, 1), and of the
source's table; a stretch of 0 or less changes nothing."""

import json
import math
import os
import sys

import sarvel_oracle
from skeleton_reference import inv_mul, mul, normalize, qmul, rotate


def sub(a, b):
    return tuple(a[i] - b[i] for i in range(3)) + (0.0,)


def dot(a, b):
    return sum(a[i] * b[i] for i in range(3))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0], 0.0)


def length(a):
    return math.sqrt(dot(a, a))


def xf(node):
    return (tuple(node["t"]) + (0.0,), tuple(node["q"]), (1.0, 1.0, 1.0, 1.0))


def globals_of(local):
    out = [local[0]]
    for i in range(1, len(local)):
        out.append(mul(out[i - 1], local[i]))
    return out


def stretch_factor(a, b, c, goal, s):
    if not s > 0.0:
        return 1.0
    r = length(sub(goal, a)) / (length(sub(b, a)) + length(sub(c, b)))
    if not r > 1.0 - s:
        return 1.0
    f = min(max((r - (1.0 - s)) / (2.0 * s), 0.0), 1.0)
    return 1.0 + s * f * f


def hemisphere(q, reference):
    return tuple(-v for v in q) if sum(q[i] * reference[i] for i in range(4)) < 0.0 else q


def blend(a, b, w):
    return normalize(tuple(a[i] * (1.0 - w) + b[i] * w for i in range(4)))


def two_bone(local, goal, weight):
    top, mid, end = 1, 2, 3
    q_top, q_mid = local[top][1], local[mid][1]
    q = q_mid
    w = q[3] if q[3] != 0.0 else 1e-6
    local[mid] = (local[mid][0], normalize((q[0] / w, 0.0, 0.9 * q[2] / w, 1.0)), local[mid][2])
    g = globals_of(local)
    a_, b_, c_ = g[top][0], g[mid][0], g[end][0]
    a, b, c, d = length(sub(a_, b_)), length(sub(c_, b_)), length(sub(a_, c_)), length(sub(a_, goal))
    k = 1.0 / (a * b)
    current = math.acos(min(max((a * a + b * b - c * c) * k / 2.0, -1.0), 1.0))
    wanted = math.acos(min(max((a * a + b * b - d * d) * k / 2.0, -1.0), 1.0))
    n = cross(sub(c_, b_), sub(a_, b_))
    if dot(n, n) > 1e-12 * dot(sub(c_, b_), sub(c_, b_)) * dot(sub(a_, b_), sub(a_, b_)):
        n = tuple(v / length(n) for v in n)
    else:
        n = rotate(g[mid][1], (0.0, 0.0, 1.0, 0.0))
    h = (current - wanted) / 2.0
    gq = normalize(qmul((n[0] * math.sin(h), n[1] * math.sin(h), n[2] * math.sin(h), math.cos(h)), g[mid][1]))
    solved = inv_mul(g[top], (g[mid][0], gq, g[mid][2]))[1]
    local[mid] = (local[mid][0], blend(q_mid, hemisphere(solved, q_mid), weight), local[mid][2])
    g = globals_of(local)
    u, v = sub(g[end][0], g[top][0]), sub(goal, g[top][0])
    product = dot(u, u) * dot(v, v)
    arc = cross(u, v)[:3] + (math.sqrt(product) + dot(u, v),)
    arc_squared = sum(x * x for x in arc)
    top_q = g[top][1]
    if arc_squared > 1e-12 * product and arc_squared > 0.0:
        top_q = normalize(qmul(normalize(arc), g[top][1]))
    solved_top = inv_mul(g[0], (g[top][0], top_q, g[top][2]))[1]
    p = (1.0 - weight) ** 4
    local[top] = (local[top][0], blend(solved_top, hemisphere(q_top, solved_top), p), local[top][2])
    return local


def quaternion_close(checks, what, got, expected, tolerance):
    sign = 1.0 if sum(got[i] * expected[i] for i in range(4)) >= 0.0 else -1.0
    for i in range(4):
        checks.close(f"{what}[{i}]", got[i], sign * expected[i], tolerance)


def check_limbs(source, rows, checks):
    limb_rows = {}
    for row in rows:
        if row[0] == "limb":
            values = [float(x) for x in row[3:]]
            limb_rows[(int(row[1]), int(row[2]))] = values
    for index, case in enumerate(source["cases"]):
        name = case["name"]
        goal = tuple(case["goal"]) + (0.0,)
        local = [xf(case[key]) for key in ("root", "top", "mid", "end")]
        incoming = [x[1] for x in local]
        g = globals_of(local)
        k = stretch_factor(g[1][0], g[2][0], g[3][0], goal, case["stretch"])
        for node in (2, 3):
            local[node] = (tuple(v * k for v in local[node][0]), local[node][1], local[node][2])
        rest = length(sub(globals_of(local)[2][0], g[1][0])) + length(sub(globals_of(local)[3][0], globals_of(local)[2][0]))
        two_bone(local, goal, case["weight"])
        g = globals_of(local)
        got = [limb_rows[(index, node)] for node in range(4)]
        got_q = [tuple(got[n][4:8]) for n in range(4)]
        got_end = tuple(got[3][12:15])
        folded = length(sub(g[3][0], g[1][0])) < 1e-3
        if not folded:
            quaternion_close(checks, f"{name} top rotation", got_q[1], local[1][1], 1e-4)
        quaternion_close(checks, f"{name} mid rotation", got_q[2], local[2][1], 1e-4)
        for i in range(3):
            checks.close(f"{name} end[{i}]", got_end[i], g[3][0][i], 1e-4)
            checks.close(f"{name} mid t[{i}]", got[2][i], local[2][0][i], 1e-5)
        reach = length(sub(goal, g[1][0]))
        upper, lower = length(sub(g[2][0], g[1][0])), length(sub(g[3][0], g[2][0]))
        if case["weight"] == 1.0 and abs(upper - lower) <= reach <= upper + lower:
            for i in range(3):
                checks.close(f"{name} reaches the goal[{i}]", got_end[i], goal[i], 1e-4)
        if case["weight"] == 1.0 and reach > rest:
            to_end, to_goal = sub(got_end, g[1][0]), sub(goal, g[1][0])
            checks.close(f"{name} straight along the goal", length(cross(to_end, to_goal)) / length(to_goal), 0.0, 1e-4)
            checks.close(f"{name} at its stretched length", length(to_end), rest, 1e-4)
        if case["weight"] == 0.0:
            for node in (1, 2):
                quaternion_close(checks, f"{name} incoming rotation {node}", got_q[node], incoming[node], 1e-5)


def check_stretch(source, rows, checks):
    got = [row for row in rows if row[0] == "stretch"]
    checks.equal("stretch rows", len(got), len(source["stretch"]))
    for row, case in zip(got, source["stretch"]):
        goal = (case["distance"], 0.0, 0.0, 0.0)
        k = stretch_factor((0.0, 0.0, 0.0, 0.0), (1.0, 0.0, 0.0, 0.0), (2.0, 0.0, 0.0, 0.0), goal, case["stretch"])
        what = f"stretch {case['stretch']} at {case['distance']}"
        checks.close(f"{what} mid", float(row[2]), k, 1e-5)
        checks.close(f"{what} end", float(row[3]), k, 1e-5)
        checks.close(f"{what} table", float(row[2]), case["factor"], 1e-5)


def main():
    args = sarvel_oracle.arguments(__doc__.splitlines()[0])
    with open(os.path.join(args.sources, "limbs.json"), encoding="utf-8") as f:
        source = json.load(f)
    rows = sarvel_oracle.run_probe(args, "limbs")
    checks = sarvel_oracle.Checks(1e-5)
    check_limbs(source, rows, checks)
    check_stretch(source, rows, checks)
    return checks.finish("limb_reference")


if __name__ == "__main__":
    sys.exit(main())
