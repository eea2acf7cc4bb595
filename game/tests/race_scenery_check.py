"""The race's background read from a ride's screenshots and log, on the
shipped Data folder: a part of the play check's run, which rides mountain
11 from the title by taps.

- The trees: each tree's recycler logs its placements; each tree comes back
  (two placements or more), at the spawn point's x (the race camera's x
  plus its offset), a whole 5 to 14 m below the camera, after a wait of
  its interval to twice it.
- The hill layers: two screenshots of frames whose placements logged the
  race camera's place; each layer's marker moved between them by its share
  of the camera's travel less the whole of it, in x, and by half its share
  less the whole of it in y (the background camera's 16 pixels a metre on
  the 480 x 320 phone): the best match of its outline (its pixels under
  the sky or a farther layer's) within a window wide enough to take the
  other layers' moves lies within 2 pixels and 3 % of its own.
- The clouds: moved left by their rate over the fixed steps between the
  window's first and last screenshot, the sky's colour behind them.
- The spectators: in the countdown's screenshot, figure pixels (none of the
  background's colours) at each spectator's place by the start line and
  none further left; each logs its culling once the camera has left.

The expectations come from the generators' sources (race_scenery.py,
worlds.json), not from the Data folder."""

import json
import os
import re
import sys

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "game", "generators"))
sys.path.insert(0, os.path.join(ROOT, "Classes", "tests"))
import race_scenery  # noqa: E402
from first_frame_check import read_png  # noqa: E402

PLACED = re.compile(r"SceneryRecycler: (\w+) to \((-?[\d.]+), (-?[\d.]+)\) at frame (\d+), "
                    r"the camera at \((-?[\d.]+), (-?[\d.]+)\)")
START_SHOT = "scenery-start.png"
WINDOW = (600, 1020)          # refreshes after the ride's tap with a screenshot each
COUNTDOWN = 300               # refreshes after the ride's tap: the countdown shows, the camera still at the start
FRAME_RATE, FIXED_STEP = 60.0, 0.02
SCREEN_HEIGHT = 320
PAIR_TRAVEL = (3.0, 25.0)     # metres of camera travel between two frames held to the layers' rates
# Pixels, and a share of the move: a hill's outline is a stair of texels
# four pixels wide, and a layer's slant lets a move along it match nearly
# as well as the move itself.
TOLERANCE, TOLERANCE_SHARE = 2, 0.03
RACE_PIXELS_PER_METRE = 16.0  # the race camera at its resting zoom on the 480 x 320 phone
CAMERA_START = (0.0, 7.068)   # the race camera at rest over the start, as its placements log it


def shot_name(refresh):
    return "scenery-%d.png" % refresh


def scenario_lines(ride):
    """The screenshots the check reads, for a ride tapped at refresh `ride`."""
    return ["%d screenshot %s   # the race's countdown: the spectators" % (ride + COUNTDOWN, START_SHOT),
            "every 1 from %d to %d screenshot scenery-{refresh}.png   # the ride's frames" % (
                ride + WINDOW[0], ride + WINDOW[1])]


def pixels(path):
    width, height, channels, rows = read_png(path)
    return numpy.frombuffer(b"".join(bytes(r) for r in rows), dtype=numpy.uint8).reshape(height, width, channels)[
        :, :, :3]


def mask(image, rgb):
    return numpy.all(image == numpy.array(rgb, dtype=numpy.uint8), axis=2)


def crest(image, rgb, behind):
    """The pixels of `rgb` right below one of the `behind` colours: the
    top edge of a layer where it shows its own outline, not the edge of
    a nearer layer over it."""
    own = mask(image, rgb)
    over = numpy.zeros_like(own)
    for colour in behind:
        over[1:] |= mask(image, colour)[:-1]
    return own & over


