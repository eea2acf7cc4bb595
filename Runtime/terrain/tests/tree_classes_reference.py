#!/usr/bin/env python3
"""Sorts the forest's trees into classes again for each camera the tree
renderer test used, from the generator's forest (trees, kinds, wind zones,
distances) and the cameras' eye and world-to-clip matrix, and compares
them with the engine's:

- the cell tree: built again by its rules (at most 500 trees a leaf, split
  through the middle of the trees' roots along the wider of x and z); the
  engine's leaves hold the same trees, each tree in one leaf, at most 500,
  and each leaf's box holds its trees' boxes;
- each tree's class (0 not drawn, 1 mesh, 2 single billboard, 3 in a cell
  drawn as one billboard mesh) exactly; a tree whose deciding distance lies
  within 1e-4 of its limit is left out (and counted: a handful at most);
- each near tree's wind and world matrix within 1e-5 (its translation
  taken less the root, within 1e-5 and the float rounding of the root's size):
  the kind's mesh scaled by the tree, bent, pressed by (1 - squash amount)
  towards the plane through the root facing the camera (its normal the
  view's near plane's, its distance half the tree's width times the images'
  pitch factor), moved to the root; with the wind zones' forces summed,
  the math table's Perlin noise and the rotations worked out here as
  quaternions.

Usage: tree_classes_reference.py FOREST.json ENGINE.json"""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no cache folder beside the sources
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "Mono", "tests")))
import math_reference_table as math_table  # noqa: E402
f, add, sub, mul = math_table.f, math_table.add, math_table.sub, math_table.mul
noise = math_table.perlin  # already (noise + 0.69) / 1.483

LEAF = 500
NEAR_LIMIT = 1e-4
TOLERANCE = 1e-5


def world_position(terrain, tree):
    origin, size, p = terrain["position"], terrain["size"], tree["position"]
    return [add(f(origin[i]), mul(f(size[i]), f(p[i]))) for i in range(3)]


def tree_box(kind, tree, w):
    """(min, max) of the kind's box scaled by the tree around its root."""
    c, e = kind["center"], kind["extent"]
    scale = [tree["widthScale"], tree["heightScale"], tree["widthScale"]]
    return ([w[i] + scale[i] * (c[i] - e[i]) for i in range(3)],
            [w[i] + scale[i] * (c[i] + e[i]) for i in range(3)])


class Cell:
    def __init__(self, trees):
        self.trees, self.positive, self.negative = trees, None, None
        self.low = self.high = None
        self.normal, self.distance = None, 0.0


def build(indices, roots, boxes):
    cell = Cell(indices)
    first = roots[indices[0]]
    low, high = list(first), list(first)
    for i in indices:
        for a in range(3):
            low[a] = min(low[a], boxes[i][0][a])
            high[a] = max(high[a], boxes[i][1][a])
    cell.low, cell.high = low, high
    if len(indices) <= LEAF:
        return cell
    xs = [roots[i][0] for i in indices]
    zs = [roots[i][2] for i in indices]
    ex, ez = (max(xs) - min(xs)) / 2, (max(zs) - min(zs)) / 2
    if ex < 1e-6 and ez < 1e-6:
        return cell
    axis = 0 if ex > ez else 2
    centre = (max(xs) + min(xs)) / 2 if axis == 0 else (max(zs) + min(zs)) / 2
    above = [i for i in indices if roots[i][axis] - centre > 0]
    below = [i for i in indices if not roots[i][axis] - centre > 0]
    if not above or not below:
        return cell
    cell.trees, cell.normal, cell.distance = [], axis, -centre
    cell.positive, cell.negative = build(above, roots, boxes), build(below, roots, boxes)
    return cell


def leaves(cell):
    if cell.positive is None:
        return [cell]
    return leaves(cell.positive) + leaves(cell.negative)


def planes_of(m):
    """Left, right, bottom, top, near, far of a column-major world-to-clip matrix."""
    row = [[m[r + 4 * c] for c in range(4)] for r in range(4)]
    out = []
    for r in range(3):
        for sign in (1, -1):
            p = [row[3][k] + sign * row[r][k] for k in range(4)]
            length = math.sqrt(p[0] ** 2 + p[1] ** 2 + p[2] ** 2)
            out.append([v / length for v in p])
    return out


def in_frustum(planes, low, high):
    c = [(low[a] + high[a]) / 2 for a in range(3)]
    e = [(high[a] - low[a]) / 2 for a in range(3)]
    return all(sum(p[a] * c[a] + abs(p[a]) * e[a] for a in range(3)) + p[3] >= 0 for p in planes)


def sqr_box_distance(eye, low, high):
    total = 0.0
    for a in (0, 2):
        d = low[a] - eye[a] if eye[a] < low[a] else (eye[a] - high[a] if eye[a] > high[a] else 0.0)
        total += d * d
    return total


