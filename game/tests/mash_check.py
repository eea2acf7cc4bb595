#!/usr/bin/env python3
"""A player mashing the jump zone on mountain 11: the bot taps it every 50,
30 and 12 refreshes of a 60 Hz display (three rides, on the ground and in
the air alike). Each ride finishes; no airborne stretch (from one change
of the ground check to the next) is longer than the course's longest jump
by Python's ballistic reckoning over the course's own crests; each coin is
taken at most once per life, and the coin counter ends at the number of
distinct coins taken.

The reckoning launches the rig's centre of mass from every crest of the
course's ground path (a vertex where the slope turns down) along the
slope coming up to it, at the rider's highest speed, with a jump's whole
lift added straight up (the jump's and its hold's pushes on the three
bodies, over their mass), and times its fall under gravity to the path.
A rider kept up by anything else than its speed and its jump (a tumbling
rig hovering, a rider tipped over on the ground counted in the air) stays
up longer.
"""

import argparse
import concurrent.futures
import json
import math
import os
import re
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import content_check  # noqa: E402
sys.path.insert(0, os.path.join(HERE, "..", "generators"))
import race_rider  # noqa: E402

MOUNTAIN = 11
TAPS_EVERY = (50, 30, 12)               # refreshes between two taps
GRAVITY = 9.81
FIXED_STEP = 0.02
MAX_SPEED = 90.0                        # the rider's speed limit
# A jump's pushes (the rider's motion defaults, which the scene keeps): the
# start's on every body, the hold's per step, a twentieth on the board, for
# 8 steps (0.14 s) at the most.
JUMP_IMPULSE, HOLD_FORCE, HOLD_STEPS = 1000.0, 280.0, 8
BODIES = (race_rider.BOARD_MASS, race_rider.WHEEL_MASS, race_rider.WHEEL_MASS)
GROUND = re.compile(r"^ContentRun (landed|airborne) frame=(\d+) x=(-?[\d.]+)", re.M)
TAKEN = re.compile(r"^CoursePiece: (Coin\d+) taken at", re.M)
COUNTER = re.compile(r"^CoinCounter: coins (\d+)$", re.M)
FRAME = re.compile(r"^ContentRun \S+ frame=(\d+)", re.M)
DIED = re.compile(r"^ContentRun died-", re.M)


def jump_lift():
    """The rig's upward speed a jump gives, m/s."""
    hold = HOLD_FORCE / 20.0 + HOLD_FORCE * (len(BODIES) - 1)
    return (JUMP_IMPULSE * len(BODIES) + hold * HOLD_STEPS) * FIXED_STEP / sum(BODIES)


def surface(path, x):
    for (x0, y0), (x1, y1) in zip(path, path[1:]):
        if x0 <= x <= x1:
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return None


def longest_jump(path):
    """Seconds of the longest flight from any crest (see above)."""
    longest, lift = 0.0, jump_lift()
    for (xa, ya), (xb, yb), (xc, yc) in zip(path, path[1:], path[2:]):
        up, down = (yb - ya) / (xb - xa), (yc - yb) / (xc - xb)
        if down >= up:
            continue
        angle = math.atan(up)
        vx, vy = MAX_SPEED * math.cos(angle), MAX_SPEED * math.sin(angle) + lift
        t = 0.0
        while True:
            t += FIXED_STEP
            ground = surface(path, xb + vx * t)
            if ground is None or yb + vy * t - GRAVITY * t * t / 2.0 < ground:
                break
        longest = max(longest, t)
    return longest


def check(output, every, bound, rate):
    label = "mash %d every %d" % (MOUNTAIN, every)
    failures = []
    if content_check.TIME_LINE.search(output) is None:
        failures.append("%s: the ride never finished" % label)
    stretches, since = [], None
    for state, frame, x in GROUND.findall(output):
        if state == "airborne":
            since = (int(frame), float(x))
        elif since is not None:
            stretches.append(((int(frame) - since[0]) / float(rate), since[1], float(x)))
            since = None
    if since is not None:
        last = max(int(frame) for frame in FRAME.findall(output))
        stretches.append(((last - since[0]) / float(rate), since[1], float("nan")))
    long = [s for s in stretches if s[0] > bound]
    if long:
        failures.append("%s: airborne %s, over the course's longest jump of %.2f s" % (
            label, ", ".join("%.1f s from x = %.0f to %.0f" % s for s in long), bound))
    # Each life's coins, the lives parted by the deaths.
    taken = set()
    for life in DIED.split(output):
        coins = TAKEN.findall(life)
        again = sorted({c for c in coins if coins.count(c) > 1})
        if again:
            failures.append("%s: coins taken more than once in a life: %s" % (label, again))
        taken |= set(coins)
    counted = [int(n) for n in COUNTER.findall(output)]
    if (counted[-1] if counted else 0) != len(taken):
        failures.append("%s: the counter ends at %s, %d distinct coins were taken" % (
            label, counted[-1:] or 0, len(taken)))
    if not failures:
        print("%s: finished, longest airborne stretch %.1f s (bound %.2f s), %d coins" % (
            label, max(s[0] for s in stretches), bound, len(taken)))
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("--player", "--data", "--source", "--databuild", "--probes", "--work"):
        parser.add_argument(name, required=True)
    args = parser.parse_args()
    work = os.path.join(args.work, "mash")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    data = content_check.race_variant(args, work)
    with open(os.path.join(args.source, "lists", "courses.json"), encoding="utf-8") as f:
        course = next(c for c in json.load(f)["courses"] if c["mountain"] == MOUNTAIN)
    bound = longest_jump(course["path"])
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        rides = list(pool.map(lambda every: content_check.ride(
            args, data, work, course, False, plan=("mash%d" % every, {
                "CONTENT_RUN_JUMPS": "", "CONTENT_RUN_MASH": str(every)})), TAPS_EVERY))
    failures = []
    for every, (output, _, ride_failures) in zip(TAPS_EVERY, rides):
        failures += ride_failures + check(output, every, bound, content_check.ride_rate(MOUNTAIN))
    for failure in failures:
        print(failure)
    print("mash: %s" % ("%d failures" % len(failures) if failures else
                        "every mashed ride finishes, lands and counts each coin once"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
