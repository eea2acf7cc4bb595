#!/usr/bin/env python3
"""What a sprite's mesh must cover when drawn over its texture 1:1, computed
apart from the engine: the mesh's triangles from its vertex positions and
UV transform, and the pixels of the PNG whose alpha is above 0.

    sprite_coverage.py PNG UX UY VX VY POSITIONS INDICES

POSITIONS is "x,y;x,y;..." in sprite units, INDICES "i,j,k,..."; a vertex
lies at texture pixel (UX * x + UY, VX * y + VY). Prints the width and
height, then one line per mask, rows from the bottom: the triangles' mask
("1" the pixel's centre is inside a triangle, "0" outside, "?" within
1e-3 pixels of an edge, which float rounding lets either rasterisation
take), then the alpha mask ("1" alpha > 0).
Reads 8-bit RGBA PNGs through imgtool_check's zlib decoder.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "imgtool"))
from imgtool_check import decode_png  # noqa: E402  (the image checks' own zlib decoder)


def read_alpha(path):
    """(width, height, alpha rows from the bottom) of an 8-bit RGBA PNG."""
    width, height, channels, rows = decode_png(open(path, "rb").read())
    if channels != 4:
        raise SystemExit("expected an 8-bit RGBA PNG")
    return width, height, [[row[x * 4 + 3] for x in range(width)] for row in rows[::-1]]


def edge(a, b, p):
    return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])


def main():
    path, ux, uy, vx, vy, positions, indices = sys.argv[1:8]
    width, height, alpha = read_alpha(path)
    ux, uy, vx, vy = float(ux), float(uy), float(vx), float(vy)
    points = []
    for pair in positions.split(";"):
        x, y = (float(v) for v in pair.split(","))
        points.append((ux * x + uy, vx * y + vy))
    order = [int(i) for i in indices.split(",")]
    triangles = [(points[order[i]], points[order[i + 1]], points[order[i + 2]]) for i in range(0, len(order), 3)]

    mask = []
    for y in range(height):
        for x in range(width):
            centre = (x + 0.5, y + 0.5)
            state = "0"
            for a, b, c in triangles:
                e = (edge(a, b, centre), edge(b, c, centre), edge(c, a, centre))
                if all(v > 1e-3 for v in e) or all(v < -1e-3 for v in e):
                    state = "1"
                    break
                if (all(v >= -1e-3 for v in e) or all(v <= 1e-3 for v in e)) and any(abs(v) <= 1e-3 for v in e):
                    state = "?"
            mask.append(state)
    print(width, height)
    print("".join(mask))
    print("".join("1" if alpha[y][x] > 0 else "0" for y in range(height) for x in range(width)))


if __name__ == "__main__":
    main()
