"""The race's background read from a ride's screenshots and log, on the
shipped Data folder: a part of the play check's run, which rides mountain
11 from the title by taps.

- The trees: each tree's recycler logs its placements; each tree comes back
  (two placements or more), at the spawn point's x (the race camera's x
  plus its offset), a whole 5 to 14 m below the camera, after a wait of
  its interval to twice it.
- The hill layers: pairs of screenshots half a second apart all ride
  long, at frames whose camera place the race camera's scroller logged,
  between one jump tap's flip flash and the next tap.
  Python lays each layer's top line along the mountain's line as the
  generators do and moves it as the scroller does (x at the layer's share
  of the camera's travel, y at half of it; the background camera's 16
  pixels a metre on the 480 x 320 phone). Where the line crosses the view
  (above the race camera's ground) the layer's crest (its pixels under the
  sky or a farther layer's, none beside a cloud's or a tree's own colours,
  whose blended edges take a layer's colours here and there) shows, within the band its tiles cover under
  the line; where the line lies below the view, none shows. Between the
  two shots of a pair that both show it, its outline moved by its share of
  the camera's travel less the whole of it, in x, and by half its share
  less the whole of it in y: the best match within a reach wide enough to
  take the other layers' moves lies within 2 pixels and 3 % of its own,
  in most of the pairs and at least twice.
- The clouds: moved left by their rate over the fixed steps between the
  first two pairs' first screenshots no flash covers, the sky's colour
  behind them.
- The spectators: in the countdown's screenshot, figure pixels (none of the
  background's colours) at each spectator's place by the start line and
  none further left; each logs its culling once the camera has left.
- The sky (sky_failures, from a bot ride of the content check on a world
  other than the valley, its shots at the scroller's logged frames): no
  other world's sky in any frame; in the frames where Python puts the far
  hills' top well under the view's centre (the rider flying high), the
  world's own sky in the band just under the centre, where the view's
  clear colour would show past a sky that stopped short.

The expectations come from the generators' sources (race_scenery.py,
worlds.json, the race's art sources: each picture's fills, the sky's
gradient), not from the Data folder."""

import json
import math
import os
import re
import sys

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "game", "generators"))
sys.path.insert(0, os.path.join(ROOT, "Classes", "tests"))
import race_art  # noqa: E402
import race_scenery  # noqa: E402
from first_frame_check import read_png  # noqa: E402

PLACED = re.compile(r"SceneryRecycler: (\w+) to \((-?[\d.]+), (-?[\d.]+)\) at frame (\d+), "
                    r"the camera at \((-?[\d.]+), (-?[\d.]+)\)")
