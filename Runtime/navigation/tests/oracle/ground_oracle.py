#!/usr/bin/env python3
"""The geometry bake's tiles against the ground they came from, read from
the tile set's bytes and the scenes' own outlines and height function:

- every detail triangle's corners and middle, away from the obstacles,
  are within the detail error plus the cell height of the ground;
- every point of a half-cell grid that the obstacles grown by the agent's
  radius leave walkable by more than one cell plus the edge error is on a
  ground polygon, and no point nearer than the radius less that to an
  obstacle (or inside one) is, except on an obstacle's own top.

    ground_oracle.py SCENES_DIR
"""

import json
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "scenes"))
import geometry_scenes  # noqa: E402  (the scenes' own shapes)
from tile_bytes import detail_triangles, read_tiles  # noqa: E402

# scene: (ground height at x, z; cell; edge error; detail error; cell height)
SCENES = {
    "room": (lambda x, z: 0.0, 0.25, 0.1, 0.2, 0.1),
    "hills": (geometry_scenes.hill_height, 0.5, 0.65, 0.2, 0.1),
}


def obstacle_distance(points, scene):
    """Each point's distance seen from above to the nearest obstacle (0
    inside one) and to the floor's edge."""
    px, pz = points[:, 0], points[:, 1]
    nearest = np.full(len(points), np.inf)
    for shape in scene["obstacles"]:
        if "circle" in shape:
            x, z, r = shape["circle"]
            d = np.maximum(np.hypot(px - x, pz - z) - r, 0.0)
        else:
            corners = shape["polygon"]
            n = len(corners)
            d = np.full(len(points), np.inf)
            inside = np.ones(len(points), dtype=bool)
            area = sum(corners[k][0] * corners[(k + 1) % n][1] - corners[(k + 1) % n][0] * corners[k][1]
                       for k in range(n))
            for k in range(n):
                (ax, az), (bx, bz) = corners[k], corners[(k + 1) % n]
                ex, ez = bx - ax, bz - az
                t = np.clip(((px - ax) * ex + (pz - az) * ez) / (ex * ex + ez * ez), 0.0, 1.0)
                d = np.minimum(d, np.hypot(ax + t * ex - px, az + t * ez - pz))
                side = ex * (pz - az) - ez * (px - ax)
                inside &= side * area > 0
            d[inside] = 0.0
        nearest = np.minimum(nearest, d)
    (x0, z0), (x1, z1) = scene["floor"]
    edge = np.minimum.reduce([px - x0, x1 - px, pz - z0, z1 - pz])
    return nearest, edge


def on_polygons(points, tiles):
    """Whether each point (x, z) lies on some ground polygon seen from above."""
    hit = np.zeros(len(points), dtype=bool)
    for tile in tiles:
        for polygon in tile["polygons"]:
            if polygon["type"] != 0:
                continue
            corners = [tile["vertices"][v] for v in polygon["vertices"]]
            inside = np.ones(len(points), dtype=bool)
            n = len(corners)
            for k in range(n):
                a, b = corners[k], corners[(k + 1) % n]
                side = (b[0] - a[0]) * (points[:, 1] - a[2]) - (points[:, 0] - a[0]) * (b[2] - a[2])
                inside &= side <= 1e-6
            hit |= inside
    return hit


def main():
    scenes = sys.argv[1]
    failures = []
    for name, (ground, cell, edge_error, detail_error, cell_height) in SCENES.items():
        with open(os.path.join(scenes, name + ".navtiles"), "rb") as blob:
            tiles = read_tiles(blob.read())
        with open(os.path.join(scenes, name + ".obstacles.json")) as handle:
            scene = json.load(handle)
        r = scene["agent"]["radius"]
        tolerance = cell + edge_error
        worst, checked = 0.0, 0
        for tile in tiles:
            for p, polygon in enumerate(tile["polygons"]):
                if polygon["type"] != 0:
                    continue
                for triangle in detail_triangles(tile, p):
                    samples = triangle + [tuple(sum(v[k] for v in triangle) / 3 for k in range(3))]
                    flat = np.array([[s[0], s[2]] for s in samples])
                    near, _ = obstacle_distance(flat, scene)
                    for s, d in zip(samples, near):
                        if d <= 0.0:
                            continue  # an obstacle's top
                        checked += 1
                        worst = max(worst, abs(s[1] - ground(s[0], s[2])))
        print("%s: %d detail points, the farthest %.3f m from the ground" % (name, checked, worst))
        if worst > detail_error + cell_height:
            failures.append("%s: a detail point %.3f m from the ground, over %.2f" % (name, worst,
                                                                                    detail_error + cell_height))
        (x0, z0), (x1, z1) = scene["floor"]
        step = cell / 2
        grid = np.array([[x0 + (i + 0.5) * step, z0 + (j + 0.5) * step]
                         for i in range(int((x1 - x0) / step)) for j in range(int((z1 - z0) / step))])
        near, edge = obstacle_distance(grid, scene)
        hit = on_polygons(grid, tiles)
        surely = (near > r + tolerance) & (edge > r + tolerance)
        never = ((near < r - tolerance) & (near > 0)) | (edge < r - tolerance)
        missing, intruding = grid[surely & ~hit], grid[never & hit]
        print("%s: %d sure points, %d off the mesh; %d too near, %d on it" % (name, surely.sum(), len(missing),
                                                                             never.sum(), len(intruding)))
        if len(missing):
            failures.append("%s: walkable points off the mesh, e.g. %s" % (name, missing[:3].tolist()))
        if len(intruding):
            failures.append("%s: points too near an obstacle on the mesh, e.g. %s" % (name, intruding[:3].tolist()))
    for failure in failures:
        print("  " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