def classify(root, eye, planes, roots, boxes, distances):
    """Tree index -> (class, the deciding squared distance and its limits)."""
    sqr_tree, sqr_mesh = distances
    out = {}

    def cull(cell):
        d = sqr_box_distance(eye, cell.low, cell.high)
        if d > sqr_tree:
            return
        if cell.positive is not None:
            positive_side = eye[cell.normal] + cell.distance > 0
            cull(cell.negative if positive_side else cell.positive)
            cull(cell.positive if positive_side else cell.negative)
            return
        if d <= sqr_mesh:
            for i in cell.trees:
                s = (eye[0] - roots[i][0]) ** 2 + (eye[2] - roots[i][2]) ** 2
                if s >= sqr_tree:
                    out[i] = (0, s, (sqr_tree,))
                elif s < sqr_mesh:
                    out[i] = (1, s, (sqr_mesh, sqr_tree))
                else:
                    out[i] = (2 if in_frustum(planes, *boxes[i]) else 0, s, (sqr_mesh, sqr_tree))
            return
        if in_frustum(planes, cell.low, cell.high):
            for i in cell.trees:
                out[i] = (3, d, (sqr_mesh, sqr_tree))
    cull(root)
    return out


def smoothstep01(x):
    x = min(max(x, 0.0), 1.0)
    return 3 * x * x - 2 * x * x * x


def wind_force(zones, low, high, time):
    total = [0.0, 0.0, 0.0, 0.0]
    c = [(low[a] + high[a]) / 2 for a in range(3)]
    e = [(high[a] - low[a]) / 2 for a in range(3)]
    for z in zones:
        phase = time * math.pi * z["windPulseFrequency"] + 0.1 * c[0] + 0.1 * c[2]
        pulse = 1 + z["windPulseMagnitude"] * 0.333 * (math.cos(phase) + math.cos(0.375 * phase) +
                                                        math.cos(0.05 * phase))
        if z["mode"] == 0:
            yaw, pitch = math.radians(z["euler"][1]), math.radians(z["euler"][0])
            d = [math.sin(yaw) * math.cos(pitch), -math.sin(pitch), math.cos(yaw) * math.cos(pitch)]
            force = [v * pulse * z["windMain"] for v in d] + [pulse * z["windTurbulence"]]
        else:
            p = z["position"]
            sqr = sum(max(low[a] - p[a], 0.0, p[a] - high[a]) ** 2 for a in range(3))
            reach = 1 - sqr / (z["radius"] ** 2)
            if not reach > 0:
                continue
            aim = [c[0], c[1] + e[1] * 0.5, c[2]]
            d = [aim[a] - p[a] for a in range(3)]
            length = math.sqrt(sum(v * v for v in d))
            d = [v / length for v in d] if length > 1e-5 else [0.0, 0.0, 0.0]
            force = [v * pulse * reach * z["windMain"] for v in d] + [pulse * reach * z["windTurbulence"]]
        total = [total[k] + force[k] for k in range(4)]
    return total


def quat_mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)


def axis_angle(axis, angle):
    s = math.sin(angle / 2)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(angle / 2))


def matrix_of(q):
    """Column-major 4 x 4 rotation."""
    x, y, z, w = q
    m = [[1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)],
         [2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)],
         [2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)]]
    out = [0.0] * 16
    for r in range(3):
        for c in range(3):
            out[r + 4 * c] = m[r][c]
    out[15] = 1.0
    return out


def bend_matrix(w, wind, bend, time):
    noise_a = noise(sub(mul(f(0.22), w[0]), mul(f(4.7), f(time))), mul(f(9.005), w[0]))
    noise_b = noise(sub(mul(f(0.22), w[2]), mul(f(4.3), f(time))), mul(f(9.005), w[2]))
    a = bend * wind[3] * math.pi / 180
    # Euler (x, 0, z) applied z first, then x.
    q = quat_mul(axis_angle((1, 0, 0), 0.7 * noise_a * a), axis_angle((0, 0, 1), 0.5 * noise_b * a))
    length = math.sqrt(wind[0] ** 2 + wind[2] ** 2)
    if length > 1e-5:
        q = quat_mul(axis_angle((wind[2] / length, 0, -wind[0] / length), 7 * bend * length * math.pi / 180), q)
    return matrix_of(q)


def kind_width(kind):
    c, e = kind["center"], kind["extent"]
    return 1.9 * max(abs(c[0] - e[0]), abs(c[0] + e[0]), abs(c[2] - e[2]), abs(c[2] + e[2]))


def tree_matrix(root, bend, scale, normal, distance, squash):
    """Column-major world matrix: p -> root + S(B(scale * p)) for the squash S."""
    press = 1 - squash
    out = [0.0] * 16
    for c in range(3):
        axis = [bend[r + 4 * c] * scale[c] for r in range(3)]
        along = sum(normal[r] * axis[r] for r in range(3)) * press
        for r in range(3):
            out[r + 4 * c] = axis[r] - normal[r] * along
    for r in range(3):
        out[r + 12] = root[r] - normal[r] * distance * press
    out[15] = 1.0
    return out


