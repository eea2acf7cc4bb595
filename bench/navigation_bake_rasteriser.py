#!/usr/bin/env python3
"""The bake bench's baseline: the room scene's collider triangles made and
rasterised into a height field with plain numpy, nothing more (no walkable
test, erosion, regions or polygons), written here apart from the bake.

    navigation_bake_rasteriser.py SCENES_SOURCE_DIR
"""

import math
import sys

import numpy as np

sys.path.insert(0, sys.argv[1])
import geometry_scenes  # noqa: E402  (the room's own shapes)

CELL = geometry_scenes.room_description()["cell"]


def box(centre, size, turn):
    c, s = math.cos(math.radians(turn)), math.sin(math.radians(turn))
    corners = []
    for sx in (-1, 1):
        for sy in (-1, 1):
            for sz in (-1, 1):
                x, y, z = sx * size[0] / 2, sy * size[1] / 2, sz * size[2] / 2
                corners.append((centre[0] + x * c + z * s, centre[1] + y, centre[2] - x * s + z * c))
    faces = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
    return [[corners[f[0]], corners[f[k]], corners[f[k + 1]]] for f in faces for k in (1, 2)]


def capsule(centre, radius, height):
    rings = []
    for i in range(9):
        polar = math.pi * i / 8
        rise = (height / 2 - radius) * (1 if i <= 4 else -1)
        rings.append([(centre[0] + radius * math.sin(polar) * math.cos(2 * math.pi * j / 16),
                       centre[1] + radius * math.cos(polar) + rise,
                       centre[2] + radius * math.sin(polar) * math.sin(2 * math.pi * j / 16)) for j in range(16)])
    return [[a[j], b[j], b[(j + 1) % 16]] for a, b in zip(rings, rings[1:]) for j in range(16)] + \
        [[a[j], b[(j + 1) % 16], a[(j + 1) % 16]] for a, b in zip(rings, rings[1:]) for j in range(16)]


def main():
    triangles = []
    for shape in [geometry_scenes.FLOOR] + geometry_scenes.BOXES:
        triangles += box(shape["centre"], shape["size"], shape["turn"])
    for shape in geometry_scenes.CAPSULES:
        triangles += capsule(shape["centre"], shape["radius"], shape["height"])
    columns, rows = int(32 / CELL), int(32 / CELL)
    top = np.full((columns, rows), -np.inf)
    for triangle in np.array(triangles):
        (ax, ay, az), (bx, by, bz), (cx, cy, cz) = triangle
        i0, i1 = max(int((triangle[:, 0].min()) / CELL), 0), min(int(triangle[:, 0].max() / CELL) + 1, columns)
        j0, j1 = max(int((triangle[:, 2].min()) / CELL), 0), min(int(triangle[:, 2].max() / CELL) + 1, rows)
        if i1 <= i0 or j1 <= j0:
            continue
        px, pz = np.meshgrid((np.arange(i0, i1) + 0.5) * CELL, (np.arange(j0, j1) + 0.5) * CELL, indexing="ij")
        det = (bx - ax) * (cz - az) - (cx - ax) * (bz - az)
        if abs(det) < 1e-12:
            continue
        u = ((px - ax) * (cz - az) - (cx - ax) * (pz - az)) / det
        v = ((bx - ax) * (pz - az) - (px - ax) * (bz - az)) / det
        inside = (u >= 0) & (v >= 0) & (u + v <= 1)
        y = ay + u * (by - ay) + v * (cy - ay)
        block = top[i0:i1, j0:j1]
        block[inside] = np.maximum(block[inside], y[inside])
    print(int(np.isfinite(top).sum()))


if __name__ == "__main__":
    main()
