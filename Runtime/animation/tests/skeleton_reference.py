#!/usr/bin/env python3
"""Skeleton poses and node axes against this model of their definitions.

Poses, on the 20-node chain: the local pose made global, back to local
(into another pose and in place), and the chain forms (global, global
rotations only, local, local rotations only) over a changed pose, within
1e-5 of xform composition: t = a.t + rotate(a.q, a.s * b.t),
q = normalize(a.q b.q), s = a.s * b.s, and its inverse.

Axes, on the humanoid: for every node and every value of the source's
table, the rotation made from the values (types 1, 2, 3 and the single
tangent vector, with the rational half-angle tangent and the limit maps)
and the values read back from that rotation (with the Euler branches near
plus and minus pi/2). Where a tangent type's half angle passes 1.3 radians
(a value at or beyond a 180-degree limit) the tangent passes 3.6 and grows
without bound, so single-precision rounding of the runtime is magnified
past any fixed tolerance and the value read back is not unique; such rows
are counted as ill-conditioned and only checked to give a unit rotation
and finite values."""

import json
import math
import struct
import sys

import sarvel_oracle


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)


def qconj(q):
    return (-q[0], -q[1], -q[2], q[3])


def normalize(q):
    n = math.sqrt(sum(v * v for v in q))
    return tuple(v / n for v in q)


def rotate(q, v):
    x, y, z, _ = qmul(qmul(q, (v[0], v[1], v[2], 0.0)), qconj(q))
    return (x, y, z, v[3])


def mul(a, b):
    t = rotate(a[1], tuple(a[2][i] * b[0][i] for i in range(4)))
    return (tuple(a[0][i] + t[i] for i in range(4)), normalize(qmul(a[1], b[1])), tuple(a[2][i] * b[2][i] for i in range(4)))


def inv_mul(a, b):
    d = rotate(qconj(a[1]), tuple(b[0][i] - a[0][i] for i in range(4)))
    return (tuple(d[i] / a[2][i] for i in range(4)), normalize(qmul(qconj(a[1]), b[1])),
            tuple(b[2][i] / a[2][i] for i in range(4)))


def xf(node):
    q = node["q"]
    return (tuple(node["t"]) + (0.0,), tuple(q), tuple(node["s"]) + (1.0,))


def perturb(pose):
    out = []
    for i, x in enumerate(pose):
        a = f32(0.05 * (i + 1))
        offset = ((a, -a, f32(0.5 * a), 0.0), normalize((a, 0.3, -a, 1.0)), (f32(1 + a), 1.0, f32(1 - 0.5 * a), 1.0))
        out.append(mul(x, offset))
    return out


def check_pose(checks, rows, kind, pair, expected):
    got = [r for r in rows if r[0] == kind and int(r[1]) == pair]
    checks.equal(f"{kind} {pair} node count", len(got), len(expected))
    for row in got:
        node = int(row[2])
        values = [float(v) for v in row[3:]]
        flat = [v for part in expected[node] for v in part]
        for i, (g, e) in enumerate(zip(values, flat)):
            checks.close(f"{kind} {pair} node {node} lane {i}", g, e)


def check_skeletons(args, checks):
    source = json.load(open(sarvel_oracle.sources_path(args, "skeleton-chain.json")))
    nodes = source["nodes"]
    parents = [n["parent"] for n in nodes]
    local = [xf(n) for n in nodes]
    rows = sarvel_oracle.run_probe(args, "skeleton")
    glob = []
    for i, x in enumerate(local):
        glob.append(x if parents[i] == -1 else mul(glob[parents[i]], x))
    check_pose(checks, rows, "global", -1, glob)
    back = [glob[0]] + [inv_mul(glob[parents[i]], glob[i]) for i in range(1, len(glob))]
    check_pose(checks, rows, "local", -1, back)
    check_pose(checks, rows, "inplace", -1, back)
    for pair, (index, stop) in enumerate(source["chains"]):
        changed = perturb(local)
        out = list(glob)
        qout = list(glob)

        def global_chain(n):
            p = parents[n]
            if p == -1:
                out[n] = changed[n]
                qout[n] = (qout[n][0], changed[n][1], qout[n][2])
                return
            if n != stop:
                global_chain(p)
            out[n] = mul(out[p], changed[n])
            qout[n] = (qout[n][0], normalize(qmul(qout[p][1], changed[n][1])), qout[n][2])

        global_chain(index)
        check_pose(checks, rows, "gchain", pair, out)
        check_pose(checks, rows, "gqchain", pair, qout)
        changed = perturb(glob)
        out = list(local)
        qout = list(local)
        n = index
        while True:
            p = parents[n]
            if p == -1:
                out[n] = changed[n]
                qout[n] = (qout[n][0], changed[n][1], qout[n][2])
                break
            out[n] = inv_mul(changed[p], changed[n])
            qout[n] = (qout[n][0], normalize(qmul(qconj(changed[p][1]), changed[n][1])), qout[n][2])
            if n == stop:
                break
            n = p
        check_pose(checks, rows, "lchain", pair, out)
        check_pose(checks, rows, "lqchain", pair, qout)


DEG = 0.0174532924


def half_tan(h):
    h2 = h * h
    return h * (1 + f32(-0.09578230232) * h2) / (1 + f32(-0.42911618948) * h2 + f32(0.00970993657) * h2 * h2)


def unproject(v, lo, hi):
    if v < 0:
        return -lo * v if lo < 0 else (v if lo > 0 else 0.0)
    return hi * v if hi > 0 else (v if hi < 0 else 0.0)


