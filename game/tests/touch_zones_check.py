#!/usr/bin/env python3
"""The rider's touch zones: a grid of taps over the whole screen, one every
few frames, through the scenario's touch injector; each tap gives exactly
the action the zone rule gives for its point (left half of the screen:
action A, right half: action B, pressed), one action a tap, in the order of the taps.
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402

SCALE = 2  # scenario points to screen pixels
# An even number of columns: no tap falls on the line between the zones.
COLUMNS, ROWS = 8, 7
FIRST, EVERY = 10, 4


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "touch-zones")
    data = game_run.build_data(args, "touch-zones", work)
    # The screen the headless player makes (pixels), read from a first run.
    code, output = game_run.run_player(args, data, os.path.join(work, "probe-sandbox"), 3)
    size = re.search(r"Touch screen (\d+) (\d+)", output)
    failures = []
    if not size:
        print("no screen size:\n" + output[-2000:])
        return 1
    width, height = int(size.group(1)), int(size.group(2))
    taps, lines = [], ["0 activate"]
    for row in range(ROWS):
        for column in range(COLUMNS):
            x = (column + 0.5) * width / COLUMNS / SCALE
            y = (row + 0.5) * height / ROWS / SCALE
            frame = FIRST + EVERY * len(taps)
            lines.append("%d touch-begin 1 %g %g" % (frame, x, y))
            lines.append("%d touch-end 1 %g %g" % (frame + 1, x, y))
            taps.append((frame, "A" if x * SCALE < width / 2 else "B"))
    last = taps[-1][0] + 10
    lines.append("%d quit" % last)
    scenario = os.path.join(work, "taps.txt")
    with open(scenario, "w") as out:
        out.write("\n".join(lines) + "\n")
    code, output = game_run.run_player(args, data, os.path.join(work, "sandbox"), last + 5, scenario)
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    # Refreshes and rendered frames differ in rate, so taps and actions are matched in order.
    heard = [kind + ("" if not pressed else ":" + pressed)
             for kind, pressed in re.findall(r"Touch action (A|B)(?: (\w+))? frame=\d+", output)]
    want = ["A" if expected == "A" else "B:True" for _, expected in taps]
    if heard != want:
        failures.append("%d actions heard for %d taps" % (len(heard), len(taps)))
        for index, (got, expected) in enumerate(zip(heard, want)):
            if got != expected:
                failures.append("tap %d: expected %s, heard %s" % (index, expected, got))
    for failure in failures[:20]:
        print(failure)
    print("touch zones: %s" % ("%d failures" % len(failures) if failures else
                               "%d taps over %dx%d, each as the zone rule says" % (len(taps), width, height)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
