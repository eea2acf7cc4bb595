#!/usr/bin/env python3
"""Runs the game's benchmark probes in the player and prints their timing
lines: the ghost race, dressing, blink and recording figures, the rider's
step and the sound manager's one-shot (over the game's generated clips)."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "ghost-bench")
    data = game_run.build_data(args, "ghost-bench", work, edit=game_run.add_sounds)
    code, output = game_run.run_player(args, data, os.path.join(work, "sandbox"), 8, timeout=600)
    lines = [line for line in output.splitlines() if line.startswith(("ratio ", "game_"))]
    for line in lines:
        print(line)
    if code != 0 or "GhostBench done" not in output or "RiderBench done" not in output:
        print("the ghost benchmark did not finish (exit %d):\n%s" % (code, output[-3000:]))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
