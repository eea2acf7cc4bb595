#!/usr/bin/env python3
"""Scenery against Python's recomputation: the level piece builder's
names, containers, depths and coin numbers, parallax layers in both modes
after a moved scroller, and the recycler's parking and placements (with
-seed: whole parked x in -4990..-4001, placed at the spawn x at a whole
height 5 to 14 below the camera, every interval to twice the interval),
and a scrolling strip's tiles step by step in float32: each moves left by
speed x its width (its pixels at two a unit) x the fixed step, and one past
the view's left edge and half the row goes to the right end.
"""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402


def f32(v):
    return struct.unpack("<f", struct.pack("<f", v))[0]


def fb(text):
    return struct.unpack("<f", struct.pack("<I", int(text, 16)))[0]


def expected_pieces():
    x, y = 1.25, -2.5
    rows = []
    for v in range(3):
        rows.append(("Builder/Boosters/" + ("BoosterLarge" if v == 1 else "Booster"), (x + v, y, -5), None))
    rows.append(("Builder/Ramps/Ramp", (x, y, -5), None))
    rows.append(("Builder/BoosterMarkers/BoosterMarker", (x, y, 0), None))
    rows.append(("Builder/Props/Prop", (x, y, 0), None))
    five = ["Rock", "Stump", "Bush", "Sign", "Fence"]
    for k in range(-1, 6):
        rows.append(("Builder/Scenery/Obstacles/" + five[k if 0 <= k <= 4 else 0], (x, y + k, -6), None))
    for name in ("TreeA", "TreeB", "TreeC"):
        rows.append(("Builder/Scenery/Trees/" + name, (x, y, 0), None))
    rows.append(("Builder/Scenery/Flags/Flag12Piece", (x, y, -5), None))
    four = ["BoostA", "BoostB", "PowerUp"]
    for k in range(5):
        if k == 3:
            rows.append(("Builder/Pickups/Coins/Coin0", (x + k, y, -4), 0))
        else:
            rows.append(("Builder/Pickups/" + four[k if k < 3 else 0], (x + k, y, -4), None))
    # Coin 1 numbered 7 and deleted, so the next is 2; then coin 2, made 50 and hidden, is not counted.
    rows.append(("Builder/Pickups/Coins/Coin2", (x, y, -4), 50))
    rows.append(("Builder/Pickups/Coins/Coin3", (x, y, -4), 3))
    rows.append(("Builder/Pickups/Coins/Coin4", (x, y, -4), 4))
    for k in range(-1, 6):
        prefix = {1: "Front", 2: "Shade"}.get(k, "Back")
        z = {1: 2, 2: -7}.get(k, -6)
        rows.append(("Builder/WorldPieces/%sDesertPiece" % prefix, (x, y, z), None))
    rows.append(None)
    rows.append(("Builder/WorldPieces/Shade7Piece", (x, y, -7), None))
    return rows


def check_pieces(path, failures):
    got = [line.rstrip("\n") for line in open(path, encoding="utf-8")]
    want = expected_pieces()
    if len(got) != len(want):
        failures.append("%d pieces placed, expected %d" % (len(got), len(want)))
    for line, row in zip(got, want):
        if row is None:
            if line != "none":
                failures.append("a world piece for world 7 was placed: %s" % line)
            continue
        if line == "none":
            failures.append("%s was not placed" % row[0])
            continue
        name, position, number = line.split("\t")
        pos = tuple(fb(v) for v in position.split())
        wanted = tuple(f32(v) for v in row[1])
        num = None if number == "-" else fb(number)
        if (name, pos, num) != (row[0], wanted, row[2]):
            failures.append("placed %s at %s number %s, expected %s" % (name, pos, num, row))
    print("piece builder: %d placements" % len(got))


def check_parallax(path, failures):
    scroller, count, worst = None, 0, 0.0
    start = (10.0, 4.0, -2.0)
    late_seen = True
    index = 0
    for line in open(path, encoding="ascii"):
        words = line.split()
        if words[0] == "scroller":
            scroller = [fb(v) for v in words[1:]]
            index = 0
            continue
        factor, px, py, pz = (fb(v) for v in words[1:])
        index += 1
        if words[0] == "uniform":
            # The sixth layer's target came after Start: it stays where it was made.
            if index == 6:
                late_seen = late_seen and (px, py, pz) == (0.0, 0.0, 0.0)
                continue
            want = [s + (c - s) * factor for s, c in zip(start, scroller)]
        else:
            d = [c - s for s, c in zip(start, scroller)] if factor > 0 else [c + s for s, c in zip(start, scroller)]
            want = [start[0] + d[0] * factor, start[1] + d[1] * factor / 2, start[2] + d[2] * factor]
        worst = max(worst, max(abs(a - b) for a, b in zip(want, (px, py, pz))))
        count += 1
    if worst > 1e-4:
        failures.append("a parallax layer strays %.6f from its place" % worst)
    if not late_seen:
        failures.append("the layer whose target came after Start moved")
    print("parallax: %d layer positions, largest error %.2g" % (count, worst))


