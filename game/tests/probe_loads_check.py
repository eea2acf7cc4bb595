#!/usr/bin/env python3
"""The whole-game check's probes load no level: the script lister walks
the code of every probe the check places on the bootstrap's object, within
GameProbes.dll (a call into the game's or the engine's code is listed, not
followed), and none of their calls is to a method named LoadLevel... The
screens are reached by the scenario's taps alone. The same walk over a
probe of the scene loader's checks, which does load levels, must find its
calls (the walk sees such a call where there is one)."""

import argparse
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from whole_game_check import PROBES  # noqa: E402

LOADS = re.compile(r"-> \S+\.LoadLevel\w*$")
LOADING_PROBE = "ChainLoadProbe"   # chains loads through the scene loader


def calls(args, folder, probes):
    listed = subprocess.run([args.mono, args.lister, "--calls", folder, "GameProbes.dll"] +
                            ["GameProbes." + probe for probe in probes], capture_output=True, text=True, timeout=120)
    if listed.returncode != 0 or listed.stderr.strip():
        raise RuntimeError("the script lister failed:\n" + listed.stdout + listed.stderr)
    return listed.stdout.splitlines()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lister", required=True)
    parser.add_argument("--mono", required=True)
    parser.add_argument("--managed", action="append", required=True, help="a folder of assemblies")
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    folder = os.path.join(args.work, "probe-loads")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for managed in args.managed:
        for name in os.listdir(managed):
            if name.endswith(".dll"):
                shutil.copy(os.path.join(managed, name), folder)
    failures = []
    walked = calls(args, folder, PROBES)
    failures += ["the whole-game probes load a level: %s" % line for line in walked if LOADS.search(line)]
    if not any(line.startswith("GameProbes.WholeGame.") for line in walked):
        failures.append("the walk listed no call of the WholeGame probe")
    if not any(LOADS.search(line) for line in calls(args, folder, [LOADING_PROBE])):
        failures.append("the walk found no load in %s, which loads levels" % LOADING_PROBE)
    for failure in failures:
        print(failure)
    print("probe loads: %s" % ("%d failures" % len(failures) if failures else
                               "%d calls of %s, none a load" % (len(walked), ", ".join(PROBES))))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
