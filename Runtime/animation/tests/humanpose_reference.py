#!/usr/bin/env python3
"""Human pose algebra against this model of it: add, subtract, weight,
mirror, the weighted blend, the masked override and additive blends.

Root and goals combine as transforms (x^w: w t, the rotation's vector part
scaled by w and renormalised, sign(s) |s|^w), muscles and finger muscles as
numbers. Every field within 1e-5; besides, mirroring twice gives the pose
back, adding a - b onto b gives a (unit scales), an override with weight 0
changes nothing and with weight 1 and no root bit copies all but the root."""

import math
import sys

import sarvel_oracle
from skeleton_reference import mul, normalize, qconj, qmul, rotate

MIRROR = [1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1]
PARTIAL = {0, 53, 55, 57} | set(range(1, 21))
FULL = set(range(59))
NO_ROOT = FULL - {0}


def parse(values):
    parts = [(tuple(values[12 * p:12 * p + 4]), tuple(values[12 * p + 4:12 * p + 8]), tuple(values[12 * p + 8:12 * p + 12]))
             for p in range(5)]
    return {"x": parts, "m": list(values[60:112]), "l": list(values[112:132]), "r": list(values[132:152])}


def copy(p):
    return {"x": list(p["x"]), "m": list(p["m"]), "l": list(p["l"]), "r": list(p["r"])}


def values(out, a, b, f):
    for key in "mlr":
        out[key] = [f(x, y) for x, y in zip(a[key], b[key])]


def spow(s, w):
    return tuple(math.copysign(abs(v) ** w, v) for v in s)


def xweight(x, w):
    return (tuple(w * v for v in x[0]), normalize((w * x[1][0], w * x[1][1], w * x[1][2], x[1][3])), spow(x[2], w))


def add(a, b):
    out = copy(a)
    out["x"] = [mul(a["x"][p], b["x"][p]) for p in range(5)]
    values(out, a, b, lambda x, y: x + y)
    return out


def sub(a, b):
    out = copy(a)
    for p in range(5):
        x, y = a["x"][p], b["x"][p]
        t = rotate(qconj(y[1]), tuple(x[0][i] - y[0][i] for i in range(4)))
        out["x"][p] = (t[:3] + (x[0][3] - y[0][3],), normalize(qmul(qconj(y[1]), x[1])), (1.0, 1.0, 1.0, 1.0))
    values(out, a, b, lambda x, y: x - y)
    return out


def weight(a, w):
    out = copy(a)
    out["x"] = [xweight(x, w) for x in a["x"]]
    values(out, a, a, lambda x, _: w * x)
    return out


def mirror(a):
    out = copy(a)
    m = out["m"]
    for i in range(18):
        m[i] *= MIRROR[i]
    for i in range(8):
        m[18 + i], m[26 + i] = m[26 + i], m[18 + i]
    for i in range(9):
        m[34 + i], m[43 + i] = m[43 + i], m[34 + i]
    x = out["x"]
    x[1], x[2], x[3], x[4] = x[2], x[1], x[4], x[3]

    def flip(t):
        return ((-t[0][0],) + t[0][1:], (t[1][0], -t[1][1], -t[1][2], t[1][3]), t[2])
    for g in range(4):
        t = flip(x[1 + g])
        frame = (0.0, 1.0, 0.0, 0.0) if g < 2 else (0.0, 0.0, 1.0, 0.0)
        x[1 + g] = (t[0], normalize(qmul(t[1], frame)), t[2])
    x[0] = flip(x[0])
    out["l"], out["r"] = out["r"], out["l"]
    return out


def blend(poses, weights):
    out = {"x": [((0.0,) * 4, (0.0,) * 4, (1.0,) * 4)] * 5, "m": [0.0] * 52, "l": [0.0] * 20, "r": [0.0] * 20}
    for p, w in zip(poses, weights):
        for part in range(5):
            t, q, s = out["x"][part]
            y = p["x"][part]
            yq = y[1] if sum(q[i] * y[1][i] for i in range(4)) >= 0.0 else tuple(-v for v in y[1])
            out["x"][part] = (tuple(t[i] + w * y[0][i] for i in range(4)), tuple(q[i] + w * yq[i] for i in range(4)),
                              tuple(s[i] * spow(y[2], w)[i] for i in range(4)))
        values(out, out, p, lambda x, y: x + w * y)
    rest = max(0.0, 1.0 - sum(weights))
    out["x"] = [(t, normalize(q[:3] + (q[3] + rest,)), s) for t, q, s in out["x"]]
    return out


