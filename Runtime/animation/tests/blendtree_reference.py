#!/usr/bin/env python3
"""Blend tree weights and durations computed from the JSON positions and
thresholds, against the probe, over a 41 x 41 grid and the listed cases.

The four kinds (1D thresholds, simple directional, freeform directional,
freeform cartesian) and the walk of a tree are written here from their
definitions; the 2D pair data are built by the builder's rule again: every
other child is a neighbour; cartesian W_ij = p_j - p_i, a_ij = 1/|W_ij|^2;
directional a_ij = 2/(|p_i| + |p_j|), W_ij = (signed angle from p_i to p_j,
a_ij (|p_j| - |p_i|)), the angle 0 for a child at the origin."""

import json
import math
import sys

import sarvel_oracle

PI = 3.14159265


def weights_1d(thresholds, x):
    n = len(thresholds)
    x = max(x, thresholds[0])
    x = min(x, thresholds[-1])
    out = []
    for i, own in enumerate(thresholds):
        if own <= x:
            if i == n - 1:
                out.append(1.0)
                continue
            other = thresholds[i + 1]
            if other < x:
                out.append(0.0)
                continue
        else:
            if i == 0:
                out.append(1.0)
                continue
            other = thresholds[i - 1]
            if other > x:
                out.append(0.0)
                continue
        # Equal thresholds: that side has no tent.
        denominator = own - other
        out.append(0.0 if denominator == 0 else (x - other) / denominator)
    return out


def at_origin(p):
    return p[0] == 0 and p[1] == 0


def weights_simple(positions, x, y):
    n = len(positions)
    w = [0.0] * n
    if n == 1:
        return [1.0]
    if x == 0 and y == 0:
        for i, p in enumerate(positions):
            if at_origin(p):
                w[i] = 1.0
                return w
        return [1.0 / n] * n
    a = b = centre = -1
    best_a = best_b = -100000.0
    for i, p in enumerate(positions):
        if at_origin(p):
            if centre != -1:
                return [0.0] * n
            centre = i
            continue
        length = math.hypot(p[0], p[1])
        dx, dy = p[0] / length, p[1] / length
        dot = dx * x + dy * y
        cross = dx * y - dy * x
        if cross > 0:
            if dot > best_a:
                best_a, a = dot, i
        elif dot > best_b:
            best_b, b = dot, i
    wc = 1.0
    if a != -1 and b != -1:
        A, B = positions[a], positions[b]
        det = A[0] * B[1] - A[1] * B[0]
        wa = (x * B[1] - y * B[0]) / det
        wb = (A[0] * y - A[1] * x) / det
        wc = 1.0 - wa - wb
        if wc < 0:
            s = wa + wb
            wa, wb, wc = wa / s, wb / s, 0.0
        elif wc > 1:
            wa = wb = 0.0
            wc = 1.0
        w[a], w[b] = wa, wb
    if centre != -1:
        w[centre] = wc
    else:
        w = [v + wc / n for v in w]
    return w


def pair_data(positions, cartesian):
    n = len(positions)
    mags = [math.hypot(*p) for p in positions]
    W = {}
    a = {}
    for i in range(n):
        for j in range(n):
            if i == j:
                continue
            pi, pj = positions[i], positions[j]
            if cartesian:
                w = (pj[0] - pi[0], pj[1] - pi[1])
                sq = w[0] ** 2 + w[1] ** 2
                W[i, j], a[i, j] = w, (1.0 / sq if sq > 0 else 0.0)
            else:
                s = mags[i] + mags[j]
                f = 2.0 / s if s > 0 else 0.0
                angle = 0.0
                if mags[i] > 0 and mags[j] > 0:
                    angle = math.atan2(pi[0] * pj[1] - pi[1] * pj[0], pi[0] * pj[0] + pi[1] * pj[1])
                W[i, j], a[i, j] = (angle, f * (mags[j] - mags[i])), f
    neighbours = [[j for j in range(n) if j != i] for i in range(n)]
    return mags, W, a, neighbours


def normalise(w):
    s = sum(w)
    n = len(w)
    return [v / s for v in w] if s > 0 else [1.0 / n] * n


def weights_directional(positions, x, y):
    mags, W, a, neighbours = pair_data(positions, False)
    length = math.hypot(x, y)
    origin = x == 0 and y == 0
    V = []
    for p, m in zip(positions, mags):
        angle = 0.0
        if not origin and not at_origin(p):
            c = (p[0] * x + p[1] * y) / (math.hypot(*p) * length)
            angle = math.acos(max(-1.0, min(1.0, c)))
            if p[0] * y - p[1] * x < 0:
                angle = -angle
        V.append((angle, length - m))
    w = []
    for i in range(len(positions)):
        h = 1.0 - abs(V[i][0]) / PI
        for j in neighbours[i]:
            wx, wy = W[i, j]
            ai = V[i][0]
            if at_origin(positions[i]):
                wx = V[j][0]
            elif at_origin(positions[j]):
                wx = V[i][0]
            elif wx == 0 or origin:
                ai = wx
            band = 1.0 - (wx * ai + wy * (a[i, j] * V[i][1])) / (wx * wx + wy * wy)
            if band <= 0:
                h = 0.0
                break
            h = min(h, band)
        w.append(h)
    return normalise(w)


