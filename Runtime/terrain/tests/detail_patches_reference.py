#!/usr/bin/env python3
"""Works out which detail patch meshes a camera draws, from the camera's pose
and lens, the terrain's size, place and patch count and each built mesh's
bounds (the JSON the detail renderer test writes), and compares them with
the meshes the renderer queued:

- the patch range: the camera's patch, found by rounding its terrain-local
  position times patch count / size, widened by ceil(patch count * view
  distance / size) + 1 patches each way and clamped to the terrain;
- the distance: the squared distance from the camera to the mesh's box at
  most the view distance squared;
- the frustum: the box, moved by the terrain's place, not wholly behind any
  of the six planes of the camera's projection times its view, which this
  script builds with numpy (the camera looks down its +z; the view flips z
  into the usual right-handed clip space).

With collect set, only the range's patches are kept in the caches, and the
caches must hold nothing else; without it every patch with objects is built
and those outside the range are not drawn.

Usage: detail_patches_reference.py CASES.json"""

import json
import math
import sys

import numpy as np


def rotation_matrix(q):
    x, y, z, w = q
    return np.array([
        [1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
        [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
        [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)],
    ])


def world_to_clip(camera):
    camera_to_world = np.eye(4)
    camera_to_world[:3, :3] = rotation_matrix(camera["rotation"])
    camera_to_world[:3, 3] = camera["position"]
    view = np.diag([1.0, 1.0, -1.0, 1.0]) @ np.linalg.inv(camera_to_world)
    near, far = camera["near"], camera["far"]
    focal = 1.0 / math.tan(math.radians(camera["fov"]) / 2)
    projection = np.array([
        [focal / camera["aspect"], 0, 0, 0],
        [0, focal, 0, 0],
        [0, 0, (far + near) / (near - far), 2 * far * near / (near - far)],
        [0, 0, -1, 0],
    ])
    return projection @ view


def planes_of(m):
    """Left, right, bottom, top, near, far: rows w + x, w - x, ... normalised."""
    rows = [m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]]
    return [r / np.linalg.norm(r[:3]) for r in rows]


def box_in_frustum(centre, extent, planes):
    for plane in planes:
        reach = np.dot(np.abs(plane[:3]), extent)
        if np.dot(plane[:3], centre) + plane[3] + reach < 0:
            return False
    return True


def sqr_distance_to_box(point, centre, extent):
    d = np.maximum(np.abs(point - centre) - extent, 0.0)
    return float(np.dot(d, d))


def patch_range(local, count, size, distance):
    cx = math.floor(local[0] * count / size[0] + 0.5)
    cz = math.floor(local[2] * count / size[2] + 0.5)
    rx = math.ceil(count * distance / size[0]) + 1
    rz = math.ceil(count * distance / size[2]) + 1
    clamp = lambda v: min(max(v, 0), count - 1)
    return clamp(cx - rx), clamp(cx + rx), clamp(cz - rz), clamp(cz + rz)


def expected_queue(scene, case):
    count, size = scene["patchCount"], scene["size"]
    origin = np.array(scene["position"])
    camera = case["camera"]
    local = np.array(camera["position"]) - origin
    distance = case["distance"]
    x0, x1, z0, z1 = patch_range(local, count, size, distance)
    planes = planes_of(world_to_clip(camera))
    out = set()
    for mesh in scene["meshes"]:
        kind, x, z = mesh["kind"], mesh["patch"][0], mesh["patch"][1]
        if kind == 0 and not case["billboards"]:
            continue
        if not (x0 <= x <= x1 and z0 <= z <= z1):
            continue
        centre, extent = np.array(mesh["bounds"][:3]), np.array(mesh["bounds"][3:])
        if sqr_distance_to_box(local, centre, extent) > distance * distance:
            continue
        if not box_in_frustum(centre + origin, extent, planes):
            continue
        out.add((kind, x, z))
    return out, (x0, x1, z0, z1)


def main():
    with open(sys.argv[1], encoding="utf-8") as source:
        scene = json.load(source)
    faults = []
    nonempty = 0
    for case in scene["cases"]:
        name = case["name"]
        expected, (x0, x1, z0, z1) = expected_queue(scene, case)
        queued = {tuple(q) for q in case["queued"]}
        if len(case["queued"]) != len(queued):
            faults.append("%s: a mesh queued twice" % name)
        for q in sorted(queued - expected):
            faults.append("%s: kind %d patch %d,%d queued, Python draws it not" % ((name,) + q))
        for q in sorted(expected - queued):
            faults.append("%s: kind %d patch %d,%d not queued, Python draws it" % ((name,) + q))
        nonempty += bool(expected)
        for kind, x, z in case["cached"]:
            if kind == 0 and not case["billboards"]:
                faults.append("%s: a billboard patch cached without the billboard shader" % name)
            if case["collect"] and not (x0 <= x <= x1 and z0 <= z <= z1):
                faults.append("%s: kind %d patch %d,%d kept outside the range" % (name, kind, x, z))
        print("%s: %d queued, range x %d..%d, z %d..%d" % (name, len(queued), x0, x1, z0, z1))
    for fault in faults[:30]:
        print(fault)
    print("detail patches: %d cases, %d with patches drawn, %d faults" % (len(scene["cases"]), nonempty, len(faults)))
    return 1 if faults or nonempty < len(scene["cases"]) // 2 else 0


if __name__ == "__main__":
    sys.exit(main())
