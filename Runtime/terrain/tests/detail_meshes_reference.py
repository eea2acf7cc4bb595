#!/usr/bin/env python3
"""Builds every detail patch mesh of a meadow again from the detail
database's inputs (the JSON the patch-mesh test writes: heights, prototypes
with their prepared geometry, each patch's layers and counts) and compares
them with the engine's: vertex and index counts and colour bytes exactly,
positions, normals and uvs within 1e-5 (positions relative to the terrain's
size). Floats are float32 as the engine computes them; the noise is the
math reference table's Perlin noise, the heights and normals the heightmap
rules (triangles split from (x, z) to (x + 1, z + 1), Sobel normals blended
bilinearly).

Usage: detail_meshes_reference.py MEADOW.json"""

import json
import math
import os
import sys
import types

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))


def load(path, name):
    module = types.ModuleType(name)
    module.__file__ = path
    with open(path, encoding="utf-8") as source:
        exec(compile(source.read(), path, "exec"), module.__dict__)
    return module


math_table = load(os.path.join(ROOT, "Runtime", "Mono", "tests", "math_reference_table.py"), "math_reference_table")
f, add, sub, mul, div = math_table.f, math_table.add, math_table.sub, math_table.mul, math_table.div
noise = math_table.perlin  # already normalised: (noise + 0.69) / 1.483

MAX_VERTICES = 50000
MAX_SAMPLE = 32766.0
UNIT = f(1.19209304e-7)  # the float one step above 2^-23


def dither(x, y):
    """1 + M8[y][x] of the 8 x 8 Bayer matrix M2n = [[4Mn, 4Mn+2], [4Mn+3, 4Mn+1]]."""
    m = [[0]]
    while len(m) < 8:
        n = len(m)
        grown = [[0] * (2 * n) for _ in range(2 * n)]
        for r in range(n):
            for c in range(n):
                grown[r][c] = 4 * m[r][c]
                grown[r][c + n] = 4 * m[r][c] + 2
                grown[r + n][c] = 4 * m[r][c] + 3
                grown[r + n][c + n] = 4 * m[r][c] + 1
        m = grown
    return 1 + m[y][x]


def dithered(count, density, x, y):
    return int(add(mul(f(count), density), div(sub(f(dither(x % 8, y % 8)), 0.5), 64.0)))


class Random:
    def __init__(self, seed):
        self.x = seed & 0xFFFFFFFF
        self.y = (self.x * 1812433253 + 1) & 0xFFFFFFFF
        self.z = (self.y * 1812433253 + 1) & 0xFFFFFFFF
        self.w = (self.z * 1812433253 + 1) & 0xFFFFFFFF

    def unit(self):
        t = (self.x ^ (self.x << 11)) & 0xFFFFFFFF
        self.x, self.y, self.z = self.y, self.z, self.w
        self.w = (self.w ^ (self.w >> 19) ^ t ^ (t >> 8)) & 0xFFFFFFFF
        return mul(f(self.w & 0x7FFFFF), UNIT)


class Heightmap:
    def __init__(self, scene):
        self.width, self.height = scene["samples"]
        self.raw = scene["heights"]  # x major: index x * height + z
        self.scale = scene["scale"]

    def at(self, x, z):
        x = min(max(x, 0), self.width - 1)
        z = min(max(z, 0), self.height - 1)
        return self.raw[x * self.height + z] * self.scale[1] / MAX_SAMPLE

    def cell(self, u, v):
        fx, fz = f(u) * (self.width - 1), f(v) * (self.height - 1)
        ix, iz = int(fx), int(fz)
        return ix, iz, fx - ix, fz - iz

    def interpolated_height(self, u, v):
        ix, iz, tx, tz = self.cell(u, v)
        h00, h11 = self.at(ix, iz), self.at(ix + 1, iz + 1)
        if tx > tz:
            h10 = self.at(ix + 1, iz)
            return h00 + tx * (h10 - h00) + tz * (h11 - h10)
        h01 = self.at(ix, iz + 1)
        return h00 + tz * (h01 - h00) + tx * (h11 - h01)

    def sobel(self, x, z):
        h = lambda dx, dz: self.at(x + dx, z + dz)
        dx = (h(1, 1) + h(1, -1) + 2 * h(1, 0) - h(-1, -1) - h(-1, 1) - 2 * h(-1, 0)) / self.scale[0]
        dz = (h(1, 1) + h(-1, 1) + 2 * h(0, 1) - h(-1, -1) - h(1, -1) - 2 * h(0, -1)) / self.scale[2]
        return normalised((-dx, 8.0, -dz))

    def interpolated_normal(self, u, v):
        ix, iz, tx, tz = self.cell(u, v)
        n00, n10 = self.sobel(ix, iz), self.sobel(ix + 1, iz)
        n01, n11 = self.sobel(ix, iz + 1), self.sobel(ix + 1, iz + 1)
        near = [a * (1 - tx) + b * tx for a, b in zip(n00, n10)]
        far = [a * (1 - tx) + b * tx for a, b in zip(n01, n11)]
        return normalised([a * (1 - tz) + b * tz for a, b in zip(near, far)])


