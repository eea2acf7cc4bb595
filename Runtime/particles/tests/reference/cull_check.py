#!/usr/bin/env python3
"""The cull scene in the player against the Python model.

    cull_check.py DATABUILD PLAYER WORK

One system that allows the closed form is in view for ten frames, is moved
out of view for sixty and comes back. Its particle count must be 0 from the
frame after it was culled until it is drawn again; the frame after it comes
back, its particles must equal the model's: the closed-form re-simulation
of the time it was culled, then one regular step."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from particle_float import f  # noqa: E402
from sim_check import build, parse_probe, replay, run_player  # noqa: E402

LEAVE, RETURN = 11, 71


def main():
    databuild, player, work = sys.argv[1:4]
    sources, data = build(databuild, work, "cull")
    lines = run_player(player, data, work, None, 102)
    frames, dumps = parse_probe(lines)
    counts = {key[1]: value[0] for key, value in dumps.items() if key[0] == "counts"}
    # Invisibility is noticed when the next frame is culled; visibility when the returning frame is drawn.
    culled_at = next(k for k in sorted(counts) if k >= LEAVE and counts[k + 1] == 0)
    failures = []
    if culled_at not in (LEAVE, LEAVE + 1):
        failures.append("the system was culled after frame %d, not after frame %d or %d" % (culled_at, LEAVE,
                                                                                           LEAVE + 1))
    out_of_view = [counts[k] for k in range(culled_at + 1, RETURN + 1)]
    if any(out_of_view):
        failures.append("particles while out of view: %s" % out_of_view)
    if counts[RETURN + 1] == 0:
        failures.append("no particles the frame after the system came back")
    # The virtual clock advances by whole refreshes of 1/60 s.
    culled_refreshes = sum(round(frames[k][0] * 60.0) for k in range(culled_at + 1, RETURN + 1))

    def after_render(frame, systems, counter):
        if frame == culled_at:
            systems[0].cull()
        elif frame == RETURN:
            systems[0].uncull(culled_refreshes / 60.0, counter, f(0.02))

    found, printed, final = replay(sources, lines, after_render)
    failures += found
    if failures:
        print("\n".join(failures[:40]))
        return 1
    print("culled after frame %d, no particles through frame %d, %d back on frame %d; %d dumps equal the model's" %
          (culled_at, RETURN, counts[RETURN + 1], RETURN + 1, printed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