def check_recycler(path, failures):
    rows = [[fb(w) if "," not in w else tuple(fb(v) for v in w.split(",")) for w in line.split()]
            for line in open(path, encoding="ascii")]
    first = rows[0][1:]
    if not all(-4990 <= x <= -4001 and x == int(x) for x, _ in first):
        failures.append("parked pieces at %s" % first)
    placements = []
    for before, after in zip(rows, rows[1:]):
        moved = [q for p, q in zip(before[1:], after[1:]) if p != q and q[0] == 250.0]
        if moved:
            # A piece carried along by a placed parent lands at x 250 too; one of them is the placed one.
            offsets = [q[1] - 3.0 for q in moved]
            placements.append(after[0])
            if not any(o == int(o) and -14 <= o <= -5 for o in offsets):
                failures.append("pieces placed at height offsets %s" % offsets)
    gaps = [b - a for a, b in zip(placements, placements[1:])]
    if len(placements) < 3 or any(g < 0.5 - 1e-6 or g > 1.0 + 2 / 60.0 + 1e-6 for g in gaps):
        failures.append("placements at %s (gaps %s)" % (placements, gaps))
    print("recycler: %d placements, gaps %s" % (len(placements), ["%.3f" % g for g in gaps]))


def strip_steps(r, speed, extent, view, step, tiles, count):
    """The tiles' x after each of count fixed steps, in float32. A tile's
    place is held relative to the strip at r, so a world x written comes
    back as (x - r) + r."""
    xs, widths, rows = [x for _, x in tiles], [w for w, _ in tiles], []
    left = f32(f32(r - view) - f32(extent / 2.0))
    right = f32(f32(r + f32(extent / 2.0)) + view)
    for _ in range(count):
        for i, width in enumerate(widths):
            x = f32(xs[i] - f32(f32(speed * width) * step))
            x = right if x < left else x
            xs[i] = f32(f32(x - r) + r)
        rows.append(list(xs))
    return rows


def check_strip(path, failures):
    lines = [line.split() for line in open(path, encoding="ascii")]
    r, speed, extent, view, step, size = (fb(w) for w in lines[0][1:7])
    width, height = int(lines[0][7]), int(lines[0][8])
    tiles = [tuple(fb(v) for v in t.split(":")[1:]) for t in lines[1][1:]]
    pixels = (4, 8, 4, 8, 4)
    if [w for w, _ in tiles] != [p / 2.0 for p in pixels]:
        failures.append("strip tile widths %s, the textures give %s" % ([w for w, _ in tiles], [p / 2.0 for p in pixels]))
    want_view = f32(f32(2.0 * size) * f32(width / height))
    if abs(view - want_view) > 1e-5 or extent != abs(tiles[-1][1] - tiles[0][1]):
        failures.append("strip view width %r (expected %r), extent %r" % (view, want_view, extent))
    logged = [[fb(w) for w in line[1:]] for line in lines[2:]]
    steps = strip_steps(r, speed, extent, view, step, tiles, len(logged) * 3 + 3)
    # The log is read after fixed steps; a frame may run none or two, so each
    # line must be the state after some later step than the line before.
    at, wraps = 0, 0
    for row in logged:
        while at < len(steps) and steps[at] != row:
            at += 1
        if at == len(steps):
            failures.append("strip tiles at %s match no step after the last line's" % row)
            return
        at += 1
    for before, after in zip(steps, steps[1:at]):
        wraps += sum(1 for a, b in zip(before, after) if b > a)
    if wraps < 2:
        failures.append("the strip's tiles wrapped %d times" % wraps)
    print("strip: %d logged rows over %d fixed steps, %d wraps" % (len(logged), at, wraps))


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "scenery-probe")
    data = game_run.build_data(args, "scenery-probe", work)
    sandbox = os.path.join(work, "sandbox")
    documents = game_run.sandbox_documents(sandbox)
    code, output = game_run.run_player(args, data, sandbox, 700, options=("-seed", "5"))
    failures = []
    if code != 0 or "SceneryProbe done" not in output:
        failures.append("the probe did not finish (exit %d):\n%s" % (code, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    for name, check in (("scenery-pieces.txt", check_pieces), ("parallax.txt", check_parallax),
                        ("recycler.txt", check_recycler), ("strip.txt", check_strip)):
        path = os.path.join(documents, name)
        if os.path.exists(path):
            check(path, failures)
        else:
            failures.append("no " + name)
    for failure in failures:
        print(failure)
    print("scenery: %s" % ("%d failures" % len(failures) if failures else "as Python recomputes"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
