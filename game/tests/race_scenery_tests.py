#!/usr/bin/env python3
"""The background check's crest reading on small made-up frames: a far
hill's outline under the valley's sky, counted by hand, with what a
tree's blended edge over the sky or a tree in front makes of it."""

import os
import sys

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import race_scenery_check as check  # noqa: E402

SKY, FAR, TREE = (79, 159, 220), (126, 166, 200), (38, 96, 62)
WIDTH, HEIGHT = 120, 60


def frame(tops, covers=(), strays=()):
    """A frame of sky over far hill fill from row tops[column] down;
    `covers` (first column, last column + 1) paint a tree over the whole
    height there; `strays` (row, column, gap) are pixels of the far fill in
    the sky, `gap` pixels over a tree's crown (a tree's blended edge takes
    the fill's colour exactly now and then)."""
    image = numpy.empty((HEIGHT, WIDTH, 3), dtype=numpy.uint8)
    image[:] = SKY
    for column, top in enumerate(tops):
        image[top:, column] = FAR
    for first, last in covers:
        image[:, first:last] = TREE
    for row, column, gap in strays:
        image[row + gap:row + gap + 5, column - 2:column + 3] = TREE
        image[row, column] = FAR
    return image


def crest_counts(image):
    """The crest pixels the reading finds of the far hills, and the columns they lie in."""
    crest = check.crest_pixels(check.mask(image, FAR), check.mask(image, SKY), check.mask(image, TREE))
    return int(numpy.count_nonzero(crest)), int(numpy.count_nonzero(crest.any(axis=0)))


def main():
    gentle = [40 - column // 6 for column in range(WIDTH)]
    reach = check.OTHERS_REACH
    # (what, frame, crest pixels, columns with crest).
    cases = [
        ("a gentle crest", frame(gentle), WIDTH, WIDTH),
        ("a crest and a tree's edge pixels in the sky", frame(gentle, strays=((8, 20, 1), (10, 60, 1), (12, 90, 1))),
         WIDTH, WIDTH),
        ("a tree's edge pixels alone", frame([HEIGHT] * WIDTH, strays=((8, 20, 1), (9, 50, 2))), 0, 0),
        # Beyond a blended edge's reach from the tree, a pixel of the fill is the layer's own.
        ("a pixel of the fill clear of a tree", frame([HEIGHT] * WIDTH, strays=((8, 20, reach + 1),)), 1, 1),
        # A tree in front of the crest hides it, and its edge's reach beside it.
        ("a crest behind a tree", frame(gentle, covers=((50, 60),)), WIDTH - 10 - 2 * reach, WIDTH - 10 - 2 * reach),
    ]
    failures = []
    for what, image, pixels, columns in cases:
        found = crest_counts(image)
        if found != (pixels, columns):
            failures.append("%s: %d crest pixels in %d columns, not %d in %d" % (what, found[0], found[1], pixels,
                                                                                columns))
    if failures:
        print("\n".join(failures))
        return 1
    print("%d crest readings as counted" % len(cases))
    return 0


if __name__ == "__main__":
    sys.exit(main())
