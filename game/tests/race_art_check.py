#!/usr/bin/env python3
"""The race's background and ground textures where their pieces meet, on
the texels the build draws (the art's sources through rsvg-convert, the
ground's numpy painters), at both platform scales:

- each world's sky: its top and bottom rows in the colours of its
  gradient's stops, as the scenery checks read them from the source (a
  gradient the rasterizer cannot find draws nothing);
- each hill picture (a layer's weights, shared by the worlds): opaque
  along its bottom row (flat below, no sky under the hills), its crest as
  high at its right end as the next picture's at its left (the tiles join
  without a step), and the far peaks' bottom row all body;
- each world's hills: the layer's weights coloured in the world's palette
  as the hills' shader colours them, against the world's own picture of
  the layer drawn by the rasterizer in its colours, and the far peaks'
  body in the colour of their foot's sprite (the foot goes on under them
  without a seam);
- the ground's edge: its drifts' top and its snow's foot step by a row at
  most from each body tile into the next, and its bottom row in the fill's
  colour on average (the strip ends in the fill it lies on);
- both textures the same bytes when painted again.
Prints the pictures and the joins it read."""

import argparse
import json
import os
import sys

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "game", "generators"))
import art  # noqa: E402
import race_art  # noqa: E402
import race_scenery  # noqa: E402
import terrain  # noqa: E402

SCALES = (1, 2)              # the standard and the high-resolution platform
SKY_TOLERANCE = 1            # channels: the rasterizer's rounding
OPAQUE = 128                 # alpha from which a texel counts as the picture's
CREST_STEP = 1               # rows a crest may differ by across a join (its slope over a texel)
BODY_WEIGHTS = (0, 0, 255)   # a hill picture's texel all body: no shade, no snow, covered
# Channels: a coloured hill's largest difference from its own picture (a few
# edge texels the rasterizer covers a little apart) and its mean one.
HILL_TOLERANCE = (16.0, 0.25)
FILL_TOLERANCE = 3           # channels: the bottom row's mean against the fill's colour


def crest_rows(texels):
    """Each column's first row of OPAQUE alpha or more."""
    return numpy.argmax(texels[:, :, 3] >= OPAQUE, axis=0)


def sky_failures(drawn, world, number):
    name = world["name"].lower() + ("-sky" if number == 0 else "-sky-dark")
    failures = []
    for scale in SCALES:
        texels = drawn.painter(name, race_scenery.DENSITY)(scale).astype(int)
        for row, stop, where in ((texels[0], 0, "top"), (texels[-1], 1, "bottom")):
            want = numpy.array(race_art.sky_stops(world["name"])[stop])
            if numpy.abs(row[:, :3] - want).max() > SKY_TOLERANCE or row[:, 3].min() < 255:
                failures.append("%s at %dx: its %s row %s is not its stop %s" % (
                    name, scale, where, row[0].tolist(), want.tolist()))
    return failures


def hill_failures(drawn, world):
    """The world's hills as the game draws them: each layer's shared
    weights coloured in the world's palette as the hills' shader does, over
    the world's own picture of the layer drawn in its colours, stretched as
    a row of tiles stretches it (the weights' rows of it: the rows over the
    crests hold nothing); and the far peaks' body their foot's colour."""
    failures = []
    for layer, _, _, _ in race_scenery.LAYERS:
        name = "%s-%s" % (world["name"].lower(), layer)
        body, shade, snow = (numpy.array(rgb, dtype=float) for rgb in race_art.hill_palette(world["name"], layer))
        # At the standard scale: the whole stretched picture at 2x is wider than the rasterizer draws.
        for scale in SCALES[:1]:
            weights = numpy.concatenate([race_scenery.premultiplied_weights(drawn.painter(
                race_scenery.hill_picture(layer, number * race_scenery.TILE[0]), race_scenery.HILL_DENSITY))(scale)
                for number in range(len(race_scenery.HALVES))], axis=1).astype(float) / 255.0
            red, green, blue = weights[..., 0:1], weights[..., 1:2], weights[..., 2:3]
            coloured = body * blue + (shade - body) * red + (snow - body) * green
            # The world's picture over the shapes' whole height, cut to the rows the weights keep.
            height, width = weights.shape[:2]
            texels = race_scenery.HILL_DENSITY * scale
            _, top, _, _ = race_art.view_box(race_art.BACKDROP, race_scenery.hill_picture(layer, 0.0))
            first = int(round(top * texels))
            whole = drawn.draw(name, width, int(round(drawn.size(name)[1] * texels)))
            own = whole[first:first + height].astype(float)
            # Cut off: clear over the crests, and under the far peaks the body their foot goes on in.
            above, below = whole[:first], whole[first + height:]
            if above[..., 3].any() or not (below[..., :3] == body).all() or not (below[..., 3] == 255).all():
                failures.append("%s at %dx: its pictures leave out drawn rows (over the crests %d, under them "
                                "%d not the body)" % (name, scale, numpy.count_nonzero(above[..., 3]),
                                                       numpy.count_nonzero((below[..., :3] != body).any(axis=2))))
            gap = numpy.abs(coloured - own[..., :3] * own[..., 3:4] / 255.0)
            if gap.max() > HILL_TOLERANCE[0] or gap.mean() > HILL_TOLERANCE[1]:
                failures.append("%s at %dx: its shared weights in its palette differ from its own colours by "
                                "%.1f at most, %.2f on average" % (name, scale, gap.max(), gap.mean()))
        if layer == race_scenery.FOOTED:
            for scale in SCALES:
                foot = drawn.painter(name + "-foot", race_scenery.DENSITY)(scale)
                if not (foot[..., :3] == body).all():
                    failures.append("%s at %dx: its foot is not its body's colour %s" % (name, scale, body.tolist()))
    return failures