# A flip's or a death's flash washes the whole view for its duration: no
# marker colour holds in a frame it covers.
FLASH = re.compile(r"ScreenFlash: flash at frame (\d+)")
FLASH_FRAMES = 40             # its 0.6 s at 60 refreshes a second, and a few to spare
CAMERA = re.compile(r"ParallaxScroller: the camera at \((-?[\d.]+), (-?[\d.]+)\) at frame (\d+)")
LOG_EVERY = 30                # frames between the scroller's camera lines
START_SHOT = "scenery-start.png"
# Refreshes after the ride's tap: from the run's start to past the finish
# of any ride within the play check's run, a pair of shots SHOT_EVERY apart
# (the scroller logs the camera at those frames) every PAIR_TAPS of the
# run's jump taps. The flips' flashes follow the jump taps (a flip lands
# within about half a second of its tap), so each pair is taken at the
# first logged frame CLEAR_AFTER_TAP or more after a tap, once the flash
# is over and before the next tap's: three pairs in four were lost to the
# flashes when the pairs kept to a clock of their own.
WINDOW, SHOT_EVERY, PAIR_TAPS, CLEAR_AFTER_TAP = (330, 3300), 30, 2, 80
# The shot at a refresh holds the frame the scripts count as one more (it
# writes the frame last presented, and the frame count runs ahead of the
# refreshes): the frame a shot of the camera's frame F is taken at F - 1.
SHOT_LAG = 1
COUNTDOWN = 300               # refreshes after the ride's tap: the countdown shows, the camera still at the start
FRAME_RATE, FIXED_STEP = 60.0, 0.02
SCREEN_HEIGHT = 320
# Metres of camera travel between two frames held to the layers' rates: far
# enough for a move, short of the nearest layer moving by half a tile (its
# hills repeat a tile along).
PAIR_TRAVEL = (3.0, 27.0)
# Pixels, and a share of the move: a hill's outline is a stair of texels
# four pixels wide, and a layer's slant lets a move along it match nearly
# as well as the move itself.
TOLERANCE, TOLERANCE_SHARE = 2, 0.03
RACE_PIXELS_PER_METRE = 16.0  # the race camera at its resting zoom on the 480 x 320 phone
CAMERA_START = (0.0, 7.068)   # the race camera at rest over the start, as its placements log it
SCROLLER_START = (0.0, 7.2)   # the race camera's place in the scene, where its scroller starts
# A layer should show where its top line crosses the view's middle between
# SHOWN_FROM metres over the centre and the view's top: lower, the race
# camera's ground at its widest zoom may hide its crest. There it shows at
# least MIN_CREST pixels of crest, and the pairs of shots that show it give
# at least MIN_MOVES moves (and one for every other pair).
SHOWN_FROM, MIN_CREST, MIN_MOVES = -3.0, 80, 2
# Its crest lies in the band its tiles cover under the line, but for a
# share of strays (a tree's crown or a rider's pixels of its colour).
BAND_SLACK, STRAY_SHARE = 1.0, 0.05
KEPT = 3.0                    # metres from its resting height over the course a camera keeps to it within
MIN_COLUMNS = 40              # columns two outlines share for a move to be read from them
AMBIGUOUS_REACH = 4           # pixels apart two best-scoring runs of moves may lie and still agree
# A move's score within this of the best scores as well: a share of columns,
# it wobbles by a column or two along a smooth crest's run of moves.
SCORE_MARGIN = 0.01


def shot_name(refresh):
    return "scenery-%d.png" % refresh


