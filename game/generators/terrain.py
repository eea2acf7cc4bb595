"""The courses' ground look: per world an edge texture (the grass strip the
path terrain lays along the surface) and a fill texture (the earth below
it), and the terrain settings every course's ground uses. Shared by the
content writer and the checks' expectations of it.

The edge texture is EDGE_SIZE texels: BODIES body tiles of BODY_WIDTH side
by side, then the start and the end cap, each CAP_WIDTH wide. Every tile is
the world's ground colour under a darker rim RIM texels high along its top
row (the outer side of the strip, above the ground). The fill texture is
flat in the world's fill colour. At PIXELS_PER_UNIT a body tile is
BODY_WIDTH / PIXELS_PER_UNIT metres long and the strip STRIP metres high;
it is shifted NORMAL_OFFSET into the ground, so it reaches STRIP / 2 -
NORMAL_OFFSET above the surface and STRIP / 2 + NORMAL_OFFSET below."""

import numpy

EDGE_SIZE = (256, 64)
FILL_SIZE = (64, 64)
BODY_WIDTH, BODIES = 64, 3
CAP_WIDTH = 32
RIM = 12
PIXELS_PER_UNIT = 32.0
STRIP = EDGE_SIZE[1] / PIXELS_PER_UNIT
NORMAL_OFFSET = 0.8
FILL_DEPTH = 40.0        # the skirt's base below the course's lowest point
FILL_Z = 0.05            # the fill behind the strip
SKIRT_FILL = 1           # the kit's fill mode numbers
TOP, LEFT, RIGHT, BOTTOM = 0, 1, 2, 3


def rim_colour(ground):
    return tuple(int(c * 0.6) for c in ground)


def edge_texels(ground):
    """The edge texture of a world's ground colour, rows top down."""
    image = numpy.empty((EDGE_SIZE[1], EDGE_SIZE[0], 4), dtype=numpy.uint8)
    image[:, :] = list(ground) + [255]
    image[:RIM, :] = list(rim_colour(ground)) + [255]
    return image


def fill_texels(fill):
    image = numpy.empty((FILL_SIZE[1], FILL_SIZE[0], 4), dtype=numpy.uint8)
    image[:, :] = list(fill) + [255]
    return image


def rect(x, y, width, height):
    return {"x": x, "y": y, "width": width, "height": height}


def descriptions():
    """The four directions' descriptions in texels (the material converts
    them once): every direction draws the same tiles, so a steep bump's
    wall looks like the slope around it."""
    bodies = [rect(BODY_WIDTH * i, 0, BODY_WIDTH, EDGE_SIZE[1]) for i in range(BODIES)]
    caps = BODY_WIDTH * BODIES
    return [{"bodyRects": bodies, "direction": direction, "depthOffset": 0.0, "normalOffset": NORMAL_OFFSET,
             "startCapRect": rect(caps, 0, CAP_WIDTH, EDGE_SIZE[1]),
             "endCapRect": rect(caps + CAP_WIDTH, 0, CAP_WIDTH, EDGE_SIZE[1]), "capShift": 0.0}
            for direction in (TOP, LEFT, RIGHT, BOTTOM)]


def settings(points):
    """The path terrain's fields for a course's ground path: an open path,
    the skirt fill down to FILL_DEPTH under the lowest point, one column
    pair a tile, no collider (the ground's edge collider is the course's)."""
    return {"fillMode": SKIRT_FILL, "fillBaseY": round(min(y for _, y in points) - FILL_DEPTH, 3),
            "fillZ": FILL_Z, "splitCorners": False, "smoothPath": False, "edgeSubdivisions": 0,
            "centerRow": False, "pixelsPerUnit": PIXELS_PER_UNIT, "tileRounding": 0.5, "createCollider": False,
            "vertexColor": {"r": 1, "g": 1, "b": 1, "a": 1}}
