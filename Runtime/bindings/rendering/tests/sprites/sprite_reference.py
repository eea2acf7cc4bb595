#!/usr/bin/env python3
"""Sprites made by Sprite.Create, checked from outside the engine.

    sprite_reference.py RESULTS.json

RESULTS holds the texture's size and, per case, what the script passed to
Sprite.Create (rect, pivot, pixels per unit, mesh type, border) and the
numbers it read back: bounds, rect, texture rect, outer and inner UVs,
padding, least size, texture-rect offset, packed and texture. Each is worked
out here from the arguments alone: a sprite's pivot offset is
rect size x (pivot - 0.5), its bounds are centred on minus that offset over
the pixels per unit with the rect's half size (over the pixels per unit) and
0.1 in depth as extents; an unpacked full-rect sprite's texture rect is its
rect. Prints "sprites: N cases match" or the mismatches.
"""

import json
import sys

TOLERANCE = 1e-5
NAMES = ["bounds.cx", "bounds.cy", "bounds.cz", "bounds.ex", "bounds.ey", "bounds.ez",
         "rect.x", "rect.y", "rect.w", "rect.h", "textureRect.x", "textureRect.y", "textureRect.w", "textureRect.h",
         "outer.x", "outer.y", "outer.z", "outer.w", "inner.x", "inner.y", "inner.z", "inner.w",
         "padding.l", "padding.b", "padding.r", "padding.t", "minSize.x", "minSize.y", "offset.x", "offset.y",
         "packed", "texture"]


def expected(case, width, height):
    x, y, w, h = case["rect"]
    px, py = case["pivot"]
    ppu = case["pixelsToUnits"]
    left, bottom, right, top = case["border"]
    offset = (w * (px - 0.5), h * (py - 0.5))
    bounds = [-offset[0] / ppu, -offset[1] / ppu, 0.0, w / 2 / ppu, h / 2 / ppu, 0.1]
    # Unpacked, full rect: the texture rect is the rect, at offset 0.
    tx, ty, tw, th = x, y, w, h
    ox, oy = 0.0, 0.0
    outer = [tx / width, ty / height, (tx + tw) / width, (ty + th) / height]
    inner = [(tx + ox + left) / width, (ty + oy + bottom) / height,
             (tx + tw - right) / width, (ty + th - top) / height]
    padding = [ox, oy, w - (ox + tw), h - (oy + th)]
    return (bounds + [x, y, w, h, tx, ty, tw, th] + outer + inner + padding +
            [left + right, bottom + top, ox, oy, 0.0, 1.0])


def main():
    with open(sys.argv[1]) as source:
        results = json.load(source)
    width, height = results["width"], results["height"]
    failures = []
    for number, case in enumerate(results["cases"]):
        want = expected(case, width, height)
        got = case["values"]
        if len(got) != len(want):
            failures.append("case %d: %d values, expected %d" % (number, len(got), len(want)))
            continue
        for name, g, e in zip(NAMES, got, want):
            if abs(g - e) > TOLERANCE:
                failures.append("case %d %s: %r, expected %r" % (number, name, g, e))
    for failure in failures:
        print(failure)
    print("sprites: %s" % ("%d mismatches" % len(failures) if failures else
                           "%d cases match" % len(results["cases"])))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
