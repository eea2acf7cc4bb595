"""The courses of game/content/worlds.json as ground paths and item
places: pure functions of the design data, shared by the content writer
and the checks' expectations of it.

A course starts at x = 0 on y = 0 after a flat lead-in and runs down its
segments; each segment drops linearly by its `drop` over its `length` and
carries whole half-waves of bumps of its amplitude (so every segment starts
and ends on the straight line). The finish line stands at the end of the
last segment, followed by a flat run-out."""

import math

STEP = 1.0          # metres between path points
LEAD_IN = 20.0      # flat ground before the start
RUN_OUT = 40.0      # flat ground after the finish
ITEM_HEIGHT = 1.5   # coins and mines above the surface
# The music zones: the world's zone piece (music kind 2) from a point of the
# course's first third that the course's seed picks, for ZONE_SPAN of the
# length, then the ride piece (kind 0) again; the finale (kind 1, played
# once, its clip a few seconds long) FINALE_LEAD metres before the finish,
# or at FINALE_LATEST of a course too short for that.
ZONE_FROM, ZONE_SPREAD, ZONE_SPAN = 0.22, 10, 0.2
FINALE_LEAD, FINALE_LATEST = 100.0, 0.8
RIDE_KIND, FINALE_KIND, ZONE_KIND = 0, 1, 2


def half_waves(length, wavelength):
    return max(1, int(round(2.0 * length / wavelength))) if wavelength > 0 else 0


def surface(course, x):
    """The ground's height at x."""
    if x <= 0.0:
        return 0.0
    start, height = 0.0, 0.0
    for length, drop, amplitude, wavelength in course["segments"]:
        if x <= start + length:
            t = (x - start) / length
            bump = amplitude * math.sin(math.pi * half_waves(length, wavelength) * t) if amplitude else 0.0
            return height - drop * t + bump
        start += length
        height -= drop
    return height


def length(course):
    return float(sum(segment[0] for segment in course["segments"]))


def path(course):
    """The ground's points, lead-in to run-out, every STEP metres (rounded
    to 1/1000 so the written data reads back exactly)."""
    total = length(course)
    count = int(round((LEAD_IN + total + RUN_OUT) / STEP))
    points = []
    for i in range(count + 1):
        x = -LEAD_IN + i * STEP
        points.append((round(x, 3), round(surface(course, min(x, total)), 3)))
    return points


def items(course):
    """The course's pieces: (kind, number, x, y), in course order per kind."""
    total = length(course)
    found = []
    for number, fraction in enumerate(course["checkpoints"], start=1):
        x = round(total * fraction, 3)
        found.append(("checkpoint", number, x, round(surface(course, x), 3)))
    coins = course["coins"]
    for number in range(1, coins + 1):
        x = round(total * number / (coins + 1.0), 3)
        found.append(("coin", number, x, round(surface(course, x) + ITEM_HEIGHT, 3)))
    for number, fraction in enumerate(course["mines"], start=1):
        x = round(total * fraction, 3)
        found.append(("mine", number, x, round(surface(course, x) + ITEM_HEIGHT, 3)))
    found.append(("finish", 1, total, round(surface(course, total), 3)))
    return found


def music_zones(course):
    """The course's music zones: (number, music kind, x, y), in course order."""
    total = length(course)
    start = total * (ZONE_FROM + (course["seed"] % ZONE_SPREAD) / 100.0)
    places = [(ZONE_KIND, start), (RIDE_KIND, start + total * ZONE_SPAN),
              (FINALE_KIND, max(total - FINALE_LEAD, total * FINALE_LATEST))]
    found = []
    for number, (kind, x) in enumerate(places, start=1):
        x = round(x, 3)
        found.append((number, kind, x, round(surface(course, x), 3)))
    return found


def resource_name(course, tutorial_name, separator):
    """The course's resource: the tutorial's own name, else world,
    separator and the mountain's units digit."""
    if course["number"] == 10:
        return tutorial_name
    return "%s%s%d" % (course["world"], separator, course["number"] % 10)
