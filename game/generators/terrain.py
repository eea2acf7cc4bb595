"""The courses' ground look: per world an edge texture (the strip the
path terrain lays along the surface) and a fill texture (the ground below
it), and the terrain settings every course's ground uses. Shared by the
content writer and the checks' expectations of it. Both are painted here
(the art manifest names them as procedural): noise and drifts suit numpy
better than vector art.

The edge texture is EDGE_SIZE texels: BODIES body tiles of BODY_WIDTH side
by side, then the start and the end cap, each CAP_WIDTH wide. Down from its
top row (the outer side of the strip, above the ground) every tile shows
snow drifts over a dark lip, then the world's ground colour with a grain
that turns to the fill's colour by its bottom row; the drifts' top and foot
are sums of whole waves across a body tile, so tiles join without a seam.
The fill texture is the world's fill colour with a grain and a few stones,
wrapped round its edges. At PIXELS_PER_UNIT a body tile is BODY_WIDTH /
PIXELS_PER_UNIT metres long and the strip STRIP metres high; it is shifted
NORMAL_OFFSET into the ground, so it reaches STRIP / 2 - NORMAL_OFFSET
above the surface and STRIP / 2 + NORMAL_OFFSET below. The grain and the
stones come from numpy generators of fixed seeds: the same texels on every
build."""

import math

import numpy

import texel_formats

EDGE_SIZE = (256, 64)
FILL_SIZE = (64, 64)
BODY_WIDTH, BODIES = 64, 3
CAP_WIDTH = 32
PIXELS_PER_UNIT = 32.0
STRIP = EDGE_SIZE[1] / PIXELS_PER_UNIT
NORMAL_OFFSET = 0.8
FILL_DEPTH = 40.0        # the skirt's base below the course's lowest point
FILL_Z = 0.05            # the fill behind the strip
SKIRT_FILL = 1           # the kit's fill mode numbers
TOP, LEFT, RIGHT, BOTTOM = 0, 1, 2, 3
SNOW, SNOW_SHADE, SNOW_LIGHT = (244, 248, 252), (214, 232, 245), (255, 255, 255)
# Texel rows of the edge, top down: the drifts' top and the snow's foot on
# average (the surface lies at row 6.4), the rows each waves by, the snow's
# shaded rows over its foot and the dark lip under it; the rows over which
# the ground turns to the fill's colour.
SNOW_TOP, SNOW_FOOT = 2.0, 15.0
DRIFT, DRIFT_FOOT = 1.5, 2.5
SHADE_ROWS, LIP_ROWS = 3, 2
EARTH_FROM, EARTH_TO = 46.0, 62.0
LIP_SHADE, STONE_SHADE, STONE_LIGHT = 0.6, 0.78, 1.15
GRAIN = 10               # the ground's speckle, +- per channel (the fill's at FILL_GRAIN of it)
FILL_GRAIN = 0.6
STONES, STONE_RADII = 7, (2.0, 4.0)
SEED = 7
BAND_ROWS = 3            # rows either side of a depth whose colours the checks accept there


def shade(rgb, factor):
    return tuple(min(255, int(round(c * factor))) for c in rgb)


def waves(x, parts):
    """Whole waves (count across a body tile, amplitude in rows, phase)
    summed at texel columns x: a line that meets itself at every tile's ends."""
    return sum(amplitude * numpy.sin(2 * math.pi * count * x / BODY_WIDTH + phase)
               for count, amplitude, phase in parts)


def grain(shape, seed, amount):
    return numpy.random.default_rng(seed).integers(-GRAIN, GRAIN + 1, size=shape)[..., None] * amount


def edge_texels(ground, fill):
    """The edge texture of a world's ground and fill colours, rows top down."""
    height, width = EDGE_SIZE[1], EDGE_SIZE[0]
    rows = numpy.arange(height)[:, None] + 0.5
    x = numpy.arange(width)[None, :] + 0.5
    top = SNOW_TOP + waves(x, [(1, DRIFT, 0.3), (3, DRIFT * 0.4, 1.7)])
    foot = SNOW_FOOT + waves(x, [(2, DRIFT_FOOT, 2.1), (5, DRIFT_FOOT * 0.4, 0.4)])
    earth = numpy.clip((rows - EARTH_FROM) / (EARTH_TO - EARTH_FROM), 0.0, 1.0)[..., None]
    image = numpy.empty((height, width, 4))
    image[..., :3] = numpy.array(ground, float) * (1 - earth) + numpy.array(fill, float) * earth + \
        grain((height, width), SEED, 1.0 - earth)
    image[(rows >= foot) & (rows < foot + LIP_ROWS), :3] = shade(ground, LIP_SHADE)
    snow = rows < foot
    image[snow, :3] = SNOW
    image[snow & (rows >= foot - SHADE_ROWS), :3] = SNOW_SHADE
    image[snow & (rows < top + 1.0), :3] = SNOW_LIGHT
    # Clear over the drifts, the top texel of each column a blend.
    image[..., 3] = 255 * numpy.clip(rows - top + 0.5, 0.0, 1.0)
    return numpy.clip(numpy.round(image), 0, 255).astype(numpy.uint8)


def fill_texels(fill):
    height, width = FILL_SIZE[1], FILL_SIZE[0]
    image = numpy.empty((height, width, 4))
    image[..., :3] = numpy.array(fill, float) + grain((height, width), SEED + 1, FILL_GRAIN)
    image[..., 3] = 255
    stones = numpy.random.default_rng(SEED + 2)
    y, x = numpy.mgrid[0:height, 0:width] + 0.5
    for _ in range(STONES):
        cx, cy, r = stones.uniform(0, width), stones.uniform(0, height), stones.uniform(*STONE_RADII)
        # Measured round the texture's edges: a stone across one goes on at the other.
        dx, dy = (x - cx + width / 2) % width - width / 2, (y - cy + height / 2) % height - height / 2
        stone = (dx / r) ** 2 + (dy / (r * 0.6)) ** 2 <= 1.0
        image[stone, :3] = shade(fill, STONE_SHADE)
        image[stone & (dy < -r * 0.25), :3] = shade(fill, STONE_LIGHT)
    return numpy.clip(numpy.round(image), 0, 255).astype(numpy.uint8)


def colours_at(world, depth):
    """The opaque colours the ground's textures hold `depth` metres from the
    surface (up is positive), as their texture format keeps them: the
    edge's rows within BAND_ROWS of that depth, or the fill's under the
    strip."""
    row = (STRIP / 2.0 - NORMAL_OFFSET - depth) * PIXELS_PER_UNIT
    # As shipped: rounded to the format the texture is stored in.
    if row >= EDGE_SIZE[1] + BAND_ROWS:
        texels = texel_formats.fit(fill_texels(world["fill"]))[0]
    else:
        rows = slice(max(0, int(row) - BAND_ROWS), int(row) + BAND_ROWS + 1)
        texels = texel_formats.fit(edge_texels(world["ground"], world["fill"]))[0][rows]
    opaque = texels[texels[..., 3] == 255][:, :3]
    return sorted({tuple(int(c) for c in rgb) for rgb in opaque})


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
