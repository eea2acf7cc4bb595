#!/usr/bin/env python3
"""The save survives a kill: a player that saves its profile every refresh,
logging each save it completed, is killed with SIGKILL at most 10 ms after
the save of a random refresh (20 seeds); the preferences file always parses, the
profile document is one whole save (coins equal to the number of coin keys,
the keys 0 to coins - 1 in order, every member in its place) and it is the
last save the player logged or the one after (under way at the kill), never
an older one; the next start reads exactly what the file holds.
"""

import json
import os
import random
import resource
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402

SEEDS = 20
MEMBERS = ["coins", "progress", "collected", "times", "deaths"]


def read_profile(sandbox):
    """The coins of the whole profile document in the file and its text."""
    path = game_run.preferences_path(sandbox)
    if not os.path.exists(path):
        return None, "no preferences file"
    try:
        with open(path, encoding="utf-8") as f:
            values = json.load(f)["values"]
    except ValueError as error:
        return None, "the preferences file does not parse: %s" % error
    if "42" not in values:
        return (None, None), None
    pairs = json.loads(values["42"]["value"], object_pairs_hook=list)
    if [key for key, _ in pairs] != MEMBERS:
        return None, "members %s" % [key for key, _ in pairs]
    document = dict(pairs)
    keys = [value for name, value in document["collected"]] if document["collected"] else []
    if document["coins"] != len(keys) or keys != ["011%d" % i for i in range(len(keys))]:
        return None, "a mixed document: coins %s, %d keys" % (document["coins"], len(keys))
    return (document["coins"], values["42"]["value"]), None


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    started = time.time()
    work = os.path.join(args.work, "save-kill")
    data = game_run.build_data(args, "save-kill", work)
    sandbox = os.path.join(work, "sandbox")
    failures = []
    saved = []
    landed = {"the last logged": 0, "the one after": 0}
    cut = 0
    for seed in range(SEEDS):
        # A random refresh, and a random moment within the next few, so
        # that some kills cut a save.
        rng = random.Random(seed)
        refresh = rng.randint(1, 90)
        prefix = "SaveLoop saved refresh=%d " % refresh
        killed, lines = game_run.run_until_killed(args, data, sandbox, 1000000, lambda l: l.startswith(prefix),
                                                  delay=rng.uniform(0, 0.01))
        logged = [l[l.index(" ", len("SaveLoop saved ")) + 1:] for l in lines if l.startswith("SaveLoop saved ")]
        if not killed or not logged:
            failures.append("seed %d: the player was not killed after refresh %d" % (seed, refresh))
            continue
        last = json.loads(logged[-1])["coins"]
        found, problem = read_profile(sandbox)
        if problem:
            failures.append("seed %d: %s" % (seed, problem))
            continue
        coins, text = found
        cut += bool(game_run.preferences_leftovers(sandbox))
        if coins == last and text == logged[-1]:
            landed["the last logged"] += 1
        elif coins == last + 1:
            landed["the one after"] += 1
        else:
            failures.append("seed %d: the file holds %s coins, the last save logged %d" % (seed, coins, last))
        code, output = game_run.run_player(args, data, sandbox, 1)
        line = next((l for l in output.splitlines() if "SaveLoop read coins=" in l), "")
        expected = "SaveLoop read coins=%d keys=%d" % (coins or 0, coins or 0)
        if expected not in line:
            failures.append("seed %d: the file holds %s coins, the next start read %r" % (seed, coins, line))
        saved.append(coins)
        # The restart's own frames saved on from there.
        after, problem = read_profile(sandbox)
        if problem or after[0] is None or after[0] <= (coins or 0):
            failures.append("seed %d: after the restart %s (%s)" % (seed, after, problem))
    if len(set(saved)) < 2:
        failures.append("the kills did not land at different saves: %s" % saved)
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    for failure in failures:
        print(failure)
    print("save kill: the file held %s; %d kills cut a write; %.1f s wall, %.1f s CPU" % (
        ", ".join("%s %d times" % item for item in landed.items()), cut, time.time() - started,
        usage.ru_utime + usage.ru_stime))
    print("save kill: %s" % ("%d failures" % len(failures) if failures else
                             "%d kills, every file whole, last coins %s" % (SEEDS, saved[-1] if saved else None)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