def hill_picture_failures(drawn):
    """Each layer's pictures: opaque along their bottom row (flat below, no
    sky under the hills), each crest as high at its right end as the next
    picture's at its left (the tiles join without a step), and the far
    peaks' bottom row their body alone (their foot goes on under them)."""
    failures = []
    for layer, _, _, _ in race_scenery.LAYERS:
        names = [race_scenery.hill_picture(layer, number * race_scenery.TILE[0])
                 for number in range(len(race_scenery.HALVES))]
        for scale in SCALES:
            pictures = [drawn.painter(name, race_scenery.HILL_DENSITY)(scale) for name in names]
            for number, (name, texels) in enumerate(zip(names, pictures)):
                if texels[-1, :, 3].min() < 255:
                    failures.append("%s at %dx: its bottom row is not opaque" % (name, scale))
                following = (number + 1) % len(names)
                right, left = int(crest_rows(texels)[-1]), int(crest_rows(pictures[following])[0])
                if abs(right - left) > CREST_STEP:
                    failures.append("%s at %dx: its crest ends at row %d, %s's starts at %d" % (
                        name, scale, right, names[following], left))
                if layer == race_scenery.FOOTED and not (texels[-1, :, :3] == BODY_WEIGHTS).all():
                    failures.append("%s at %dx: its bottom row is not the body alone" % (name, scale))
    return failures


def snow_rows(texels):
    """Each column's top of the drifts (first opaque row) and the snow's
    foot (first row below it that is not one of the snow's colours)."""
    snow = numpy.zeros(texels.shape[:2], dtype=bool)
    for rgb in (terrain.SNOW, terrain.SNOW_SHADE, terrain.SNOW_LIGHT):
        snow |= numpy.all(texels[:, :, :3] == rgb, axis=2)
    top = crest_rows(texels)
    below = numpy.arange(texels.shape[0])[:, None] > top[None, :]
    return top, numpy.argmax(below & ~snow, axis=0)


def ground_failures(world):
    failures = []
    edge = terrain.edge_texels(world["ground"], world["fill"])
    fill = terrain.fill_texels(world["fill"])
    if not (numpy.array_equal(edge, terrain.edge_texels(world["ground"], world["fill"])) and
            numpy.array_equal(fill, terrain.fill_texels(world["fill"]))):
        failures.append("%s: the ground's textures differ when painted again" % world["name"])
    top, foot = snow_rows(edge)
    for number in range(1, terrain.BODIES):
        join = number * terrain.BODY_WIDTH
        for what, rows in (("drifts' top", top), ("snow's foot", foot)):
            if abs(int(rows[join - 1]) - int(rows[join])) > CREST_STEP:
                failures.append("%s: the %s steps from row %d to %d into body tile %d" % (
                    world["name"], what, rows[join - 1], rows[join], number + 1))
    # The last body tile goes on into the first (the strip repeats them).
    last = terrain.BODIES * terrain.BODY_WIDTH - 1
    if abs(int(foot[last]) - int(foot[0])) > CREST_STEP:
        failures.append("%s: the snow's foot steps from row %d to %d from the last body tile to the first" % (
            world["name"], foot[last], foot[0]))
    mean = edge[-1, :, :3].astype(float).mean(axis=0)
    if numpy.abs(mean - numpy.array(world["fill"])).max() > FILL_TOLERANCE:
        failures.append("%s: the edge's bottom row is %s on average, not the fill's %s" % (
            world["name"], [round(v, 1) for v in mean], world["fill"]))
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--work", required=True, help="a folder for the rasterizer's renders")
    args = parser.parse_args()
    with open(os.path.join(ROOT, "game", "content", "worlds.json"), encoding="utf-8") as f:
        worlds = json.load(f)["worlds"]
    drawn = art.Art(os.path.join(args.work, "art-renders"))
    failures = hill_picture_failures(drawn)
    for number, world in enumerate(worlds):
        failures += sky_failures(drawn, world, number) + hill_failures(drawn, world) + ground_failures(world)
    for failure in failures:
        print("FAIL " + failure)
    print("race art: %d worlds' skies, %d hill layers and grounds at %s, %d failures (%d drawn)" % (
        len(worlds), len(worlds) * len(race_scenery.LAYERS), "x, ".join(str(s) for s in SCALES) + "x",
        len(failures), drawn.drawn))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