def best_shift(before, after, centre, reach):
    """The shift (dx, dy) of `before`'s pixels within `reach` of `centre`
    that overlaps `after`'s most (over their union)."""
    height, width = before.shape
    best, found = -1.0, None
    for dy in range(int(round(centre[1])) - reach[1], int(round(centre[1])) + reach[1] + 1):
        for dx in range(int(round(centre[0])) - reach[0], int(round(centre[0])) + reach[0] + 1):
            a = before[max(0, -dy):height - max(0, dy), max(0, -dx):width - max(0, dx)]
            b = after[max(0, dy):height - max(0, -dy), max(0, dx):width - max(0, -dx)]
            union = numpy.count_nonzero(a | b)
            score = numpy.count_nonzero(a & b) / float(union) if union else 0.0
            if score > best:
                best, found = score, (dx, dy)
    return found


def placements(output):
    return [(m.group(1), float(m.group(2)), float(m.group(3)), int(m.group(4)), float(m.group(5)),
             float(m.group(6))) for m in PLACED.finditer(output)]


def tree_failures(placed):
    failures = []
    for name, interval, _ in race_scenery.TREES:
        own = [p for p in placed if p[0] == name]
        if len(own) < 2:
            failures.append("the tree %s was placed %d times, not recycled" % (name, len(own)))
        for _, x, y, frame, camera_x, camera_y in own:
            offset = y - camera_y
            if abs(x - camera_x - race_scenery.TREE_SPAWN[0]) > 0.01:
                failures.append("%s at frame %d stands at x %.2f, not at the spawn point %.2f right of the camera's "
                                "%.3f" % (name, frame, x, race_scenery.TREE_SPAWN[0], camera_x))
            if abs(offset - round(offset)) > 0.011 or not -14 <= round(offset) <= -5:
                failures.append("%s at frame %d stands %.3f m from the camera's height, not a whole 5 to 14 below" % (
                    name, frame, offset))
        for before, after in zip(own, own[1:]):
            wait = (after[3] - before[3]) / FRAME_RATE
            if not interval <= wait <= 2 * interval + 2 / FRAME_RATE:
                failures.append("%s waited %.3f s between frames %d and %d, outside %.1f to %.1f s" % (
                    name, wait, before[3], after[3], interval, 2 * interval))
    return failures


def layer_failures(folder, placed, worlds):
    """Each layer's move between frame pairs against its share of the camera's."""
    ppm = SCREEN_HEIGHT / (2.0 * race_scenery.VIEW_HALF_HEIGHT)
    shots = [p for p in placed if os.path.exists(os.path.join(folder, shot_name(p[3])))]
    pairs = [(a, b) for i, a in enumerate(shots) for b in shots[i + 1:]
             if PAIR_TRAVEL[0] <= abs(b[4] - a[4]) <= PAIR_TRAVEL[1] and a[3] != b[3]]
    failures, held = [], 0
    factors = [factor for _, factor, _, _ in race_scenery.LAYERS]
    for a, b in pairs:
        before, after = pixels(os.path.join(folder, shot_name(a[3]))), pixels(os.path.join(folder, shot_name(b[3])))
        travel = (b[4] - a[4], b[5] - a[5])
        moves = [(ppm * (f - 1.0) * travel[0], ppm * (1.0 - f / 2.0) * travel[1]) for f in factors]
        reach = (int(max(abs(m[0] - n[0]) for m in moves for n in moves)) + 2 * TOLERANCE + 4, 6)
        behind = [worlds[0]["sky"]]
        for (layer, factor, _, _), move in zip(race_scenery.LAYERS, moves):
            rgb = race_scenery.layer_colour(worlds[0], layer)
            seen = crest(before, rgb, behind), crest(after, rgb, behind)
            behind.append(rgb)
            if min(numpy.count_nonzero(s) for s in seen) < 80:
                continue
            found = best_shift(seen[0], seen[1], move, reach)
            held += 1
            slack = TOLERANCE + TOLERANCE_SHARE * abs(move[0])
            if abs(found[0] - move[0]) > slack or abs(found[1] - move[1]) > slack:
                failures.append("the %s hills moved (%d, %d) pixels from frame %d to %d, not (%.1f, %.1f): their "
                                "share %.2f of the camera's travel (%.2f, %.2f) m" % (
                                    layer, found[0], found[1], a[3], b[3], move[0], move[1], factor, travel[0],
                                    travel[1]))
    if held < 2 * len(factors):
        failures.append("only %d layer moves were measured over %d frame pairs (the layers in view too little, or "
                        "too few placements in the window)" % (held, len(pairs)))
    return failures, held


