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
RUN_OUT = 160.0     # flat ground after the finish: a rider in the air at the line lands on it
ITEM_HEIGHT = 1.5   # coins, items, pickups and mines above the surface
BREAKABLE_SIZE = (1.6, 2.6)   # a breakable obstacle standing on the ground
FENCE_SIZE = (0.4, 2.6)       # a fence standing on the ground
PIT_WIDTH = 50.0              # metres of ground left out over the death zone
SIGNPOST_X, SIGNPOST_SIZE = -6.0, (0.8, 1.6)   # the scenery prop on the lead-in, before the start
# The pieces placed at fractions of the length, by worlds.json's key:
# (kind, height of their centre above the surface).
PLACED = [("coin", "coins", ITEM_HEIGHT), ("item", "items", ITEM_HEIGHT), ("pickupA", "pickupsA", ITEM_HEIGHT),
          ("pickupB", "pickupsB", ITEM_HEIGHT), ("powerUp", "powerUps", ITEM_HEIGHT), ("mine", "mines", ITEM_HEIGHT),
          ("breakable", "breakables", BREAKABLE_SIZE[1] / 2.0), ("fence", "fences", FENCE_SIZE[1] / 2.0)]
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


def fraction(entry):
    """A placed piece's fraction of the length (an item is [fraction, kind])."""
    return entry[0] if isinstance(entry, list) else entry


def items(course):
    """The course's pieces: (kind, number, x, y), in course order per kind;
    a pit's x and y are those of its near edge."""
    total = length(course)
    found = []
    for number, at in enumerate(course["checkpoints"], start=1):
        x = round(total * at, 3)
        found.append(("checkpoint", number, x, round(surface(course, x), 3)))
    for kind, key, height in PLACED:
        for number, entry in enumerate(course[key], start=1):
            x = round(total * fraction(entry), 3)
            found.append((kind, number, x, round(surface(course, x) + height, 3)))
    for number, (x, _) in enumerate(pits(course), start=1):
        found.append(("pit", number, x, round(surface(course, x), 3)))
    found.append(("finish", 1, total, round(surface(course, total), 3)))
    found.append(("signpost", 1, SIGNPOST_X, round(surface(course, SIGNPOST_X) + SIGNPOST_SIZE[1] / 2.0, 3)))
    return found


def item_kind(course, number):
    """The item kind (0-3) of the course's item `number` (from 1)."""
    return course["items"][number - 1][1]


def pits(course):
    """The pits' spans (near edge, far edge): PIT_WIDTH of ground from a
    whole metre (a point of the path) at its fraction of the length."""
    total = length(course)
    return [(float(round(total * at)), float(round(total * at)) + PIT_WIDTH) for at in course["pits"]]


def ground_pieces(course):
    """The path cut at the pits: the runs of its points between them, each
    from the point at a far edge to the point at the next near edge."""
    pieces, current = [], []
    spans = pits(course)
    for x, y in path(course):
        if any(x0 < x < x1 for x0, x1 in spans):
            if current:
                pieces.append(current)
            current = []
            continue
        current.append((x, y))
    pieces.append(current)
    return [piece for piece in pieces if len(piece) > 1]


def collider_line(course, piece, base):
    """A ground piece's collider line: its path, and at each end that
    borders a pit a wall straight down to `base` (its drawn skirt's foot).
    The ground is drawn solid down there; an open line let a rider who came
    in under a pit's far lip pass beneath it and fall inside the drawn
    ground for seconds before the death zone took it."""
    spans = pits(course)
    line = list(piece)
    if any(piece[0][0] == x1 for _, x1 in spans):
        line.insert(0, (piece[0][0], base))
    if any(piece[-1][0] == x0 for x0, _ in spans):
        line.append((piece[-1][0], base))
    return line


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
