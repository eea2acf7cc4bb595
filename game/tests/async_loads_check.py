#!/usr/bin/env python3
"""Asynchronous loads replay on the virtual clock: the scene-flow fixture
with the async-loads probe (two levels loaded additively and one by name,
all asked for in one refresh) runs three times while other processes keep
every processor busy. Every run must log each operation done, and the
probe's lines (each refresh's progress of the three, the refresh at which
each reports done) must be the same in every run.
"""

import json
import os
import sys
import types

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
RUNS, FRAMES = 3, 240
LEVELS = ("Menu", "Ordinary", "Shop")


def replay_check():
    """tools/replay-check as a module, for its processor-busy children."""
    path = os.path.join(ROOT, "tools", "replay-check")
    module = types.ModuleType("replay_check")
    module.__file__ = path
    with open(path) as source:
        exec(compile(source.read(), path, "exec"), module.__dict__)
    return module


def probe_variant(source):
    path = os.path.join(source, "sharedassets0.json")
    with open(path, encoding="utf-8") as f:
        shared = json.load(f)
    for o in shared["objects"]:
        if o["fields"].get("m_ClassName") == "SceneFlowProbe":
            o["fields"].update({"m_Name": "AsyncLoadsProbe", "m_ClassName": "AsyncLoadsProbe"})
    with open(path, "w", encoding="utf-8") as f:
        json.dump(shared, f)


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "async-loads")
    data = game_run.build_data(args, "scene-flow", work, edit=probe_variant)
    tool = replay_check()
    busy = tool.start_busy(tool.usable_processors())
    runs = []
    try:
        for run in range(RUNS):
            code, output = game_run.run_player(args, data, os.path.join(work, "sandbox-%d" % run), FRAMES)
            lines = [line for line in output.splitlines() if line.startswith("AsyncLoads")]
            if code != 0 or "AsyncLoads done" not in lines:
                print("run %d did not finish its loads (exit %d):\n%s" % (run, code, output[-3000:]))
                return 1
            runs.append(lines)
    finally:
        tool.stop_busy(busy)
    failures = []
    for name in LEVELS:
        done = [line for line in runs[0] if line.startswith("AsyncLoads %s done " % name)]
        if len(done) != 1:
            failures.append("%s: %d done lines in the first run" % (name, len(done)))
    for run, lines in enumerate(runs[1:], start=2):
        if lines != runs[0]:
            at = next((i for i, (a, b) in enumerate(zip(runs[0], lines)) if a != b), min(len(lines), len(runs[0])))
            failures.append("run %d parts from run 1 at probe line %d: %r against %r" % (
                run, at + 1, lines[at] if at < len(lines) else None, runs[0][at] if at < len(runs[0]) else None))
    for failure in failures:
        print("FAIL: " + failure)
    if not failures:
        print("%d runs under load: %s" % (RUNS, "; ".join(l for l in runs[0] if " done refresh=" in l)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
