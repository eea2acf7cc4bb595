#!/usr/bin/env python3
"""The race's view stands still while the race is paused, on the bare
shipped Data folder: an untouched ride on mountain 11 paused WINDOWS times,
every EVERY refreshes (the untouched ride lands often, so several pauses
come within a landing's shake), each pause screenshotted twice, AFTER and
AFTER + HELD refreshes after its tap, then resumed. In each pause every
piece the race camera and the background camera draw (the shown log: the
course, the rider, the hills, the clouds) stands on the same pixels in
both shots; between pauses the view moves on (the ride runs, so the shots
show something the camera follows).

    pause_view_check.py --player PLAYER --data DATA --work WORK
"""

import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402
import saved_players  # noqa: E402
import shown_log  # noqa: E402
from course_pieces_check import PLAYER, RIDE, TO_MOUNTAINS  # noqa: E402
from play_check import run_shipped, shipped_arguments  # noqa: E402
from race_plan import PAUSE_BUTTON  # noqa: E402

RIDE_FRAME = 800               # mountain 11's ride, the selection's first
FIRST, EVERY, WINDOWS = 1100, 47, 22
AFTER, HELD = 6, 24            # refreshes from the pause's tap to its first shot, and on to its second
RESUME = AFTER + HELD + 2
WORLD_CAMERAS = ("Camera", "Background Camera")   # the race camera and the backdrop's, under it
PAUSED = re.compile(r"^PauseButton: paused$", re.M)


def write_scenario(work):
    taps = TO_MOUNTAINS + [(RIDE_FRAME, RIDE, "mountains: ride")]
    events = [(frame, "tap 1 %d %d   # %s" % (x, y, what)) for frame, (x, y), what in taps]
    for number in range(WINDOWS):
        at = FIRST + number * EVERY
        events += [(at, "tap 1 %d %d   # the pause button" % PAUSE_BUTTON),
                   (at + AFTER, "screenshot a-%d.png" % number), (at + AFTER + HELD, "screenshot b-%d.png" % number),
                   (at + RESUME, "tap 1 %d %d   # the pause button again (resume)" % PAUSE_BUTTON)]
    path = os.path.join(work, "paused.txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write("0    activate\n")
        for frame, event in sorted(events, key=lambda e: e[0]):
            f.write("%-4d %s\n" % (frame, event))
    return path, FIRST + WINDOWS * EVERY + 2


def world_places(shot):
    """{(camera, object path, order among its like): its rectangle} of what the world's cameras drew."""
    places, seen = {}, {}
    for entry in shown_log.of_shot(shot) or []:
        if entry["camera"] in WORLD_CAMERAS:
            key = (entry["camera"], entry["path"])
            seen[key] = seen.get(key, 0) + 1
            places[key + (seen[key],)] = tuple(entry["rect"])
    return places


def check(work):
    failures, moved, previous = [], 0, None
    for number in range(WINDOWS):
        first, second = (world_places(os.path.join(work, "%s-%d.png" % (side, number))) for side in "ab")
        if not first:
            failures.append("pause %d: the world's cameras drew nothing" % number)
            continue
        shifted = sorted(key for key in set(first) | set(second) if first.get(key) != second.get(key))
        if shifted:
            key = shifted[0]
            failures.append("pause %d (refresh %d): %d pieces moved while paused, %s from %s to %s" % (
                number, FIRST + number * EVERY, len(shifted), key[1], first.get(key), second.get(key)))
        if previous is not None and previous != first:
            moved += 1
        previous = first
    if moved < WINDOWS // 2:
        failures.append("the view moved between only %d of %d pauses: the ride did not run" % (moved, WINDOWS - 1))
    return failures


def main():
    args = shipped_arguments(__doc__)
    sandbox = os.path.join(args.work, "sandbox")
    saved_players.write(sandbox, [PLAYER], PLAYER["id"])
    path, frames = write_scenario(args.work)
    code, output = run_shipped(args, path, frames, sandbox)
    failures = ["the player exited with %d" % code] if code else []
    failures += ["managed exception: %s" % line for line in game_run.managed_exceptions(output)]
    if len(PAUSED.findall(output)) != WINDOWS:
        failures.append("%d pauses logged, not %d" % (len(PAUSED.findall(output)), WINDOWS))
    failures += check(args.work)
    for failure in failures:
        print("FAIL " + failure)
    if not failures:
        print("the view stood still through %d pauses of an untouched ride on 11" % WINDOWS)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
