#!/usr/bin/env python3
"""Checks tiles cut by carving hulls against the baker's polygons.

    carve_oracle.py SCENES_DIR CARVED.json

CARVED.json lists cases: the scene and tile, the hulls (planes n, w in
world space: a point is inside where every n.p + w <= 0) and the engine's
pieces (world vertices, neighbour codes, carved flag, source polygon). From
the listing alone, in double precision, this program finds:

- the walkable area left: the tile's ground polygons less their overlap
  with the hulls' union, which the pieces' area must equal within 0.005
  times the hulls' perimeter (the 0.01 grid's rounding);
- that the pieces overlap the hulls by no more than that rounding;
- that every piece is strictly convex with 3 to 6 vertices, that a piece
  left uncut is its source polygon, and that every edge two pieces share is
  linked both ways and no other; in a tile placed back into the mesh
  ("placed"), an edge of one piece may instead be a portal (0x8000 | side),
  and only along the tile's side of that direction.
Exit status 0 when everything holds.
"""
import json
import math
import os
import struct
import sys


def orientation(p, q, s):
    return (q[2] - p[2]) * (s[0] - p[0]) - (q[0] - p[0]) * (s[2] - p[2])


def area(points):
    return abs(sum(orientation(points[0], points[i], points[i + 1]) for i in range(1, len(points) - 1))) / 2.0


def clip(points, plane):
    n, w = plane[:3], plane[3]
    out = []
    for i, cur in enumerate(points):
        prev = points[i - 1]
        dc = sum(n[k] * cur[k] for k in range(3)) + w
        dp = sum(n[k] * prev[k] for k in range(3)) + w
        if (dc < 0 < dp) or (dp < 0 < dc):
            t = dp / (dp - dc)
            out.append([prev[k] + t * (cur[k] - prev[k]) for k in range(3)])
        if dc <= 0:
            out.append(cur)
    return out


def inside_all(points, planes):
    for plane in planes:
        points = clip(points, plane)
        if len(points) < 3:
            return []
    return points


def overlap_of_union(points, hulls):
    """Inclusion-exclusion over the hulls (a case holds one or two)."""
    total = 0.0
    count = len(hulls)
    for mask in range(1, 1 << count):
        planes = [p for h in range(count) if mask >> h & 1 for p in hulls[h]]
        part = inside_all(points, planes)
        sign = 1 if bin(mask).count("1") % 2 else -1
        total += sign * (area(part) if part else 0.0)
    return total


def perimeter(hull):
    lo, hi = {}, {}
    for n0, n1, n2, w in hull:
        if abs(n0) == 1 and n1 == 0 and n2 == 0:
            (hi if n0 > 0 else lo)[0] = -w * n0
        if abs(n2) == 1 and n0 == 0 and n1 == 0:
            (hi if n2 > 0 else lo)[2] = -w * n2
    return 2 * ((hi[0] - lo[0]) + (hi[2] - lo[2]))


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def snap(value):
    t = value * 100 + 0.5
    if t < 0:
        t -= 0.99999994
    return int(t) * 0.01


def check_case(case, listing, failures):
    """The tile's polygons are taken onto the 0.01 grid around the tile's
    centre, as carving keeps every vertex."""
    name = "%s tile %r" % (case["scene"], case["tile"])
    tile = next(t for t in listing["tiles"] if [t["x"], t["y"]] == case["tile"])
    centre = [f32((f32(tile["bounds_min"][k]) + f32(tile["bounds_max"][k])) * 0.5) for k in range(3)]
    sources = [[[snap(v[k] - centre[k]) + centre[k] for k in range(3)] for v in p["vertices"]]
               for p in tile["polygons"]]
    hulls = case["hulls"]
    pieces = case["carved"]
    tolerance = 0.005 * sum(perimeter(h) for h in hulls)
    original = sum(area(p) for p in sources)
    cut = sum(overlap_of_union(p, hulls) for p in sources)
    left = sum(area(p["vertices"]) for p in pieces)
    if abs(left - (original - cut)) > tolerance:
        failures.append("%s: %.4f m2 left, python finds %.4f - %.4f = %.4f" % (name, left, original, cut, original - cut))
    inside = sum(overlap_of_union(p["vertices"], hulls) for p in pieces)
    if inside > tolerance:
        failures.append("%s: the pieces keep %.4f m2 inside the hulls" % (name, inside))
    if cut <= 0:
        failures.append("%s: the hulls cut nothing here" % name)
    edges = {}
    for i, piece in enumerate(pieces):
        vs = piece["vertices"]
        n = len(vs)
        if not 3 <= n <= 6 or any(orientation(vs[k - 1], vs[k], vs[(k + 1) % n]) <= 0 for k in range(n)):
            failures.append("%s: piece %d %r is not a strictly convex polygon of 3 to 6 vertices" % (name, i, vs))
        if not piece["carved"] and any(abs(a[k] - b[k]) > 1e-4 for a, b in zip(vs, sources[piece["source"]])
                                       for k in range(3)):
            failures.append("%s: uncut piece %d differs from its source %d" % (name, i, piece["source"]))
        for k in range(n):
            key = tuple(sorted((tuple(vs[k]), tuple(vs[(k + 1) % n]))))
            edges.setdefault(key, []).append((i, k))
    for key, sides in edges.items():
        codes = [pieces[i]["neighbours"][k] for i, k in sides]
        if len(sides) == 2:
            (i, k), (j, m) = sides
            if codes != [j + 1, i + 1]:
                failures.append("%s: the edge %r between pieces %d and %d is linked %r" % (name, key, i, j, codes))
        elif case.get("placed") and codes[0] & 0x8000:
            side = codes[0] & 7
            axis, bound = {0: (0, "bounds_max"), 2: (2, "bounds_max"), 4: (0, "bounds_min"), 6: (2, "bounds_min")}[side]
            if any(abs(v[axis] - tile[bound][axis]) > 0.01 for v in key):
                failures.append("%s: the portal %r (side %d) is off the tile's side" % (name, key, side))
        elif any(codes):
            failures.append("%s: the edge %r of one piece is linked %r" % (name, key, codes))
    print("%s: %d pieces, %.4f of %.4f m2 left, python %.4f (within %.4f)" % (
        name, len(pieces), left, original, original - cut, tolerance))


def main():
    scenes, path = sys.argv[1:3]
    with open(path) as handle:
        cases = json.load(handle)
    failures = []
    listings = {}
    for case in cases:
        if case["scene"] not in listings:
            with open(os.path.join(scenes, case["scene"] + ".polygons.json")) as handle:
                listings[case["scene"]] = json.load(handle)
        check_case(case, listings[case["scene"]], failures)
    for failure in failures:
        print("  " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