def masked_values(out, src, mask, f):
    for i in range(52):
        if i + 1 in mask:
            out["m"][i] = f(out["m"][i], src["m"][i])
    for key, bit in (("l", 57), ("r", 58)):
        if bit in mask:
            out[key] = [f(x, y) for x, y in zip(out[key], src[key])]


def override(a, b, w, mask):
    out = copy(a)
    if w <= 0.0:
        return out
    masked_values(out, b, mask, lambda x, y: y if w >= 1.0 else (1.0 - w) * x + w * y)
    for part in range(5):
        if (0 if part == 0 else 52 + part) not in mask:
            continue
        x, y = out["x"][part], b["x"][part]
        if w >= 1.0:
            out["x"][part] = y
            continue
        yq = y[1] if sum(x[1][i] * y[1][i] for i in range(4)) >= 0.0 else tuple(-v for v in y[1])
        sign = x[2] if w <= 0.5 else y[2]
        out["x"][part] = (tuple(x[0][i] + w * (y[0][i] - x[0][i]) for i in range(4)),
                          normalize(tuple(x[1][i] + w * (yq[i] - x[1][i]) for i in range(4))),
                          tuple(math.copysign(abs(x[2][i]) ** (1.0 - w) * abs(y[2][i]) ** w, sign[i]) for i in range(4)))
    return out


def additive(a, b, w, mask):
    out = copy(a)
    if w <= 0.0:
        return out
    masked_values(out, b, mask, lambda x, y: x + w * y)
    for part in range(5):
        if (0 if part == 0 else 52 + part) in mask:
            out["x"][part] = mul(out["x"][part], xweight(b["x"][part], w))
    return out


def fields(p):
    flat = []
    for t, q, s in p["x"]:
        flat += list(t) + list(q) + list(s)
    return flat + p["m"] + p["l"] + p["r"]


def compare(checks, what, got, expected, tolerance=1e-5):
    g, e = fields(got), fields(expected)
    checks.equal(f"{what} field count", len(g), len(e))
    for i, (x, y) in enumerate(zip(g, e)):
        checks.close(f"{what} field {i}", x, y, tolerance)


def main():
    args = sarvel_oracle.arguments(__doc__.splitlines()[0])
    given, ops = {}, []
    for row in sarvel_oracle.run_probe(args, "poses"):
        pose = parse([float(x) for x in row[2:]])
        if row[0] == "in":
            given[row[1]] = pose
        else:
            ops.append(pose)
    a, b, c, u, v = given["A"], given["B"], given["C"], given["U"], given["V"]
    flipped = copy(a)
    flipped["x"][0] = (a["x"][0][0], tuple(-v for v in a["x"][0][1]), a["x"][0][2])
    expected = [add(a, b), sub(a, b), weight(a, 0.35), weight(a, 0.0), mirror(a), mirror(mirror(a)),
                blend([a, b, c], [0.5, 0.3, 0.1]), blend([a], [0.5]), blend([a, flipped], [0.5, 0.5]),
                override(a, b, 0.4, PARTIAL), override(a, c, 0.7, FULL), override(a, b, 1.0, NO_ROOT),
                additive(a, b, 0.6, PARTIAL), additive(v, sub(u, v), 1.0, FULL), override(a, b, 0.0, FULL)]
    checks = sarvel_oracle.Checks(1e-5)
    checks.equal("operations", len(ops), len(expected))
    names = ["add", "sub", "weight 0.35", "weight 0", "mirror", "mirror twice", "blend 3", "blend 1 at 0.5",
             "blend q and -q", "override partial", "override full", "override no root", "additive partial",
             "sub then add", "override 0"]
    for name, got, want in zip(names, ops, expected):
        compare(checks, name, got, want)
    compare(checks, "mirror twice is the pose", ops[5], a)
    compare(checks, "v + (u - v) is u", ops[13], u, 1e-4)
    compare(checks, "override 0 is the pose", ops[14], a, 0.0)
    root_q = ops[8]["x"][0][1]
    checks.close("q and -q blend to a unit rotation", sum(v * v for v in root_q), 1.0)
    return checks.finish("humanpose_reference")


if __name__ == "__main__":
    sys.exit(main())
