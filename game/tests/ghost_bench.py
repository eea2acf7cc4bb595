#!/usr/bin/env python3
"""Runs the game's benchmark probes in the player and prints their timing
lines: the ghost race, dressing, blink and recording figures, the rider's
step and the sound manager's one-shot (over the game's generated clips).
Then the scene loader's load against LoadLevelAsync called directly (the
loads probe on the scene-flow fixture, in place of its own probe), and the
bootstrap to the first level against an empty first scene that loads the
same level: the player's processor time over the same number of
refreshes, the median of three runs each."""

import json
import os
import resource
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402

# A bench times frames as the game draws them, every one.
game_run.UNREAD_FRAMES = ()


BOOT_FRAMES, BOOT_RUNS = 40, 3


def boot_variant(source, empty):
    """The bootstrap fixture without its watcher; with empty, the first
    scene holds only the level starter in place of the bootstrap."""
    main_path, shared_path = os.path.join(source, "mainData.json"), os.path.join(source, "sharedassets0.json")
    with open(main_path, encoding="utf-8") as f:
        main = json.load(f)
    watcher = next(o["id"] for o in main["objects"] if o["class"] == "GameObject" and o["fields"]["m_Name"] == "Watcher")
    parts = {watcher} | {c["second"]["id"] for o in main["objects"] if o["id"] == watcher for c in o["fields"]["m_Component"]}
    main["objects"] = [o for o in main["objects"] if o["id"] not in parts]
    if empty:
        with open(shared_path, encoding="utf-8") as f:
            shared = json.load(f)
        script = max(o["id"] for o in shared["objects"]) + 1
        shared["objects"].append({"id": script, "class": "MonoScript", "fields": {
            "m_Name": "LevelStarter", "m_ClassName": "LevelStarter", "m_Namespace": "GameProbes",
            "m_AssemblyName": "GameProbes.dll"}})
        with open(shared_path, "w", encoding="utf-8") as f:
            json.dump(shared, f)
        for o in main["objects"]:
            if o["class"] == "MonoBehaviour" and "StartPrefab" in o["fields"]:
                o["fields"] = {"m_GameObject": o["fields"]["m_GameObject"], "m_Enabled": True,
                               "m_Script": {"file": "sharedassets0.assets", "id": script}}
    with open(main_path, "w", encoding="utf-8") as f:
        json.dump(main, f)


def loads_variant(source):
    """The scene-flow fixture with the loads probe on the loader's object."""
    game_run.swap_probe(source, "LoadsBenchProbe")


def loads_bench(args):
    work = os.path.join(args.work, "loads-bench")
    data = game_run.build_data(args, "scene-flow", work, edit=loads_variant)
    code, output = game_run.run_player(args, data, os.path.join(work, "sandbox"), 400)
    for line in output.splitlines():
        if line.startswith(("ratio game_loads", "game_loads")):
            print(line)
    if code != 0 or "LoadsBench done" not in output:
        print("the loads benchmark did not finish (exit %d):\n%s" % (code, output[-3000:]))
        return 1
    return 0


def boot_bench(args):
    """Processor seconds of the player, children's usage before and after each run."""
    medians = {}
    for label, empty in (("bootstrap", False), ("empty", True)):
        work = os.path.join(args.work, "boot-bench-" + label)
        data = game_run.build_data(args, "bootstrap", work, edit=lambda source, e=empty: boot_variant(source, e))
        times = []
        for run in range(BOOT_RUNS):
            before = resource.getrusage(resource.RUSAGE_CHILDREN)
            code, output = game_run.run_player(args, data, os.path.join(work, "sandbox-%d" % run), BOOT_FRAMES)
            after = resource.getrusage(resource.RUSAGE_CHILDREN)
            if code != 0:
                print("the %s start-up failed (exit %d):\n%s" % (label, code, output[-2000:]))
                return 1
            times.append(after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime)
        medians[label] = statistics.median(times)
    extra = (medians["bootstrap"] - medians["empty"]) * 1000
    print("game_bootstrap_extra_cpu_ms: %.1f (goal 50; bootstrap %.3f s, empty first scene %.3f s, %d refreshes)" %
          (extra, medians["bootstrap"], medians["empty"], BOOT_FRAMES))
    return 0


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "ghost-bench")
    data = game_run.build_data(args, "ghost-bench", work,
                               edit=lambda source: game_run.add_sounds(source, made=args.sounds))
    code, output = game_run.run_player(args, data, os.path.join(work, "sandbox"), 8, timeout=600)
    lines = [line for line in output.splitlines() if line.startswith(("ratio ", "game_"))]
    for line in lines:
        print(line)
    if code != 0 or "GhostBench done" not in output or "RiderBench done" not in output:
        print("the ghost benchmark did not finish (exit %d):\n%s" % (code, output[-3000:]))
        return 1
    return loads_bench(args) or boot_bench(args)


if __name__ == "__main__":
    sys.exit(main())
