"""The medal ghosts: one ride per mountain and medal along the course's
ground path, in the ghost format (a JSON array of samples, each with its
step number "s" and only the fields that changed since the one before:
"x", "y", "r" the angle in degrees, "n" the animation, "a" the time
scale; numbers at the format's two decimals). A ghost runs at an even
speed from the start to the finish line and arrives inside its medal's
band: between its own time and the next better medal's (the best medal:
up to a second under its time). It rides at the rider's ride height over
the ground, where the recorder's body centre rides."""

import bisect
import json
import math

from race_rider import RIDE_HEIGHT

STEP_SECONDS = 0.02
ANIMATION = "ride"
BEST_MEDAL_MARGIN = 0.5   # the best medal's ghost arrives this much under its time


def ghost_time(medals, medal):
    """The arrival time in seconds of the ghost of medal 1, 2 or 3."""
    if medal < 3:
        return (medals[medal - 1] + medals[medal]) / 2.0
    return medals[2] - BEST_MEDAL_MARGIN


def on_path(points, x, xs=None):
    """The ground path's height and slope angle (degrees) at x; `xs`, the
    points' x in order, when the caller has them (a ride reads thousands of
    places on one path)."""
    xs = [p[0] for p in points] if xs is None else xs
    i = min(max(bisect.bisect_right(xs, x) - 1, 0), len(points) - 2)
    (x0, y0), (x1, y1) = points[i], points[i + 1]
    t = (x - x0) / (x1 - x0)
    return y0 + (y1 - y0) * t, math.degrees(math.atan2(y1 - y0, x1 - x0))


def samples(points, length, time):
    steps = int(round(time / STEP_SECONDS))
    xs = [p[0] for p in points]
    found = []
    for step in range(steps + 1):
        x = length * step / float(steps)
        y, angle = on_path(points, x, xs)
        found.append((step, round_to_2(x), round_to_2(y + RIDE_HEIGHT), round_to_2(angle)))
    return found


def round_to_2(value):
    """As the recorder rounds: hundredths, halves to the even neighbour."""
    return round(value * 100) / 100.0


def text(points, length, time):
    """The ghost's text, written as the game's serializer writes it."""
    array, previous = [], {}
    for step, x, y, angle in samples(points, length, time):
        node = {"s": step}
        for key, value in (("x", x), ("y", y), ("r", angle), ("n", ANIMATION), ("a", 1)):
            if previous.get(key) != value:
                node[key] = value
                previous[key] = value
        array.append(node)
    return json.dumps(array, separators=(",", ":")) + "\n"
