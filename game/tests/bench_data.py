#!/usr/bin/env python3
"""Builds the run course's Data folder for the frame benchmark: the run
check's fixture with the game's clips and the sprite kit's shaders, its
run log quiet. WORK is the bundle folder (WORK/Data)."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402
from run_course_check import add_quiet_marker  # noqa: E402


def main():
    args = game_run.arguments(__doc__.splitlines()[0])

    def edit(source):
        game_run.add_sounds(source, made=args.sounds)
        game_run.add_sprite_shaders(source)
        add_quiet_marker(source)
    game_run.build_data(args, "run-course", args.work, edit)
    return 0


if __name__ == "__main__":
    sys.exit(main())
