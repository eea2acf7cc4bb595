#!/usr/bin/env python3
"""Runs the ghost benchmark probe in the player and prints its timing
lines (the ratios and the per-follower, blink and recording figures)."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "ghost-bench")
    data = game_run.build_data(args, "ghost-bench", work)
    code, output = game_run.run_player(args, data, os.path.join(work, "sandbox"), 5, timeout=600)
    lines = [line for line in output.splitlines() if line.startswith(("ratio ", "game_"))]
    for line in lines:
        print(line)
    if code != 0 or "GhostBench done" not in output:
        print("the ghost benchmark did not finish (exit %d):\n%s" % (code, output[-3000:]))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
