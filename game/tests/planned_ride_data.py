#!/usr/bin/env python3
"""Builds the Data folder the steady frames' heap counts ride the planned
bot in: the game's sources with the race scene first and the ContentRun
probe on the bootstrap object (the play-pays check's variant), and beside
it, for each mountain, the probe's environment of the planned bot
(play_pays_check.planned) as KEY=VALUE lines, planned-MOUNTAIN.env.
WORK is the bundle folder (WORK/Data)."""

import argparse
import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import content_check  # noqa: E402
import play_pays_check  # noqa: E402

MOUNTAINS = (11, 44)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("--data", "--source", "--databuild", "--probes", "--work"):
        parser.add_argument(name, required=True)
    args = parser.parse_args()
    scratch = args.work + ".build"
    shutil.rmtree(scratch, ignore_errors=True)
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(scratch)
    built = content_check.race_variant(args, scratch)
    os.makedirs(args.work)
    shutil.move(built, os.path.join(args.work, "Data"))
    shutil.rmtree(scratch)
    with open(os.path.join(args.source, "lists", "courses.json"), encoding="utf-8") as f:
        courses = {c["mountain"]: c for c in json.load(f)["courses"]}
    for mountain in MOUNTAINS:
        env = dict(play_pays_check.planned(courses[mountain]), CONTENT_RUN_MOUNTAIN=str(mountain))
        with open(os.path.join(args.work, "planned-%d.env" % mountain), "w", encoding="utf-8") as f:
            f.write("".join("%s=%s\n" % item for item in sorted(env.items())))
    return 0


if __name__ == "__main__":
    sys.exit(main())
