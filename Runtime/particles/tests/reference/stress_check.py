#!/usr/bin/env python3
"""The stress scene (sixteen systems held at 2,000 particles) with every job
on the main thread and with five workers: the probe's counts and record
digests and the screenshots must be byte-identical.

    stress_check.py DATABUILD PLAYER WORK"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from sim_check import build, parse_probe, run_player  # noqa: E402

FRAMES = 121
WORKERS = (0, 5)


def main():
    databuild, player, work = sys.argv[1:4]
    _, data = build(databuild, work, "stress")
    runs, shots = [], []
    for workers in WORKERS:
        shot = os.path.join(work, "stress-%d.png" % workers)
        runs.append(run_player(player, data, work, workers, FRAMES, ["-screenshot", shot]))
        with open(shot, "rb") as source:
            shots.append(source.read())
    failures = []
    if runs[0] != runs[1]:
        differing = next(i for i, (a, b) in enumerate(zip(runs[0], runs[1])) if a != b)
        failures.append("the probe output differs from line %d: %r / %r" % (differing, runs[0][differing],
                                                                              runs[1][differing]))
    if shots[0] != shots[1]:
        failures.append("the screenshots differ")
    _, dumps = parse_probe(runs[0])
    final = dumps[("counts", FRAMES - 1)]
    if final != [2000] * 16:
        failures.append("the systems hold %s particles, not 2,000 each" % final)
    digests = sum(1 for line in runs[0] if line.startswith("PP digest"))
    if digests != 32:
        failures.append("%d digests printed, not 32" % digests)
    if failures:
        print("\n".join(failures))
        return 1
    print("16 x 2,000 particles; %d probe lines and a %d-byte screenshot alike with -jobworkers %s" %
          (len(runs[0]), len(shots[0]), " and ".join(map(str, WORKERS))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
