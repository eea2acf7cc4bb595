#!/usr/bin/env python3
"""Times the whole game headless (the replay scenario on make play's phone)
with loads paced by their data, against the real clock's pacing that
sleeps 1 ms a frame (VELTO_LOADS_PACING=clock), the median of three runs
each by the child's processor time and its wall-clock time:
- a frame of the race: two run lengths' difference over their frames'
  difference, so the start-up and the menus cancel (goal: no more
  processor time a frame);
- the whole run to the main menu (goal: at most 10 % longer).
Prints "ratio" lines with their goals."""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SCENARIO = os.path.join(HERE, "scenarios", "replay.txt")
DEVICE = {"VELTO_DEVICE_MODEL": "iPhone4,1", "VELTO_SCREEN": "480x320@1"}
REPETITIONS = 3
MENU = 420                      # refreshes to the main menu after the title's start
RACE_SHORT, RACE_LONG = 2400, 3000   # both inside the first race
PACINGS = (("data", None), ("clock", "clock"))


def run(args, frames, pacing, work):
    """(processor seconds, wall seconds) of one run to `frames`."""
    sandbox = os.path.join(work, "sandbox")
    shutil.rmtree(sandbox, ignore_errors=True)
    os.makedirs(os.path.join(sandbox, "Documents"))
    env = dict(os.environ, VELTO_SANDBOX_ROOT=sandbox, **DEVICE)
    env.pop("VELTO_LOADS_PACING", None)
    if pacing:
        env["VELTO_LOADS_PACING"] = pacing
    command = [args.player, "-datafolder", args.data, "-headless", "-seed", "1", "-frames", str(frames),
               "-norecording", "-scenario", SCENARIO]   # as the checks run: no video recording
    start = time.monotonic()
    with open(os.devnull, "w") as quiet:
        # The scenario's screenshots are relative names: they go to the work folder, not the caller's.
        child = subprocess.Popen(command, env=env, stdout=quiet, stderr=quiet, cwd=work)
        _, status, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError("%s exited with %d" % (" ".join(command), os.waitstatus_to_exitcode(status)))
    return usage.ru_utime + usage.ru_stime, wall


def median(args, frames, pacing, work):
    runs = [run(args, frames, pacing, work) for _ in range(REPETITIONS)]
    return statistics.median(r[0] for r in runs), statistics.median(r[1] for r in runs)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--player", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    frame, menu = {}, {}
    for label, pacing in PACINGS:
        short = median(args, RACE_SHORT, pacing, args.work)
        long = median(args, RACE_LONG, pacing, args.work)
        frame[label] = tuple((b - a) / (RACE_LONG - RACE_SHORT) * 1000 for a, b in zip(short, long))
        menu[label] = median(args, MENU, pacing, args.work)
        print("game_replay_%s: race frame %.3f ms processor, %.3f ms wall; to the menu %.3f s processor, "
              "%.3f s wall" % ((label,) + frame[label] + menu[label]))
    print("ratio game_replay_race_frame_cpu: %.3f (goal at most 1; data-paced %.3f ms against %.3f ms a frame; "
          "wall %.3f ms against %.3f ms)" % (frame["data"][0] / frame["clock"][0], frame["data"][0],
                                              frame["clock"][0], frame["data"][1], frame["clock"][1]))
    print("ratio game_replay_to_menu_wall: %.3f (goal at most 1.1; %.3f s against %.3f s; processor %.3f s "
          "against %.3f s)" % (menu["data"][1] / menu["clock"][1], menu["data"][1], menu["clock"][1],
                               menu["data"][0], menu["clock"][0]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
