"""The game's particle systems as builder fields: the snow the rider's
board sprays, the burst of confetti over the finish line and the speed
streaks in front of the race camera, each with a fixed random seed so two
runs show the same particles; and their textures, drawn with numpy.

Curves are the builder's min-max values: a constant, or two constants
that a particle picks between."""

import numpy

SNOW_SEED, CELEBRATION_SEED, STREAKS_SEED, TITLE_SEED = 8122, 8117, 8120, 9119
TEXTURE_SIZE = 32
SHAPE_CONE, SHAPE_BOX = 4, 5
CONFETTI = [(232, 64, 64), (64, 160, 232), (248, 208, 48), (96, 200, 96)]
CONFETTI_TILES = 2                    # the confetti texture: 2 x 2 tiles, a colour each
STREAK_TINTS = {"Valley": (236, 244, 255), "Glacier": (208, 232, 255), "Desert": (255, 236, 200),
                "Volcano": (255, 196, 168)}
OPTIONAL_MODULES = ("SizeModule", "RotationModule", "ColorModule", "UVModule", "VelocityModule", "ForceModule",
                    "ExternalForcesModule", "ClampVelocityModule", "SizeBySpeedModule", "RotationBySpeedModule",
                    "ColorBySpeedModule", "CollisionModule", "SubModule")


def constant(value):
    return {"minMaxState": 0, "scalar": value}


def between(low, high):
    def flat(value):
        return {"m_Curve": [{"time": 0, "value": value, "inSlope": 0.0, "outSlope": 0.0},
                            {"time": 1, "value": value, "inSlope": 0.0, "outSlope": 0.0}],
                "m_PreInfinity": 2, "m_PostInfinity": 2}
    return {"minMaxState": 3, "scalar": 1.0, "minCurve": flat(low), "maxCurve": flat(high)}


def white():
    return {"minMaxState": 0, "maxColor": {"rgba": 0xFFFFFFFF}}


def shape(kind, **values):
    return dict({"enabled": True, "type": kind, "radius": 1.0, "angle": 25.0, "length": 5.0, "boxX": 1.0,
                 "boxY": 1.0, "boxZ": 1.0, "placementMode": 0, "randomDirection": False}, **values)


def system(seed, length, looping, play_on_awake, world_space, initial, shape_fields, emission, **modules):
    fields = {"lengthInSec": length, "startDelay": 0.0, "speed": 1.0, "randomSeed": seed, "looping": looping,
              "prewarm": False, "playOnAwake": play_on_awake, "moveWithTransform": not world_space,
              "InitialModule": dict({"enabled": True, "gravityModifier": 0.0, "inheritVelocity": 0.0,
                                     "maxNumParticles": 200, "startRotation": constant(0.0), "startColor": white()},
                                    **initial),
              "ShapeModule": shape_fields,
              "EmissionModule": dict({"enabled": True, "m_Type": 0, "m_BurstCount": 0}, **emission)}
    for name in OPTIONAL_MODULES:
        fields[name] = dict({"enabled": True}, **modules[name]) if name in modules else {"enabled": False}
    return fields


def snow_spray():
    """Snow thrown up behind the board while it rides on the ground (the
    rider starts and stops it), falling back under gravity."""
    return system(SNOW_SEED, 2.0, True, False, True, {
        "startLifetime": between(0.5, 0.9), "startSpeed": between(2.0, 4.0), "startSize": between(0.1, 0.25),
        "gravityModifier": 1.0, "maxNumParticles": 120},
        shape(SHAPE_CONE, radius=0.2, angle=30.0), {"rate": constant(60.0)})


def confetti_burst(seed, length, lifetime, speed, size, gravity, most, cone, count):
    """One burst of `count` confetti pieces from a cone (radius, angle),
    tumbling as they fly; its texture's tiles give the colours."""
    return system(seed, length, False, False, True, {
        "startLifetime": between(*lifetime), "startSpeed": between(*speed), "startSize": between(*size),
        "startRotation": between(-3.0, 3.0), "gravityModifier": gravity, "maxNumParticles": most},
        shape(SHAPE_CONE, radius=cone[0], angle=cone[1]), {"rate": constant(0.0), "m_BurstCount": 1, "time0": 0.0,
                                                          "cnt0": count},
        UVModule={"frameOverTime": between(0.0, 1.0), "tilesX": CONFETTI_TILES, "tilesY": CONFETTI_TILES,
                  "animationType": 0, "cycles": 1.0},
        RotationModule={"curve": between(-4.0, 4.0)})


def celebration():
    """One burst of confetti over the finish line when the rider crosses it."""
    return confetti_burst(CELEBRATION_SEED, 3.0, (1.5, 2.5), (6.0, 10.0), (0.2, 0.35), 0.6, 150, (0.5, 35.0), 120)


def title_burst(number):
    """One burst of confetti where the title's falling object lands; the
    title intro plays it. Each burst of the screen has a seed of its own."""
    return confetti_burst(TITLE_SEED + number, 2.0, (0.6, 1.0), (2.0, 3.0), (0.1, 0.2), 1.0, 80, (0.3, 35.0), 60)


def speed_streaks():
    """Streaks across the view in front of the race camera; the speed
    particles script sets their speed and tilt from the rider's."""
    return system(STREAKS_SEED, 5.0, True, True, False, {
        "startLifetime": between(1.5, 2.5), "startSpeed": constant(8.0), "startSize": between(0.1, 0.3),
        "maxNumParticles": 150},
        shape(SHAPE_BOX, boxX=1.0, boxY=20.0, boxZ=0.1), {"rate": constant(50.0)})


def soft_dot(rgb):
    """A round dot fading out to its edge, alpha only."""
    size = TEXTURE_SIZE
    y, x = numpy.mgrid[0:size, 0:size]
    distance = numpy.hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0) / (size / 2.0)
    image = numpy.zeros((size, size, 4), dtype=numpy.uint8)
    image[:, :, :3] = rgb
    image[:, :, 3] = (numpy.clip(1.0 - distance, 0.0, 1.0) * 255).astype(numpy.uint8)
    return image


def streak(rgb):
    """A thin horizontal streak, brightest in its middle."""
    size = TEXTURE_SIZE
    image = numpy.zeros((size, size, 4), dtype=numpy.uint8)
    image[:, :, :3] = rgb
    across = 1.0 - numpy.abs(numpy.arange(size) + 0.5 - size / 2.0) / (size / 2.0)
    image[size // 2 - 2:size // 2 + 2, :, 3] = (across * 255).astype(numpy.uint8)
    return image


def confetti():
    """CONFETTI_TILES x CONFETTI_TILES flat squares, one colour each."""
    size, tile = TEXTURE_SIZE, TEXTURE_SIZE // CONFETTI_TILES
    image = numpy.zeros((size, size, 4), dtype=numpy.uint8)
    for index, rgb in enumerate(CONFETTI):
        row, column = divmod(index, CONFETTI_TILES)
        image[row * tile + 2:(row + 1) * tile - 2, column * tile + 2:(column + 1) * tile - 2] = list(rgb) + [255]
    return image