def main():
    with open(sys.argv[1], encoding="utf-8") as source:
        forest = json.load(source)
    with open(sys.argv[2], encoding="utf-8") as source:
        engine = json.load(source)
    terrain, kinds, trees = forest["terrain"], forest["prototypes"], forest["trees"]
    roots = [world_position(terrain, t) for t in trees]
    boxes = [tree_box(kinds[t["index"]], t, roots[i]) for i, t in enumerate(trees)]
    faults = []

    root = build(list(range(len(trees))), roots, boxes)
    ours = sorted(sorted(cell.trees) for cell in leaves(root))
    theirs = sorted(sorted(leaf["trees"]) for leaf in engine["leaves"])
    if ours != theirs:
        faults.append("the engine's %d leaves hold other trees than the %d built here" % (len(theirs), len(ours)))
    seen = sorted(i for leaf in theirs for i in leaf)
    if seen != list(range(len(trees))):
        faults.append("the leaves do not hold every tree once")
    for leaf in engine["leaves"]:
        if len(leaf["trees"]) > LEAF:
            faults.append("a leaf holds %d trees" % len(leaf["trees"]))
        for i in leaf["trees"]:
            low, high = boxes[i]
            if any(low[a] < leaf["min"][a] - 1e-4 or high[a] > leaf["max"][a] + 1e-4 for a in range(3)):
                faults.append("tree %d's box leaves its leaf's bounds" % i)

    billboard = min(terrain["billboardDistance"], terrain["treeDistance"])
    fade = terrain["crossFadeLength"]
    fade = 0.0 if fade < 0 else min(fade, terrain["treeDistance"] - billboard)
    distances = (terrain["treeDistance"] ** 2, (billboard + fade) ** 2)
    time = engine["time"]
    left_out = 0
    for view in engine["cameras"]:
        eye, planes = view["eye"], planes_of(view["worldToClip"])
        forward = planes[4][:3]
        expected = classify(root, eye, planes, roots, boxes, distances)
        counts = [0, 0, 0, 0]
        for i, got in enumerate(view["classes"]):
            want, value, limits = expected.get(i, (0, None, ()))
            counts[want] += 1
            if got == want:
                continue
            if value is not None and any(abs(value - limit) <= NEAR_LIMIT * max(limit, 1.0) for limit in limits):
                left_out += 1
                continue
            faults.append("%s: tree %d is class %d, Python says %d" % (view["name"], i, got, want))
        for near in view.get("near", []):
            i = near["tree"]
            s = (eye[0] - roots[i][0]) ** 2 + (eye[2] - roots[i][2]) ** 2
            k = 1.0 if abs(fade) < 1e-6 else smoothstep01(((billboard + fade) - math.sqrt(s)) / fade)
            kind, tree = kinds[trees[i]["index"]], trees[i]
            e = kind["extent"]
            extent = [tree["widthScale"] * e[0], tree["heightScale"] * e[1], tree["widthScale"] * e[2]]
            low = [roots[i][a] - extent[a] for a in range(3)]
            high = [roots[i][a] + extent[a] for a in range(3)]
            wind = wind_force(forest["windZones"], low, high, time)
            bend = bend_matrix(roots[i], wind, kind["bendFactor"] * k, time)
            half_width = 0.5 * kind_width(kind) * tree["widthScale"]
            matrix = tree_matrix(roots[i], bend, [tree["widthScale"], tree["heightScale"], tree["widthScale"]],
                                 forward, half_width * view["pitch"], k + 0.04 * (1 - k))
            # Less the root: the engine's sum with it is rounded to a float of the root's size.
            got_matrix = list(near["matrix"])
            rounding = [0.0] * 16
            for r in range(3):
                matrix[12 + r] -= roots[i][r]
                got_matrix[12 + r] -= roots[i][r]
                rounding[12 + r] = 6e-8 * abs(roots[i][r])
            checks = [("wind", wind, near["wind"], [0.0] * 4), ("world matrix", matrix, got_matrix, rounding)]
            for name, want, got, slack in checks:
                worst = max(abs(a - b) - extra for a, b, extra in zip(want, got, slack))
                if worst > TOLERANCE:
                    faults.append("%s: tree %d's %s is off by %g (%s against %s)" % (view["name"], i, name, worst,
                                                                                  got, want))
            if near["shadows"] != (k >= 1.0):
                faults.append("%s: tree %d casts shadows %s at squash %g" % (view["name"], i, near["shadows"], k))
        print("%s: not drawn %d, meshes %d, single billboards %d, cell billboards %d; %d near values" %
              (view["name"], counts[0], counts[1], counts[2], counts[3], len(view.get("near", []))))
    if left_out > 10:
        faults.append("%d trees stand within 1e-4 of a limit: the oracle decides too few" % left_out)
    for fault in faults[:30]:
        print(fault)
    if faults:
        print("%d faults" % len(faults))
        return 1
    print("every class and value agrees (%d trees on a limit left out)" % left_out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
