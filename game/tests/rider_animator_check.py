#!/usr/bin/env python3
"""The rider's animation selector, driven through its signals: for each case
of the table, the animation current on track 0, the skeleton's time scale
(float32 bits), the entries the case started and those queued after them
(the probe lets the track run on to see them). Then the distance culler:
a character 110 units or more from the rider has both pause flags set, a
nearer one neither, and the flags follow when the characters move.
"""

import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402


def f32_bits(value):
    return "%08x" % struct.unpack("<I", struct.pack("<f", value))[0]


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


ONE = f32_bits(1.0)
RIDING_SCALE = f32_bits(f32(20.0 * f32(0.035)))

# case: (current, time scale bits, started by the case, queued after it)
CASES = {
    "same-twice": ("ride", ONE, "ride", ""),
    "queue-twice": ("take-off", ONE, "take-off", "air,air"),
    "clear": ("null", ONE, "ride", ""),
    "spin-forward-held": ("spin-forward-start", ONE, "spin-forward-start", "spin-forward,spin-forward"),
    "spin-forward-from-air": ("spin-forward-start", ONE, "air,spin-forward-start", ""),
    "spin-forward-loop": ("spin-forward", ONE, "spin-forward", ""),
    "spin-back-from-forward": ("spin-back-start", ONE, "spin-forward,spin-back-start", ""),
    "spin-end-in-air": ("air", ONE, "air", ""),
    "spin-end-in-back": ("air", ONE, "spin-back,air", ""),
    "spin-start-then-end": ("air", ONE, "air,spin-forward-start,air", ""),
    "spin-end-riding": ("ride", ONE, "ride", ""),
    "spin-other": ("air", ONE, "air", ""),
    "speed-riding": ("ride", RIDING_SCALE, "ride", ""),
    "speed-in-air": ("air", ONE, "ride,air", ""),
    "landed-running": ("ride", ONE, "air,ride", ""),
    "landed-stopped": ("air", ONE, "air", ""),
    "took-off-running": ("take-off", ONE, "ride,take-off", "air"),
    "run-started-stopped": ("ride-start", ONE, "ride-start", ""),
    "run-started-running": ("air", ONE, "air", ""),
}

PAUSES = {
    "first": "near=False,False far=True,True",
    "moved": "near=True,True far=False,False",
}

CASE_LINE = re.compile(r"Animator (\S+) current=(\S+) scale=([0-9a-f]{8}) started=(\S*) queued=(\S*)")
PAUSE_LINE = re.compile(r"Animator pause (\S+) (near=\S+ far=\S+)")


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "rider-animator")
    data = game_run.build_data(args, "rider-animator", work)
    code, output = game_run.run_player(args, data, os.path.join(work, "sandbox"), 20)
    failures = []
    if code != 0 or "Animator done" not in output:
        failures.append("the probe did not finish (exit %d):\n%s" % (code, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    failures += ["logged error: " + line for line in output.splitlines() if "Error" in line]
    seen = {}
    for line in output.splitlines():
        found = CASE_LINE.search(line)
        if found:
            seen[found.group(1)] = found.groups()[1:]
        found = PAUSE_LINE.search(line)
        if found:
            seen["pause " + found.group(1)] = found.group(2)
    for name, expected in CASES.items():
        if seen.get(name) != expected:
            failures.append("%s: got %s, expected %s" % (name, seen.get(name), expected))
    for name, expected in PAUSES.items():
        if seen.get("pause " + name) != expected:
            failures.append("pause %s: got %s, expected %s" % (name, seen.get("pause " + name), expected))
    if failures:
        print("\n".join(failures))
        return 1
    print("%d animation cases and %d pause checks hold" % (len(CASES), len(PAUSES)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
