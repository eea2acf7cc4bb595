#!/usr/bin/env python3
"""screen_looks' measures on small made-up screens, against the contrast
ratios WCAG 2 publishes for its colour pairs and against shares and label
middles counted by hand."""

import os
import sys
import tempfile

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "generators"))
import png  # noqa: E402
import screen_looks  # noqa: E402

# (text, ground, the ratio WCAG's own examples and checkers give).
PAIRS = (((0, 0, 0), (255, 255, 255), 21.0), ((119, 119, 119), (255, 255, 255), 4.48),
         ((0, 0, 255), (255, 255, 255), 8.59), ((255, 0, 0), (255, 255, 255), 4.0),
         ((255, 255, 255), (255, 255, 255), 1.0))


def lettered(text, ground, scale=1, stripe=None):
    """A 60 x 40 screen (times `scale`) of `ground` with three 'letters' of
    `text` in its middle; `stripe` paints a band of another colour right
    under them."""
    image = numpy.empty((40 * scale, 60 * scale, 3), dtype=numpy.uint8)
    image[:] = ground
    for left in (15, 27, 39):
        image[15 * scale:25 * scale, left * scale:(left + 6) * scale] = text
    if stripe is not None:
        image[25 * scale:28 * scale, 10 * scale:50 * scale] = stripe
    return image


def main():
    failures = []
    box = (10, 10, 50, 30)
    for text, ground, ratio in PAIRS:
        for scale in (1, 2):
            found = screen_looks.label_contrast(lettered(text, ground, scale), tuple(v * scale for v in box),
                                                text if text != ground else (1, 2, 3), scale)
            want = None if text == ground else ratio      # letters of the ground's colour do not show
            if (found is None) != (want is None) or (want is not None and abs(found - want) > 0.01):
                failures.append("%s on %s at %dx: %s, not %s" % (text, ground, scale, found, want))
    # A light band right under dark letters on white: the least contrasting
    # tenth of their surroundings is the band's.
    striped = screen_looks.label_contrast(lettered((0, 0, 0), (255, 255, 255), stripe=(60, 60, 60)), box,
                                          (0, 0, 0), 1)
    if not striped < 2.0:
        failures.append("dark letters over a dark band measure %s, not under 2" % striped)
    # One colour's share counts the colours within the rounding of it.
    screen = numpy.zeros((10, 10, 3), dtype=numpy.uint8)
    screen[:6] = (100, 100, 100)
    screen[6:7] = (104, 98, 100)          # within the tolerance: the same colour
    screen[7:] = (200, 10, 10)
    colour, share = screen_looks.one_colour(screen)
    if (colour, round(share, 2)) != ((100, 100, 100), 0.7):
        failures.append("the one-colour share is %s of %s, not 0.7 of (100, 100, 100)" % (share, colour))
    # figures() reads a screenshot against a layout: its label where its
    # widget stands (design pixels, a 960 x 640 screen), the hidden ones not.
    shot = numpy.empty((320, 480, 3), dtype=numpy.uint8)
    shot[:] = (20, 20, 60)
    shot[100:110, 100:130] = (255, 255, 255)
    layout = {"widgets": [{"name": "shown", "rect": [180, 180, 120, 60]}, {"name": "gone", "rect": [0, 0, 100, 40]}],
              "labels": [{"widget": "shown", "colour": [255, 255, 255], "font": "dejavu-30"},
                         {"widget": "gone", "colour": [9, 9, 9], "font": "dejavu-30"}],
              "hidden": ["gone"]}
    # The label's middle: its letters' rows (a one-pixel descender left
    # out) against its widget's middle, in design pixels, up or down; a
    # strip of the label's colour inside the widget's rect but past its
    # font's line (art lying under the panel's edge) is no letter.
    middles = {}
    for name, top, tail in (("centred", 100, False), ("descender", 100, True), ("low", 104, False),
                            ("high", 96, False), ("stray", 100, False)):
        shot = numpy.empty((320, 480, 3), dtype=numpy.uint8)
        shot[:] = (20, 20, 60)
        shot[top:top + 10, 100:130] = (255, 255, 255)
        if tail:
            shot[top + 10:top + 13, 128:129] = (255, 255, 255)
        if name == "stray":
            shot[118:120, 90:140] = (255, 255, 255)
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "shot.png")
            png.write(path, shot)
            found = screen_looks.figures(path, layout)
        middles[name] = found[3].get("shown")
        if name == "centred" and (set(found[2]) != {"shown"} or not found[2]["shown"] > 15):
            failures.append("figures found the labels %s, not the shown one alone at over 15:1" % found[2])
    if middles != {"centred": 0.0, "descender": 0.0, "low": 8.0, "high": -8.0, "stray": 0.0}:
        failures.append("the labels' middles measure %s, not 0, 0, 8, -8 and 0 design pixels" % middles)
    # Every screen and the held labels fail past the bounds.
    if not screen_looks.check(("a", "race"), ((20, 20, 60), 0.9, {}, {})):
        failures.append("a screen 90 % one colour passes")
    if not screen_looks.check(("a", "shop"), ((20, 20, 60), 0.3, {"shop-back": 4.4}, {"shop-back": 0.0})):
        failures.append("a held label of 4.4:1 passes")
    for drop, fails in ((8.0, True), (-8.0, True), (3.0, False)):
        found = screen_looks.check(("a", "shop"), ((20, 20, 60), 0.3, {"shop-back": 5.0}, {"shop-back": drop}))
        if any("shop-back" in failure for failure in found) != fails:
            failures.append("a held label %+.0f design pixels off its panel's middle %s" % (
                drop, "passes" if fails else "fails"))
    for failure in failures:
        print(failure)
    print("screen looks: %s" % ("%d failures" % len(failures) if failures else "the measures hold"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
