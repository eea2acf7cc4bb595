#!/usr/bin/env python3
"""The art's nine-slice panels and accents against rsvg-convert itself:
- a panel stretched through its borders (fixtures/art-slice: a plate
  inset differently on every side, each border ending where its side's
  corners end: 16, 20, 28 and 36) equals, at
  1x and 2x, the same plate that rsvg-convert draws natively at the
  larger size (its insets and corners kept, its straight edges moved):
  every texel within 2 levels, so a border read from the wrong side, a
  middle off by a texel or a corner stretched shows;
- a panel shorter than its borders keeps its outermost rows and columns
  (the outline) on every side;
- borders that leave a source no middle are refused with the sprite's name;
- a sprite's accent (`currentColor`) is the colour asked for.

    art_slice_check.py --work WORK"""

import argparse
import os
import shutil
import subprocess
import sys

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "generators"))
import art  # noqa: E402
import png  # noqa: E402

FIXTURE = os.path.join(HERE, "fixtures", "art-slice")
DENSITY = 0.5
TOLERANCE = 2
# The plate of the fixture: insets (left, top, right, bottom), corner
# radius and outline, as plate.svg writes them.
INSETS, RADIUS, STROKE = (4, 8, 16, 24), 12, 4
# Stretched sizes in design pixels: wider, taller, both, and the source's own.
GROWN = [(300, 96), (96, 200), (410, 130), (96, 96)]
SHRUNK = (40, 30)


def native(width, height, scale, work):
    """The fixture's plate drawn by rsvg-convert at width x height design pixels."""
    left, top, right, bottom = INSETS
    svg = os.path.join(work, "plate-%dx%d.svg" % (width, height))
    with open(svg, "w", encoding="utf-8") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
                '<rect x="%d" y="%d" width="%d" height="%d" rx="%d" fill="#3070b0" stroke="#101820" '
                'stroke-width="%d"/></svg>' % (width * scale * DENSITY, height * scale * DENSITY, width, height,
                                               left, top, width - left - right, height - top - bottom, RADIUS,
                                               STROKE))
    out = svg[:-4] + ".png"
    subprocess.run([art.RASTERIZER, "--format", "png", "-o", out, svg], check=True)
    return png.read(out).astype(int)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    work = os.path.join(args.work, "art-slice")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    kit = art.Art(os.path.join(work, "renders"), art_dir=FIXTURE)
    failures = []
    for scale in (1, 2):
        for size in GROWN:
            got = kit.sliced_painter("plate", size, DENSITY)(scale).astype(int)
            want = native(size[0], size[1], scale, work)
            if got.shape != want.shape:
                failures.append("%s at %dx: %s texels, rsvg-convert %s" % (size, scale, got.shape, want.shape))
                continue
            worst = numpy.abs(got - want).max(axis=2)
            if worst.max() > TOLERANCE:
                y, x = numpy.unravel_index(worst.argmax(), worst.shape)
                failures.append("%s at %dx: texel (%d, %d) is %s, rsvg-convert's %s" % (
                    size, scale, x, y, got[y, x].tolist(), want[y, x].tolist()))
        source = kit.painter("plate", DENSITY)(scale)
        shrunk = kit.sliced_painter("plate", SHRUNK, DENSITY)(scale)
        edges = {"top": (shrunk[0], source[0]), "bottom": (shrunk[-1], source[-1]),
                 "left": (shrunk[:, 0], source[:, 0]), "right": (shrunk[:, -1], source[:, -1])}
        for side, (got, outline) in sorted(edges.items()):
            # The outermost line keeps the source's texels (a subset of them, shrunk).
            if not {tuple(t) for t in got} <= {tuple(t) for t in outline}:
                failures.append("%s at %dx: the %s edge is not the source's own" % (SHRUNK, scale, side))
    try:
        art.stretch_sliced(numpy.zeros((10, 10, 4), numpy.uint8), (5, 2, 5, 2), 40, 40)
        failures.append("borders of 5 + 5 over 10 texels were taken")
    except ValueError as error:
        if "no middle" not in str(error):
            failures.append("borders of 5 + 5 over 10 texels: %s" % error)
    accent = kit.painter("swatch", DENSITY, colour=(10, 200, 30))(2)
    if accent[4, 4].tolist() != [10, 200, 30, 255]:
        failures.append("the swatch's accent drew %s, not (10, 200, 30)" % accent[4, 4].tolist())
    if failures:
        print("art slice: " + "\n  ".join(["%d failures" % len(failures)] + failures))
        return 1
    shutil.rmtree(work)
    print("art slice: %d stretched panels equal rsvg-convert's own at 1x and 2x; shrunk edges kept; "
          "a middle-less source refused; the accent drawn" % (2 * len(GROWN)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
