#!/usr/bin/env python3
"""Projects the tree frames' pyramid kind itself and compares the engine's
Mesa frames with it, by intersection over union of the covered pixels:

- near: the tree's mesh scaled by the tree (width, height, width) at its
  root (no wind, no squash) through the camera's world-to-clip matrix,
  together with the far tree's billboard in the same view: at least 0.97;
- imposter: the images' texture read back; the kind's image is the
  orthographic projection of its unscaled mesh from the images' camera
  (placed over the kind's middle, its half height 0.5 max(height, width),
  its aspect min(aspect, 1)) into the kind's area: at least 0.95 inside the
  area, and every texel outside the areas the background (0.2, 0.2, 0.2, 0);
- the images' camera turned as the viewing camera about x and y, no roll;
- far: the billboard, the image's silhouette carried onto the upright quad
  turned towards the images' camera (corner = root + x R + (0, y, 0)): at
  least 0.9 (the quad is small, its edges weigh more).

Pixels are covered when their centre lies inside the projected convex
outline; rows count from the bottom, as the devices read back.

Usage: tree_frames_reference.py FRAMES.json"""

import json
import math
import sys


def hull(points):
    points = sorted(set(points))
    if len(points) < 3:
        return points

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])
    lower, upper = [], []
    for p in points:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(points):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def inside(polygon, x, y):
    """Counter-clockwise convex polygon."""
    n = len(polygon)
    if n < 3:
        return False
    for i in range(n):
        ax, ay = polygon[i]
        bx, by = polygon[(i + 1) % n]
        if (bx - ax) * (y - ay) - (by - ay) * (x - ax) < 0:
            return False
    return True


def clip(polygon, low_x, high_x, low_y, high_y):
    """The convex polygon cut to the rectangle."""
    def cut(points, keep, meet):
        out = []
        for i, p in enumerate(points):
            q = points[(i + 1) % len(points)]
            if keep(p):
                out.append(p)
            if keep(p) != keep(q):
                out.append(meet(p, q))
        return out

    def at_x(x):
        return lambda p, q: (x, p[1] + (q[1] - p[1]) * (x - p[0]) / (q[0] - p[0]))

    def at_y(y):
        return lambda p, q: (p[0] + (q[0] - p[0]) * (y - p[1]) / (q[1] - p[1]), y)
    for keep, meet in ((lambda p: p[0] >= low_x, at_x(low_x)), (lambda p: p[0] <= high_x, at_x(high_x)),
                       (lambda p: p[1] >= low_y, at_y(low_y)), (lambda p: p[1] <= high_y, at_y(high_y))):
        if polygon:
            polygon = cut(polygon, keep, meet)
    return polygon


def project(matrix, p, size):
    """Pixel coordinates of a world point through a column-major world-to-clip matrix."""
    clip_p = [sum(matrix[r + 4 * c] * (p[c] if c < 3 else 1.0) for c in range(4)) for r in range(4)]
    return ((clip_p[0] / clip_p[3] + 1) / 2 * size, (clip_p[1] / clip_p[3] + 1) / 2 * size)


def column(m, c):
    return [m[4 * c], m[4 * c + 1], m[4 * c + 2]]


def image_outline(frames, pose):
    """The kind's image in texture coordinates (u, v), inside its area."""
    kind, area = frames["kind"], frames["imposter"]["area"]
    right, up = column(pose, 0), column(pose, 1)
    half_height = 0.5 * max(kind["height"], kind["width"])
    half_width = half_height * min(kind["aspect"], 1.0)
    centre = [0.0, kind["top"] - 0.5 * kind["height"], 0.0]
    points = []
    for v in frames["pyramid"]:
        d = [v[a] - centre[a] for a in range(3)]
        x = sum(right[a] * d[a] for a in range(3)) / half_width
        y = sum(up[a] * d[a] for a in range(3)) / half_height
        points.append((area[0] + (x + 1) / 2 * area[2], area[1] + (y + 1) / 2 * area[3]))
    return clip(hull(points), area[0], area[0] + area[2], area[1], area[1] + area[3])


