#!/usr/bin/env python3
"""The save survives a kill: a player that saves its profile every frame is
killed with SIGKILL at a random moment (20 seeds); the preferences file
always parses, the profile document is one whole save (coins equal to the
number of coin keys, the keys 0 to coins - 1 in order, every member in its
place), and the next start reads exactly what the file holds.
"""

import json
import os
import random
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402

SEEDS = 20
MEMBERS = ["coins", "progress", "collected", "times", "deaths"]


def read_profile(sandbox):
    path = os.path.join(sandbox, "Library", "Preferences", "velto.player.prefs.json")
    if not os.path.exists(path):
        return None, "no preferences file"
    try:
        with open(path, encoding="utf-8") as f:
            values = json.load(f)["values"]
    except ValueError as error:
        return None, "the preferences file does not parse: %s" % error
    if "42" not in values:
        return None, None
    pairs = json.loads(values["42"]["value"], object_pairs_hook=list)
    if [key for key, _ in pairs] != MEMBERS:
        return None, "members %s" % [key for key, _ in pairs]
    document = dict(pairs)
    keys = [value for name, value in document["collected"]] if document["collected"] else []
    if document["coins"] != len(keys) or keys != ["011%d" % i for i in range(len(keys))]:
        return None, "a mixed document: coins %s, %d keys" % (document["coins"], len(keys))
    return document["coins"], None


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "save-kill")
    data = game_run.build_data(args, "save-kill", work)
    sandbox = os.path.join(work, "sandbox")
    failures = []
    saved = []
    for seed in range(SEEDS):
        rng = random.Random(seed)
        environment = dict(os.environ, VELTO_SANDBOX_ROOT=sandbox)
        player = subprocess.Popen([args.player, "-datafolder", data, "-headless", "-frames", "1000000"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=environment)
        time.sleep(rng.uniform(0.4, 1.6))
        player.send_signal(signal.SIGKILL)
        player.wait()
        coins, problem = read_profile(sandbox)
        if problem:
            failures.append("seed %d: %s" % (seed, problem))
            continue
        code, output = game_run.run_player(args, data, sandbox, 1)
        line = next((l for l in output.splitlines() if "SaveLoop read coins=" in l), "")
        expected = "SaveLoop read coins=%d keys=%d" % (coins or 0, coins or 0)
        if expected not in line:
            failures.append("seed %d: the file holds %s coins, the next start read %r" % (seed, coins, line))
        saved.append(coins)
        # The restart's own frames saved on from there.
        after, problem = read_profile(sandbox)
        if problem or after is None or after <= (coins or 0):
            failures.append("seed %d: after the restart %s (%s)" % (seed, after, problem))
    if len(set(saved)) < 2:
        failures.append("the kills did not land at different saves: %s" % saved)
    for failure in failures:
        print(failure)
    print("save kill: %s" % ("%d failures" % len(failures) if failures else
                             "%d kills, every file whole, last coins %s" % (SEEDS, saved[-1] if saved else None)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
