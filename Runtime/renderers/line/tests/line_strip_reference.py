#!/usr/bin/env python3
"""Which pixels a camera-facing ribbon covers, worked out here from the
ribbon's rules alone: two vertices a point, pushed apart across the line as
the eye sees it by half the width there (start to end width along the
points), drawn as a triangle strip by an orthographic camera of one unit a
pixel looking down +z from (side / 2, side / 2, -distance).

    line_strip_reference.py SIDE START_WIDTH END_WIDTH X,Y,Z [X,Y,Z ...]

Prints SIDE x SIDE characters, rows from the bottom: '1' where a pixel's
centre lies inside a triangle, '0' where it lies outside every one, '?'
where it lies within 1/1000 of a pixel of an edge (either answer is fine).
Standard library only.
"""

import math
import sys

EDGE = 1e-3


def ribbon(points, start_width, end_width, eye):
    """The strip's vertices in pixels, from the points in world units."""
    # Camera space: looking down +z, so z flips and x, y keep their sense.
    cam = [(x - eye[0], y - eye[1], -(z - eye[2])) for x, y, z in points]
    n = len(cam)
    vertices = []
    direction = (0.0, 0.0, 0.0)
    for i, v in enumerate(cam):
        t = i / (n - 1)
        if i < n - 1:
            w = cam[i + 1]
            direction = (v[0] - w[0], v[1] - w[1], v[2] - w[2])
        d = direction
        cx = v[1] * d[2] - v[2] * d[1]
        cy = v[2] * d[0] - v[0] * d[2]
        length = math.hypot(cx, cy)
        sx, sy = (cx / length, cy / length) if length else (0.0, 0.0)
        half = ((1 - t) * start_width + t * end_width) * 0.5
        for sign in (-1, 1):
            vertices.append((v[0] + sign * half * sx + eye[0], v[1] + sign * half * sy + eye[1]))
    return vertices


def side_of(a, b, p):
    return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])


def edge_distance(a, b, p):
    length = math.hypot(b[0] - a[0], b[1] - a[1])
    if length == 0:
        return math.hypot(p[0] - a[0], p[1] - a[1])
    # Distance to the segment, not the whole line.
    t = ((p[0] - a[0]) * (b[0] - a[0]) + (p[1] - a[1]) * (b[1] - a[1])) / (length * length)
    t = max(0.0, min(1.0, t))
    return math.hypot(p[0] - a[0] - t * (b[0] - a[0]), p[1] - a[1] - t * (b[1] - a[1]))


def coverage(vertices, side):
    triangles = [vertices[i:i + 3] for i in range(len(vertices) - 2)]
    out = []
    for y in range(side):
        for x in range(side):
            p = (x + 0.5, y + 0.5)
            near = False
            inside = False
            for a, b, c in triangles:
                s1, s2, s3 = side_of(a, b, p), side_of(b, c, p), side_of(c, a, p)
                if (s1 > 0 and s2 > 0 and s3 > 0) or (s1 < 0 and s2 < 0 and s3 < 0):
                    inside = True
                for e0, e1 in ((a, b), (b, c), (c, a)):
                    if edge_distance(e0, e1, p) < EDGE:
                        near = True
            out.append("?" if near and not inside else ("1" if inside else "0"))
    return "".join(out)


def main(argv):
    if len(argv) < 6:
        sys.exit(__doc__)
    side = int(argv[1])
    start_width, end_width = float(argv[2]), float(argv[3])
    points = [tuple(float(v) for v in word.split(",")) for word in argv[4:]]
    eye = (side / 2.0, side / 2.0, -10.0)
    print(coverage(ribbon(points, start_width, end_width, eye), side))


if __name__ == "__main__":
    main(sys.argv)