def normalised(v):
    length = math.sqrt(sum(c * c for c in v))
    return [c / length for c in v] if length > 0 else list(v)


def byte(c):
    return int(add(mul(min(1.0, max(0.0, c)), 255.0), 0.5))


def object_colour(prototype, factor):
    rest = sub(1.0, factor)
    return [byte(add(mul(h, factor), mul(d, rest))) for h, d in zip(prototype["healthy"], prototype["dry"])]


def rotate_yaw(rc, v):
    angle = math.pi * rc
    s, c = math.sin(angle), math.cos(angle)
    # The quaternion (0, sin(a), 0, cos(a)) turns by 2a about y.
    s2, c2 = 2 * s * c, c * c - s * s
    return [c2 * v[0] + s2 * v[2], v[1], -s2 * v[0] + c2 * v[2]]


def build(scene, heightmap, px, py, kind, density):
    p, s = scene["patchCount"], scene["patchSamples"]
    r = p * s
    size = scene["size"]
    patch = scene["patches"][px + py * p]
    prototypes = scene["prototypes"]

    def drawn(k):
        index = patch["layers"][k]
        return index < len(prototypes) and prototypes[index]["renderMode"] == kind and prototypes[index].get("vertices")

    counted_vertices = counted_indices = 0
    for k in range(len(patch["layers"])):
        if not drawn(k):
            continue
        prototype = prototypes[patch["layers"][k]]
        counts = patch["counts"][k * s * s:(k + 1) * s * s]
        objects = sum(max(0, dithered(counts[y * s + x], density, x, y)) for y in range(s) for x in range(s))
        objects = min(objects, (MAX_VERTICES - counted_vertices) // len(prototype["vertices"]))
        counted_vertices += objects * len(prototype["vertices"])
        counted_indices += objects * len(prototype["triangles"])
    if counted_vertices == 0 or counted_indices == 0:
        return None

    out = {"vertices": [], "normals": [], "uv0": [], "uv1": [], "colors": [], "indices": [], "tangents": []}
    for k in range(len(patch["layers"])):
        if not drawn(k):
            continue
        prototype = prototypes[patch["layers"][k]]
        count_v, count_i = len(prototype["vertices"]), len(prototype["triangles"])
        counts = patch["counts"][k * s * s:(k + 1) * s * s]
        for y in range(s):
            for x in range(s):
                stored = counts[y * s + x]
                if stored == 0:
                    continue
                room = (MAX_VERTICES - len(out["vertices"])) // count_v
                objects = dithered(min(stored, room), density, x, y)
                if objects < 1:
                    continue
                random = Random((p * px + py) * 1013 + ((k * s + y) * s + x))
                cu = add(div(f(px), f(p)), div(f(x), f(r)))
                cv = add(div(f(py), f(p)), div(f(y), f(r)))
                for _ in range(objects):
                    ra, rb = random.unit(), random.unit()
                    u, v = add(cu, div(ra, f(r))), add(cv, div(rb, f(r)))
                    if len(out["vertices"]) + count_v > counted_vertices or len(out["indices"]) + count_i > counted_indices:
                        break
                    position = [mul(size[0], u), heightmap.interpolated_height(u, v), mul(size[2], v)]
                    factor = noise(mul(prototype["noiseSpread"], position[0]), mul(prototype["noiseSpread"], position[2]))
                    colour = object_colour(prototype, factor)
                    first = len(out["vertices"])
                    for c in prototype["colors"]:
                        out["colors"].append([(c[i] * (colour[i] + 1)) >> 8 for i in range(4)])
                    out["uv1"] += [[u, v]] * count_v
                    out["uv0"] += prototype["uvs"]
                    if kind == 0:
                        normal = heightmap.interpolated_normal(u, v)
                        out["vertices"] += [position] * count_v
                        out["normals"] += [normal] * count_v
                        # The corners the billboard shader opens: (-h, 0), (-h, H), (h, H), (h, 0).
                        tall = add(prototype["minHeight"], mul(sub(prototype["maxHeight"], prototype["minHeight"]), factor))
                        half = add(mul(0.5, prototype["minWidth"]),
                                   mul(mul(0.5, sub(prototype["maxWidth"], prototype["minWidth"])), factor))
                        corners = [[-half, 0.0], [-half, tall], [half, tall], [half, 0.0]]
                        out["tangents"] += [corners[j % 4] for j in range(count_v)]
                    else:
                        rc = random.unit()
                        width = add(mul(prototype["minWidth"], sub(1.0, factor)), mul(prototype["maxWidth"], factor))
                        height = add(mul(prototype["minHeight"], sub(1.0, factor)), mul(prototype["maxHeight"], factor))
                        for vertex in prototype["vertices"]:
                            scaled = [vertex[0] * width, vertex[1] * height, vertex[2] * width]
                            turned = rotate_yaw(rc, scaled)
                            out["vertices"].append([a + b for a, b in zip(turned, position)])
                        if kind == 2:
                            out["normals"] += [heightmap.interpolated_normal(u, v)] * count_v
                        else:
                            normals = prototype.get("normals") or [[0.0, 1.0, 0.0]] * count_v
                            out["normals"] += [rotate_yaw(rc, n) for n in normals]
                    out["indices"] += [i + first for i in prototype["triangles"]]
    return out


def main():
    with open(sys.argv[1], encoding="utf-8") as source:
        scene = json.load(source)
    heightmap = Heightmap(scene)
    extent = max(scene["size"])
    faults, compared = [], 0
    for mesh in scene["meshes"]:
        px, py = mesh["patch"]
        where = "patch %d,%d kind %d density %s" % (px, py, mesh["kind"], mesh["density"])
        expected = build(scene, heightmap, px, py, mesh["kind"], mesh["density"])
        if expected is None or "vertices" not in mesh:
            if (expected is None) != ("vertices" not in mesh):
                faults.append("%s: %s mesh, Python %s" % (where, "a" if "vertices" in mesh else "no",
                                                          "one" if expected else "none"))
            continue
        compared += 1
        for key in ("vertices", "indices"):
            if len(mesh[key]) != len(expected[key]):
                faults.append("%s: %d %s, Python %d" % (where, len(mesh[key]), key, len(expected[key])))
        if mesh["indices"] != expected["indices"]:
            faults.append("%s: indices differ" % where)
        if mesh["colors"] != expected["colors"]:
            first = next(i for i, (a, b) in enumerate(zip(mesh["colors"], expected["colors"])) if a != b)
            faults.append("%s: colour of vertex %d is %s, Python %s" % (where, first, mesh["colors"][first],
                                                                        expected["colors"][first]))
        for key, tolerance in (("vertices", 1e-5 * extent), ("normals", 1e-5), ("uv0", 1e-5), ("uv1", 1e-5)):
            worst = max((abs(a - b) for got, want in zip(mesh[key], expected[key]) for a, b in zip(got, want)),
                        default=0.0)
            if worst > tolerance:
                faults.append("%s: %s differ by up to %g" % (where, key, worst))
    for fault in faults[:20]:
        print(fault)
    print("detail meshes: %d compared, %d faults" % (compared, len(faults)))
    return 1 if faults or compared == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