def cloud_failures(folder, ride, worlds):
    first, last = ride + WINDOW[0], ride + WINDOW[1]
    missing = [shot_name(n) for n in (first, last) if not os.path.exists(os.path.join(folder, shot_name(n)))]
    if missing:
        return ["the run wrote no %s" % " or ".join(missing)]
    before, after = pixels(os.path.join(folder, shot_name(first))), pixels(os.path.join(folder, shot_name(last)))
    failures = []
    sky = worlds[0]["sky"]
    for shot, image in ((first, before), (last, after)):
        if numpy.count_nonzero(mask(image, sky)) < 5000:
            failures.append("frame %d shows little of the valley's sky" % shot)
    ppm = SCREEN_HEIGHT / (2.0 * race_scenery.VIEW_HALF_HEIGHT)
    steps = (last - first) / FRAME_RATE / FIXED_STEP
    move = -race_scenery.CLOUD_SPEED * race_scenery.CLOUD_SIZE[0] * ppm * steps * FIXED_STEP
    found = best_shift(mask(before, race_scenery.CLOUD_COLOUR), mask(after, race_scenery.CLOUD_COLOUR), (move, 0),
                       (20, 3))
    # A fixed step more or less than the refreshes' share: a pixel of slack beyond the tolerance.
    if abs(found[0] - move) > TOLERANCE + 1 or found[1] != 0:
        failures.append("the clouds moved (%d, %d) pixels from frame %d to %d, not (%.1f, 0)" % (
            found[0], found[1], first, last, move))
    return failures


def spectator_failures(folder, output, worlds):
    """Figure pixels at each spectator's place at the countdown, none left of them."""
    if not os.path.exists(os.path.join(folder, START_SHOT)):
        return ["the run wrote no %s" % START_SHOT]
    image = pixels(os.path.join(folder, START_SHOT))
    background = [worlds[0]["sky"], race_scenery.CLOUD_COLOUR, race_scenery.TREE_CROWN] + [
        race_scenery.layer_colour(worlds[0], layer) for layer, _, _, _ in race_scenery.LAYERS]
    figure = ~numpy.any([mask(image, rgb) for rgb in background], axis=0)
    height, width = figure.shape
    failures = []

    def figure_pixels(x):
        column = int(round(width / 2.0 + (x - CAMERA_START[0]) * RACE_PIXELS_PER_METRE))
        ground = int(round(height / 2.0 + CAMERA_START[1] * RACE_PIXELS_PER_METRE))
        # From a little over the ground's line to two metres above it.
        return numpy.count_nonzero(figure[ground - 2 * int(RACE_PIXELS_PER_METRE):ground - 4, column - 6:column + 7])
    for name, (x, _, _) in race_scenery.SPECTATORS:
        count = figure_pixels(x)
        if count < 25:
            failures.append("the countdown shows %d figure pixels where %s stands (x %.1f)" % (count, name, x))
        if "DistanceCuller: %s culled" % name not in output:
            failures.append("%s logged no culling after the camera left the start" % name)
    empty = figure_pixels(min(x for _, (x, _, _) in race_scenery.SPECTATORS) - 3.0)
    if empty >= 5:
        failures.append("the countdown shows %d figure pixels left of the spectators, where none stands" % empty)
    return failures


def check(folder, output, ride):
    """The failures of a run whose scenario held scenario_lines(ride), and a summary line."""
    with open(os.path.join(ROOT, "game", "content", "worlds.json"), encoding="utf-8") as f:
        worlds = json.load(f)["worlds"]
    placed = placements(output)
    failures = tree_failures(placed)
    moved, held = layer_failures(folder, placed, worlds)
    failures += moved + cloud_failures(folder, ride, worlds) + spectator_failures(folder, output, worlds)
    # The window's frames are many; keep only those a failure names.
    if not failures:
        for refresh in range(ride + WINDOW[0], ride + WINDOW[1] + 1):
            path = os.path.join(folder, shot_name(refresh))
            if os.path.exists(path):
                os.remove(path)
    return failures, "the background: %d tree placements, %d layer moves at their rates, the clouds and the " \
                     "spectators as placed" % (len(placed), held)
