#!/usr/bin/env python3
"""mix_headroom's bound on made-up clips of single clicks, against sums
worked out by hand: two clicks at one phase of a block add, at two phases
they do not, and a group started again adds only the starts its interval
lets ring together. An optimistic bound would let the game clip."""

import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import mix_headroom  # noqa: E402

BLOCK = mix_headroom.BLOCK


def clicks(length, *at):
    """Stereo frames of silence with a click of 0.1 at each (frame, side)."""
    frames = np.zeros((length, 2))
    for frame, side in at:
        frames[frame, side] = 0.1
    return frames


def bound(*parts):
    return float(np.sum(parts, axis=0).max())


def main():
    phases, restarted = mix_headroom.phases, mix_headroom.restarted_phases
    gap_seconds = 4 * BLOCK / 44100.0          # starts at least four blocks apart
    cases = (
        # (what, the bound, by hand)
        ("two clicks at one phase, blocks apart", bound(phases(clicks(100, (30, 0))), phases(clicks(3 * BLOCK, (2 * BLOCK + 30, 0)))), 0.2),
        ("two clicks at two phases", bound(phases(clicks(100, (30, 0))), phases(clicks(100, (31, 0)))), 0.1),
        ("two clicks on two sides", bound(phases(clicks(100, (30, 0))), phases(clicks(100, (30, 1)))), 0.1),
        ("one clip's two clicks at one phase", bound(phases(clicks(2 * BLOCK, (5, 0), (BLOCK + 5, 0)))), 0.1),
        # A click in each of ten blocks: starts four blocks apart ring three at once (lags 0, 4 and 8).
        ("a group restarted while it rings", bound(restarted(clicks(10 * BLOCK, *[(k * BLOCK, 0) for k in range(10)]),
                                                            gap_seconds)), 0.3),
        ("a group over before it starts again", bound(restarted(clicks(BLOCK, (7, 0)), gap_seconds)), 0.1),
    )
    failures = ["%s: bound %.3f, by hand %.3f" % (what, found, want)
                for what, found, want in cases if abs(found - want) > 1e-9]
    for failure in failures:
        print(failure)
    print("mix headroom: %s" % ("%d failures" % len(failures) if failures else "the bounds hold"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