def pair_starts(ride, taps):
    """The first refresh of each pair of the ride's shots, for a ride tapped
    at refresh `ride` and jump taps `taps` (the first's refresh, the
    refreshes between two)."""
    first_tap, every = taps
    if PAIR_TAPS * every % LOG_EVERY:
        raise ValueError("jump taps every %d refreshes put the pairs off the scroller's logged frames" % every)
    tap = first_tap + max(0, -(-(ride + WINDOW[0] - CLEAR_AFTER_TAP - first_tap) // every)) * every
    first = -(-(tap + CLEAR_AFTER_TAP + SHOT_LAG) // LOG_EVERY) * LOG_EVERY - SHOT_LAG
    return range(first, ride + WINDOW[1] + 1, PAIR_TAPS * every)


def window(ride, taps):
    """The refreshes of the ride's shots."""
    return sorted(r + d for r in pair_starts(ride, taps) for d in (0, SHOT_EVERY))


def scenario_lines(ride, taps):
    """The screenshots the check reads, for a ride tapped at refresh `ride`
    with jump taps `taps` (pair_starts)."""
    starts = pair_starts(ride, taps)
    return ["%d screenshot %s   # the race's countdown: the spectators" % (ride + COUNTDOWN, START_SHOT)] + [
        "every %d from %d to %d screenshot scenery-{refresh}.png   # the ride's frames, %s of each pair" % (
            starts.step, starts[0] + d, starts[-1] + d, which) for d, which in ((0, "the first"),
                                                                                (SHOT_EVERY, "the second"))]


def pixels(path):
    width, height, channels, rows = read_png(path)
    return numpy.frombuffer(b"".join(bytes(r) for r in rows), dtype=numpy.uint8).reshape(height, width, channels)[
        :, :, :3]


def mask(image, rgb):
    return numpy.all(image == numpy.array(rgb, dtype=numpy.uint8), axis=2)


def any_mask(image, colours):
    found = numpy.zeros(image.shape[:2], dtype=bool)
    for rgb in colours:
        found |= mask(image, rgb)
    return found


# Channels a pixel of the sky may lie off the line between its top and its
# horizon colour: the corners' colours are blended at the screen's depth.
SKY_TOLERANCE = 3
# Rows of a picture's anti-aliased edge, where its texels blend it with what
# lies behind in neither's colours: two texel rows, four pixels each (a hill
# picture's 4 texels a metre at the background's 16 pixels a metre).
EDGE_ROWS = 8


def between(image, a, b, tolerance):
    """The pixels within `tolerance` (each channel) of the line from colour
    `a` to colour `b`: a blend of the two."""
    a, b = numpy.array(a, dtype=float), numpy.array(b, dtype=float)
    step = b - a
    share = numpy.clip(((image - a) @ step) / float(step @ step), 0.0, 1.0)
    return numpy.all(abs(image - (a + share[..., None] * step)) <= tolerance, axis=-1)


def sky_mask(image, world):
    """The pixels of the world's sky, anywhere between its top and its horizon."""
    return between(image.astype(float), *race_art.sky_stops(world["name"]), SKY_TOLERANCE)


def layer_fills(world, layer):
    return race_art.symbol_fills(race_art.BACKDROP, "%s-%s" % (world["name"].lower(), layer))


def crest_pixels(own, behind, others=None):
    """The pixels of a layer (mask `own`) under what shows behind it
    (mask `behind`), right below or under its edge's blended rows: the top
    edge of a layer where it shows its own outline, not the edge of a
    nearer layer over it. None lies within OTHERS_REACH of the fills of
    the other pictures (mask `others`: the clouds' and the trees'), whose
    blended edges over the sky take a layer's fill colours exactly here and
    there."""
    edge = ~own & ~behind
    over = numpy.zeros_like(own)
    run = numpy.ones_like(own)
    for rows in range(1, EDGE_ROWS + 2):
        # `behind` `rows` up, with only edge pixels between.
        over[rows:] |= behind[:-rows] & run[rows:]
        shifted = numpy.zeros_like(own)
        shifted[rows:] = edge[:-rows]
        run &= shifted
    crest = own & ~numpy.vstack([numpy.zeros_like(own[:1]), own[:-1]]) & over
    return crest if others is None else crest & ~spread(others, OTHERS_REACH)


# Pixels from a picture's own fill its blended edge reaches: a texel of the
# trees at the race camera's resting zoom, or of the clouds.
OTHERS_REACH = 2


def spread(found, reach):
    """`found` grown by `reach` pixels each way (a square)."""
    grown = found.copy()
    height, width = found.shape
    for dy in range(-reach, reach + 1):
        for dx in range(-reach, reach + 1):
            grown[max(0, dy):height + min(0, dy), max(0, dx):width + min(0, dx)] |= \
                found[max(0, -dy):height - max(0, dy), max(0, -dx):width - max(0, dx)]
    return grown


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


def outline(crest):
    """Each column's highest crest pixel's row, -1 where it has none."""
    rows = numpy.argmax(crest, axis=0)
    return numpy.where(crest.any(axis=0), rows, -1)


def outline_shift(before, after, centre, reach):
    """The shift (dx, dy) within `reach` of `centre` that best carries the
    outline `before` onto `after`: for each dx, the rows' median step is
    the dy, scored by the share of the shared columns that step within a
    pixel of it. A smooth, gently sloping crest scores as well over a run of
    neighbouring dx (a few pixels sideways move its rows by less than one),
    give or take SCORE_MARGIN: the middle of the best run is the move, not
    its first dx. Where runs apart score alike (a crest of repeated tiles
    matches itself a tile over, a smooth crest's run wobbles in two), the
    outlines give no move: None."""
    width = len(before)
    scored = []
    for dx in range(int(round(centre[0])) - reach[0], int(round(centre[0])) + reach[0] + 1):
        a = before[max(0, -dx):width - max(0, dx)]
        b = after[max(0, dx):width - max(0, -dx)]
        both = (a >= 0) & (b >= 0)
        if numpy.count_nonzero(both) < MIN_COLUMNS:
            continue
        steps = b[both] - a[both]
        dy = int(numpy.median(steps))
        if abs(dy - centre[1]) > reach[1]:
            continue
        scored.append((dx, dy, numpy.count_nonzero(abs(steps - dy) <= 1) / float(len(steps))))
    if not scored:
        return None
    best = max(entry[2] for entry in scored)
    runs, first = [], None
    for i, entry in enumerate(scored):
        if entry[2] < best - SCORE_MARGIN:
            first = None
            continue
        if first is None or entry[0] != scored[i - 1][0] + 1:
            first = i
            runs.append([i, i])
        runs[-1][1] = i
    middles = [scored[(first + last) // 2][:2] for first, last in runs]
    if max(dx for dx, _ in middles) - min(dx for dx, _ in middles) > AMBIGUOUS_REACH:
        return None
    first, last = runs[0][0], runs[-1][1]
    return scored[(first + last) // 2][:2]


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


def top_line(course, factor, horizon, mountains):
    """The layer's hills' top line along the layer for `course`, as the
    generators lay it: a function of the place along the layer."""
    first, count = race_scenery.row_span(factor, race_scenery.longest_reach(mountains))
    heights = race_scenery.row_heights(course, factor, horizon, first, count)
    ends = [first + i * race_scenery.TILE[0] for i in range(count + 1)]
    return lambda u: numpy.interp(u, ends, heights)


def top_on_screen(line, factor, camera):
    """Metres over the view's centre where the layer's top line crosses the
    view's middle column with the race camera at `camera`: the scroller has
    moved the layer by its share of the camera's travel from its start, x
    at the share and y at half of it, and the background camera sits on the
    race camera."""
    travel = (camera[0] - SCROLLER_START[0], camera[1] - SCROLLER_START[1])
    return line((1.0 - factor) * travel[0]) - (1.0 - factor / 2.0) * travel[1]


def stray_share(crest, line, factor, camera):
    """The share of a frame's crest pixels of a layer that lie outside the
    band its tiles cover under its top line, column by column (a tile
    turned along the line may reach BAND_SLACK beyond it)."""
    ppm = SCREEN_HEIGHT / (2.0 * race_scenery.VIEW_HALF_HEIGHT)
    rows, columns = numpy.nonzero(crest)
    if not len(rows):
        return 0.0
    height, width = crest.shape
    offsets = (numpy.arange(width) + 0.5 - width / 2.0) / ppm
    tops = top_on_screen(lambda u: line(u + offsets), factor, camera)
    heights = (height / 2.0 - rows - 0.5) / ppm
    inside = (heights <= tops[columns] + BAND_SLACK) & (heights >= tops[columns] - race_scenery.TILE[1] - BAND_SLACK)
    return 1.0 - numpy.count_nonzero(inside) / float(len(rows))


def camera_frames(output):
    """(frame, camera x, camera y) of every frame the scroller logged."""
    return [(int(m.group(3)), float(m.group(1)), float(m.group(2))) for m in CAMERA.finditer(output)]


def shipped_rows(level):
    """Each hill row of the race level's sources (a level JSON document),
    by the share of the scroller layer it lies on: (mountains, heights,
    first end, tile width)."""
    objects = {o["id"]: o for o in level["objects"]}
    shares = {}
    for o in level["objects"]:
        for entry in o.get("fields", {}).get("layers", []) if o["class"] == "MonoBehaviour" else []:
            shares[objects[entry["target"]["id"]]["fields"]["m_GameObject"]["id"]] = entry["factor"]
    return {shares[f["m_GameObject"]["id"]]: (f["mountains"], f["heights"], f["firstEnd"], f["tileWidth"])
            for f in (o.get("fields", {}) for o in level["objects"] if o["class"] == "MonoBehaviour")
            if "heights" in f and f["m_GameObject"]["id"] in shares}


def row_failures(level, output, mountain):
    """The shipped hill rows against a ride's logged camera on `mountain`:
    in every logged frame whose camera keeps within KEPT metres of its
    resting height over the course's line, every layer's row (its top line
    between its first and last tile end, no further) crosses the view where
    the race camera's ground leaves it in sight. Answers the failures and
    the number of frames held."""
    with open(os.path.join(ROOT, "game", "content", "worlds.json"), encoding="utf-8") as f:
        course = next(m for m in json.load(f)["mountains"] if m["number"] == mountain)
    rows = shipped_rows(level)
    failures, held = [], 0
    for frame, x, y in camera_frames(output):
        if abs(y - CAMERA_START[1] - race_scenery.course_line(course, x)) > KEPT:
            continue
        held += 1
        for layer, factor, _, _ in race_scenery.LAYERS:
            if factor not in rows or mountain not in rows[factor][0]:
                failures.append("race %d: the %s hills' row holds no line for the mountain" % (mountain, layer))
                return failures, held
            mountains, heights, first, width = rows[factor]
            count = len(heights) // len(mountains)
            line = heights[mountains.index(mountain) * count:(mountains.index(mountain) + 1) * count]
            ends = [first + i * width for i in range(count)]
            top = top_on_screen(lambda u: numpy.interp(u, ends, line, left=numpy.nan, right=numpy.nan), factor,
                                (x, y))
            if not SHOWN_FROM <= top <= race_scenery.VIEW_HALF_HEIGHT:
                failures.append("race %d: frame %d (the camera at %.2f, %.2f on the course) leaves the %s hills' "
                                "top line %.1f m from the view's centre" % (mountain, frame, x, y, layer, top))
    return failures, held


def flashed(output):
    """The frames a screen flash covers (a shot at refresh R holds frame R + SHOT_LAG)."""
    return {frame for m in FLASH.finditer(output)
            for frame in range(int(m.group(1)), int(m.group(1)) + FLASH_FRAMES)}


def layer_failures(folder, cameras, worlds, course, mountains):
    """Each layer in every shot whose frame the scroller logged, and its
    move from one such shot to the next that shows it."""
    ppm = SCREEN_HEIGHT / (2.0 * race_scenery.VIEW_HALF_HEIGHT)
    # As the placements' lines: (name, x, y, frame, camera x, camera y).
    shots = [(None, None, None) + c for c in cameras
             if os.path.exists(os.path.join(folder, shot_name(c[0] - SHOT_LAG)))]
    images = {p[3]: pixels(os.path.join(folder, shot_name(p[3] - SHOT_LAG))) for p in shots}
    factors = [factor for _, factor, _, _ in race_scenery.LAYERS]
    failures, measured, summary = [], 0, []
    behind = {p[3]: sky_mask(image, worlds[0]) for p in shots for image in (images[p[3]],)}
    scenery = [rgb for name in ("cloud", "tree") for rgb in race_art.symbol_fills(race_art.SCENERY, name)]
    others = {p[3]: any_mask(images[p[3]], scenery) for p in shots}
    for layer, factor, horizon, _ in race_scenery.LAYERS:
        fills = layer_fills(worlds[0], layer)
        line = top_line(course, factor, horizon, mountains)
        seen, shown = {}, []
        for p in shots:
            top = top_on_screen(line, factor, p[4:6])
            own = any_mask(images[p[3]], fills)
            crest = crest_pixels(own, behind[p[3]], others[p[3]])
            behind[p[3]] = behind[p[3]] | own
            seen[p[3]] = crest
            found = numpy.count_nonzero(crest)
            if SHOWN_FROM <= top <= race_scenery.VIEW_HALF_HEIGHT:
                shown.append(p)
                stray = stray_share(crest, line, factor, p[4:6])
                if found < MIN_CREST:
                    failures.append("frame %d shows %d crest pixels of the %s hills, whose top line Python puts "
                                    "%.1f m from the view's centre (the camera at %.2f, %.2f)" % (
                                        p[3], found, layer, top, p[4], p[5]))
                elif stray > STRAY_SHARE:
                    failures.append("frame %d shows %.0f %% of the %s hills' crest outside their tiles' band under "
                                    "the top line Python puts %.1f m from the view's centre (the camera at %.2f, "
                                    "%.2f)" % (p[3], 100.0 * stray, layer, top, p[4], p[5]))
            elif top < -race_scenery.VIEW_HALF_HEIGHT - 1.0 and found:
                failures.append("frame %d shows %d crest pixels of the %s hills, whose top line Python puts "
                                "below the view (%.1f m; the camera at %.2f, %.2f)" % (
                                    p[3], found, layer, top, p[4], p[5]))
        pairs = [(a, b) for a, b in zip(shown, shown[1:]) if PAIR_TRAVEL[0] <= abs(b[4] - a[4]) <= PAIR_TRAVEL[1]]
        held = 0
        for a, b in pairs:
            travel = (b[4] - a[4], b[5] - a[5])
            moves = [(ppm * (f - 1.0) * travel[0], ppm * (1.0 - f / 2.0) * travel[1]) for f in factors]
            move = moves[factors.index(factor)]
            # Wide enough to take any other layer's move: a wrong share finds its best match there.
            reach = (int(max(abs(m[0] - n[0]) for m in moves for n in moves)) + 2 * TOLERANCE + 4,
                     int(max(abs(m[1] - n[1]) for m in moves for n in moves)) + 2 * TOLERANCE + 4)
            if min(numpy.count_nonzero(seen[a[3]]), numpy.count_nonzero(seen[b[3]])) < MIN_CREST:
                continue
            found = outline_shift(outline(seen[a[3]]), outline(seen[b[3]]), move, reach)
            if found is None:
                continue
            held += 1
            slack = TOLERANCE + TOLERANCE_SHARE * math.hypot(*move)
            if abs(found[0] - move[0]) > slack or abs(found[1] - move[1]) > slack:
                failures.append("the %s hills moved (%d, %d) pixels from frame %d to %d, not (%.1f, %.1f): their "
                                "share %.2f of the camera's travel (%.2f, %.2f) m" % (
                                    layer, found[0], found[1], a[3], b[3], move[0], move[1], factor, travel[0],
                                    travel[1]))
        # Most of the pairs that show the layer give a move: a layer lost from view fails above.
        if held < MIN_MOVES or held < len(pairs) / 2.0:
            failures.append("the %s hills' move was measured %d times over the %d frames that show them (%d frame "
                            "pairs %.0f to %.0f m of camera travel apart)" % (
                                layer, held, len(shown), len(pairs), PAIR_TRAVEL[0], PAIR_TRAVEL[1]))
        measured += held
        summary.append("%s %d of %d frames" % (layer, len(shown), len(shots)))
    return failures, measured, summary


def cloud_failures(folder, ride, taps, worlds, covered):
    # The first shot of the window and the same shot of the next pair, the first two no flash covers.
    span = pair_starts(ride, taps).step
    first = next((n for n in window(ride, taps) if n + SHOT_LAG not in covered and n + span + SHOT_LAG not in covered),
                 window(ride, taps)[0])
    last = first + span
    missing = [shot_name(n) for n in (first, last) if not os.path.exists(os.path.join(folder, shot_name(n)))]
    if missing:
        return ["the run wrote no %s" % " or ".join(missing)]
    before, after = pixels(os.path.join(folder, shot_name(first))), pixels(os.path.join(folder, shot_name(last)))
    failures = []
    for shot, image in ((first, before), (last, after)):
        if numpy.count_nonzero(sky_mask(image, worlds[0])) < 5000:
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
    # The background's pictures in their fills and the blends of a
    # picture's fills along the edges inside it.
    pictures = [race_art.symbol_fills(race_art.SCENERY, name) for name in ("cloud", "tree")] + [
        layer_fills(worlds[0], layer) for layer, _, _, _ in race_scenery.LAYERS]
    shown = image.astype(float)
    background = sky_mask(image, worlds[0])
    for fills in pictures:
        for number, a in enumerate(fills):
            background |= mask(image, a)
            for b in fills[number + 1:]:
                background |= between(shown, a, b, 1)
    figure = ~background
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


# A high flight: the race camera so far over the course that the far hills'
# top line lies HIGH_BELOW metres or more under the view's centre. A sky
# that stopped short of the view's bottom would leave the camera's clear
# colour between its edge and the hills; the band SKY_BAND metres under the
# centre (the top of that gap) shows the world's own sky in at least
# SKY_SHARE of its pixels (a tree or the rider may cross it).
HIGH_BELOW, SKY_BAND, SKY_SHARE = -4.0, (-2.0, -3.0), 0.5
FINISHED = re.compile(r"^ContentRun finished frame=(\d+)", re.M)
STRAY_SKY = 50                # pixels of another world's sky a frame may show (a rider's or a cloud's few)


def sky_shots(folder, frames):
    """The scenario line of a bot ride's shots for the sky into `folder`,
    one at each frame the scroller logs within the ride's `frames`."""
    return ["every %d from %d to %d screenshot %s   # the sky in high flights" % (
        LOG_EVERY, LOG_EVERY - SHOT_LAG, frames - SHOT_LAG, os.path.join(folder, "sky-{refresh}.png"))]


def sky_failures(folder, output, mountain):
    """A bot ride's shots (sky_shots) on a mountain of a world other than
    the valley: no frame shows any other world's sky, and in the frames of
    a high flight the world's own sky fills the band under the view's
    centre. Only the frames before the finish are read: the results' panel
    and the finish's confetti over the last frames hold sky-blue pixels.
    Answers the failures and the number of high frames read."""
    with open(os.path.join(ROOT, "game", "content", "worlds.json"), encoding="utf-8") as f:
        worlds = json.load(f)
    course = next(m for m in worlds["mountains"] if m["number"] == mountain)
    world = next(w for w in worlds["worlds"] if w["name"] == course["world"])
    others = [w for w in worlds["worlds"] if w["sky"] != world["sky"]]
    name, factor, horizon, _ = race_scenery.LAYERS[0]
    line = top_line(course, factor, horizon, worlds["mountains"])
    ppm = SCREEN_HEIGHT / (2.0 * race_scenery.VIEW_HALF_HEIGHT)
    band = slice(int(SCREEN_HEIGHT / 2.0 - SKY_BAND[0] * ppm), int(SCREEN_HEIGHT / 2.0 - SKY_BAND[1] * ppm))
    failures, high, read = [], 0, 0
    finished = FINISHED.search(output)
    for frame, x, y in camera_frames(output):
        if finished and frame >= int(finished.group(1)):
            continue
        path = os.path.join(folder, "sky-%d.png" % (frame - SHOT_LAG))
        if not os.path.exists(path):
            continue
        read += 1
        image = pixels(path)
        for other in others:
            count = numpy.count_nonzero(sky_mask(image, other))
            if count > STRAY_SKY:
                failures.append("race %d: frame %d shows %d pixels of the %s's sky" % (
                    mountain, frame, count, other["name"].lower()))
        top = top_on_screen(line, factor, (x, y))
        if top > HIGH_BELOW:
            continue
        high += 1
        share = numpy.count_nonzero(sky_mask(image[band], world)) / float(image[band].shape[0] * image.shape[1])
        if share < SKY_SHARE:
            failures.append("race %d: frame %d, the %s hills' top %.1f m under the view's centre, shows the %s's "
                            "sky in %.0f %% of the band %.0f to %.0f m under it" % (
                                mountain, frame, name, -top, world["name"].lower(), 100.0 * share, -SKY_BAND[0],
                                -SKY_BAND[1]))
    if not read:
        failures.append("race %d: the ride wrote none of the sky's shots" % mountain)
    elif not high:
        failures.append("race %d: none of the ride's %d shots is of a high flight (the %s hills' top %.0f m or more "
                        "under the view's centre)" % (mountain, read, name, -HIGH_BELOW))
    return failures, high


def check(folder, output, ride, taps, mountain):
    """The failures of a run on `mountain` whose scenario held
    scenario_lines(ride, taps), and a summary line."""
    with open(os.path.join(ROOT, "game", "content", "worlds.json"), encoding="utf-8") as f:
        worlds = json.load(f)
    mountains = worlds["mountains"]
    course = next(m for m in mountains if m["number"] == mountain)
    worlds = [w for w in worlds["worlds"] if w["name"] == course["world"]]
    placed = placements(output)
    failures = tree_failures(placed)
    covered = flashed(output)
    cameras = [c for c in camera_frames(output) if c[0] not in covered]
    moved, held, shown = layer_failures(folder, cameras, worlds, course, mountains)
    failures += moved + cloud_failures(folder, ride, taps, worlds, covered) + spectator_failures(folder, output, worlds)
    # The window's frames are many; keep only those a failure names.
    if not failures:
        for refresh in window(ride, taps):
            path = os.path.join(folder, shot_name(refresh))
            if os.path.exists(path):
                os.remove(path)
    return failures, "the background: %d tree placements, %d layer moves at their rates (the layers in view: %s), " \
                     "the clouds and the spectators as placed" % (len(placed), held, ", ".join(shown))