def project(a, lo, hi):
    if a < 0:
        return a / -lo if lo < 0 else (a if lo > 0 else 0.0)
    return a / hi if hi > 0 else (a if hi < 0 else 0.0)


def sign(v):
    return -1.0 if math.copysign(1.0, v) < 0 else 1.0


def from_axes(axes, values):
    lo = [f32(f32(v) * f32(DEG)) for v in axes["min"]]
    hi = [f32(f32(v) * f32(DEG)) for v in axes["max"]]
    kind = axes["type"]
    if kind == 3:
        s = [math.sin(v / 2) for v in values]
        c = [math.cos(v / 2) for v in values]
        qa = qmul(qmul((0, 0, s[2], c[2]), (0, s[1], 0, c[1])), (s[0], 0, 0, c[0]))
    else:
        t = []
        for i in range(3):
            h = unproject(values[i], lo[i], hi[i]) / 2
            h = min(max(h, f32(-1.5707954)), f32(1.5707973))
            t.append(sign(axes["sgn"][i]) * half_tan(h))
        tx, ty, tz = t
        if kind == 1:
            qa = (tx, ty + tx * tz, tz - tx * ty, 1.0)
        elif kind == 2:
            qa = (tx, ty - tx * tz, tz + tx * ty, 1.0)
        else:
            qa = (tx, ty, tz, 1.0)
        qa = normalize(qa)
    return normalize(qmul(qmul(tuple(axes["preQ"]), qa), qconj(tuple(axes["postQ"]))))


def to_axes(axes, q):
    lo = [f32(f32(v) * f32(DEG)) for v in axes["min"]]
    hi = [f32(f32(v) * f32(DEG)) for v in axes["max"]]
    Q = normalize(qmul(qmul(qconj(tuple(axes["preQ"])), q), tuple(axes["postQ"])))
    qx, qy, qz, qw = Q
    if axes["type"] == 3:
        s = qx * qz - qy * qw
        if s >= f32(0.49999899):
            angle = (math.atan2(qx * qw - qy * qz, -(qx * qz + qy * qw)), -math.pi / 2, 0.0)
        elif s <= -f32(0.49999899):
            angle = (math.atan2(qx * qy - qz * qw, qy * qy + qw * qw - 0.5), math.pi / 2, 0.0)
        else:
            angle = (math.atan2(qx * qw + qy * qz, qz * qz + qw * qw - 0.5), -math.asin(2 * s),
                     math.atan2(qx * qy + qz * qw, qx * qx + qw * qw - 0.5))
    else:
        w = qw if qw != 0 else f32(9.9999999748e-7)
        a, b, c = qx / w, qy / w, qz / w
        t = [a, b, c]
        if axes["type"] == 1:
            t = [a, (b - a * c) / (1 + a * a), (c + a * b) / (1 + a * a)]
        elif axes["type"] == 2:
            t = [a, (b + a * c) / (1 + a * a), (c - a * b) / (1 + a * a)]
        angle = tuple(2 * math.atan(sign(axes["sgn"][i]) * t[i]) for i in range(3))
    return [project(angle[i], lo[i], hi[i]) for i in range(3)]


def quaternion_close(checks, what, got, expected):
    # q and -q are the same rotation; the runtime keeps the product's sign.
    for i, (g, e) in enumerate(zip(got, expected)):
        checks.close(f"{what} lane {i}", g, e)


def well_conditioned(axes, values):
    if axes["type"] == 3:
        return True
    for i in range(3):
        lo = f32(f32(axes["min"][i]) * f32(DEG))
        hi = f32(f32(axes["max"][i]) * f32(DEG))
        if abs(unproject(values[i], lo, hi) / 2) > 1.3:
            return False
    return True


def check_axes(args, checks):
    source = json.load(open(sarvel_oracle.sources_path(args, "skeleton-humanoid.json")))
    rows = sarvel_oracle.run_probe(args, "axes")
    checks.equal("axes rows", len(rows), len(source["nodes"]) * len(source["axisValues"]))
    types = set()
    ill = 0
    for row in rows:
        node = int(row[1])
        axes = source["nodes"][node]["axes"]
        values = [float(v) for v in row[3:6]]
        q = [float(v) for v in row[6:10]]
        back = [float(v) for v in row[10:13]]
        where = f"node {node} type {axes['type']} values {values}"
        checks.equal(f"{where} type", int(row[2]), axes["type"])
        if not well_conditioned(axes, values):
            ill += 1
            checks.close(f"{where} unit rotation", math.sqrt(sum(v * v for v in q)), 1.0)
            checks.equal(f"{where} finite values", all(math.isfinite(v) for v in back), True)
            continue
        quaternion_close(checks, f"{where} rotation", q, from_axes(axes, values))
        for i, (g, e) in enumerate(zip(back, to_axes(axes, q))):
            checks.close(f"{where} value {i} back", g, e)
        types.add(axes["type"])
    checks.equal("axes types covered", sorted(types), [0, 1, 2, 3])
    print(f"skeleton_reference: {ill} of {len(rows)} axes rows ill-conditioned")


def main():
    args = sarvel_oracle.arguments(__doc__.splitlines()[0])
    checks = sarvel_oracle.Checks(1e-5)
    check_skeletons(args, checks)
    check_axes(args, checks)
    return checks.finish("skeleton_reference")


if __name__ == "__main__":
    sys.exit(main())