def weights_cartesian(positions, x, y):
    _, W, a, neighbours = pair_data(positions, True)
    w = []
    for i, p in enumerate(positions):
        vx, vy = x - p[0], y - p[1]
        h = 1.0
        for j in neighbours[i]:
            band = 1.0 - a[i, j] * (vx * W[i, j][0] + vy * W[i, j][1])
            if band < 0:
                h = 0.0
                break
            h = min(h, band)
        w.append(h)
    return normalise(w)


def evaluate_tree(tree, params, lengths):
    """(duration, leaf weights in leaf order) of a tree; params by name, a
    missing one reads 0; lengths of the clips in leaf order."""
    nodes = tree["nodes"]
    node_weight = [0.0] * len(nodes)
    node_weight[0] = 1.0
    leaf_weights = []
    duration = 0.0
    written = 0
    for n, node in enumerate(nodes):
        if "clip" in node:
            w = node_weight[n]
            leaf = len(leaf_weights)
            if w > 0:
                d = lengths[leaf] * node.get("duration", 1.0)
                duration += abs(d) * w
                written += 1
                leaf_weights.append(w)
            else:
                leaf_weights.append(0.0)
            continue
        x = params.get(node["x"], 0.0)
        y = params.get(node.get("y", ""), 0.0)
        kind = node["type"]
        if kind == 0:
            child = weights_1d(node["thresholds"], x)
        elif kind == 1:
            child = weights_simple(node["positions"], x, y)
        elif kind == 2:
            child = weights_directional(node["positions"], x, y)
        else:
            child = weights_cartesian(node["positions"], x, y)
        for c, w in zip(node["children"], child):
            node_weight[c] = w * node_weight[n]
    if written == 0:
        duration = 1.0
    return duration, leaf_weights


def tree_leaves(tree):
    return [node for node in tree["nodes"] if "clip" in node]


def main():
    args = sarvel_oracle.arguments(__doc__.splitlines()[0])
    source = json.load(open(sarvel_oracle.sources_path(args, "blendtrees.json")))
    trees = {tree["name"]: tree for tree in source["trees"]}
    rows = sarvel_oracle.run_probe(args, "blendtree")
    checks = sarvel_oracle.Checks(1e-5)
    seen = set()
    for row in rows:
        name = row[0]
        tree = trees[name]
        speed, x, y = (float(v) for v in row[1:4])
        got_duration = float(row[4])
        got = [float(v) for v in row[5:]]
        lengths = [source["clipLengths"][leaf["clip"]] for leaf in tree_leaves(tree)]
        duration, expected = evaluate_tree(tree, {"Speed": speed, "X": x, "Y": y}, lengths)
        where = f"{name} at ({speed}, {x}, {y})"
        checks.equal(f"{where} leaf count", len(got), len(expected))
        checks.close(f"{where} duration", got_duration, duration)
        for leaf, (g, e) in enumerate(zip(got, expected)):
            checks.close(f"{where} leaf {leaf}", g, e)
        # Every tree here sums its weights to 1 (a simple directional node
        # with two children at the origin would not: none has).
        checks.close(f"{where} weight sum", sum(got), 1.0)
        seen.add(name)
    checks.equal("trees probed", sorted(seen), sorted(trees))
    # The listed cases, stated outright.
    stated = [
        ("1d", (0.25, 0, 0), [0.75, 0.25, 0.0]), ("1d", (-5, 0, 0), [1.0, 0.0, 0.0]), ("1d", (7, 0, 0), [0, 0, 1.0]),
        ("1d-tie", (0.5, 0, 0), [0.5, 0.5, 0, 0]), ("1d-tie", (1, 0, 0), [0, 0, 1, 0]),
        ("1d-tie", (1.5, 0, 0), [0, 0, 0.5, 0.5]),
        ("simple-centre", (0, 0.5, 0.5), [0, 0.5, 0.5, 0, 0]), ("simple-centre", (0, 0.25, 0), [0.75, 0.25, 0, 0, 0]),
        ("simple-centre", (0, 3, 3), [0, 0.5, 0.5, 0, 0]),
        ("simple-nocentre", (0, 0.25, 0), [0.4375, 0.1875, 0.1875, 0.1875]),
        ("simple-nocentre", (0, 0, 0), [0.25, 0.25, 0.25, 0.25]),
        ("simple-pair", (0, 0.25, 0), [0.5, 0.5]),
        ("simple-centre-pair", (0, -0.5, -0.5), [1.0, 0.0, 0.0]),
    ]
    for name, point, weights in stated:
        rows_at = [row for row in rows if row[0] == name and tuple(float(v) for v in row[1:4]) == tuple(float(p) for p in point)]
        checks.record(len(rows_at) >= 1, f"{name} case {point} was not probed")
        for row in rows_at[:1]:
            for leaf, (g, e) in enumerate(zip((float(v) for v in row[5:]), weights)):
                checks.close(f"{name} case {point} leaf {leaf}", g, e)
    return checks.finish("blendtree_reference")


if __name__ == "__main__":
    sys.exit(main())