def billboard_outline(frames, tree, pose, matrix, size):
    kind, area = frames["kind"], frames["imposter"]["area"]
    ws, hs, w = tree["widthScale"], tree["heightScale"], tree["root"]
    s = max(kind["height"], kind["width"])
    r = column(pose, 0)
    length = math.hypot(r[0], r[2])
    r = [r[0] / length, 0.0, r[2] / length]
    points = []
    for u, v in image_outline(frames, pose):
        x = (-0.5 + (u - area[0]) / area[2]) * kind["width"] * ws
        y = hs * (kind["centerY"] - 0.5 * s + v * s)
        points.append(project(matrix, [w[0] + r[0] * x, w[1] + y, w[2] + r[2] * x], size))
    return hull(points)


def mesh_outline(frames, tree, matrix, size):
    ws, hs, w = tree["widthScale"], tree["heightScale"], tree["root"]
    return hull([project(matrix, [w[0] + ws * v[0], w[1] + hs * v[1], w[2] + ws * v[2]], size)
                 for v in frames["pyramid"]])


def iou(engine, outlines, width, height, region=None):
    both = either = 0
    for y in range(height):
        for x in range(width):
            px, py = x + 0.5, y + 0.5
            if region is not None and not region(px, py):
                continue
            want = any(inside(o, px, py) for o in outlines)
            got = bool(engine[y * width + x])
            both += want and got
            either += want or got
    return both / either if either else 0.0, either


def pose_faults(name, euler, pose):
    """The images' camera turned as the viewing camera about x and y, without roll."""
    x, y = math.radians(euler[0]), math.radians(euler[1])
    want = {"right": [math.cos(y), 0.0, -math.sin(y)],
            "up": [math.sin(y) * math.sin(x), math.cos(x), math.cos(y) * math.sin(x)],
            "forward": [math.sin(y) * math.cos(x), -math.sin(x), math.cos(y) * math.cos(x)]}
    faults = []
    for c, axis in enumerate(("right", "up", "forward")):
        got = column(pose, c)
        if max(abs(a - b) for a, b in zip(got, want[axis])) > 1e-4:
            faults.append("%s: the images' camera %s is %s, not %s" % (name, axis, got, want[axis]))
    return faults


def main():
    with open(sys.argv[1], encoding="utf-8") as source:
        frames = json.load(source)
    size = frames["size"]
    near_tree, far_tree = frames["trees"]
    faults = []

    imposter = frames["imposter"]
    width, height = imposter["width"], imposter["height"]
    texels = imposter["texels"]
    area = imposter["area"]
    image = [(u * width, v * height) for u, v in image_outline(frames, imposter["cameraToWorld"])]
    covered = [1 if texels[4 * i + 3] > 127 else 0 for i in range(width * height)]
    low, high = area[0] * width, (area[0] + area[2]) * width
    score, counted = iou(covered, [hull(image)], width, height, lambda x, y: low <= x <= high)
    print("imposter image: intersection over union %.4f over %d texels" % (score, counted))
    if score < 0.95:
        faults.append("the imposter's image matches Python's projection only to %.4f" % score)
    for y in range(height):
        for x in range(width):
            if low - 0.5 <= x + 0.5 <= high + 0.5:
                continue
            texel = texels[4 * (y * width + x): 4 * (y * width + x) + 4]
            if max(abs(texel[0] - 51), abs(texel[1] - 51), abs(texel[2] - 51), texel[3]) > 2:
                faults.append("gutter texel %d, %d is %s, not the background" % (x, y, texel))
                break

    near = frames["near"]
    faults += pose_faults("near", near["euler"], imposter["cameraToWorld"])
    faults += pose_faults("far", frames["far"]["euler"], frames["far"]["imagesCameraToWorld"])
    outlines = [mesh_outline(frames, near_tree, near["worldToClip"], size),
                billboard_outline(frames, far_tree, imposter["cameraToWorld"], near["worldToClip"], size)]
    score, counted = iou(near["mask"], outlines, size, size)
    print("near tree: intersection over union %.4f over %d pixels" % (score, counted))
    if score < 0.97:
        faults.append("the near tree matches Python's projection only to %.4f" % score)

    far = frames["far"]
    outline = billboard_outline(frames, far_tree, far["imagesCameraToWorld"], far["worldToClip"], size)
    score, counted = iou(far["mask"], [outline], size, size)
    print("far billboard: intersection over union %.4f over %d pixels" % (score, counted))
    if score < 0.9:
        faults.append("the far billboard matches Python's projection only to %.4f" % score)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
