#!/usr/bin/env python3
"""A crowd in the player: the "animator-many" scene of 1,000 generic
characters (20 bones, one looping clip moving every bone) is written by
make_animator_scenes.many_scene, built by the data builder and run headless
for a short while. Every frame all 1,000 animators stand in the manager's
lists, and the crowd's sums of bone B7's x and z equal 1,000 times the
clip's values at the state's time (x from 7 to 8, z from 1 to 0 over each
second), within 1e-4 relative.

    many_player_reference.py --databuild PROGRAM --player PROGRAM --scene FOLDER
"""
import math
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "scenes"))
import make_animator_scenes  # noqa: E402
import player_scene  # noqa: E402
import sarvel_oracle  # noqa: E402
from fsm_reference import f32  # noqa: E402

CHARACTERS = 1000
FRAMES = 40


def main():
    args = player_scene.arguments(__doc__.splitlines()[0])
    checks = sarvel_oracle.Checks(1e-4)
    work = args.keep or tempfile.mkdtemp(prefix="animator-many-")
    try:
        source = os.path.join(work, "source")
        make_animator_scenes.many_scene(source, CHARACTERS)
        text = player_scene.build_and_run(args.databuild, args.player, source, work, FRAMES)
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)
    normalized = 0.0
    frames = 0
    for line in text.splitlines():
        words = line.split(" ")
        if words[0] == "frame" and len(words) == 3:
            dt = float(words[2])
            if dt > 0:
                normalized = f32(normalized + f32(dt))
            frames += 1
        elif words[0] == "crowd" and len(words) == 6:
            frame, listed, found = words[1], int(words[2]), int(words[3])
            checks.equal("frame %s animators found" % frame, found, CHARACTERS)
            checks.equal("frame %s animators listed" % frame, listed, CHARACTERS)
            t = normalized - math.floor(normalized)
            checks.close("frame %s crowd's B7 x" % frame, float(words[4]), CHARACTERS * (7.0 + t))
            checks.close("frame %s crowd's B7 z" % frame, float(words[5]), CHARACTERS * (1.0 - t))
    checks.record(frames >= FRAMES - 2, "the player printed %d frames of %d" % (frames, FRAMES))
    print("many_player_reference: %d characters over %d frames" % (CHARACTERS, frames))
    return checks.finish("many_player_reference")


if __name__ == "__main__":
    sys.exit(main())
