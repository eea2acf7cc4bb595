"""The launches of a course by ballistic reckoning over its own ground
path: the board's centre rides RIDE_HEIGHT over the ground at a steady
speed; it leaves the ground where the path bends down more sharply than
gravity can pull it round (the speed squared times the path's curvature
over g), flies from there along the slope, and lands where its fall meets
the ground again. A flight counts as a launch when it rises more than the
ground probe's reach past the wheels above the ground: lower hops keep
the ground check on the ground."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "generators"))
import race_rider  # noqa: E402
from content_check import surface_at  # noqa: E402

GRAVITY = 9.81
STEP = 0.01             # seconds of the flights' reckoning
PROBE_REACH = -race_rider.PROBE_PLACE[1] - race_rider.RIDE_HEIGHT


def flights(path, speed):
    """(take-off x, landing x, highest rise over the ground) of each flight
    an untouched rider at `speed` makes, in course order."""
    found, i = [], 1
    while i < len(path) - 1:
        (xa, ya), (xb, yb), (xc, yc) = path[i - 1], path[i], path[i + 1]
        slope_in, slope_out = (yb - ya) / (xb - xa), (yc - yb) / (xc - xb)
        bend = (slope_out - slope_in) / ((xc - xa) / 2.0)
        if speed * speed * bend >= -GRAVITY:
            i += 1
            continue
        vy, t, rise = speed * slope_in, 0.0, 0.0
        while True:
            t += STEP
            x = xb + speed * t
            over = yb + vy * t - GRAVITY * t * t / 2.0 - surface_at(path, min(x, path[-1][0]))
            if over <= 0.0 or x >= path[-1][0]:
                break
            rise = max(rise, over)
        found.append((xb, x, rise))
        i = next((j for j in range(i + 1, len(path)) if path[j][0] >= x), len(path))
    return found


def launches(path, speed):
    """The flights that lift the rider out of the ground probe's reach."""
    return [f for f in flights(path, speed) if f[2] > PROBE_REACH]
