#!/usr/bin/env python3
"""Times the race scene with every course piece, by the child's processor
time (user and system, the median of three), in the race variant of the
game's Data folder the race bench rides (its probe picks the mountain and
rides its bot's jump plan):
- a frame of a run on mountain 14, which holds at least one of every
  piece, over a frame of a run on mountain 11 in the same run of the bench:
  each two run lengths' difference over their frames' difference;
- loading the race scene with 14 over loading it with 11, each over an
  empty scene's;
- the Data folder's kinds against their budgets, and the bytes it keeps
  free under its limit.
Prints "ratio" lines with their goals."""

import argparse
import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import content_check  # noqa: E402
import data_budget  # noqa: E402
import race_bench  # noqa: E402

PIECES, PLAIN = 14, 11          # every piece; the selection's first mountain
FRAME_GOAL, LOAD_GOAL = 1.3, 1.5


def mountain_costs(args, race, empty, sandbox, courses, mountain):
    """(loading ms over the empty scene's, a frame's ms) on the mountain."""
    course = next(c for c in courses if c["mountain"] == mountain)
    ride = {"CONTENT_RUN_MOUNTAIN": str(mountain), "CONTENT_RUN_JUMPS": content_check.jump_plan(course)}
    load, _ = race_bench.median_run(args, race, 1, sandbox, ride)
    empty_load, _ = race_bench.median_run(args, empty, 1, sandbox, ride)
    short, _ = race_bench.median_run(args, race, race_bench.SHORT, sandbox, ride)
    long_run, _ = race_bench.median_run(args, race, race_bench.LONG, sandbox, ride)
    return (load - empty_load) * 1000.0, (long_run - short) * 1000.0 / (race_bench.LONG - race_bench.SHORT)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("player", "data", "source", "databuild", "probes", "work"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    work = os.path.join(args.work, "race-pieces-bench")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    race = content_check.race_variant(args, work)
    empty = race_bench.empty_variant(args, work, race)
    sandbox = os.path.join(work, "sandbox")
    with open(os.path.join(args.source, "lists", "courses.json"), encoding="utf-8") as f:
        courses = json.load(f)["courses"]
    pieces_load, pieces_frame = mountain_costs(args, race, empty, sandbox, courses, PIECES)
    plain_load, plain_frame = mountain_costs(args, race, empty, sandbox, courses, PLAIN)
    print("game race pieces: mountain %d loads in %.1f ms, a frame %.2f ms; mountain %d %.1f ms and %.2f ms "
          "(processor time, median of %d)" % (PIECES, pieces_load, pieces_frame, PLAIN, plain_load, plain_frame,
                                               race_bench.REPETITIONS))
    print("ratio game_race_pieces_frame: %.2f (goal at most %.1f; a frame on mountain %d, every piece, over one "
          "on %d)" % (pieces_frame / plain_frame, FRAME_GOAL, PIECES, PLAIN))
    print("ratio game_race_pieces_load: %.2f (goal at most %.1f; loading the race scene with mountain %d over "
          "loading it with %d, each over an empty scene's)" % (pieces_load / plain_load, LOAD_GOAL, PIECES, PLAIN))
    sizes = data_budget.measure(args.data)
    lines, over = data_budget.report(sizes, data_budget.load_budget(), data_budget.DATA_LIMIT)
    print("game data, by kind against its budget:\n" + "\n".join(lines + over))
    total = sum(sizes.values())
    print("ratio game_data_bytes_to_spare: %d (goal at least %d; the Data folder's %d bytes under its %d)" % (
        data_budget.DATA_LIMIT - total, race_bench.SPARE, total, data_budget.DATA_LIMIT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
