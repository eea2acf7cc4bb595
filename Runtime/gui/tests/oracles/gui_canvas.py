#!/usr/bin/env python3
"""Writes fixtures/canvas-cases.txt: seeded random canvas entries with the
drawing order and batches a canvas must make of them, and rect transform
layouts with the rectangle and pivot position they must give. Read by
CanvasBatching_tests.cpp. The rules are written here a second time from the
canvas's description, not from its code.

Lines:
  batch <n> {<x> <y> <w> <h> <material> <texture> <nested>}*n | <order...> | <batch sizes...>
  rect <parent x y w h> <anchorMin x y> <anchorMax x y> <position x y> <sizeDelta x y> <pivot x y> | <rect x y w h> <pivot point x y>
"""
import os
import random


def overlaps(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return not (ax + aw < bx or bx + bw < ax or ay + ah < by or by + bh < ay)


def plan(entries):
    depths = []
    for i, e in enumerate(entries):
        d = 0
        for j in range(i):
            if overlaps(e["rect"], entries[j]["rect"]):
                d = max(d, depths[j] + 1)
        depths.append(d)

    def key(i):
        e = entries[i]
        m, t = (0, 0) if e["nested"] else (e["material"], e["texture"])
        return (depths[i], m, t, i)

    order = sorted(range(len(entries)), key=key)
    sizes = []
    prev = None
    for i in order:
        e = entries[i]
        if prev is not None and not e["nested"] and not prev["nested"] and \
                (e["material"], e["texture"]) == (prev["material"], prev["texture"]):
            sizes[-1] += 1
        else:
            sizes.append(1)
        prev = e
    return order, sizes


def rect_layout(parent, amin, amax, pos, size, pivot):
    px, py, pw, ph = parent
    x = px + pw * amin[0] + pos[0] - size[0] * pivot[0]
    y = py + ph * amin[1] + pos[1] - size[1] * pivot[1]
    w = size[0] + pw * (amax[0] - amin[0])
    h = size[1] + ph * (amax[1] - amin[1])
    cx, cy = x + w * pivot[0], y + h * pivot[1]
    return (x - cx, y - cy, w, h), (cx, cy)


def main():
    rng = random.Random(20261218)
    lines = []
    for _ in range(60):
        n = rng.randint(1, 9)
        entries = []
        for _ in range(n):
            entries.append({
                # Whole numbers on a small grid, so touching edges come up often.
                "rect": (rng.randint(0, 8) * 10, rng.randint(0, 4) * 10, rng.randint(0, 3) * 10, rng.randint(0, 2) * 10),
                "material": rng.choice([-2, 1, 2, 3]),
                "texture": rng.choice([0, 5]),
                "nested": rng.random() < 0.1,
            })
        order, sizes = plan(entries)
        fields = " ".join("%d %d %d %d %d %d %d" % (e["rect"] + (e["material"], e["texture"], int(e["nested"])))
                          for e in entries)
        lines.append("batch %d %s | %s | %s" % (n, fields, " ".join(map(str, order)), " ".join(map(str, sizes))))
    quarter = [0.0, 0.25, 0.5, 1.0]
    for _ in range(40):
        parent = (rng.randint(-8, 0) * 25.0, rng.randint(-8, 0) * 25.0, rng.randint(0, 16) * 25.0, rng.randint(0, 16) * 25.0)
        amin = (rng.choice(quarter), rng.choice(quarter))
        amax = (max(amin[0], rng.choice(quarter)), max(amin[1], rng.choice(quarter)))
        pos = (rng.randint(-4, 4) * 8.0, rng.randint(-4, 4) * 8.0)
        size = (rng.randint(0, 8) * 16.0, rng.randint(0, 8) * 16.0)
        pivot = (rng.choice(quarter), rng.choice(quarter))
        r, c = rect_layout(parent, amin, amax, pos, size, pivot)
        nums = parent + amin + amax + pos + size + pivot
        lines.append("rect %s | %s" % (" ".join("%g" % v for v in nums), " ".join("%g" % v for v in r + c)))
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "canvas-cases.txt")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
